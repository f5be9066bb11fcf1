// The main window: its views, the columns, the menu, resizing, and where
// its commands and quit requests go.

#include "RecordingApplication.h"

#include <app/Application.h>
#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/StringColumn.h>
#include <interface/Bitmap.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <storage/Resources.h>
#include <ui/IconBar.h>
#include <ui/IconBarSeparator.h>
#include <ui/IconButton.h>
#include <ui/mainWindow.h>

#include <WindowTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// Checks the main window from two sides: some tests read frames, flags, columns and menu items
// from the window as built, others show it and drive it through TestInterface as a user would. The
// fixture empties the recorder, builds a window and measures its menu bar, since the views below
// the bar are placed from that height. Where input is tested the order is recording::Reset(), the
// input, WaitForUpdate(), then WaitForReceived(), so the list compared holds what that input
// caused.
const uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kRightTop = B_FOLLOW_RIGHT | B_FOLLOW_TOP;
const uint32 kStretchTop = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP;

class MainWindowTest : public testing::Test {
protected:
	virtual void SetUp()
	{
		// Reset() first waits for the application to handle what is already queued, so a late
		// message from an earlier window is cleared too and does not count here.
		recording::Reset();
		fWindow = new mainWindow();
		BMenuBar* bar = dynamic_cast<BMenuBar*>(fWindow->FindView("mainWindow::mainMB"));
		ASSERT_NE(bar, nullptr);
		float width;
		// Expected frames use this height instead of a fixed number. With a height of 18 the icon
		// bar runs from 19 to 49 and the list starts at 50.
		bar->GetPreferredSize(&width, &fMenuHeight);
	}

	virtual void TearDown()
	{
		Close(fWindow);
	}

	// A missing view is recorded as a failure by name, but NULL still comes back; a caller that
	// cannot go on needs its own ASSERT.
	BView* View(const char* name)
	{
		BView* view = fWindow->FindView(name);
		EXPECT_NE(view, nullptr) << name;
		return view;
	}

	BMenu* FileMenu()
	{
		BMenuBar* bar = dynamic_cast<BMenuBar*>(View("mainWindow::mainMB"));
		return bar != NULL ? bar->SubmenuAt(0) : NULL;
	}

	// The centre of a view in window coordinates.
	BPoint CentreOf(const char* name)
	{
		BView* view = View(name);
		// The bounds are in the view's own coordinates and a click needs the window's, so the
		// rectangle goes by way of the screen, whatever the nesting. mainBAR:102 spans 5 to 29 and
		// 4 to 26 in a bar whose top is h + 1, which gives the point (17, h + 16).
		BRect frame = view->ConvertToScreen(view->Bounds());
		frame = fWindow->ConvertFromScreen(frame);
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	mainWindow* fWindow;
	float fMenuHeight;
};

}	// namespace


TEST_F(MainWindowTest, WindowIsABuiltInTitledDocumentWindow)
{
	EXPECT_STREQ(fWindow->Title(), "Vesperin");
	// A BRect's width is right minus left, so this window is 300 by 200: it opens at its minimum
	// width but 50 above its minimum height.
	EXPECT_EQ(fWindow->Frame(), BRect(100, 100, 400, 300));
	EXPECT_EQ(fWindow->Type(), B_DOCUMENT_WINDOW);
	EXPECT_EQ(fWindow->Flags(), (uint32)B_ASYNCHRONOUS_CONTROLS);
	EXPECT_TRUE(fWindow->IsHidden());
	ASSERT_EQ(fWindow->CountChildren(), 1);
	EXPECT_STREQ(fWindow->ChildAt(0)->Name(), "mainWindow::mainV");
	EXPECT_EQ(fWindow->ChildAt(0)->ViewColor(), make_color(216, 216, 216));
	EXPECT_GT(fMenuHeight, 0);

	float minWidth, maxWidth, minHeight, maxHeight;
	fWindow->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	EXPECT_EQ(minWidth, 300);
	EXPECT_EQ(maxWidth, 10000);
	EXPECT_EQ(minHeight, 150);
	EXPECT_EQ(maxHeight, 10000);
}

TEST_F(MainWindowTest, ViewsHaveTheirNamesFramesAndResizingModes)
{
	float h = fMenuHeight;
	struct Case {
		const char* name;
		const char* parent;
		BRect frame;
		uint32 resizingMode;
	};
	// Frames are in the parent's coordinates. The list reaches one unit past mainV on the left,
	// right and bottom (-1, 301 and 201 against 0, 300 and 200), and its top h + 32 follows the
	// icon bar's bottom h + 31.
	const Case kCases[] = {
		{ "mainWindow::mainV", NULL, BRect(0, 0, 300, 200), B_FOLLOW_ALL_SIDES },
		{ "mainWindow::mainMB", "mainWindow::mainV", BRect(0, 0, 300, h), kStretchTop },
		{ "loglistCLV", "mainWindow::mainV", BRect(-1, h + 32, 301, 201), B_FOLLOW_ALL_SIDES },
		{ "mainBAR", "mainWindow::mainV", BRect(0, h + 1, 300, h + 31), kStretchTop },
		{ "mainBAR:102", "mainBAR", BRect(5, 4, 29, 26), kLeftTop },
		{ "mainBAR:103", "mainBAR", BRect(34, 4, 58, 26), kLeftTop },
		{ "currentFile", "mainBAR", BRect(69, 4.5, 230, 25.5), kStretchTop },
		{ "mainBAR:104", "mainBAR", BRect(241, 4, 265, 26), kRightTop },
		{ "mainBAR:105", "mainBAR", BRect(270, 4, 294, 26), kRightTop },
	};
	for (const Case& test : kCases) {
		BView* view = View(test.name);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(view->Frame(), test.frame) << test.name;
		EXPECT_EQ(view->ResizingMode(), test.resizingMode) << test.name;
		// mainV is the top view, so its row has no parent name to compare.
		if (test.parent != NULL) {
			EXPECT_STREQ(view->Parent()->Name(), test.parent) << test.name;
		}
	}
	EXPECT_EQ(View("mainBAR")->Flags(), (uint32)(B_WILL_DRAW | B_FRAME_EVENTS));
	// Just this one bit is compared, so the list may carry further flags, while the icon bar above
	// must match exactly.
	EXPECT_EQ(View("loglistCLV")->Flags() & B_WILL_DRAW, (uint32)B_WILL_DRAW);
}

TEST_F(MainWindowTest, IconBarHoldsButtonsSeparatorsAndTheFieldInOrder)
{
	IconBar* bar = fWindow->Bar();
	ASSERT_EQ(bar, View("mainBAR"));
	struct Case {
		const char* name;
		float x;
		float y;
		uint32 resizingMode;
		uint32 command;		// 0: not a button
	};
	// Neighbours stand 5 apart, counted from the right edge of one to the left edge of the next:
	// 29 to 34, 58 to 63, 64 to 69, 230 to 235, 236 to 241 and 265 to 270. A change to one width
	// therefore moves the entries beside it.
	const Case kCases[] = {
		{ "mainBAR:102", 5, 4, kLeftTop, 'ap01' },
		{ "mainBAR:103", 34, 4, kLeftTop, 'ap02' },
		{ "separator", 63, 4, kLeftTop, 0 },
		{ "currentFile", 69, 4.5, kStretchTop, 0 },
		{ "separator", 235, 4, kRightTop, 0 },
		{ "mainBAR:104", 241, 4, kRightTop, 'ap03' },
		{ "mainBAR:105", 270, 4, kRightTop, 'ap04' },
	};
	int32 index = 0;
	for (const Case& test : kCases) {
		// Children are fetched by position because both separators have the same name, and because
		// the order itself is under test.
		BView* view = bar->ChildViewAt(index++);
		ASSERT_NE(view, nullptr) << test.name;
		EXPECT_STREQ(view->Name(), test.name);
		EXPECT_EQ(view->Frame().LeftTop(), BPoint(test.x, test.y)) << test.name;
		EXPECT_EQ(view->ResizingMode(), test.resizingMode) << test.name;
		if (test.command != 0) {
			IconButton* button = dynamic_cast<IconButton*>(view);
			ASSERT_NE(button, nullptr) << test.name;
			EXPECT_EQ(button->Command(), test.command);
			// Buttons address the application, not the window, which is why the click test can
			// look for their commands in the recorder.
			EXPECT_EQ(button->Messenger(), be_app_messenger) << test.name;
		} else if (std::strcmp(test.name, "separator") == 0) {
			EXPECT_NE(dynamic_cast<IconBarSeparator*>(view), nullptr);
			EXPECT_EQ(view->Bounds(), BRect(0, 0, 1, 22));
		}
	}
	// After seven entries index is 7, so this shows that no further child follows the last button.
	EXPECT_EQ(bar->ChildViewAt(index), nullptr);

	BTextControl* field = dynamic_cast<BTextControl*>(bar->ChildViewAt("currentFile"));
	ASSERT_NE(field, nullptr);
	EXPECT_FALSE(field->IsEnabled());
	EXPECT_EQ(field->Divider(), -3);
	EXPECT_EQ(field->Message(), nullptr);
}

TEST_F(MainWindowTest, ColumnsHaveTheirFieldsWidthsLimitsAndAlignments)
{
	BColumnListView* list = dynamic_cast<BColumnListView*>(View("loglistCLV"));
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list, fWindow->EntryList());
	struct Case {
		float width;
		float maxWidth;
		alignment align;
	};
	const Case kCases[] = {
		{ 100, 300, B_ALIGN_LEFT },
		{ 150, 300, B_ALIGN_LEFT },
		{ 150, 300, B_ALIGN_LEFT },
		{ 150, 300, B_ALIGN_LEFT },
		{ 150, 300, B_ALIGN_RIGHT },
		{ 250, 4200, B_ALIGN_LEFT },
	};
	ASSERT_EQ(list->CountColumns(false), 6);
	for (int32 index = 0; index < 6; index++) {
		BStringColumn* column = dynamic_cast<BStringColumn*>(list->ColumnAt(index));
		ASSERT_NE(column, nullptr) << index;
		// Field n of a row is shown in column n, so code that fills rows depends on this order.
		EXPECT_EQ(column->LogicalFieldNum(), index);
		EXPECT_EQ(column->Width(), kCases[index].width) << index;
		EXPECT_EQ(column->MinWidth(), 40) << index;
		EXPECT_EQ(column->MaxWidth(), kCases[index].maxWidth) << index;
		EXPECT_EQ(column->Alignment(), kCases[index].align) << index;
		EXPECT_EQ(column->Truncation(), (uint32)B_TRUNCATE_END) << index;
		EXPECT_TRUE(column->IsVisible());
	}
	EXPECT_FALSE(list->SortingEnabled());
	EXPECT_EQ(list->Border(), B_NO_BORDER);
	EXPECT_EQ(list->CountRows(), 0);
}

TEST_F(MainWindowTest, FileMenuHoldsItsItemsInOrder)
{
	BMenu* menu = FileMenu();
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->Layout(), B_ITEMS_IN_COLUMN);
	struct Case {
		uint32 command;		// 0: a separator
		char shortcut;
	};
	// 'ap01' and 'ap02' are also sent by buttons 102 and 103, so the menu and the bar must keep
	// the same codes. A shortcut of 0 means the item has none.
	const Case kCases[] = {
		{ 'ap01', 'O' }, { 'ap02', 'S' }, { 'ap07', 0 }, { 'apFi', 'F' }, { 0, 0 },
		{ 'ap05', 'P' }, { B_ABOUT_REQUESTED, 0 }, { 0, 0 }, { B_QUIT_REQUESTED, 'Q' },
	};
	ASSERT_EQ(menu->CountItems(), (int32)std::size(kCases));
	for (int32 index = 0; index < (int32)std::size(kCases); index++) {
		BMenuItem* item = menu->ItemAt(index);
		const Case& test = kCases[index];
		if (test.command == 0) {
			EXPECT_NE(dynamic_cast<BSeparatorItem*>(item), nullptr) << index;
			continue;
		}
		EXPECT_EQ(item->Command(), test.command) << index;
		// Starts with the tested bits set, so the check below fails if Shortcut() leaves the
		// variable alone. The command key is not in the mask because BMenuItem adds it to a
		// shortcut by itself.
		uint32 modifiers = 0xffff;
		EXPECT_EQ(item->Shortcut(&modifiers), test.shortcut) << index;
		if (test.shortcut != 0) {
			EXPECT_EQ(modifiers & (B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY), 0u) << index;
		}
		BMessage* message = item->Message();
		ASSERT_NE(message, nullptr);
		EXPECT_EQ(message->CountNames(B_ANY_TYPE), 0) << index;
	}
	BMenuBar* bar = dynamic_cast<BMenuBar*>(View("mainWindow::mainMB"));
	EXPECT_EQ(bar->CountItems(), 1);
	EXPECT_EQ(bar->Layout(), B_ITEMS_IN_ROW);
}

TEST_F(MainWindowTest, WideningMovesTheRightGroupAndStretchesFieldAndList)
{
	ShowAndWait(fWindow);
	ASSERT_EQ(TestInterface::UserResize(fWindow, 500, 300), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);

	float h = fMenuHeight;
	struct Case {
		const char* name;
		BRect frame;
	};
	// The window grows by 200 across and 100 down. Left buttons stay, the field's right edge goes
	// from 230 to 430, button 104 moves from 241 to 441, and the list's bottom goes from 201 to
	// 301. The bars keep their heights.
	const Case kCases[] = {
		{ "mainWindow::mainV", BRect(0, 0, 500, 300) },
		{ "mainWindow::mainMB", BRect(0, 0, 500, h) },
		{ "mainBAR", BRect(0, h + 1, 500, h + 31) },
		{ "mainBAR:102", BRect(5, 4, 29, 26) },
		{ "mainBAR:103", BRect(34, 4, 58, 26) },
		{ "currentFile", BRect(69, 4.5, 430, 25.5) },
		{ "mainBAR:104", BRect(441, 4, 465, 26) },
		{ "mainBAR:105", BRect(470, 4, 494, 26) },
		{ "loglistCLV", BRect(-1, h + 32, 501, 301) },
	};
	// The window is on the screen and its own thread may change the views, so frames are read
	// under its lock.
	Locked(fWindow, [&] {
		for (const Case& test : kCases)
			EXPECT_EQ(View(test.name)->Frame(), test.frame) << test.name;
		// Child 4 is the second separator, which its name cannot single out; 235 + 200 gives 435.
		EXPECT_EQ(fWindow->Bar()->ChildViewAt(4)->Frame().left, 435);
	});
}

TEST_F(MainWindowTest, WindowCannotBeMadeSmallerThan300By150)
{
	ShowAndWait(fWindow);
	// The window answers with its smallest size, not the one asked for, so
	// the request may time out waiting for that.
	status_t status = TestInterface::UserResize(fWindow, 120, 60);
	ASSERT_TRUE(status == B_OK || status == B_TIMED_OUT) << status;
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	// Whichever status came back, the size the window settled on must be the limit in both
	// directions.
	Locked(fWindow, [&] {
		EXPECT_EQ(fWindow->Bounds().Width(), 300);
		EXPECT_EQ(fWindow->Bounds().Height(), 150);
	});
}

TEST_F(MainWindowTest, QuitMenuItemShortcutAndCloseBoxEachAskTheApplicationOnce)
{
	ShowAndWait(fWindow);
	struct Case {
		const char* how;
		// ASSERT_* can only return from a void function. Inside these lambdas it leaves the
		// action, not the test, so the checks in the loop still run after a failed step.
		std::function<void()> act;
	};
	const Case kCases[] = {
		{ "menu item", [&] {
			Locked(fWindow, [&] {
				dynamic_cast<BMenuBar*>(View("mainWindow::mainMB"))->StartMenu(0, true);
			});
			// The menu must be open before keys arrive. Nine entries less two separators leave
			// seven items, so six steps lead from the first to Quit.
			ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
			// Past Save, Delete, Find, Preferences and About to Quit; separators
			// are skipped.
			for (int step = 0; step < 6; step++)
				ASSERT_EQ(TestInterface::TypeKey(fWindow, "\x1f"), B_OK);
			ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
		} },
		{ "shortcut", [&] {
			ASSERT_EQ(TestInterface::TypeKey(fWindow, "q", B_COMMAND_KEY), B_OK);
		} },
		{ "close box", [&] {
			ASSERT_EQ(TestInterface::CloseBox(fWindow), B_OK);
		} },
	};
	for (const Case& test : kCases) {
		// Without this the request from the previous case would still be in the list and the count
		// would be wrong.
		recording::Reset();
		test.act();
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		// The whole list is compared, so a stray command beside the quit request fails as well.
		// The recording application answers no to the request, which keeps the process and this
		// window alive for the next case.
		EXPECT_EQ(recording::WaitForReceived(1), std::vector<uint32>{ B_QUIT_REQUESTED })
			<< test.how;
		// And no second request follows.
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		// WaitForReceived(1) stops polling at the first message, so a duplicate sent a little
		// later shows up only after this second round of waiting.
		recording::Sync();
		EXPECT_EQ(recording::Received().size(), 1u) << test.how;
		// The window stays until the application closes it.
		EXPECT_FALSE(fWindow->IsHidden()) << test.how;
		EXPECT_TRUE(TestInterface::IsOnScreen(fWindow)) << test.how;
	}
}

TEST(MainWindowMenus, FirstUseOfAShortcutReachesTheApplication)
{
	struct Case {
		const char* key;
		uint32 command;
	};
	const Case kCases[] = { { "o", 'ap01' }, { "s", 'ap02' }, { "p", 'ap05' } };
	for (const Case& test : kCases) {
		recording::Reset();
		// Each key gets a window of its own, since one that has already handled a shortcut could
		// no longer show what the first use does.
		mainWindow* window = new mainWindow();
		ShowAndWait(window);
		ASSERT_EQ(TestInterface::TypeKey(window, test.key, B_COMMAND_KEY), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
		EXPECT_EQ(recording::WaitForReceived(1), std::vector<uint32>{ test.command })
			<< test.key;
		// The menus have begun: the file field takes no typing.
		Locked(window, [&] {
			// The inner text view is asked, as that is the view that would take the typing.
			BTextControl* field = dynamic_cast<BTextControl*>(window->FindView("currentFile"));
			EXPECT_FALSE(field->TextView()->IsEditable());
		});
		Close(window);
	}
}

TEST_F(MainWindowTest, IconBarButtonsSendTheirCommandsToTheApplication)
{
	ShowAndWait(fWindow);
	struct Case {
		const char* name;
		uint32 command;
	};
	const Case kCases[] = {
		{ "mainBAR:102", 'ap01' }, { "mainBAR:103", 'ap02' },
		{ "mainBAR:104", 'ap03' }, { "mainBAR:105", 'ap04' },
	};
	for (const Case& test : kCases) {
		recording::Reset();
		BPoint where;
		// The position is read under the lock, but the click is sent after it is released, because
		// the window's thread needs the lock to handle the click.
		Locked(fWindow, [&] { where = CentreOf(test.name); });
		ASSERT_EQ(TestInterface::Click(fWindow, where), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		EXPECT_EQ(recording::WaitForReceived(1), std::vector<uint32>{ test.command })
			<< test.name;
	}
}
