// Opens one window with menus and lists. --open opens a menu the way a
// user does (a click on its title, then keys); --screenshot FILE saves the
// window and every open menu, placed as on the screen, as a PNG and quits.

#include <app/Application.h>
#include <app/Message.h>
#include <interface/ListItem.h>
#include <interface/ListView.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/OutlineListView.h>
#include <interface/PopUpMenu.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <kernel/OS.h>
#include <server/TestInterface.h>

#include <DemoScreenshot.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using BPrivate::TestInterface;

namespace {

// Shows one window with a menu bar, a menu field and two lists, and can open a menu through real
// input events for a screenshot. Menu items and the topic list send the same message code, which
// the window's MessageReceived() turns into the status text. main() reads the options and runs
// DemoApplication; its ReadyToRun() shows the window and hands it to the screenshot helper, with
// OpenMenu() as an extra step when a menu was named. The exit code comes from Finish(), called
// once Run() has returned.
const uint32 kChosen = 'dmCH';

struct MenuEntry {
	const char* label;		// NULL: a separator
	char shortcut;
	// Added to the command key, which BMenuItem supplies itself: 0 with 'O' is Command+O,
	// B_SHIFT_KEY with 'A' is Command+Shift+A.
	uint32 modifiers;
	bool enabled;
	bool marked;
};

const MenuEntry kFileMenu[] = {
	{ "Open Log", 'O', 0, true, false },
	{ "Save Log", 'S', 0, true, false },
	{ "Delete Log", 0, 0, true, false },
	{ NULL, 0, 0, false, false },
	{ "Preferences", 'P', 0, true, false },
	{ "About", 0, 0, true, false },
	{ NULL, 0, 0, false, false },
	{ "Quit", 'Q', 0, true, false },
};

const MenuEntry kEditMenu[] = {
	{ "Cut", 'X', 0, false, false },
	{ "Copy", 'C', 0, true, false },
	{ "Select All", 'A', B_SHIFT_KEY, true, false },
	{ NULL, 0, 0, false, false },
	{ "Follow New Messages", 0, 0, true, true },
};

const char* const kEncodings[] = { "UTF-8", "ISO 8859-1", "ISO 8859-15" };
const char* const kLanguages[] = { "English", "Deutsch", "Français", "Nederlands" };

BMenu* MakeMenu(const char* title, const MenuEntry* entries, size_t count)
{
	BMenu* menu = new BMenu(title);
	for (size_t i = 0; i < count; i++) {
		const MenuEntry& entry = entries[i];
		if (entry.label == NULL) {
			menu->AddSeparatorItem();
			continue;
		}
		// An item owns its message, so each needs a new one. The label travels inside it, which
		// lets the window name the choice without knowing the menu.
		BMessage* message = new BMessage(kChosen);
		message->AddString("label", entry.label);
		BMenuItem* item = new BMenuItem(entry.label, message, entry.shortcut, entry.modifiers);
		item->SetEnabled(entry.enabled);
		item->SetMarked(entry.marked);
		menu->AddItem(item);
	}
	return menu;
}


class DemoWindow : public BWindow {
public:
	DemoWindow()
		:
		BWindow(BRect(100, 100, 520, 400), "Menus and lists", B_TITLED_WINDOW,
			B_ASYNCHRONOUS_CONTROLS)
	{
		BView* panel = new BView(Bounds(), "mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		panel->SetViewColor(216, 216, 216);
		AddChild(panel);

		bar = new BMenuBar(BRect(0, 0, Bounds().right, 14), "mainMB");
		bar->AddItem(MakeMenu("File", kFileMenu, std::size(kFileMenu)));
		BMenu* edit = MakeMenu("Edit", kEditMenu, std::size(kEditMenu));
		BMenu* encoding = new BMenu("Encoding");
		// In radio mode marking one item unmarks the others, so one initial mark is enough.
		encoding->SetRadioMode(true);
		for (const char* name : kEncodings) {
			BMessage* message = new BMessage(kChosen);
			message->AddString("label", name);
			encoding->AddItem(new BMenuItem(name, message));
		}
		encoding->ItemAt(0)->SetMarked(true);
		edit->AddItem(encoding);
		bar->AddItem(edit);
		bar->AddItem(new BMenu("Help"));
		panel->AddChild(bar);
		float height = 0;
		// Asked once the bar has its items and its parent, because the views below are placed from
		// the result: with 18 the topics start at 22, the field at 33 and the plain list at 68.
		bar->GetPreferredSize(NULL, &height);

		topics = new BOutlineListView(BRect(3, height + 4, 130, Bounds().bottom - 3),
			"selectionLV", B_SINGLE_SELECTION_LIST, B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM);
		BStringItem* vesperin = new BStringItem("Vesperin");
		topics->AddItem(vesperin);
		topics->AddUnder(new BStringItem("Application"), vesperin);
		topics->AddUnder(new BStringItem("Log Files"), vesperin);
		BStringItem* more = new BStringItem("More");
		topics->AddItem(more);
		topics->AddUnder(new BStringItem("Hidden page"), more);
		// The page leaves the visible rows but stays in the full list, which then has 21 items
		// against 20 visible.
		topics->Collapse(more);
		for (int i = 1; i <= 16; i++)
			topics->AddItem(new BStringItem(("Topic " + std::to_string(i)).c_str()));
		topics->Select(1);
		// Set after Select(1), so the initial selection has no message to send and the status text
		// keeps its first wording.
		topics->SetSelectionMessage(new BMessage(kChosen));
		panel->AddChild(new BScrollView("scrollSV", topics, B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM,
			0, false, true, B_FANCY_BORDER));

		BPopUpMenu* languages = new BPopUpMenu("Select Language");
		for (const char* name : kLanguages) {
			BMessage* message = new BMessage(kChosen);
			message->AddString("label", name);
			languages->AddItem(new BMenuItem(name, message));
		}
		field = new BMenuField(BRect(160, height + 15, 405, height + 35), "languageMF",
			"Language", languages);
		field->SetDivider(field->StringWidth("Language") + 7);
		panel->AddChild(field);
		// A BPopUpMenu by default shows its marked item as the title, so the field reads Deutsch
		// and not Select Language.
		languages->FindItem("Deutsch")->SetMarked(true);

		BListView* plain = new BListView(BRect(160, height + 50, 405, height + 150), "plainLV");
		for (const char* text : { "Jan  5 09:03:07 alpha disk full",
				"Jan  5 09:03:09 beta link up", "Jan  5 09:04:12 alpha cron started",
				"Jan  5 09:05:00 gamma login failed" })
			plain->AddItem(new BStringItem(text));
		plain->Select(2);
		panel->AddChild(plain);

		fStatus = new BStringView(BRect(160, Bounds().bottom - 25, 405, Bounds().bottom - 8),
			"statusSV", "Nothing chosen yet");
		panel->AddChild(fStatus);
		topics->MakeFocus(true);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kChosen) {
			BWindow::MessageReceived(message);
			return;
		}
		const char* label = NULL;
		std::string text = "Chosen: ";
		// Menu messages carry a label and the list's selection message does not, so a failed
		// lookup means a topic was selected. The number counts collapsed items too: Topic 1 is 5,
		// though it is the fifth visible row with index 4.
		if (message->FindString("label", &label) == B_OK)
			text += label;
		else
			text += "topic " + std::to_string(topics->FullListCurrentSelection());
		fStatus->SetText(text.c_str());
	}

	bool QuitRequested() override
	{
		// Closing this window ends the whole program; returning true lets the window itself go as
		// well.
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

	BMenuBar* bar;
	BMenuField* field;
	BOutlineListView* topics;

private:
	BStringView* fStatus;
};


BPoint CenterOf(BRect rect)
{
	// The casts drop fractions so that the click falls on a whole pixel: 0 to 35 gives 17.
	return BPoint((int)((rect.left + rect.right) / 2), (int)((rect.top + rect.bottom) / 2));
}


// Opens a menu as a user does: a click on a title or the field, then keys.
bool OpenMenu(DemoWindow* window, const std::string& open)
{
	BPoint where;
	std::vector<std::string> keys;
	// Frames are read under the lock, and a window that can no longer be locked counts as a
	// failure.
	if (!window->Lock())
		return false;
	if (open == "file") {
		where = CenterOf(window->bar->ItemAt(0)->Frame());
		// 0x1f is the down arrow, pressed twice.
		keys = { "\x1f", "\x1f" };
	} else if (open == "edit") {
		where = CenterOf(window->bar->ItemAt(1)->Frame());
		// Up arrow, then right arrow: Encoding stands last in this menu and has a submenu for the
		// right arrow to open.
		keys = { "\x1e", "\x1d" };
	} else {
		// The inner bar's frame is in the field's coordinates, so it goes through the screen to
		// the window's. The offset moves the point off the corner and into the bar. No keys follow
		// for this menu.
		BMenuBar* fieldBar = window->field->MenuBar();
		where = window->field->ConvertToScreen(fieldBar->Frame().LeftTop());
		where = window->ConvertFromScreen(where) + BPoint(20, 8);
	}
	// Must come before the input is sent, since the window's thread needs the lock to handle it.
	window->Unlock();
	if (TestInterface::Click(window, where) != B_OK)
		return false;
	for (const std::string& key : keys) {
		// Times are in microseconds: a tenth of a second before each key lets the menu react to
		// the click or the key before it.
		snooze(100000);
		TestInterface::TypeKey(window, key.c_str());
	}
	snooze(300000);
	return TestInterface::WaitForUpdate(window) == B_OK;
}


class DemoApplication : public BApplication {
public:
	DemoApplication(const char* open, const char* screenshotPath)
		:
		BApplication("application/x-vnd.kp-Vesperin-menus-demo"),
		fOpen(open != NULL ? open : ""),
		fScreenshot("vesperin-menus-demo", screenshotPath, DemoScreenshot::kWithPopups)
	{
	}

	void ReadyToRun() override
	{
		DemoWindow* window = new DemoWindow();
		window->Show();
		if (fOpen.empty()) {
			fScreenshot.Start(window);
			return;
		}
		// The helper gets the opening as a function because the window must be up before it can be
		// clicked. Capturing this is sound as the application object lives in main() until after
		// Finish().
		fScreenshot.Start(window, [window, this] { return OpenMenu(window, fOpen); });
	}

	int Finish()
	{
		return fScreenshot.Finish();
	}

private:
	std::string fOpen;
	DemoScreenshot fScreenshot;
};

}	// namespace


int main(int argc, char** argv)
{
	const char* screenshot = NULL;
	const char* open = NULL;
	for (int i = 1; i < argc; i++) {
		// An option without its value, or an unknown menu name, falls through to the usage text.
		// The increment skips the value just read, and a repeated option replaces the earlier one.
		if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
			screenshot = argv[++i];
		} else if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc
			&& (std::strcmp(argv[i + 1], "file") == 0 || std::strcmp(argv[i + 1], "edit") == 0
				|| std::strcmp(argv[i + 1], "field") == 0)) {
			open = argv[++i];
		} else {
			std::fprintf(stderr, "usage: %s [--open file|edit|field] [--screenshot FILE]\n",
				argv[0]);
			return 2;
		}
	}

	DemoApplication application(open, screenshot);
	application.Run();
	return application.Finish();
}
