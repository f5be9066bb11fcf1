// Columns, rows, sorting and selection of a list that is in no window.

#include "ListFixture.h"

#include <support/String.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace testing_columnlist;

namespace {

// A column that notes when it is deleted.
class WatchedColumn : public BStringColumn {
public:
	// Keeps the caller's pointer and leaves the flag as it is, so the caller starts it at false
	// and keeps it alive for as long as the column lives.
	WatchedColumn(bool* deleted)
		:
		BStringColumn("watched", 100, 40, 300, B_TRUNCATE_END),
		fDeleted(deleted)
	{
	}

	// The base destructor is virtual, so this runs even when the list deletes the column through a
	// base pointer.
	~WatchedColumn() override { *fDeleted = true; }

private:
	bool* fDeleted;
};

}	// namespace


TEST(ColumnListColumns, AddingAnIndexAlreadyBoundReplacesThatColumn)
{
	auto list = MakeEntryList();
	bool deleted = false;
	list->AddColumn(new WatchedColumn(&deleted), 6);
	// Built with other values than the watched column, but bound to the same index 6 below. The
	// index alone decides what is replaced.
	BStringColumn* replacement = new BStringColumn("again", 80, 40, 300, B_TRUNCATE_END);
	list->AddColumn(replacement, 6);

	EXPECT_TRUE(deleted);
	// Six columns as built and one for index 6. The second AddColumn swaps that one, so the count
	// stays at 7.
	EXPECT_EQ(list->CountColumns(false), 7);
	EXPECT_EQ(list->ColumnAt(6), replacement);
	EXPECT_EQ(Order(list.get()), (std::vector<int32>{ 0, 1, 2, 3, 4, 5, 6 }));

	// Replacing a column in the middle appends the new one at the right.
	BStringColumn* facility = new BStringColumn("Facility", 90, 40, 300, B_TRUNCATE_END);
	// Index 6 was last already, so the order above would look the same whether a replacement took
	// over the old place or went to the end. Index 1 tells the two apart.
	list->AddColumn(facility, 1);
	EXPECT_EQ(list->CountColumns(false), 7);
	EXPECT_EQ(Order(list.get()), (std::vector<int32>{ 0, 2, 3, 4, 5, 6, 1 }));
	EXPECT_EQ(facility->List(), list.get());
}


TEST(ColumnListColumns, WidthIsClampedToTheLimits)
{
	struct WidthCase {
		float width;
		float minWidth;
		float maxWidth;
		float expected;
	};
	// The last two cases sit exactly on a limit: both limits are themselves allowed widths.
	const WidthCase kCases[] = {
		{ 100, 40, 300, 100 },
		{ 10, 40, 300, 40 },
		{ 5000, 40, 4200, 4200 },
		{ 40, 40, 300, 40 },
		{ 300, 40, 300, 300 },
	};
	for (const WidthCase& c : kCases) {
		SCOPED_TRACE(c.width);
		BColumnListView list(BRect(0, 0, 300, 200), "list", B_FOLLOW_NONE, B_WILL_DRAW);
		BStringColumn* column = new BStringColumn("t", c.width, c.minWidth, c.maxWidth,
			B_TRUNCATE_END);
		list.AddColumn(column, 0);
		EXPECT_EQ(column->Width(), c.expected);
		// SetWidth keeps to the same limits as the first width did. With limits 40 and 300, a
		// width of 39 gives 40 and 301 gives 300.
		column->SetWidth(c.minWidth - 1);
		EXPECT_EQ(column->Width(), c.minWidth);
		column->SetWidth(c.maxWidth + 1);
		EXPECT_EQ(column->Width(), c.maxWidth);
	}
}


TEST(ColumnListColumns, VisibilityCountsAndLookups)
{
	auto list = MakeEntryList();
	EXPECT_EQ(list->CountColumns(false), 6);
	EXPECT_EQ(list->CountColumns(true), 6);
	// One column is hidden through the list and one through the column itself. Both ways must show
	// in the count of visible columns, 6 - 2 = 4.
	list->SetColumnVisible(list->ColumnAt(2), false);
	list->ColumnAt(4)->SetVisible(false);
	EXPECT_EQ(list->CountColumns(false), 6);
	EXPECT_EQ(list->CountColumns(true), 4);
	// A hidden column keeps its position, so 2 and 4 still reach the columns hidden above.
	EXPECT_FALSE(list->IsColumnVisible(2));
	EXPECT_FALSE(list->ColumnAt(4)->IsVisible());
	EXPECT_EQ(list->ColumnAt(6), nullptr);
	EXPECT_EQ(list->ColumnAt(-1), nullptr);

	list->MoveColumn(list->ColumnAt(5), 0);
	EXPECT_EQ(Order(list.get()), (std::vector<int32>{ 5, 0, 1, 2, 3, 4 }));
	// After the move, position 1 holds the column bound to field 0. Positions and field indexes
	// are no longer the same.
	BColumn* removed = list->ColumnAt(1);
	// RemoveColumn gives the column back to the caller, who has to delete it, whereas a column
	// replaced through AddColumn is deleted by the list.
	list->RemoveColumn(removed);
	EXPECT_EQ(removed->List(), nullptr);
	EXPECT_EQ(list->CountColumns(false), 5);
	delete removed;
}


TEST(ColumnListRows, SortingOffAppendsInArrivalOrder)
{
	auto list = MakeEntryList(false);
	for (const char* origin : { "delta", "Alpha", "charlie", "bravo" })
		list->AddRow(MakeRow({ "", "", "", origin }), NULL);
	EXPECT_EQ(Column(list.get(), 3),
		(std::vector<std::string>{ "delta", "Alpha", "charlie", "bravo" }));
	// Sorting can only be asked for while enabled.
	list->SetSortColumn(list->ColumnAt(3), false, true);
	// The request is dropped, so there is no sort column and the rows stay as they were.
	EXPECT_EQ(list->CountSortColumns(), 0);
	EXPECT_EQ(Column(list.get(), 3),
		(std::vector<std::string>{ "delta", "Alpha", "charlie", "bravo" }));
}


TEST(ColumnListRows, SortingOnInsertsAtTheSortedPlace)
{
	auto list = MakeEntryList(true);
	// The second argument tells whether the column is added after the sort columns already set
	// (true) or takes their place (false); the third is true for ascending.
	list->SetSortColumn(list->ColumnAt(3), false, true);
	// The text goes into field 0 as well as the sorted field 3, so that rows can still be told
	// apart by field 0 once the row without a field 3 has joined them.
	for (const char* origin : { "delta", "Alpha", "charlie", "bravo", "ALPHA", "" })
		list->AddRow(MakeRow({ origin, "", "", origin }), NULL);
	// Case does not count; equal texts keep their arrival order.
	EXPECT_EQ(Column(list.get(), 3),
		(std::vector<std::string>{ "", "Alpha", "ALPHA", "bravo", "charlie", "delta" }));

	// A row without the sort column's field sorts as the empty text, after the
	// empty text already there.
	BRow* bare = new BRow(16);
	bare->SetField(new BStringField("bare"), 0);
	list->AddRow(bare, NULL);
	EXPECT_EQ(list->IndexOf(bare), 1);

	// Descending turns the comparison round but not the ties: "Alpha" stays before "ALPHA", and
	// the empty text before "bare". Reading the ascending rows backwards would swap both pairs.
	list->SetSortColumn(list->ColumnAt(3), false, false);
	EXPECT_EQ(Column(list.get(), 0), (std::vector<std::string>{ "delta", "charlie", "bravo",
		"Alpha", "ALPHA", "", "bare" }));
}


TEST(ColumnListRows, SecondSortColumnOrdersTies)
{
	auto list = MakeEntryList(true);
	list->SetSortColumn(list->ColumnAt(1), false, true);
	// Field 1 ascending decides first, and field 0 descending is asked only where field 1 is
	// equal.
	list->SetSortColumn(list->ColumnAt(0), true, false);
	const std::vector<std::vector<std::string>> kRows = {
		{ "1", "kern" }, { "2", "user" }, { "3", "kern" }, { "4", "daemon" }, { "5", "user" },
	};
	for (const auto& texts : kRows)
		list->AddRow(MakeRow(texts), NULL);
	// "daemon" gives 4, the two "kern" rows give 3 before 1, and the two "user" rows give 5 before
	// 2.
	EXPECT_EQ(Column(list.get(), 0), (std::vector<std::string>{ "4", "3", "1", "5", "2" }));
	ASSERT_EQ(list->CountSortColumns(), 2);
	EXPECT_EQ(list->SortColumnAt(0), list->ColumnAt(1));

	// Switching sorting empties the sort columns and leaves the rows in place.
	list->SetSortingEnabled(false);
	EXPECT_EQ(list->CountSortColumns(), 0);
	// "auth" would sort before "daemon", so its place at the end shows that rows are appended
	// again.
	list->AddRow(MakeRow({ "0", "auth" }), NULL);
	EXPECT_EQ(Column(list.get(), 0),
		(std::vector<std::string>{ "4", "3", "1", "5", "2", "0" }));
}


TEST(ColumnListRows, RowAtFollowsDisplayOrderThroughManyInsertsAndRemovals)
{
	// Enough rows for many chunks, inserted at random sorted places.
	auto list = MakeEntryList(true);
	list->SetSortColumn(list->ColumnAt(0), false, true);
	// A fixed seed gives the same numbers in each run, so a failure can be repeated.
	std::mt19937 random(7);
	std::vector<std::string> expected;
	for (int i = 0; i < 5000; i++) {
		char text[16];
		// The padding is only a minimum: a 32-bit value can have ten digits. List and std::sort
		// both compare texts, not numbers, so they agree on mixed lengths, and digits have no case
		// to differ in.
		std::snprintf(text, sizeof(text), "%08u", (unsigned)random());
		expected.push_back(text);
		list->AddRow(MakeRow({ text }), NULL);
	}
	std::sort(expected.begin(), expected.end());
	ASSERT_EQ(list->CountRows(NULL), 5000);
	EXPECT_EQ(Column(list.get(), 0), expected);
	for (int32 i = 0; i < list->CountRows(NULL); i += 97)
		EXPECT_EQ(list->IndexOf(list->RowAt(i, NULL)), i);

	// Remove every third row from the middle out, then the rest from the end.
	for (int32 i = list->CountRows(NULL) - 1; i >= 0; i -= 3) {
		// i runs from 4999 down to 1 in steps of 3, so 1667 rows go and 3333 stay. Going down
		// matters: a removal shifts only the rows behind it, and the indexes still to come remain
		// right.
		BRow* row = list->RowAt(i, NULL);
		list->RemoveRow(row);
		EXPECT_EQ(row->List(), nullptr);
		delete row;
		// The same index is taken out of the expected texts, which keeps both sequences in step
		// for the next round.
		expected.erase(expected.begin() + i);
	}
	EXPECT_EQ(Column(list.get(), 0), expected);
	for (int32 i = list->CountRows(NULL) - 1; i >= 0; i--) {
		BRow* row = list->RowAt(i, NULL);
		list->RemoveRow(row);
		delete row;
	}
	EXPECT_EQ(list->CountRows(NULL), 0);
	EXPECT_EQ(list->RowAt(0, NULL), nullptr);
}


TEST(ColumnListRows, RemovedRowBelongsToTheCallerAndDeletedRowsLeaveTheList)
{
	auto list = MakeEntryList();
	BRow* first = MakeRow({ "first" });
	BRow* second = MakeRow({ "second" });
	BRow* third = MakeRow({ "third" });
	for (BRow* row : { first, second, third })
		list->AddRow(row, NULL);

	list->RemoveRow(second);
	EXPECT_EQ(second->List(), nullptr);
	EXPECT_EQ(list->IndexOf(second), -1);
	// The row keeps its fields after it has left the list.
	EXPECT_STREQ(TextAt(second, 0), "second");
	// Removing it again, or adding a row to a second list, changes nothing.
	list->RemoveRow(second);
	auto other = MakeEntryList();
	// A row belongs to one list at a time. The second list leaves it alone, and it still names the
	// first as its own.
	other->AddRow(first, NULL);
	EXPECT_EQ(first->List(), list.get());
	delete second;

	// This row is still in the list when it is deleted. Its destruction takes it out, so the list
	// is left with "third" and no dangling pointer.
	delete first;
	EXPECT_EQ(Column(list.get(), 0), (std::vector<std::string>{ "third" }));

	// Rows with a parent are not taken: this list has no children.
	BRow* child = MakeRow({ "child" });
	list->AddRow(child, third);
	// A refused row has no list, so deleting it remains the caller's task.
	EXPECT_EQ(child->List(), nullptr);
	EXPECT_EQ(list->CountRows(third), 0);
	delete child;
}


TEST(ColumnListRows, TakenRowsBelongToTheCallerInDisplayOrder)
{
	auto list = MakeEntryList();
	std::vector<BRow*> added;
	for (const char* text : { "first", "second", "third" }) {
		added.push_back(MakeRow({ text }));
		list->AddRow(added.back(), NULL);
	}
	// Selection and focus are put on different rows, so that TakeAllRows has to clear each of
	// them.
	list->AddToSelection(added[1]);
	list->SetFocusRow(added[2]);

	std::vector<BRow*> taken;
	list->TakeAllRows(&taken);
	EXPECT_EQ(taken, added);
	EXPECT_EQ(list->CountRows(), 0);
	EXPECT_EQ(list->CountSelectedRows(), 0);
	EXPECT_EQ(list->CurrentSelection(), nullptr);
	EXPECT_EQ(list->FocusRow(), nullptr);
	for (BRow* row : taken) {
		EXPECT_EQ(row->List(), nullptr);
		EXPECT_EQ(list->IndexOf(row), -1);
	}
	// A taken row may go into a list again.
	list->AddRow(taken[0], NULL);
	EXPECT_EQ(Column(list.get(), 0), (std::vector<std::string>{ "first" }));
	// taken[0] is back in the list and goes with it; only the other two are still the test's to
	// delete.
	delete taken[1];
	delete taken[2];
}


TEST(ColumnListRows, RowsOfDifferentHeightsArePlacedByTheirHeights)
{
	BColumnListView list(BRect(0, 0, 300, 200), "list", B_FOLLOW_NONE, B_WILL_DRAW);
	list.AddColumn(new BStringColumn("t", 100, 40, 300, B_TRUNCATE_END), 0);
	const float kHeights[] = { 16, 30, 16, 10 };
	std::vector<BRow*> rows;
	for (float height : kHeights) {
		rows.push_back(MakeRow({ "x" }, height));
		list.AddRow(rows.back(), NULL);
	}
	BRect first;
	ASSERT_TRUE(list.GetRowRect(rows[0], &first));
	// The start is measured rather than assumed to be 0. From there the tops lie at 0, 16, 46 and
	// 62, and the rows end at 72.
	float top = first.top;
	for (size_t i = 0; i < rows.size(); i++) {
		BRect rect;
		ASSERT_TRUE(list.GetRowRect(rows[i], &rect));
		EXPECT_EQ(rect.top, top);
		// BRect::Height() is bottom minus top, one less than the pixels covered: a row 16 high has
		// a Height() of 15.
		EXPECT_EQ(rect.Height() + 1, kHeights[i]);
		EXPECT_EQ(list.RowAt(BPoint(10, rect.top + kHeights[i] / 2)), rows[i]);
		top += kHeights[i];
	}
	EXPECT_EQ(list.RowAt(BPoint(10, top + 1)), nullptr);
}


TEST(ColumnListRows, ScrollToBringsTheRowIntoSight)
{
	auto list = MakeEntryList();
	std::vector<BRow*> rows;
	for (int i = 0; i < 1000; i++) {
		rows.push_back(MakeRow({ std::to_string(i) }));
		list->AddRow(rows.back(), NULL);
	}
	BRect area = list->Bounds();
	// The order makes the list scroll down to the end, then back up to the middle and the start.
	for (BRow* row : { rows[999], rows[500], rows[0], rows[17] }) {
		list->ScrollTo(row);
		BRect rect;
		ASSERT_TRUE(list->GetRowRect(row, &rect));
		BRow* top = list->RowAt(BPoint(10, rect.top));
		EXPECT_EQ(top, row);
		EXPECT_GE(rect.top, area.top);
		EXPECT_LE(rect.bottom, area.bottom);
	}
	// The last row scrolled to sits at the bottom, not the top.
	list->ScrollTo(rows[999]);
	BRect rect;
	list->GetRowRect(rows[999], &rect);
	// Row 17 was in sight before, so the list moves down just far enough to show the last row,
	// which therefore lies in the lower half.
	EXPECT_GT(rect.top, area.Height() / 2);
}


TEST(ColumnListSelection, SelectionIteratesInDisplayOrderAndCopiesAsTabbedText)
{
	auto list = MakeEntryList();
	std::vector<BRow*> rows;
	const std::vector<std::vector<std::string>> kRows = {
		{ "Jan  5 09:03:07", "user", "notice", "alpha", "cron", "tab\there" },
		{ "Jan  5 09:03:08", "kern", "err", "beta", "kernel", "disk full" },
		{ "Jan  5 09:03:09", "mail", "info", "gamma", "postfix", "line\nbreak" },
	};
	for (const auto& texts : kRows) {
		rows.push_back(MakeRow(texts));
		list->AddRow(rows.back(), NULL);
	}
	EXPECT_EQ(list->CurrentSelection(), nullptr);
	// Selected in the reverse of display order, so that the iteration below cannot merely repeat
	// the order of selecting.
	list->AddToSelection(rows[2]);
	list->AddToSelection(rows[0]);
	EXPECT_EQ(list->CountSelectedRows(), 2);
	EXPECT_EQ(list->CurrentSelection(), rows[0]);
	EXPECT_EQ(list->CurrentSelection(rows[0]), rows[2]);
	EXPECT_EQ(list->CurrentSelection(rows[2]), nullptr);

	list->SetColumnVisible(list->ColumnAt(2), false);
	list->MoveColumn(list->ColumnAt(5), 0);
	BString text;
	list->GetSelectionText(&text);
	// The moved message column comes first and the hidden severity is left out. A tab or line
	// break inside a field becomes a space, because those characters separate fields and rows
	// here.
	EXPECT_STREQ(text.String(),
		"tab here\tJan  5 09:03:07\tuser\talpha\tcron\n"
		"line break\tJan  5 09:03:09\tmail\tgamma\tpostfix\n");

	// A removed row leaves the selection.
	list->RemoveRow(rows[0]);
	EXPECT_EQ(list->CountSelectedRows(), 1);
	EXPECT_FALSE(rows[0]->IsSelected());
	delete rows[0];
	list->DeselectAll();
	EXPECT_EQ(list->CurrentSelection(), nullptr);
	list->SelectAll();
	EXPECT_EQ(list->CountSelectedRows(), 2);
}
