// The preferences window of the running program, worked through its
// controls as a user would on the offscreen display server: the language
// menu and what a pick changes, bubble help switched off and on, and the
// choices made surviving a restart.

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <config/StringsFile.h>
#include <interface/Control.h>
#include <interface/ListView.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/TextControl.h>
#include <kernel/OS.h>
#include <prefs/AppConfigView.h>
#include <prefs/ConfigWindow.h>
#include <prefs/LogConfigView.h>
#include <server/TestInterface.h>
#include <ui/mainWindow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace app_host;
using BPrivate::TestInterface;

namespace {

// Two languages, the higher number first in the file.
const char* kTwoLanguages =
	"[General]\n"
	"ApplicationName=Collector\n"
	"\n"
	"[LANG05]\n"
	"LanguageName=Deutsch\n"
	"PW_WindowTitle=Einstellungen\n"
	"PW_Language=Sprache:\n"
	"PW_Select_Language=Sprache wählen\n"
	"Application=Anwendung\n"
	"Log_File=Protokoll\n"
	"FAC01=Benutzer\n"
	"SEV03=Fehler\n"
	"\n"
	"[LANG01]\n"
	"LanguageName=English\n"
	"PW_WindowTitle=Preferences\n"
	"PW_Language=Language:\n"
	"PW_Select_Language=Select a language\n"
	"Application=Application\n"
	"Log_File=Log File\n"
	"FAC01=User\n"
	"SEV03=Error\n";

const bigtime_t kTipTimeout = 3000000;
const bigtime_t kBeyondRest = BubbleHelper::kRestDelay + 600000;


void
WriteStrings(const std::string& folder, const char* strings)
{
	WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.strings", strings);
}


std::string
SettingsPath()
{
	return SettingsFolder() + "/Vesperin.settings";
}


bool
WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
{
	for (bigtime_t end = system_time() + timeout; system_time() < end; snooze(20000)) {
		if (condition())
			return true;
	}
	return condition();
}


// The tip window while it is shown, else NULL.
BWindow*
ShownTip()
{
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
		if (!window->Lock())
			continue;
		bool shown = strcmp(window->Title(), "bubble help") == 0 && !window->IsHidden();
		window->Unlock();
		if (shown)
			return window;
	}
	return NULL;
}


class PreferencesTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }

	// Starts the program with a strings file of the test's own, and with
	// settings bytes from an earlier run when given.
	void StartWith(const char* strings, const std::string& settings = "")
	{
		fApp = Start([&](const std::string& folder) {
			WriteStrings(folder, strings);
			if (!settings.empty())
				WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.settings", settings);
		});
		ASSERT_NE(fApp, nullptr);
		fWindow = fApp->PreferencesWindow();
	}

	// File › Preferences…, then the page at index of the topic list.
	void OpenPage(int32 index)
	{
		BMessage reply;
		ASSERT_EQ(be_app_messenger.SendMessage(kMsgShowPreferences, &reply), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
		BPoint where;
		Locked([&] {
			BListView* topics = dynamic_cast<BListView*>(fWindow->FindView("selectionLV"));
			where = WindowCentre(topics, topics->ItemFrame(index));
		});
		ASSERT_EQ(TestInterface::Click(fWindow, where), B_OK);
		Settle();
	}

	void Locked(const std::function<void()>& body)
	{
		ASSERT_TRUE(fApp->LockPreferencesWindow());
		body();
		fApp->UnlockPreferencesWindow();
	}

	// A control's message is posted while the input is handled, behind the
	// first wait's own.
	void Settle()
	{
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	BPoint WindowCentre(BView* view, BRect rect)
	{
		BRect frame = fWindow->ConvertFromScreen(view->ConvertToScreen(rect));
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	// A control on the shown page: a point inside it near its left end, or
	// near its right end (a text control's field).
	BPoint ControlPoint(const char* name, bool nearRight = false)
	{
		BPoint where;
		Locked([&] {
			BView* view = fWindow->FindView(name);
			ASSERT_NE(view, nullptr) << name;
			BRect frame = fWindow->ConvertFromScreen(view->ConvertToScreen(view->Bounds()));
			where = BPoint(nearRight ? frame.right - 8 : frame.left + 8,
				(frame.top + frame.bottom) / 2);
		});
		return where;
	}

	void Click(const char* name, bool nearRight = false)
	{
		ASSERT_EQ(TestInterface::Click(fWindow, ControlPoint(name, nearRight)), B_OK);
		Settle();
	}

	void Type(const char* text, uint32 modifiers = 0)
	{
		for (const char* c = text; *c != '\0'; c++) {
			char bytes[2] = { *c, '\0' };
			ASSERT_EQ(TestInterface::TypeKey(fWindow, bytes, modifiers), B_OK);
		}
		Settle();
	}

	BMenuField* LanguageField()
	{
		return dynamic_cast<BMenuField*>(fApp->ApplicationPage()->FindView("appCV_languageMF"));
	}

	// Opens the language menu with a click and picks the item labelled label.
	void PickLanguage(const char* label)
	{
		BPoint where;
		Locked([&] {
			BMenuBar* bar = LanguageField()->MenuBar();
			where = WindowCentre(bar, bar->Bounds());
		});
		ASSERT_EQ(TestInterface::Click(fWindow, where), B_OK);
		BWindow* popup = NULL;
		BRect item;
		ASSERT_TRUE(WaitUntil([&] {
			Locked([&] { popup = LanguageField()->Menu()->Window(); });
			return popup != NULL && TestInterface::IsOnScreen(popup);
		}, kTipTimeout));
		ASSERT_EQ(TestInterface::WaitForUpdate(popup), B_OK);
		Locked([&] {
			BMenuItem* found = LanguageField()->Menu()->FindItem(label);
			ASSERT_NE(found, nullptr) << label;
			item = found->Frame();
		});
		ASSERT_EQ(TestInterface::Click(popup,
			BPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2)), B_OK);
		// The menu marks the item as it sends its message; the waits after
		// that come behind the message.
		ASSERT_TRUE(WaitUntil([&] {
			std::string shown;
			Locked([&] { shown = LanguageField()->MenuBar()->ItemAt(0)->Label(); });
			return shown == label;
		}, kTipTimeout));
		Settle();
	}

	int32 Value(const char* name)
	{
		int32 value = -1;
		Locked([&] {
			BControl* control = dynamic_cast<BControl*>(fWindow->FindView(name));
			if (control != NULL)
				value = control->Value();
		});
		return value;
	}

	app* fApp = NULL;
	ConfigWindow* fWindow = NULL;
};

}	// namespace


TEST_F(PreferencesTest, LanguageMenuListsTheSectionsInNumberOrder)
{
	struct Case {
		const char* name;
		const char* strings;
		std::vector<std::pair<std::string, std::string>> items;	// label, section
		const char* title;
		const char* label;
	};
	const Case kCases[] = {
		{ "[LANG05] before [LANG01] in the file", kTwoLanguages,
			{ { "English", "[LANG01]" }, { "Deutsch", "[LANG05]" } },
			"Select a language", "Language:" },
		// A section without a name takes the next section's.
		{ "a section without LanguageName",
			"[LANG01]\nPW_Language=Lang\n\n[LANG02]\nPW_Language=Zwei\n\n"
				"[LANG03]\nLanguageName=Third\n",
			{ { "Third", "[LANG01]" }, { "Third", "[LANG02]" }, { "Third", "[LANG03]" } },
			"", "Lang" },
		{ "sections outside 0 to 19 are no languages",
			"[LANG01]\nLanguageName=One\n\n[LANG20]\nLanguageName=Twenty\n\n"
				"[LANG00]\nLanguageName=Zero\n",
			{ { "Zero", "[LANG00]" }, { "One", "[LANG01]" } }, "", "" },
		{ "an empty strings file", "", {}, "", "" },
	};

	for (const Case& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		StartWith(testCase.strings);
		Locked([&] {
			BMenuField* field = LanguageField();
			ASSERT_NE(field, nullptr);
			EXPECT_EQ(field->Frame(), BRect(15, 90, 300, 110));
			EXPECT_STREQ(field->Label(), testCase.label);
			// The field keeps its divider on a whole pixel.
			EXPECT_NEAR(field->Divider(), field->StringWidth(testCase.label) + 7, 1);

			BMenu* menu = field->Menu();
			EXPECT_STREQ(menu->Name(), testCase.title);
			EXPECT_TRUE(menu->IsRadioMode());
			EXPECT_TRUE(menu->IsLabelFromMarked());
			EXPECT_EQ(menu->Layout(), B_ITEMS_IN_COLUMN);
			EXPECT_EQ(menu->FindMarked(), nullptr);
			// Until a pick the field shows the menu's title.
			EXPECT_STREQ(field->MenuBar()->ItemAt(0)->Label(), testCase.title);

			ASSERT_EQ(menu->CountItems(), int32(testCase.items.size()));
			for (int32 i = 0; i < menu->CountItems(); i++) {
				BMenuItem* item = menu->ItemAt(i);
				EXPECT_EQ(item->Label(), testCase.items[i].first);
				ASSERT_NE(item->Message(), nullptr);
				EXPECT_EQ(item->Message()->what, uint32(kMsgLanguagePicked));
				const char* section;
				EXPECT_EQ(item->Message()->FindString("Language", &section), B_OK);
				EXPECT_EQ(section, testCase.items[i].second);
				EXPECT_EQ(item->Shortcut(), 0);
			}
		});
		Stop();
	}
}


TEST_F(PreferencesTest, PickedLanguageNamesLaterMessagesButLeavesTheMenu)
{
	StartWith(kTwoLanguages);
	fApp->AddLine("Jan  5 09:03:07", 1, 3, "alpha", "cron", "before");
	OpenPage(1);

	PickLanguage("Deutsch");
	EXPECT_STREQ(fApp->Strings()->Language().String(), "[LANG05]");
	fApp->AddLine("Jan  5 09:03:08", 1, 3, "alpha", "cron", "after");

	std::vector<RowTexts> rows = Rows(fApp);
	ASSERT_EQ(rows.size(), 2u);
	EXPECT_EQ(rows[0].facility, "User");
	EXPECT_EQ(rows[0].severity, "Error");
	EXPECT_EQ(rows[1].facility, "Benutzer");
	EXPECT_EQ(rows[1].severity, "Fehler");

	// What was built keeps its language until the next start.
	Locked([&] {
		BMenuField* field = LanguageField();
		EXPECT_STREQ(field->Menu()->Name(), "Select a language");
		EXPECT_STREQ(field->Label(), "Language:");
		EXPECT_STREQ(field->MenuBar()->ItemAt(0)->Label(), "Deutsch");
		EXPECT_STREQ(fWindow->Title(), "Preferences");
		EXPECT_STREQ(fWindow->GetConfigName(1).String(), "Application");
	});

	// Back to the first language.
	snooze(600000);
	PickLanguage("English");
	fApp->AddLine("Jan  5 09:03:09", 1, 3, "alpha", "cron", "again");
	rows = Rows(fApp);
	ASSERT_EQ(rows.size(), 3u);
	EXPECT_EQ(rows[2].facility, "User");
}


TEST_F(PreferencesTest, BubbleHelpOffHidesEveryTipAtOnceAndOnBringsThemBack)
{
	StartWith(kTwoLanguages);
	OpenPage(1);
	Locked([&] {
		fWindow->Activate();
		fWindow->FindView("appCV_bubblehelpCB")->MakeFocus(true);
	});
	ASSERT_TRUE(WaitUntil([&] {
		bool active = false;
		Locked([&] { active = fWindow->IsActive(); });
		return active;
	}, kTipTimeout));

	// The check box's own tip, shown while the pointer rests on it.
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, ControlPoint("appCV_bubblehelpCB")), B_OK);
	ASSERT_TRUE(WaitUntil([] { return ShownTip() != NULL; }, kTipTimeout));

	// Space switches the box off; its tip is gone as soon as the window
	// has handled the box's message.
	Type(" ");
	EXPECT_EQ(Value("appCV_bubblehelpCB"), B_CONTROL_OFF);
	EXPECT_FALSE(fApp->BubbleHelp()->IsEnabled());
	EXPECT_EQ(ShownTip(), nullptr);

	// No tip anywhere, here or over another control.
	bigtime_t end = system_time() + kBeyondRest;
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, ControlPoint("appCV_scrolltobottomCB")), B_OK);
	while (system_time() < end) {
		ASSERT_EQ(ShownTip(), nullptr);
		snooze(50000);
	}

	// Switched on again, the resting pointer brings the tip back.
	Type(" ");
	EXPECT_EQ(Value("appCV_bubblehelpCB"), B_CONTROL_ON);
	EXPECT_TRUE(fApp->BubbleHelp()->IsEnabled());
	EXPECT_TRUE(WaitUntil([] { return ShownTip() != NULL; }, kTipTimeout));
}


TEST_F(PreferencesTest, ChoicesMadeInTheWindowSurviveARestart)
{
	StartWith(kTwoLanguages);
	OpenPage(1);
	PickLanguage("Deutsch");
	Click("appCV_bubblehelpCB");
	Click("appCV_scrolltobottomCB");
	Click("appCV_startminimizedCB");

	OpenPage(2);
	Click("logCV_loglimitCB");
	Click("logCV_maxfilesizeTC", true);
	Type("a", B_COMMAND_KEY);
	Type("512");
	Click("logCV_overwritelogfileRB");
	ASSERT_EQ(TestInterface::CloseBox(fWindow), B_OK);
	Stop();

	std::string settings = ReadFile(SettingsPath());
	ASSERT_FALSE(settings.empty());
	StartWith(kTwoLanguages, settings);

	// The texts built at start-up come in the chosen language now.
	EXPECT_STREQ(fApp->Strings()->Language().String(), "[LANG05]");
	Locked([&] {
		EXPECT_STREQ(fWindow->Title(), "Einstellungen");
		EXPECT_STREQ(fWindow->GetConfigName(1).String(), "Anwendung");
		EXPECT_STREQ(LanguageField()->Label(), "Sprache:");
	});
	EXPECT_FALSE(fApp->BubbleHelp()->IsEnabled());
	EXPECT_TRUE(fApp->MainWindow()->IsMinimized());

	const struct {
		const char* name;
		int32 value;
	} kValues[] = {
		{ "appCV_bubblehelpCB", B_CONTROL_OFF },
		{ "appCV_scrolltobottomCB", B_CONTROL_OFF },
		{ "appCV_startminimizedCB", B_CONTROL_ON },
		{ "logCV_loglimitCB", B_CONTROL_ON },
		{ "logCV_oldentriesfirstRB", B_CONTROL_OFF },
		{ "logCV_createnewfileRB", B_CONTROL_OFF },
		{ "logCV_overwritelogfileRB", B_CONTROL_ON },
	};
	for (const auto& expected : kValues) {
		int32 value = -1;
		Locked([&] {
			BView* page = expected.name[0] == 'a' ? static_cast<BView*>(fApp->ApplicationPage())
				: static_cast<BView*>(fApp->LogPage());
			BControl* control = dynamic_cast<BControl*>(page->FindView(expected.name));
			if (control != NULL)
				value = control->Value();
		});
		EXPECT_EQ(value, expected.value) << expected.name;
	}
	Locked([&] {
		BTextControl* size = dynamic_cast<BTextControl*>(
			fApp->LogPage()->FindView("logCV_maxfilesizeTC"));
		EXPECT_STREQ(size->Text(), "512");
		EXPECT_TRUE(size->IsEnabled());
	});
}
