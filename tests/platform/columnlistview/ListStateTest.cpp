// The column layout as a message: SaveState's exact fields and LoadState
// bringing a fresh list to the saved layout.

#include "ListFixture.h"

#include <app/Message.h>

#include <gtest/gtest.h>

#include <functional>

using namespace testing_columnlist;

namespace {

// Entry i of order, widths and visible describes the same column, and entry i of sortIDs and
// sortAscending the same sort column, the one that decides first in front. LayoutOf fills it from
// a list and LayoutIn from a message, so that ExpectSame can compare either with a case's expected
// layout.
struct Layout {
	std::vector<int32> order;
	std::vector<float> widths;		// display order
	std::vector<bool> visible;		// display order
	bool sortingEnabled;
	std::vector<int32> sortIDs;
	std::vector<bool> sortAscending;
};


Layout LayoutOf(const BColumnListView* list)
{
	Layout layout;
	layout.order = Order(list);
	// The argument false counts hidden columns too; without them their widths and places would be
	// missing.
	for (int32 i = 0; i < list->CountColumns(false); i++) {
		layout.widths.push_back(list->ColumnAt(i)->Width());
		layout.visible.push_back(list->ColumnAt(i)->IsVisible());
	}
	layout.sortingEnabled = list->SortingEnabled();
	for (int32 i = 0; i < list->CountSortColumns(); i++) {
		layout.sortIDs.push_back(list->SortColumnAt(i)->LogicalFieldNum());
		layout.sortAscending.push_back(list->SortColumnAt(i)->SortAscending());
	}
	return layout;
}


// Reads the state message back as a layout, checking its fields as it goes.
Layout LayoutIn(const BMessage& state)
{
	Layout layout;
	int32 id;
	// The message holds parallel arrays: the nth "ID", "width" and "visible" belong together. The
	// first n without an "ID" ends the columns.
	for (int32 n = 0; state.FindInt32("ID", n, &id) == B_OK; n++) {
		// Set anew in each round, so a missing value shows up as -1 or false and not as that of
		// the column before.
		float width = -1;
		bool visible = false;
		EXPECT_EQ(state.FindFloat("width", n, &width), B_OK);
		EXPECT_EQ(state.FindBool("visible", n, &visible), B_OK);
		layout.order.push_back(id);
		layout.widths.push_back(width);
		layout.visible.push_back(visible);
	}
	EXPECT_EQ(state.FindBool("sortingenabled", &layout.sortingEnabled), B_OK);
	bool ascending;
	for (int32 n = 0; state.FindInt32("sortID", n, &id) == B_OK; n++) {
		EXPECT_EQ(state.FindBool("sortascending", n, &ascending), B_OK);
		layout.sortIDs.push_back(id);
		layout.sortAscending.push_back(ascending);
	}
	return layout;
}


// The expectations do not stop at the first failure, so one run names all the parts that differ.
void ExpectSame(const Layout& actual, const Layout& expected)
{
	EXPECT_EQ(actual.order, expected.order);
	EXPECT_EQ(actual.widths, expected.widths);
	EXPECT_EQ(actual.visible, expected.visible);
	EXPECT_EQ(actual.sortingEnabled, expected.sortingEnabled);
	EXPECT_EQ(actual.sortIDs, expected.sortIDs);
	EXPECT_EQ(actual.sortAscending, expected.sortAscending);
}


// change is applied to a list fresh from MakeEntryList. expected then has to match the saved
// message, the restored list and the message saved from that.
struct StateCase {
	const char* name;
	std::function<void(BColumnListView*)> change;
	Layout expected;
};

// The widths of kEntryColumns in display order. This and kAllVisible have to stand before
// kStateCases, which copies them while it is being initialized.
const std::vector<float> kWidths = { 100, 150, 150, 150, 150, 250 };
const std::vector<bool> kAllVisible(6, true);

const StateCase kStateCases[] = {
	{ "as built", [](BColumnListView*) {},
		{ { 0, 1, 2, 3, 4, 5 }, kWidths, kAllVisible, false, {}, {} } },
	{ "reordered",
		[](BColumnListView* list) {
			// The first move gives 5, 0, 1, 2, 3, 4. Position 2 is then field 1, and moving it to
			// the end gives 5, 0, 2, 3, 4, 1.
			list->MoveColumn(list->ColumnAt(5), 0);
			list->MoveColumn(list->ColumnAt(2), 5);
		},
		{ { 5, 0, 2, 3, 4, 1 }, { 250, 100, 150, 150, 150, 150 }, kAllVisible, false, {}, {} } },
	{ "resized",
		[](BColumnListView* list) {
			// A fraction of a pixel must survive the round trip. 1200 fits because column 5 allows
			// up to 4200, while the 1 for column 3 is raised to its minimum of 40.
			list->ColumnAt(0)->SetWidth(64.5f);
			list->ColumnAt(5)->SetWidth(1200);
			list->ColumnAt(3)->SetWidth(1);
		},
		{ { 0, 1, 2, 3, 4, 5 }, { 64.5f, 150, 150, 40, 150, 1200 }, kAllVisible, false, {}, {} } },
	{ "hidden columns",
		[](BColumnListView* list) {
			list->SetColumnVisible(list->ColumnAt(1), false);
			list->SetColumnVisible(list->ColumnAt(4), false);
		},
		{ { 0, 1, 2, 3, 4, 5 }, kWidths, { true, false, true, true, false, true }, false, {},
			{} } },
	{ "sorting on with two sort columns",
		[](BColumnListView* list) {
			// This has to come first, since SetSortColumn does nothing while sorting is off.
			list->SetSortingEnabled(true);
			list->SetSortColumn(list->ColumnAt(3), false, false);
			list->SetSortColumn(list->ColumnAt(0), true, true);
		},
		{ { 0, 1, 2, 3, 4, 5 }, kWidths, kAllVisible, true, { 3, 0 }, { false, true } } },
	{ "everything at once",
		[](BColumnListView* list) {
			// Gives the order 0, 4, 1, 2, 3, 5. The positions used below refer to it: the width 77
			// goes to field 4, and position 2 is field 1, hence the sort ID 1.
			list->MoveColumn(list->ColumnAt(4), 1);
			list->ColumnAt(1)->SetWidth(77);
			list->SetColumnVisible(list->ColumnAt(5), false);
			list->SetSortingEnabled(true);
			list->SetSortColumn(list->ColumnAt(2), false, true);
		},
		{ { 0, 4, 1, 2, 3, 5 }, { 100, 77, 150, 150, 150, 250 },
			{ true, true, true, true, true, false }, true, { 1 }, { true } } },
};

}	// namespace


TEST(ColumnListState, RoundTripsBringAFreshListToTheSavedLayout)
{
	for (const StateCase& c : kStateCases) {
		SCOPED_TRACE(c.name);
		auto saved = MakeEntryList();
		c.change(saved.get());
		BMessage state('xxxx');
		// SaveState has to empty the message first, or this field would still be in it.
		state.AddString("stale", "gone");
		saved->SaveState(&state);
		EXPECT_FALSE(state.HasString("stale"));
		ExpectSame(LayoutIn(state), c.expected);

		auto restored = MakeEntryList();
		restored->LoadState(&state);
		ExpectSame(LayoutOf(restored.get()), c.expected);

		// Saving the restored list shows that a second trip loses nothing either.
		BMessage again;
		restored->SaveState(&again);
		ExpectSame(LayoutIn(again), c.expected);
	}
}


TEST(ColumnListState, SortColumnsAreWrittenOnlyWhileSortingIsEnabled)
{
	auto list = MakeEntryList(true);
	list->SetSortColumn(list->ColumnAt(2), false, true);
	BMessage state;
	list->SaveState(&state);
	EXPECT_TRUE(state.HasInt32("sortID"));

	list->SetSortingEnabled(false);
	// Saved into the same message on purpose: the sort fields of the first save must be gone, not
	// just left unwritten.
	list->SaveState(&state);
	bool enabled = true;
	EXPECT_EQ(state.FindBool("sortingenabled", &enabled), B_OK);
	EXPECT_FALSE(enabled);
	EXPECT_FALSE(state.HasInt32("sortID"));
	EXPECT_FALSE(state.HasBool("sortascending"));
}


TEST(ColumnListState, LoadingSortsTheRowsAgain)
{
	auto list = MakeEntryList();
	for (const char* host : { "gamma", "Alpha", "beta" })
		list->AddRow(MakeRow({ "", "", "", host }), NULL);
	BMessage state;
	list->SaveState(&state);
	// The save already wrote "sortingenabled" as false, so it is replaced. With sorting off no
	// sort fields were written, so those are added.
	state.ReplaceBool("sortingenabled", true);
	state.AddInt32("sortID", 3);
	state.AddBool("sortascending", false);
	// The rows were in the list before the state, so loading has to sort them itself, here
	// descending and without regard to case.
	list->LoadState(&state);
	EXPECT_EQ(Column(list.get(), 3), (std::vector<std::string>{ "gamma", "beta", "Alpha" }));

	// While sorting, new rows go to their sorted place.
	list->AddRow(MakeRow({ "", "", "", "delta" }), NULL);
	EXPECT_EQ(Column(list.get(), 3),
		(std::vector<std::string>{ "gamma", "delta", "beta", "Alpha" }));
}


TEST(ColumnListState, PartialAndForeignStatesChangeOnlyWhatTheyName)
{
	auto list = MakeEntryList(true);
	list->SetSortColumn(list->ColumnAt(1), false, true);

	// Unknown IDs are passed over; widths out of the limits are clamped;
	// no "sortingenabled" leaves sorting as it was.
	BMessage state;
	// Passing over an unknown ID still uses up its place in the arrays: the width 10 and the false
	// belong to 42 and must not slip to column 5.
	state.AddInt32("ID", 42);
	state.AddFloat("width", 10);
	state.AddBool("visible", false);
	state.AddInt32("ID", 5);
	state.AddFloat("width", 9000);
	// The third ID has no width and, like the second, no "visible", so column 3 keeps its 150 and
	// both columns stay shown.
	state.AddInt32("ID", 3);
	list->LoadState(&state);
	// The columns named come first in the order of the state, and the others follow in the order
	// they had: 0, 1, 2, 4.
	EXPECT_EQ(Order(list.get()), (std::vector<int32>{ 5, 3, 0, 1, 2, 4 }));
	EXPECT_EQ(list->ColumnAt(0)->Width(), 4200);
	EXPECT_EQ(list->ColumnAt(1)->Width(), 150);
	EXPECT_EQ(list->CountColumns(true), 6);
	EXPECT_TRUE(list->SortingEnabled());
	ASSERT_EQ(list->CountSortColumns(), 1);

	// A sort ID without its direction ends the sort columns.
	BMessage sorting;
	sorting.AddBool("sortingenabled", true);
	sorting.AddInt32("sortID", 2);
	sorting.AddBool("sortascending", false);
	sorting.AddInt32("sortID", 4);
	list->LoadState(&sorting);
	// Field 2 has taken the place of the earlier sort column, field 1, and field 4 is dropped for
	// want of a direction.
	ASSERT_EQ(list->CountSortColumns(), 1);
	EXPECT_EQ(list->SortColumnAt(0)->LogicalFieldNum(), 2);
	EXPECT_FALSE(list->SortColumnAt(0)->SortAscending());

	// Sort columns of a state with sorting off are not taken.
	sorting.ReplaceBool("sortingenabled", false);
	// The message still holds its sort IDs, but the flag decides: sorting goes off and the sort
	// column set before is cleared.
	list->LoadState(&sorting);
	EXPECT_FALSE(list->SortingEnabled());
	EXPECT_EQ(list->CountSortColumns(), 0);

	// A null state is accepted and leaves the columns as they are.
	list->LoadState(NULL);
	EXPECT_EQ(list->CountColumns(false), 6);
}
