// List views and outline list views: selection and its messages, the
// keyboard, scrolling with and without a scroll view, and the full list of
// an outline that keeps collapsed items.

#include "../interface/fixture/WindowTest.h"
#include "Sink.h"

#include <app/Message.h>
#include <interface/ListItem.h>
#include <interface/ListView.h>
#include <interface/OutlineListView.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// Drives list views with injected input and direct calls, then checks what is selected, drawn,
// scrolled and reported. In the window tests the list is touched inside Locked, because the window
// runs in a thread of its own. Selection and invocation messages travel on to a sink in another
// thread, so a test waits for them before it reads or counts them. The outline tests at the end
// need no such steps: their list joins no window and is called straight from the test.
const uint32 kSelected = 'LVsl';
const uint32 kInvoked = 'LVin';

BPoint Center(BRect rect)
{
	// Rounds down to a whole pixel, so edges 0 and 15 give 7 rather than 7.5.
	return BPoint(std::floor((rect.left + rect.right) / 2), std::floor((rect.top + rect.bottom) / 2));
}

// A window with a list of numbered string items whose messages go to a sink.
class ListFixture : public testing::Test {
protected:
	void SetUp() override
	{
		fSink = new Sink();
		fWindow = new BWindow(BRect(100, 100, 400, 300), "lists", B_TITLED_WINDOW, 0);
		// Rows 10 to 109 make the view 100 pixels high, too short for twenty lines of text, so the
		// key and scrolling tests have somewhere to scroll.
		fList = new BListView(BRect(10, 10, 150, 109), "listLV");
		for (int i = 0; i < 20; i++)
			fList->AddItem(new BStringItem(("Item " + std::to_string(i)).c_str()));
		fList->SetSelectionMessage(new BMessage(kSelected));
		fList->SetInvocationMessage(new BMessage(kInvoked));
		fList->SetTarget(BMessenger(fSink));
		fWindow->AddChild(fList);
		ShowAndWait(fWindow);
	}

	void TearDown() override
	{
		Locked(fWindow, [&] {
			// The list does not own its items, so they are deleted here, before Close, while the
			// list can still be used. Counting down from the last index keeps the remaining
			// indices valid, and an empty list skips the loop.
			for (int32 i = fList->CountItems(); i-- > 0;)
				delete fList->RemoveItem(i);
		});
		Close(fWindow);
		Sink::Stop(fSink);
	}

	BPoint ItemCenter(int32 index)
	{
		BPoint where;
		// The list is a direct child of the window, so one conversion gives window coordinates.
		// Unscrolled, its corner is at (10, 10) and list point (70, 7) becomes (80, 17).
		Locked(fWindow, [&] { where = fList->ConvertToParent(Center(fList->ItemFrame(index))); });
		return where;
	}

	int32 Selection()
	{
		// -1 is also what the list reports when nothing is selected.
		int32 selection = -1;
		Locked(fWindow, [&] { selection = fList->CurrentSelection(); });
		return selection;
	}

	Sink* fSink = NULL;
	BWindow* fWindow = NULL;
	BListView* fList = NULL;
};

}	// namespace

TEST_F(ListFixture, ClickSelectsAndSendsTheSelectionMessage)
{
	ASSERT_EQ(TestInterface::Click(fWindow, ItemCenter(2)), B_OK);
	BMessage sent;
	ASSERT_TRUE(fSink->WaitFor(kSelected, &sent));
	EXPECT_EQ(IndexIn(sent), 2);
	EXPECT_EQ(Selection(), 2);
	Locked(fWindow, [&] { EXPECT_TRUE(fList->IsFocus()); });

	// The same item again changes nothing, so nothing is sent.
	snooze(600000);
	// The pause before this click keeps the pair from counting as a double click.
	ASSERT_EQ(TestInterface::Click(fWindow, ItemCenter(2)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fSink->Count(kSelected), 1u);
}

TEST_F(ListFixture, SelectedItemIsDrawnHighlighted)
{
	Locked(fWindow, [&] { fList->Select(1); });
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	BPoint selected = ItemCenter(1);
	BPoint plain = ItemCenter(3);
	selected.x = plain.x = 140;		// right of the text
	// The expected colour is worked out from the white background with the same tint constant, not
	// written down as a fixed value.
	rgb_color highlight = tint_color(make_color(255, 255, 255), B_HIGHLIGHT_BACKGROUND_TINT);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, selected), highlight);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, plain), make_color(255, 255, 255));
}

TEST_F(ListFixture, DoubleClickInvokes)
{
	// No pause between the two clicks, so they fall together as a double click. The first one also
	// selects the item, which is why the test waits for kInvoked in particular.
	ASSERT_EQ(TestInterface::Click(fWindow, ItemCenter(4)), B_OK);
	ASSERT_EQ(TestInterface::Click(fWindow, ItemCenter(4)), B_OK);
	BMessage sent;
	ASSERT_TRUE(fSink->WaitFor(kInvoked, &sent));
	EXPECT_EQ(IndexIn(sent), 4);
}

TEST_F(ListFixture, KeysMoveTheSelectionAndKeepItInView)
{
	struct KeyCase {
		char key;
		int32 expected;
	};
	// The rows are one sequence on one list: each key starts from the selection the row before it
	// left, so reordering them changes the expected values.
	const KeyCase kCases[] = {
		{ B_DOWN_ARROW, 0 },	// nothing selected: the first
		{ B_DOWN_ARROW, 1 },
		{ B_UP_ARROW, 0 },
		{ B_UP_ARROW, 0 },		// stays at the top
		{ B_END, 19 },
		{ B_DOWN_ARROW, 19 },
		{ B_HOME, 0 },
		{ B_PAGE_DOWN, -1 },	// a page further: past what was shown
	};
	Locked(fWindow, [&] { fList->MakeFocus(true); });
	for (const KeyCase& test : kCases) {
		SCOPED_TRACE(test.key);
		const char bytes[] = { test.key, 0 };
		ASSERT_EQ(TestInterface::TypeKey(fWindow, bytes), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		Locked(fWindow, [&] {
			int32 selected = fList->CurrentSelection();
			// Where a page ends depends on the row height, so -1 asks for a position instead of an
			// index. Home left rows 0 to 99 in view, and a bottom edge beyond 99 means the item
			// was not fully visible then.
			if (test.expected >= 0)
				EXPECT_EQ(selected, test.expected);
			else
				EXPECT_GT(fList->ItemFrame(selected).bottom, 99);
			// Bounds move with scrolling and item frames do not, so comparing the two shows
			// whether the item is in view.
			BRect bounds = fList->Bounds();
			BRect frame = fList->ItemFrame(selected);
			EXPECT_GE(frame.top, bounds.top);
			EXPECT_LE(frame.bottom, bounds.bottom);
		});
	}
	// The messages reach the sink's own thread in their time.
	EXPECT_TRUE(fSink->WaitFor(kSelected, nullptr, 5));
}

TEST_F(ListFixture, SingleSelectionHoldsOneItem)
{
	Locked(fWindow, [&] {
		fList->Select(3);
		fList->Select(5, true);		// extend means nothing here
		EXPECT_EQ(fList->CurrentSelection(0), 5);
		EXPECT_EQ(fList->CurrentSelection(1), -1);
		fList->Select(40);			// out of range: no change
		EXPECT_EQ(fList->CurrentSelection(), 5);
		fList->DeselectAll();
		EXPECT_EQ(fList->CurrentSelection(), -1);
	});
	// Three changes count: to item 3, to item 5 and to nothing. Select(40) adds none, which the
	// exact count below checks.
	ASSERT_TRUE(fSink->WaitFor(kSelected, nullptr, 3));
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fSink->Count(kSelected), 3u);
}

TEST_F(ListFixture, MultipleSelectionExtends)
{
	Locked(fWindow, [&] {
		fList->SetListType(B_MULTIPLE_SELECTION_LIST);
		fList->Select(2);
		// The range includes both ends, so 4, 5 and 6 join item 2.
		fList->Select(4, 6, true);
		std::vector<int32> selected;
		// CurrentSelection(i) gives the selected indices in ascending order and -1 after the last,
		// which ends the loop.
		for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
			selected.push_back(fList->CurrentSelection(i));
		EXPECT_EQ(selected, (std::vector<int32>{ 2, 4, 5, 6 }));
		fList->Deselect(5);
		EXPECT_FALSE(fList->IsItemSelected(5));
		fList->Select(9);
		EXPECT_EQ(fList->CurrentSelection(1), -1) << "without extend the rest goes";
	});
}

TEST_F(ListFixture, RemovingTheSelectedItemTellsTheTarget)
{
	BListItem* removed = NULL;
	Locked(fWindow, [&] {
		fList->Select(7);
		// Removing by index hands the item back to the caller. It is deleted only after the block,
		// because the calls below still use the pointer.
		removed = fList->RemoveItem(7);
		EXPECT_EQ(fList->CurrentSelection(), -1);
		EXPECT_EQ(fList->CountItems(), 19);
		EXPECT_FALSE(fList->HasItem(removed));
		EXPECT_FALSE(fList->RemoveItem(removed));
		EXPECT_FALSE(fList->AddItem(fList->ItemAt(0))) << "already in the list";
	});
	delete removed;
	// One message comes from selecting item 7, the second from the selection becoming empty when
	// that item goes.
	ASSERT_TRUE(fSink->WaitFor(kSelected, nullptr, 2));
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fSink->Count(kSelected), 2u);
}

TEST_F(ListFixture, ScrollToSelectionWithoutAScrollView)
{
	Locked(fWindow, [&] {
		fList->Select(15);
		fList->ScrollToSelection();
		BRect frame = fList->ItemFrame(15);
		// The list scrolls just far enough: an item below the view ends up at its bottom edge, one
		// above it at its top edge.
		EXPECT_EQ(fList->Bounds().bottom, frame.bottom);
		fList->Select(1);
		fList->ScrollToSelection();
		EXPECT_EQ(fList->Bounds().top, fList->ItemFrame(1).top);
		EXPECT_EQ(fList->IndexOf(BPoint(5, fList->Bounds().top)), 1);
	});
}

TEST(ListInScrollViewTest, ScrollBarFollowsTheItemsAndTheSelection)
{
	BWindow* window = new BWindow(BRect(100, 100, 400, 300), "scrolled", B_TITLED_WINDOW, 0);
	BOutlineListView* list = new BOutlineListView(BRect(3, 3, 130, 102), "selectionLV");
	// These pointers own the items and the list merely refers to them, so the vector has to last
	// until the window is closed.
	std::vector<std::unique_ptr<BStringItem>> items;
	for (int i = 0; i < 12; i++) {
		items.push_back(std::make_unique<BStringItem>(("Topic " + std::to_string(i)).c_str()));
		list->AddItem(items.back().get());
	}
	BScrollView* scroll = new BScrollView("scrollSV", list, B_FOLLOW_ALL, 0, false, true,
		B_FANCY_BORDER);
	window->AddChild(scroll);
	ShowAndWait(window);

	Locked(window, [&] {
		BScrollBar* bar = list->ScrollBar(B_VERTICAL);
		// Inside the lambda a failed ASSERT returns from the lambda alone, so the window is still
		// closed.
		ASSERT_NE(bar, nullptr);
		float min = 0;
		float max = 0;
		bar->GetRange(&min, &max);
		// Frame edges are inclusive, hence the + 1 on both sides: rows 3 to 102 give a Height() of
		// 99 but 100 visible pixels. The range ends where the last item touches the bottom.
		float total = list->ItemFrame(11).bottom + 1;
		EXPECT_EQ(max, total - (list->Bounds().Height() + 1));

		list->Select(11);
		list->ScrollToSelection();
		EXPECT_EQ(list->Bounds().bottom, list->ItemFrame(11).bottom);
		EXPECT_EQ(bar->Value(), list->Bounds().top);

		// Fewer items than fit: no range, and the list is back at the top.
		while (list->FullListCountItems() > 2)
			list->RemoveItem(list->FullListCountItems() - 1);
		bar->GetRange(&min, &max);
		EXPECT_EQ(max, 0);
		EXPECT_EQ(list->Bounds().top, 0);
	});
	Close(window);
}

// #pragma mark - Outline lists

namespace {

// topic A (pages A1, A2 with A2a under it), topic B (page B1).
class OutlineTest : public testing::Test {
protected:
	void SetUp() override
	{
		for (const char* text : { "A", "A1", "A2", "A2a", "B", "B1" })
			fItems.push_back(std::make_unique<BStringItem>(text));
		// AddUnder places an item after the subitems already there, so the full list indices are A
		// 0, A1 1, A2 2, A2a 3, B 4 and B1 5.
		fList.AddItem(Item("A"));
		fList.AddUnder(Item("A1"), Item("A"));
		fList.AddUnder(Item("A2"), Item("A"));
		fList.AddUnder(Item("A2a"), Item("A2"));
		fList.AddItem(Item("B"));
		fList.AddUnder(Item("B1"), Item("B"));
	}

	BStringItem* Item(const std::string& text)
	{
		// Looks in fItems, not in the list, so items that are hidden or already removed are found
		// too.
		for (auto& item : fItems) {
			if (text == item->Text())
				return item.get();
		}
		return NULL;
	}

	std::string Shown()
	{
		std::string shown;
		for (int32 i = 0; i < fList.CountItems(); i++)
			shown += std::string(shown.empty() ? "" : " ")
				+ static_cast<BStringItem*>(fList.ItemAt(i))->Text();
		return shown;
	}

	// Declared before fList so that it is destroyed after it: the list never outlives the items it
	// points to.
	std::vector<std::unique_ptr<BStringItem>> fItems;
	BOutlineListView fList{ BRect(0, 0, 100, 100), "outline" };
};

}	// namespace

TEST_F(OutlineTest, FullListIndexOfCountsCollapsedItems)
{
	EXPECT_EQ(Shown(), "A A1 A2 A2a B B1");
	EXPECT_EQ(Item("A2a")->OutlineLevel(), 2u);

	fList.Collapse(Item("A"));
	EXPECT_EQ(Shown(), "A B B1");
	EXPECT_EQ(fList.CountItems(), 3);
	EXPECT_EQ(fList.FullListCountItems(), 6);
	EXPECT_EQ(fList.FullListIndexOf(Item("B1")), 5);
	EXPECT_EQ(fList.IndexOf(Item("B1")), 2);
	EXPECT_EQ(fList.FullListIndexOf(Item("A2")), 2) << "hidden items keep their place";
	EXPECT_EQ(fList.IndexOf(Item("A2")), -1);
	EXPECT_EQ(fList.FullListItemAt(3), Item("A2a"));
	EXPECT_FALSE(fList.IsExpanded(0));

	// Expanding brings back the subitems with their own state.
	fList.Collapse(Item("A2"));
	// A2 was collapsed while hidden, so A2a stays out of sight until A2 itself is expanded.
	fList.Expand(Item("A"));
	EXPECT_EQ(Shown(), "A A1 A2 B B1");
	fList.Expand(Item("A2"));
	EXPECT_EQ(Shown(), "A A1 A2 A2a B B1");
}

TEST_F(OutlineTest, SelectionInTheFullList)
{
	fList.Select(4);	// B
	EXPECT_EQ(fList.FullListCurrentSelection(), 4);
	// Three items before B disappear, so its shown index drops from 4 to 1.
	fList.Collapse(Item("A"));
	EXPECT_EQ(fList.CurrentSelection(), 1) << "B moved up in the shown list";
	EXPECT_EQ(fList.FullListCurrentSelection(), 4);

	fList.Expand(Item("A"));
	fList.Select(3);	// A2a
	fList.Collapse(Item("A2"));
	EXPECT_EQ(fList.CurrentSelection(), -1) << "a hidden item is not selected";
	EXPECT_FALSE(Item("A2a")->IsSelected());
}

TEST_F(OutlineTest, TreeQueries)
{
	EXPECT_EQ(fList.Superitem(Item("A2a")), Item("A2"));
	EXPECT_EQ(fList.Superitem(Item("B1")), Item("B"));
	EXPECT_EQ(fList.Superitem(Item("A")), nullptr);
	// true counts direct subitems, A1 and A2; false goes deeper and adds A2a. With NULL as the
	// superitem the top level is counted, A and B.
	EXPECT_EQ(fList.CountItemsUnder(Item("A"), true), 2);
	EXPECT_EQ(fList.CountItemsUnder(Item("A"), false), 3);
	EXPECT_EQ(fList.CountItemsUnder(NULL, true), 2);
	EXPECT_EQ(fList.ItemUnderAt(Item("A"), true, 1), Item("A2"));
	EXPECT_EQ(fList.ItemUnderAt(Item("A"), false, 2), Item("A2a"));
	EXPECT_EQ(fList.ItemUnderAt(Item("B"), true, 1), nullptr);
}

TEST_F(OutlineTest, RemovingAnItemTakesItsSubitems)
{
	// Collapsed first, so the removal has to reach hidden subitems as well: A, A1, A2 and A2a go,
	// and 6 items become 2.
	fList.Collapse(Item("A"));
	EXPECT_TRUE(fList.RemoveItem(Item("A")));
	EXPECT_EQ(fList.FullListCountItems(), 2);
	EXPECT_EQ(Shown(), "B B1");
	EXPECT_FALSE(fList.FullListHasItem(Item("A2a")));
	EXPECT_EQ(fList.RemoveItem(5), nullptr);
	fList.MakeEmpty();
	EXPECT_TRUE(fList.FullListIsEmpty());
	EXPECT_TRUE(fList.IsEmpty());
}

TEST_F(OutlineTest, AddingAtAFullListIndex)
{
	// Level 1 right behind A, which has level 0, makes this a subitem of A.
	BStringItem extra("extra", 1);
	fList.Collapse(Item("A"));
	EXPECT_TRUE(fList.AddItem(&extra, 1));	// first under A, hidden
	EXPECT_EQ(fList.FullListIndexOf(&extra), 1);
	EXPECT_EQ(fList.IndexOf(&extra), -1);
	EXPECT_FALSE(fList.AddItem(&extra, 0)) << "already in the list";
	EXPECT_FALSE(fList.AddItem(Item("B"), 9));
	// The item lives on the stack and dies before the fixture's list does, so it must be taken out
	// here.
	fList.RemoveItem(&extra);
}
