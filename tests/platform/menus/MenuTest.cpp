// Menus on the offscreen display server: opening from a bar, choosing with
// the pointer and the keyboard, shortcuts, pop-up menus in menu fields.

#include "../interface/fixture/WindowTest.h"
#include "Sink.h"

#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// Sends pointer and key events to menu bars and menu fields, then checks the messages a sink
// received, the window's counters and which menus are open. An open menu sits in a popup window,
// so a non-NULL Window() on the menu is the sign of being open. Events pass between popup, main
// window and sink asynchronously: tests wait for the window, then for the popup, and settle both
// before they check that something did not happen. The tests at the end call menus directly,
// without a window.
const uint32 kOpen = 'ap01';
const uint32 kSave = 'ap02';
const uint32 kSaveAs = 'svas';
const uint32 kDisabled = 'dsbl';
const uint32 kQuit = 'QUIT';
const uint32 kNested = 'nest';
const uint32 kLanguage = 'ACV1';
const uint32 kLoose = 'lose';
const uint32 kSync = 'sync';

// Counts the presses that reach it.
class PressCounter : public BView {
public:
	PressCounter(BRect frame) : BView(frame, "counter", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void MouseDown(BPoint where) override { presses++; }
	// Atomic because the window's thread counts while the test's thread reads without the lock.
	std::atomic<int> presses{ 0 };
};

// A window with a bar holding one "File" menu whose items get their target
// in MenusBeginning, as a program's main window does.
class MenuWindow : public BWindow {
public:
	explicit MenuWindow(Sink* sink)
		:
		BWindow(BRect(100, 100, 400, 300), "menus", B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS),
		fSink(sink)
	{
		bar = new BMenuBar(BRect(0, 0, 300, 14), "bar");
		file = new BMenu("File");
		// The order of the items matters to the tests: Save is expected at index 1, and the
		// keyboard cases count their steps through Open, Save, Save As, Disabled, More, the
		// separator and Quit.
		file->AddItem(new BMenuItem("Open", new BMessage(kOpen), 'O'));
		file->AddItem(new BMenuItem("Save", new BMessage(kSave), 'S'));
		// Shares its letter with Save and differs by the Shift modifier alone, which lets the
		// shortcut test tell the two apart.
		file->AddItem(new BMenuItem("Save As", new BMessage(kSaveAs), 'S', B_SHIFT_KEY));
		BMenuItem* disabled = new BMenuItem("Disabled", new BMessage(kDisabled), 'D');
		disabled->SetEnabled(false);
		file->AddItem(disabled);
		more = new BMenu("More");
		more->AddItem(new BMenuItem("Nested", new BMessage(kNested)));
		file->AddItem(more);
		file->AddSeparatorItem();
		file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));
		bar->AddItem(file);
		AddChild(bar);
		// The tests click at (250, 170), inside this frame and well away from the File menu, to
		// see whether a press gets through to a view.
		counter = new PressCounter(BRect(200, 150, 290, 190));
		AddChild(counter);
	}

	void MenusBeginning() override
	{
		beginnings++;
		// Read before anything else happens to the menu: the value stays false if this hook runs
		// ahead of the opening.
		openAtBeginning = file->Window() != NULL;
		file->SetTargetForItems(BMessenger(fSink));
		// The items of the submenu belong to another menu, so they get their target through a call
		// of their own.
		more->SetTargetForItems(BMessenger(fSink));
	}

	// Counted separately from the beginnings so that tests can check that the two stay paired.
	void MenusEnded() override { endings++; }

	void MessageReceived(BMessage* message) override
	{
		// The message is counted and still passed on, so the base class handles everything as
		// usual.
		if (message->what == kLoose)
			loose++;
		BWindow::MessageReceived(message);
	}

	// The window owns these views once they are added, so the pointers are good only until the
	// window closes.
	BMenuBar* bar;
	BMenu* file;
	BMenu* more;
	PressCounter* counter;
	// The window's thread changes these counters and the test reads them without Locked, hence the
	// atomics.
	std::atomic<int> beginnings{ 0 };
	std::atomic<int> endings{ 0 };
	std::atomic<bool> openAtBeginning{ false };
	std::atomic<int> loose{ 0 };

private:
	Sink* fSink;
};

BPoint Center(BRect rect)
{
	// Rounds down to a whole pixel: edges 0 and 15 give 7.
	return BPoint(std::floor((rect.left + rect.right) / 2), std::floor((rect.top + rect.bottom) / 2));
}

class MenuFixture : public testing::Test {
protected:
	void SetUp() override
	{
		fSink = new Sink();
		fWindow = new MenuWindow(fSink);
		ShowAndWait(fWindow);
	}

	void TearDown() override
	{
		// The window goes first because its menu items send to the sink, which has to be there as
		// long as they can.
		Close(fWindow);
		Sink::Stop(fSink);
	}

	// The title of the bar's first item, in window coordinates.
	BPoint FileTitle()
	{
		BPoint where;
		// The bar starts at the window's corner (0, 0), so its coordinates are window coordinates
		// and need no conversion.
		Locked(fWindow, [&] { where = Center(fWindow->bar->ItemAt(0)->Frame()); });
		return where;
	}

	// The popup the menu is open in, once it has drawn; NULL when closed.
	BWindow* PopupOf(BMenu* menu)
	{
		// The window has to work through the click before Window() says anything about its result.
		// Only then is there a popup to wait for, and its drawing is waited for outside the lock.
		EXPECT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		BWindow* popup = NULL;
		Locked(fWindow, [&] { popup = menu->Window(); });
		if (popup != NULL) {
			EXPECT_EQ(TestInterface::WaitForUpdate(popup), B_OK);
		}
		return popup;
	}

	BPoint ItemCenter(BMenu* menu, const char* label)
	{
		BPoint where;
		// The frame is in the menu's own coordinates, which the tests use as coordinates of its
		// popup. The label must be one that FindItem can find, as the result is used at once.
		Locked(fWindow, [&] { where = Center(menu->FindItem(label)->Frame()); });
		return where;
	}

	// Waits until the window has handled what it and its popups were sent,
	// and what that handling posted in turn (a shortcut posts its message):
	// a popup answers a message only after the input queued before it, then
	// the window handles what the popup passed on. A popup that went
	// meanwhile was closed by the window, having passed on its input.
	void Settle()
	{
		// Messengers are kept instead of window pointers because a popup may close before its turn
		// comes; sending to it then fails instead of touching a deleted window.
		std::vector<BMessenger> popups;
		Locked(fWindow, [&] {
			for (BMenu* menu : { fWindow->file, fWindow->more }) {
				if (menu->Window() != NULL)
					popups.push_back(BMessenger(menu->Window()));
			}
		});
		for (const BMessenger& popup : popups) {
			BMessage reply;
			// Asking for a reply makes this call wait until the popup gets to the message. It runs
			// after the lock is released, since a popup that needed the window's lock could not
			// answer while the test held it. The result is ignored because a failure means the
			// popup has gone.
			popup.SendMessage(kSync, &reply);
		}
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		// Messages posted while the first round was being handled queue up behind it, so a second
		// round is needed to cover them.
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	Sink* fSink = NULL;
	MenuWindow* fWindow = NULL;
};

}	// namespace

TEST_F(MenuFixture, ClickOnTitleCallsMenusBeginningBeforeTheMenuOpens)
{
	ASSERT_EQ(TestInterface::Click(fWindow, FileTitle()), B_OK);
	BWindow* popup = PopupOf(fWindow->file);
	ASSERT_NE(popup, nullptr) << "a click keeps the menu open";
	// The window and the popup have both been waited for by PopupOf, so the counters can be read
	// directly.
	EXPECT_EQ(fWindow->beginnings, 1);
	EXPECT_FALSE(fWindow->openAtBeginning);
	EXPECT_EQ(fWindow->endings, 0);
	EXPECT_TRUE(TestInterface::IsOnScreen(popup));

	// Choosing an item sends its message to the target MenusBeginning set,
	// the first time the menu is used too.
	ASSERT_EQ(TestInterface::Click(popup, ItemCenter(fWindow->file, "Save")), B_OK);
	BMessage sent;
	ASSERT_TRUE(fSink->WaitFor(kSave, &sent));
	Settle();
	EXPECT_EQ(IndexIn(sent), 1);
	EXPECT_EQ(fWindow->endings, 1);
	EXPECT_EQ(PopupOf(fWindow->file), nullptr) << "the menu closes once chosen";
	EXPECT_EQ(fSink->Total(), 1u);
	// This point lies in the counter view. The press arrives there only if the bar has stopped
	// taking the pointer's events.
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(250, 170)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->counter->presses, 1) << "the bar let go of the pointer";
}

TEST_F(MenuFixture, PressDraggedOntoAnItemAndReleasedChoosesIt)
{
	BPoint title = FileTitle();
	// The button stays down until the MouseUp below, which makes this one drag instead of a click.
	ASSERT_EQ(TestInterface::MouseDown(fWindow, title), B_OK);
	BWindow* popup = PopupOf(fWindow->file);
	ASSERT_NE(popup, nullptr);

	// The press stays with the bar's window; the popup lies below the bar.
	BPoint open = ItemCenter(fWindow->file, "Open");
	BPoint inWindow;
	Locked(fWindow, [&] {
		// The item's centre goes from the popup to the screen and from there to the bar's window.
		// With the window's corner at (100, 100), screen point (130, 140) becomes (30, 40).
		inWindow = fWindow->ConvertFromScreen(popup->ConvertToScreen(open));
	});
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, inWindow, B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, inWindow), B_OK);
	EXPECT_TRUE(fSink->WaitFor(kOpen));
	Settle();
	EXPECT_EQ(fWindow->endings, 1);
}

TEST_F(MenuFixture, PointerOpensSubmenusAndChoosesInThem)
{
	ASSERT_EQ(TestInterface::Click(fWindow, FileTitle()), B_OK);
	BWindow* popup = PopupOf(fWindow->file);
	ASSERT_NE(popup, nullptr);
	// No button is passed, so the pointer merely hovers over the item.
	ASSERT_EQ(TestInterface::MouseMoved(popup, ItemCenter(fWindow->file, "More")), B_OK);
	Settle();
	BWindow* nested = PopupOf(fWindow->more);
	ASSERT_NE(nested, nullptr) << "resting on the item opens its submenu";

	// Moving on to another item of the first menu closes the submenu.
	ASSERT_EQ(TestInterface::MouseMoved(popup, ItemCenter(fWindow->file, "Open")), B_OK);
	Settle();
	EXPECT_EQ(PopupOf(fWindow->more), nullptr);

	ASSERT_EQ(TestInterface::MouseMoved(popup, ItemCenter(fWindow->file, "More")), B_OK);
	Settle();
	nested = PopupOf(fWindow->more);
	ASSERT_NE(nested, nullptr);
	// The item is in the submenu's own popup, so the click goes to that window with coordinates
	// from that menu.
	ASSERT_EQ(TestInterface::Click(nested, ItemCenter(fWindow->more, "Nested")), B_OK);
	EXPECT_TRUE(fSink->WaitFor(kNested));
	Settle();
	EXPECT_EQ(PopupOf(fWindow->file), nullptr);
	EXPECT_EQ(PopupOf(fWindow->more), nullptr);
	// Two menus were open, but they count as one session and end once.
	EXPECT_EQ(fWindow->endings, 1);
}

TEST_F(MenuFixture, ReleaseOutsideAfterDragClosesWithoutChoosing)
{
	ASSERT_EQ(TestInterface::MouseDown(fWindow, FileTitle()), B_OK);
	ASSERT_NE(PopupOf(fWindow->file), nullptr);
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, BPoint(290, 190), B_PRIMARY_MOUSE_BUTTON), B_OK);
	// The release point is away from the menu, so no item is under the pointer when the button
	// comes up.
	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(290, 190)), B_OK);
	Settle();
	EXPECT_EQ(PopupOf(fWindow->file), nullptr);
	EXPECT_EQ(fWindow->endings, 1);
	EXPECT_EQ(fSink->Total(), 0u);
}

TEST_F(MenuFixture, ClickElsewhereInTheWindowOnlyClosesTheMenu)
{
	ASSERT_EQ(TestInterface::Click(fWindow, FileTitle()), B_OK);
	ASSERT_NE(PopupOf(fWindow->file), nullptr);
	// The counter view is under this point, so a click that was passed on would show up in its
	// count.
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(250, 170)), B_OK);
	Settle();
	EXPECT_EQ(PopupOf(fWindow->file), nullptr);
	EXPECT_EQ(fWindow->endings, 1);
	EXPECT_EQ(fWindow->counter->presses, 0) << "the closing click goes nowhere else";
	EXPECT_EQ(fSink->Total(), 0u);

	// With the menu closed, presses reach the view again.
	snooze(600000);
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(250, 170)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->counter->presses, 1);
}

TEST_F(MenuFixture, SecondClickOnTheTitleClosesTheMenu)
{
	ASSERT_EQ(TestInterface::Click(fWindow, FileTitle()), B_OK);
	ASSERT_NE(PopupOf(fWindow->file), nullptr);
	snooze(600000);		// not a double click
	ASSERT_EQ(TestInterface::Click(fWindow, FileTitle()), B_OK);
	Settle();
	EXPECT_EQ(PopupOf(fWindow->file), nullptr);
	// Still 1: the second click ended the session and did not start another.
	EXPECT_EQ(fWindow->beginnings, 1);
	EXPECT_EQ(fWindow->endings, 1);
	EXPECT_EQ(fSink->Total(), 0u);
}

TEST_F(MenuFixture, KeysMoveTheSelectionAndChoose)
{
	struct KeyCase {
		const char* name;
		std::vector<const char*> keys;
		uint32 expected;	// 0: nothing chosen
	};
	// TypeKey takes a string, so each key constant is wrapped with a terminating zero.
	const char kDown[] = { B_DOWN_ARROW, 0 };
	const char kUp[] = { B_UP_ARROW, 0 };
	const char kRight[] = { B_RIGHT_ARROW, 0 };
	const char kEscape[] = { B_ESCAPE, 0 };
	// From a menu with nothing selected, five presses of Down visit Open, Save, Save As, More and
	// Quit, passing over Disabled and the separator. Up starts at Quit, so a second Up reaches
	// More, whose submenu opens on Right with Nested ready for Enter.
	const KeyCase kCases[] = {
		{ "first item", { kDown, "\n" }, kOpen },
		{ "second item", { kDown, kDown, "\n" }, kSave },
		{ "up wraps to the last", { kUp, "\n" }, kQuit },
		{ "the disabled item and the separator are skipped",
			{ kDown, kDown, kDown, kDown, kDown, "\n" }, kQuit },
		{ "right opens the submenu", { kUp, kUp, kRight, "\n" }, kNested },
		{ "escape closes", { kDown, kEscape }, 0 },
		{ "space chooses", { kDown, " " }, kOpen },
	};
	for (const KeyCase& test : kCases) {
		SCOPED_TRACE(test.name);
		// The cases share one window and sink, so each compares against the counts it started
		// with.
		int endings = fWindow->endings;
		size_t total = fSink->Total();
		size_t before = fSink->Count(test.expected);
		ASSERT_EQ(TestInterface::Click(fWindow, FileTitle()), B_OK);
		ASSERT_NE(PopupOf(fWindow->file), nullptr);
		for (const char* key : test.keys)
			ASSERT_EQ(TestInterface::TypeKey(fWindow, key), B_OK);
		if (test.expected != 0) {
			// Waiting for before + 1 rules out a message left from an earlier case. Open is chosen
			// twice, so the space case waits for the second kOpen.
			EXPECT_TRUE(fSink->WaitFor(test.expected, nullptr, before + 1));
		}
		Settle();
		EXPECT_EQ(fSink->Total(), total + (test.expected != 0 ? 1 : 0));
		EXPECT_EQ(fWindow->endings, endings + 1);
		EXPECT_EQ(PopupOf(fWindow->file), nullptr);
		EXPECT_EQ(PopupOf(fWindow->more), nullptr);
		snooze(600000);		// the next click is no double click
	}
}

TEST_F(MenuFixture, ShortcutsInvokeTheirItemsThroughMenusBeginning)
{
	struct ShortcutCase {
		const char* key;
		uint32 modifiers;
		uint32 expected;	// 0: nothing
	};
	// The items were created with capital letters and are typed here in lower case where Shift is
	// not held, so the letter matches in either case.
	const ShortcutCase kCases[] = {
		{ "q", B_COMMAND_KEY, kQuit },
		{ "o", B_COMMAND_KEY, kOpen },
		{ "s", B_COMMAND_KEY, kSave },
		{ "S", B_COMMAND_KEY | B_SHIFT_KEY, kSaveAs },
		{ "d", B_COMMAND_KEY, 0 },	// the item is disabled
	};
	for (const ShortcutCase& test : kCases) {
		SCOPED_TRACE(test.key);
		size_t total = fSink->Total();
		size_t before = fSink->Count(test.expected);
		int beginnings = fWindow->beginnings;
		ASSERT_EQ(TestInterface::TypeKey(fWindow, test.key, test.modifiers), B_OK);
		if (test.expected != 0) {
			EXPECT_TRUE(fSink->WaitFor(test.expected, nullptr, before + 1));
		}
		Settle();
		EXPECT_EQ(fSink->Total(), total + (test.expected != 0 ? 1 : 0));
		// This holds for the disabled item too: the hooks run before it is known whether an item
		// will be invoked, and they end in pairs although no menu opens.
		EXPECT_EQ(fWindow->beginnings, beginnings + 1);
		EXPECT_EQ(fWindow->beginnings, fWindow->endings);
	}
	EXPECT_EQ(fSink->Count(kSave), 1u) << "Ctrl+Shift+S is not Ctrl+S";
}

TEST_F(MenuFixture, ItemWithoutTargetSpeaksToTheBarsWindow)
{
	BMenuItem* item = new BMenuItem("Loose", new BMessage(kLoose));
	Locked(fWindow, [&] {
		// MenusBeginning, which hands out the targets, does not run in this test, so the new item
		// has none when it is invoked.
		fWindow->file->AddItem(item);
		EXPECT_EQ(item->Invoke(), B_OK);
	});
	// The message is posted to the window's thread, so the count is good only after the window has
	// caught up.
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->loose, 1);

	BMenuItem detached("Alone", new BMessage(kLoose));
	EXPECT_EQ(detached.Invoke(), B_BAD_VALUE) << "no target and no window";
}

TEST_F(MenuFixture, BarTakesItsPreferredHeightAndKeepsItsWidth)
{
	Locked(fWindow, [&] {
		float width = 0;
		float height = 0;
		fWindow->bar->GetPreferredSize(&width, &height);
		// The bar was created 14 high and has grown to the height it prefers.
		EXPECT_GT(height, 14);
		EXPECT_EQ(fWindow->bar->Bounds().Height(), height);
		EXPECT_EQ(fWindow->bar->Bounds().Width(), 300) << "it follows both sides";
		// The preferred width is what the single title needs, far less than the width the bar
		// really has.
		EXPECT_LT(width, 300);
		EXPECT_EQ(fWindow->KeyMenuBar(), fWindow->bar);
	});
}

// #pragma mark - Menu fields

namespace {

class FieldFixture : public testing::Test {
protected:
	void SetUp() override
	{
		fSink = new Sink();
		fWindow = new BWindow(BRect(100, 100, 400, 300), "field", B_TITLED_WINDOW, 0);
		fMenu = new BPopUpMenu("Select Language");
		for (const char* name : { "English", "Deutsch", "Français" }) {
			// An item takes ownership of its message, so each one gets its own.
			BMessage* message = new BMessage(kLanguage);
			message->AddString("Language", name);
			fMenu->AddItem(new BMenuItem(name, message));
		}
		// Comes after the loop because it sets the target on the items the menu holds at that
		// moment.
		fMenu->SetTargetForItems(BMessenger(fSink));
		fField = new BMenuField(BRect(15, 90, 300, 110), "languageMF", "Language", fMenu);
		fField->SetDivider(60);
		BView* background = new BView(fWindow->Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
		background->SetViewColor(216, 216, 216);
		background->AddChild(fField);
		fWindow->AddChild(background);
		ShowAndWait(fWindow);
	}

	void TearDown() override
	{
		Close(fWindow);
		Sink::Stop(fSink);
	}

	std::string FieldText()
	{
		std::string text;
		// The bar inside the field has a single item, the one that stands for the pop-up menu; its
		// label is what the field displays.
		Locked(fWindow, [&] { text = fField->MenuBar()->ItemAt(0)->Label(); });
		return text;
	}

	BPoint FieldCenter()
	{
		BPoint where;
		// The bar sits in the field, the field in the background view and that in the window, so
		// three conversions lead to window coordinates.
		Locked(fWindow, [&] {
			BMenuBar* bar = fField->MenuBar();
			where = bar->ConvertToParent(Center(bar->Bounds()));
			where = fField->ConvertToParent(where);
			where = fField->Parent()->ConvertToParent(where);
		});
		return where;
	}

	BWindow* Popup()
	{
		EXPECT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		BWindow* popup = NULL;
		Locked(fWindow, [&] { popup = fMenu->Window(); });
		if (popup != NULL) {
			EXPECT_EQ(TestInterface::WaitForUpdate(popup), B_OK);
		}
		return popup;
	}

	void Choose(const char* label)
	{
		// A failed ASSERT leaves this method but not the calling test, so callers still have to
		// check for the message themselves.
		ASSERT_EQ(TestInterface::Click(fWindow, FieldCenter()), B_OK);
		BWindow* popup = Popup();
		ASSERT_NE(popup, nullptr);
		BPoint where;
		Locked(fWindow, [&] { where = Center(fMenu->FindItem(label)->Frame()); });
		ASSERT_EQ(TestInterface::Click(popup, where), B_OK);
	}

	Sink* fSink = NULL;
	BWindow* fWindow = NULL;
	BPopUpMenu* fMenu = NULL;
	BMenuField* fField = NULL;
};

}	// namespace

TEST_F(FieldFixture, RadioPopUpMarksTheChosenItemAndTheFieldShowsIt)
{
	EXPECT_EQ(FieldText(), "Select Language") << "nothing is marked yet";

	Choose("Deutsch");
	BMessage sent;
	ASSERT_TRUE(fSink->WaitFor(kLanguage, &sent));
	// The sink can have the message before the window has finished its side, so the field is read
	// after another wait.
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(StringIn(sent, "Language"), "Deutsch");
	EXPECT_EQ(FieldText(), "Deutsch");
	Locked(fWindow, [&] { EXPECT_EQ(fMenu->FindMarked(), fMenu->FindItem("Deutsch")); });

	snooze(600000);
	Choose("Français");
	// Both choices send the same command, so waiting for two of them keeps the first message from
	// passing for the new one.
	ASSERT_TRUE(fSink->WaitFor(kLanguage, &sent, 2));
	EXPECT_EQ(StringIn(sent, "Language"), "Français");
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(FieldText(), "Français");
	Locked(fWindow, [&] {
		EXPECT_EQ(fMenu->FindMarked(), fMenu->FindItem("Français"));
		EXPECT_FALSE(fMenu->FindItem("Deutsch")->IsMarked()) << "one mark in radio mode";
	});
}

TEST_F(FieldFixture, ClickOnTheFieldOpensWithoutChoosingTheItemUnderThePointer)
{
	// Marking an item by a call sends nothing, so the sink is still empty when its total is
	// checked below.
	Locked(fWindow, [&] { fMenu->FindItem("Deutsch")->SetMarked(true); });
	EXPECT_EQ(FieldText(), "Deutsch");
	ASSERT_EQ(TestInterface::Click(fWindow, FieldCenter()), B_OK);
	BWindow* popup = Popup();
	ASSERT_NE(popup, nullptr);

	// The marked item lies over the field.
	Locked(fWindow, [&] {
		// The item and the field are in different windows, so both are converted to screen
		// coordinates before they are compared.
		BRect item = popup->ConvertToScreen(fMenu->FindItem("Deutsch")->Frame());
		BRect field = fField->MenuBar()->ConvertToScreen(fField->MenuBar()->Bounds());
		EXPECT_TRUE(item.Contains(Center(field)));
	});
	// A message that should not come cannot be waited for, so the test gives it a moment to turn
	// up.
	snooze(100000);
	EXPECT_EQ(fSink->Total(), 0u);
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\x1b"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(Popup(), nullptr);
}

TEST_F(FieldFixture, KeyboardOpensTheFieldAtItsMarkedItem)
{
	Locked(fWindow, [&] {
		// The popup opens with the marked item selected, so one Down moves from English to
		// Deutsch.
		fMenu->FindItem("English")->SetMarked(true);
		fField->MakeFocus(true);
	});
	ASSERT_EQ(TestInterface::TypeKey(fWindow, " "), B_OK);
	ASSERT_NE(Popup(), nullptr);
	const char down[] = { B_DOWN_ARROW, 0 };
	ASSERT_EQ(TestInterface::TypeKey(fWindow, down), B_OK);
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
	BMessage sent;
	ASSERT_TRUE(fSink->WaitFor(kLanguage, &sent));
	EXPECT_EQ(StringIn(sent, "Language"), "Deutsch");
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(FieldText(), "Deutsch");
	Locked(fWindow, [&] { EXPECT_TRUE(fField->IsFocus()) << "the focus comes back"; });
}

TEST_F(FieldFixture, DisabledFieldDoesNotOpenNorTakeTheFocus)
{
	Locked(fWindow, [&] {
		fField->SetEnabled(false);
		// Disabling removes the navigation flag, which keeps the field out of keyboard navigation;
		// enabling it below puts the flag back.
		EXPECT_FALSE(fField->Flags() & B_NAVIGABLE);
	});
	ASSERT_EQ(TestInterface::Click(fWindow, FieldCenter()), B_OK);
	EXPECT_EQ(Popup(), nullptr);
	Locked(fWindow, [&] {
		EXPECT_FALSE(fField->IsFocus());
		EXPECT_EQ(fWindow->KeyMenuBar(), nullptr) << "a field's bar is no key menu bar";
		fField->SetEnabled(true);
		EXPECT_TRUE(fField->Flags() & B_NAVIGABLE);
	});
}

// #pragma mark - Menus without a window

TEST(MenuItemTest, ShortcutsAreShownWithCtrlForTheCommandKey)
{
	struct TextCase {
		char shortcut;
		uint32 modifiers;
		const char* text;
	};
	// The command key is part of every shortcut and reads as Ctrl, which leaves Alt for
	// B_CONTROL_KEY and Super for B_OPTION_KEY. So 'x' with Control and Shift gives
	// "Ctrl+Alt+Shift+X". Without a letter the text is empty, whatever the modifiers.
	const TextCase kCases[] = {
		{ 'Q', 0, "Ctrl+Q" },
		{ 'q', 0, "Ctrl+Q" },
		{ 's', B_SHIFT_KEY, "Ctrl+Shift+S" },
		{ 'x', B_CONTROL_KEY | B_SHIFT_KEY, "Ctrl+Alt+Shift+X" },
		{ 'k', B_OPTION_KEY, "Ctrl+Super+K" },
		{ 0, B_SHIFT_KEY, "" },
	};
	for (const TextCase& test : kCases) {
		BMenuItem item("Label", NULL, test.shortcut, test.modifiers);
		EXPECT_EQ(item.ShortcutText(), test.text);
	}
}

TEST(MenuTest, RadioModeKeepsOneMarkAndRenamesTheSuperitem)
{
	BMenuBar bar(BRect(0, 0, 100, 14), "bar");
	// A pop-up menu starts in radio mode and passes the label of its marked item to the item that
	// holds it. The bar owns the menu and its items once they are added.
	BPopUpMenu* menu = new BPopUpMenu("Title");
	BMenuItem* first = new BMenuItem("First", NULL);
	BMenuItem* second = new BMenuItem("Second", NULL);
	menu->AddItem(first);
	menu->AddItem(second);
	bar.AddItem(menu);
	EXPECT_STREQ(bar.ItemAt(0)->Label(), "Title");

	first->SetMarked(true);
	second->SetMarked(true);
	EXPECT_FALSE(first->IsMarked());
	EXPECT_EQ(menu->FindMarked(), second);
	EXPECT_STREQ(bar.ItemAt(0)->Label(), "Second");

	// Outside radio mode marks are independent.
	menu->SetRadioMode(false);
	// Second was marked before and keeps its mark now that the mode is off.
	first->SetMarked(true);
	EXPECT_TRUE(second->IsMarked());
}

TEST(MenuTest, AddingAndFinding)
{
	BMenu menu("menu");
	BMenuItem* open = new BMenuItem("Open", new BMessage(kOpen));
	EXPECT_TRUE(menu.AddItem(open));
	EXPECT_FALSE(menu.AddItem(open)) << "already in a menu";
	EXPECT_FALSE(menu.AddItem((BMenuItem*)NULL));
	BMenuItem* stray = new BMenuItem("Stray", NULL);
	// Index 5 lies beyond the one item in the menu. A refused item stays with the caller, which is
	// why it is deleted here.
	EXPECT_FALSE(menu.AddItem(stray, 5));
	delete stray;

	BMenu* sub = new BMenu("Sub");
	BMenuItem* deep = new BMenuItem("Deep", new BMessage(kNested));
	sub->AddItem(deep);
	// Inserting at 0 moves Open from index 0 to 1. The menu wraps the submenu in an item of its
	// own, so the count includes it.
	EXPECT_TRUE(menu.AddItem(sub, 0));
	EXPECT_TRUE(menu.AddSeparatorItem());
	EXPECT_EQ(menu.CountItems(), 3);
	EXPECT_EQ(menu.IndexOf(open), 1);
	EXPECT_EQ(menu.IndexOf(sub), 0);
	EXPECT_EQ(menu.SubmenuAt(0), sub);
	EXPECT_EQ(sub->Supermenu(), &menu);
	EXPECT_EQ(menu.FindItem("Deep"), deep) << "submenus are searched";
	EXPECT_EQ(menu.FindItem(kNested), deep);
	EXPECT_EQ(menu.FindItem("Nothing"), nullptr);

	EXPECT_TRUE(menu.RemoveItem(open));
	// Removal cuts the tie to the menu and gives the item back, so the test deletes it at the end.
	EXPECT_EQ(open->Menu(), nullptr);
	EXPECT_EQ(menu.CountItems(), 2);
	delete open;
}

TEST(MenuTest, DisabledMenuDisablesItsItemsAndSubmenus)
{
	BMenu menu("menu");
	BMenuItem* item = new BMenuItem("Item", NULL);
	BMenu* sub = new BMenu("Sub");
	BMenuItem* deep = new BMenuItem("Deep", NULL);
	sub->AddItem(deep);
	menu.AddItem(item);
	menu.AddItem(sub);
	menu.SetEnabled(false);
	EXPECT_FALSE(item->IsEnabled());
	// An item's state also depends on the menus above it: deep was never disabled itself, so it is
	// enabled again as soon as the outer menu is.
	EXPECT_FALSE(deep->IsEnabled());
	menu.SetEnabled(true);
	EXPECT_TRUE(deep->IsEnabled());
	// Disabling the item that holds a submenu switches off that branch alone; its neighbour stays
	// enabled.
	menu.FindItem("Sub")->SetEnabled(false);
	EXPECT_FALSE(sub->IsEnabled());
	EXPECT_FALSE(deep->IsEnabled());
	EXPECT_TRUE(item->IsEnabled());
}

TEST(MenuTest, SetTargetForItemsReachesEveryItemOfTheMenu)
{
	Sink* sink = new Sink();
	BMenu menu("menu");
	menu.AddItem(new BMenuItem("One", new BMessage('one ')));
	menu.AddItem(new BMenuItem("Two", new BMessage('two ')));
	EXPECT_EQ(menu.SetTargetForItems(BMessenger(sink)), B_OK);
	// Neither the menu nor its items have a window, so Invoke can succeed only through the target
	// set above.
	for (int32 i = 0; i < menu.CountItems(); i++)
		EXPECT_EQ(menu.ItemAt(i)->Invoke(), B_OK);
	EXPECT_TRUE(sink->WaitFor('one '));
	EXPECT_TRUE(sink->WaitFor('two '));
	Sink::Stop(sink);
}
