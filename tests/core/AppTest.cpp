// The application object's start-up, its commands for the listener and its
// shut-down, on the offscreen display server.

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <config/StringsFile.h>
#include <interface/Control.h>
#include <interface/TextControl.h>
#include <kernel/OS.h>
#include <prefs/AppConfigView.h>
#include <prefs/ConfigWindow.h>
#include <prefs/LogConfigView.h>
#include <support/DataIO.h>
#include <tracker/Deskbar.h>
#include <ui/IconBar.h>
#include <ui/mainWindow.h>

#include <gtest/gtest.h>

#include <string>

using namespace app_host;

namespace {

const char* kShippedStringsPath = VESPERIN_SHIPPED_STRINGS;

// A strings file of the user's own, with a second language.
const char* kOwnStrings =
	"[General]\n"
	"ApplicationName=Own Collector\n"
	"\n"
	"[LANG01]\n"
	"PW_WindowTitle=Settings\n"
	"FAC01=one\n"
	"\n"
	"[LANG02]\n"
	"PW_WindowTitle=Einstellungen\n"
	"FAC01=eins\n";


std::string
StringsPath()
{
	return SettingsFolder() + "/Vesperin.strings";
}


std::string
SettingsPath()
{
	return SettingsFolder() + "/Vesperin.settings";
}


void
WriteSettings(const std::string& folder, const BMessage& settings)
{
	BMallocIO bytes;
	ASSERT_EQ(settings.Flatten(&bytes), B_OK);
	WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.settings",
		std::string(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength()));
}


BMessage
ReadSettings()
{
	std::string bytes = ReadFile(SettingsPath());
	BMessage settings;
	EXPECT_EQ(settings.Unflatten(bytes.data(), bytes.size()), B_OK);
	return settings;
}


bool
IsEnabled(app* application, const char* name)
{
	EXPECT_TRUE(application->LockMainWindow());
	BControl* control = dynamic_cast<BControl*>(
		application->MainWindow()->Bar()->ChildViewAt(name));
	bool enabled = control != NULL && control->IsEnabled();
	application->UnlockMainWindow();
	return enabled;
}


int32
PageValue(app* application, BView* page, const char* name)
{
	EXPECT_TRUE(application->LockPreferencesWindow());
	BControl* control = dynamic_cast<BControl*>(page->FindView(name));
	int32 value = control != NULL ? control->Value() : -1;
	application->UnlockPreferencesWindow();
	return value;
}


void
Command(uint32 what)
{
	BMessage reply;
	ASSERT_EQ(be_app_messenger.SendMessage(what, &reply), B_OK);
}


class AppTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }
};

}	// namespace


TEST_F(AppTest, FirstRunInstallsTheShippedStringsFile)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);

	std::string shipped = ReadFile(kShippedStringsPath);
	ASSERT_FALSE(shipped.empty());
	EXPECT_EQ(ReadFile(StringsPath()), shipped);

	// Its texts are used from the first start on.
	EXPECT_STREQ(application->MainWindow()->Title(), "Vesperin");
	EXPECT_STREQ(application->Strings()->Language().String(), "[LANG01]");
	EXPECT_TRUE(FileExists(SettingsPath()));
}


TEST_F(AppTest, AnExistingStringsFileIsNeverTouched)
{
	const struct {
		const char* name;
		const char* content;
	} kCases[] = {
		{ "the user's own texts", kOwnStrings },
		{ "an empty file", "" },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		app* application = Start([&](const std::string& folder) {
			WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.strings", testCase.content);
		});
		ASSERT_NE(application, nullptr);
		Stop();
		EXPECT_EQ(ReadFile(StringsPath()), testCase.content);
	}
}


TEST_F(AppTest, TextsComeFromTheStoredLanguage)
{
	const struct {
		const char* language;		// NULL: none stored
		const char* title;
		const char* facilityName;
	} kCases[] = {
		{ NULL, "Settings", "one" },
		{ "[LANG02]", "Einstellungen", "eins" },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.language != NULL ? testCase.language : "none");
		app* application = Start([&](const std::string& folder) {
			WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.strings", kOwnStrings);
			BMessage settings;
			if (testCase.language != NULL)
				settings.AddString("Lang", testCase.language);
			WriteSettings(folder, settings);
		});
		ASSERT_NE(application, nullptr);

		EXPECT_STREQ(application->MainWindow()->Title(), "Own Collector");
		EXPECT_STREQ(application->PreferencesWindow()->Title(), testCase.title);
		EXPECT_EQ(std::string(application->Strings()->FacilityName(1).String()),
			testCase.facilityName);
		Stop();
	}
}


TEST_F(AppTest, StartUpState)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);

	// The main window is shown, the preferences window runs hidden.
	EXPECT_FALSE(application->MainWindow()->IsHidden());
	EXPECT_FALSE(application->MainWindow()->IsMinimized());
	EXPECT_TRUE(application->PreferencesWindow()->IsHidden());
	EXPECT_GE(application->PreferencesWindow()->Thread(), 0);

	// Nothing waits to be saved, and the listener runs.
	EXPECT_FALSE(IsEnabled(application, "mainBAR:103"));
	EXPECT_FALSE(IsEnabled(application, "mainBAR:104"));
	EXPECT_TRUE(IsEnabled(application, "mainBAR:105"));
	thread_info info;
	ASSERT_EQ(get_thread_info(application->ListenerThread(), &info), B_OK);
	EXPECT_STREQ(info.name, "MessageListener");
	EXPECT_EQ(info.priority, B_LOW_PRIORITY);

	// The replicant is in the Deskbar.
	EXPECT_TRUE(BDeskbar().HasItem("DBView"));

	// The defaults of a first run.
	EXPECT_EQ(application->CurrentLogFile(), 1);
	EXPECT_EQ(CountRows(application), 0);
	AppConfigView* page = application->ApplicationPage();
	EXPECT_EQ(PageValue(application, page, "appCV_bubblehelpCB"), B_CONTROL_ON);
	EXPECT_EQ(PageValue(application, page, "appCV_scrolltobottomCB"), B_CONTROL_ON);
	EXPECT_EQ(PageValue(application, page, "appCV_startminimizedCB"), B_CONTROL_OFF);
	EXPECT_EQ(application->MainWindow()->Frame(), BRect(100, 100, 450, 300));

	// The topic and the two pages, the topic's page shown.
	ConfigWindow* preferences = application->PreferencesWindow();
	EXPECT_STREQ(preferences->GetConfigName(0), "Vesperin");
	EXPECT_STREQ(preferences->GetConfigName(1), "Application");
	EXPECT_STREQ(preferences->GetConfigName(2), "Log File");
	EXPECT_EQ(preferences->CurrentSelection(), 0);

	// The settings are completed and written back at once.
	BMessage settings = ReadSettings();
	BRect frame;
	int32 activeLog;
	bool on;
	EXPECT_EQ(settings.FindRect("mainWindow::Frame", &frame), B_OK);
	EXPECT_EQ(settings.FindInt32("ActiveLog", &activeLog), B_OK);
	EXPECT_EQ(activeLog, 1);
	EXPECT_TRUE(settings.HasMessage("ListState"));
	EXPECT_EQ(settings.FindBool("ScrollToEnd", &on), B_OK);
	EXPECT_TRUE(on);
	EXPECT_FALSE(settings.HasString("Lang"));
}


TEST_F(AppTest, StartMinimized)
{
	app* application = Start([](const std::string& folder) {
		BMessage settings;
		settings.AddBool("StartMinimized", true);
		WriteSettings(folder, settings);
	});
	ASSERT_NE(application, nullptr);

	EXPECT_TRUE(application->MainWindow()->IsMinimized());
	EXPECT_EQ(PageValue(application, application->ApplicationPage(), "appCV_startminimizedCB"),
		B_CONTROL_ON);
}


TEST_F(AppTest, ListeningCommandsSwitchTheButtons)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);

	const struct {
		uint32 command;
		bool suspended;
	} kSteps[] = {
		{ kMsgSuspendListening, true },
		// A second suspend changes nothing.
		{ kMsgSuspendListening, true },
		{ kMsgResumeListening, false },
		{ kMsgResumeListening, false },
	};

	for (const auto& step : kSteps) {
		Command(step.command);
		SCOPED_TRACE(step.suspended ? "suspended" : "listening");
		EXPECT_EQ(IsEnabled(application, "mainBAR:104"), step.suspended);
		EXPECT_EQ(IsEnabled(application, "mainBAR:105"), !step.suspended);
		thread_info info;
		ASSERT_TRUE(WaitFor([&] {
			return get_thread_info(application->ListenerThread(), &info) == B_OK
				&& (info.state == B_THREAD_SUSPENDED) == step.suspended;
		}));
	}
}


TEST_F(AppTest, QuitSavesTheSettingsAndTheLogAndClosesEveryWindow)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);

	ASSERT_TRUE(application->LockMainWindow());
	application->MainWindow()->MoveTo(140, 120);
	application->UnlockMainWindow();
	ASSERT_TRUE(application->LockPreferencesWindow());
	dynamic_cast<BControl*>(application->ApplicationPage()->FindView("appCV_bubblehelpCB"))
		->SetValue(B_CONTROL_OFF);
	dynamic_cast<BTextControl*>(application->LogPage()->FindView("logCV_maxfilesizeTC"))
		->SetText("64");
	application->UnlockPreferencesWindow();

	// Every window goes, also one the program does not keep.
	BWindow* other = new BWindow(BRect(50, 50, 150, 150), "other", B_TITLED_WINDOW, 0);
	other->Show();
	BMessenger windows[] = { BMessenger(application->MainWindow()),
		BMessenger(application->PreferencesWindow()), BMessenger(other) };

	Stop();

	for (const BMessenger& window : windows)
		EXPECT_FALSE(window.IsValid());

	BMessage settings = ReadSettings();
	const char* language;
	BRect frame;
	bool on;
	const char* maxSize;
	EXPECT_EQ(settings.FindString("Lang", &language), B_OK);
	EXPECT_STREQ(language, "[LANG01]");
	EXPECT_EQ(settings.FindRect("mainWindow::Frame", &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(140, 120));
	EXPECT_EQ(settings.FindBool("BubbleHelp", &on), B_OK);
	EXPECT_FALSE(on);
	EXPECT_EQ(settings.FindString("MaxFileSize", &maxSize), B_OK);
	EXPECT_STREQ(maxSize, "64");
	EXPECT_TRUE(settings.HasBool("Radio01"));

	// The log document went to the current log file.
	EXPECT_TRUE(FileExists(SettingsFolder() + "/Quillrec0001"));
}
