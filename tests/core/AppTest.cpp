// The application object's start-up, its commands for the listener and its
// shut-down, on the offscreen display server.

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <config/StringsFile.h>
#include <interface/Control.h>
#include <interface/ListView.h>
#include <interface/TextControl.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <kernel/OS.h>
#include <prefs/AppConfigView.h>
#include <prefs/ConfigWindow.h>
#include <prefs/LogConfigView.h>
#include <support/DataIO.h>
#include <tracker/Deskbar.h>
#include <ui/IconBar.h>
#include <ui/mainWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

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


// What the files and the Deskbar held when a window closed: a view that
// notes it as its window goes.
struct ClosingState {
	bool closed = false;
	BPoint storedLeftTop;
	size_t loggedEntries = 0;
	bool inDeskbar = false;
};


class ClosingWitness : public BView {
public:
	explicit ClosingWitness(ClosingState* state)
		:
		BView(BRect(0, 0, 1, 1), "closingWitness", B_FOLLOW_NONE, 0),
		fState(state)
	{
	}

	void DetachedFromWindow() override
	{
		fState->closed = true;
		std::string bytes = ReadFile(SettingsPath());
		BMessage settings;
		BRect frame;
		if (settings.Unflatten(bytes.data(), bytes.size()) == B_OK
			&& settings.FindRect("mainWindow::Frame", &frame) == B_OK)
			fState->storedLeftTop = frame.LeftTop();
		fState->loggedEntries = LogFileEntries(SettingsFolder() + "/Quillrec0001").size();
		fState->inDeskbar = BDeskbar().HasItem("DBView");
	}

private:
	ClosingState* fState;
};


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

	// Its texts are used from the first start on. The main window is made
	// with the program's name as its title, so that alone would not show
	// it; the preferences window starts with none and the facility names
	// exist only in the file.
	EXPECT_STREQ(application->MainWindow()->Title(), "Vesperin");
	EXPECT_STREQ(application->PreferencesWindow()->Title(), "Preferences");
	EXPECT_STREQ(application->Strings()->FacilityName(1).String(), "User");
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
	ASSERT_TRUE(application->LockPreferencesWindow());
	EXPECT_STREQ(preferences->GetConfigName(0).String(), "Vesperin");
	EXPECT_STREQ(preferences->GetConfigName(1).String(), "Application");
	EXPECT_STREQ(preferences->GetConfigName(2).String(), "Log File");
	BListView* topics = dynamic_cast<BListView*>(preferences->FindView("selectionLV"));
	ASSERT_NE(topics, nullptr);
	EXPECT_EQ(topics->CurrentSelection(), 0);
	application->UnlockPreferencesWindow();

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


TEST_F(AppTest, HostileSettingsFallBackToTheDefaults)
{
	const BRect kDefaultFrame(100, 100, 450, 300);
	const float kNaN = std::numeric_limits<float>::quiet_NaN();
	const float kInfinity = std::numeric_limits<float>::infinity();
	const struct {
		const char* name;
		BRect stored;
		BRect expected;
	} kFrames[] = {
		{ "a NaN", BRect(kNaN, 100, 450, 300), kDefaultFrame },
		{ "an infinity", BRect(100, 100, kInfinity, 300), kDefaultFrame },
		{ "gigapixels", BRect(0, 0, 1e9, 1e9), kDefaultFrame },
		{ "far off the screen", BRect(1e7, 1e7, 1e7 + 350, 1e7 + 200), kDefaultFrame },
		{ "right of left", BRect(450, 300, 100, 100), kDefaultFrame },
		{ "on the screen", BRect(60, 80, 500, 400), BRect(60, 80, 500, 400) },
		// Past the right and bottom edges: Qt's offscreen platform moves a
		// window whose left or top edge is off the screen back onto it.
		{ "partly off the screen", BRect(700, 500, 1300, 900), BRect(700, 500, 1300, 900) },
	};

	for (const auto& testCase : kFrames) {
		SCOPED_TRACE(testCase.name);
		app* application = Start([&](const std::string& folder) {
			BMessage settings;
			settings.AddRect("mainWindow::Frame", testCase.stored);
			settings.AddInt32("ActiveLog", -5);
			// Column 0's width is not a number, column 5's lies far past its widest.
			BMessage listState;
			for (int32 id = 0; id < 6; id++) {
				listState.AddInt32("ID", id);
				listState.AddFloat("width", id == 0 ? kNaN : id == 5 ? 1e9 : 120);
				listState.AddBool("visible", true);
			}
			settings.AddMessage("ListState", &listState);
			WriteSettings(folder, settings);
		});
		ASSERT_NE(application, nullptr);

		EXPECT_EQ(application->MainWindow()->Frame(), testCase.expected);
		EXPECT_EQ(application->CurrentLogFile(), 1);
		ASSERT_TRUE(application->LockMainWindow());
		BColumnListView* list = EntryList(application);
		EXPECT_EQ(list->ColumnAt(0)->Width(), 100);
		EXPECT_EQ(list->ColumnAt(5)->Width(), 4200);
		application->UnlockMainWindow();

		// The file written back at start-up holds what was taken.
		BMessage written = ReadSettings();
		BRect frame;
		int32 activeLog = 0;
		EXPECT_EQ(written.FindRect("mainWindow::Frame", &frame), B_OK);
		EXPECT_EQ(frame, testCase.expected);
		EXPECT_EQ(written.FindInt32("ActiveLog", &activeLog), B_OK);
		EXPECT_EQ(activeLog, 1);

		Stop();
		EXPECT_TRUE(FileExists(SettingsFolder() + "/Quillrec0001"));
		EXPECT_FALSE(FileExists(SettingsFolder() + "/Quillrec-0005"));
	}
}


// A settings file created empty and filled later is left empty by a
// program stopped in between, so the file may only ever appear whole:
// moved into place, never created under its own name.
TEST_F(AppTest, TheSettingsFileAppearsOnlyWhole)
{
	int watch = -1;
	app* application = Start([&](const std::string& folder) {
		std::string settingsFolder = folder + "/Oakhollow/Vesperin";
		WriteFile(settingsFolder + "/Vesperin.strings", kOwnStrings);
		watch = inotify_init1(IN_NONBLOCK);
		ASSERT_GE(watch, 0);
		ASSERT_GE(inotify_add_watch(watch, settingsFolder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
	});
	ASSERT_NE(application, nullptr);
	Stop();

	int created = 0;
	int movedIn = 0;
	alignas(struct inotify_event) char buffer[16384];
	ssize_t length;
	while ((length = read(watch, buffer, sizeof(buffer))) > 0) {
		for (char* at = buffer; at < buffer + length;) {
			const struct inotify_event* event = reinterpret_cast<struct inotify_event*>(at);
			if (event->len > 0 && strcmp(event->name, "Vesperin.settings") == 0) {
				created += (event->mask & IN_CREATE) != 0;
				movedIn += (event->mask & IN_MOVED_TO) != 0;
			}
			at += sizeof(struct inotify_event) + event->len;
		}
	}
	close(watch);
	EXPECT_EQ(created, 0);
	// Written at start-up and at shut-down.
	EXPECT_EQ(movedIn, 2);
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

	// One entry waits to be written.
	application->SaveEntry("<13>Jan  5 09:03:07 alpha backup: nightly run");

	// Every window goes, also one the program does not keep. Each notes
	// what had been written, and whether the Deskbar item was still there,
	// when it closed.
	BWindow* other = new BWindow(BRect(50, 50, 150, 150), "other", B_TITLED_WINDOW, 0);
	BWindow* windows[] = { application->MainWindow(), application->PreferencesWindow(), other };
	ClosingState closing[std::size(windows)];
	std::vector<BMessenger> messengers;
	for (size_t i = 0; i < std::size(windows); i++) {
		ASSERT_TRUE(windows[i]->Lock());
		windows[i]->AddChild(new ClosingWitness(&closing[i]));
		windows[i]->Unlock();
		messengers.push_back(BMessenger(windows[i]));
	}
	other->Show();

	bool itemLeftAfterQuit = true;
	Stop([&] { itemLeftAfterQuit = BDeskbar().HasItem("DBView"); });

	for (size_t i = 0; i < std::size(windows); i++) {
		SCOPED_TRACE(i);
		EXPECT_FALSE(messengers[i].IsValid());
		ASSERT_TRUE(closing[i].closed);
		// Saved and written before any window closed; the item taken out after.
		EXPECT_EQ(closing[i].storedLeftTop, BPoint(140, 120));
		EXPECT_EQ(closing[i].loggedEntries, 1u);
		EXPECT_TRUE(closing[i].inDeskbar);
	}
	EXPECT_FALSE(itemLeftAfterQuit);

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
	EXPECT_EQ(LogFileEntries(SettingsFolder() + "/Quillrec0001").size(), 1u);
}
