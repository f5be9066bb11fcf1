// The application object's commands: opening a log file after the save
// question, files handed to the program, the delete-logs and about
// windows, a quit while a delete-logs window is open, and what the window
// says when the syslog port cannot be bound.

#include <core/fixture/AppHost.h>
#include <core/fixture/LogFiles.h>
#include <dialogs/DialogDriving.h>

#include <app/Message.h>
#include <config/StringsFile.h>
#include <prefs/ConfigWindow.h>
#include <interface/Control.h>
#include <interface/StringView.h>
#include <interface/TextView.h>
#include <storage/Entry.h>
#include <tracker/Deskbar.h>
#include <ui/IconBar.h>
#include <ui/mainWindow.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace app_host;
using namespace dialog_driving;

namespace {

const char* kOpenTitle = "Select a Log File";
const char* kQuestionTitle = "Save the log?";
const char* kDeleteLogsTitle = "Select Logs to Delete";
const char* kAboutTitle = "About Vesperin";
const char* kBindTitle = "Not listening for messages";

const std::string kCurrentEntry = "<13>Jan  5 09:03:07 alpha backup: current log";
const std::string kNewEntry = "<13>Jan  5 09:04:00 alpha backup: arrived since";
const std::string kOtherEntries[] = {
	"<30>Oct 11 22:14:15 gateway su: other log one",
	"<30>Oct 11 22:14:16 gateway su: other log two",
};


// Log file 1 is the current one; log file 5 is the one opened.
void
PrepareTwoLogs(const std::string& folder)
{
	std::string settings = folder + "/Oakhollow/Vesperin";
	WriteLogFile(settings, 1, { kCurrentEntry });
	WriteLogFile(settings, 5, { kOtherEntries[0], kOtherEntries[1] });
}


std::string
TextOf(BWindow* window, const char* name)
{
	std::string text;
	if (!window->Lock())
		return text;
	BView* view = window->FindView(name);
	if (BStringView* stringView = dynamic_cast<BStringView*>(view))
		text = stringView->Text();
	else if (BTextView* textView = dynamic_cast<BTextView*>(view))
		text = textView->Text();
	window->Unlock();
	return text;
}


// Answers the save question with the button of that name.
void
AnswerQuestion(const char* button)
{
	BWindow* question = WaitForWindow(kQuestionTitle);
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(TextOf(question, "textTV"),
		"Do you want to save the current log before the chosen log file is opened?");
	ASSERT_EQ(ClickView(question, button), B_OK);
	ASSERT_TRUE(WaitForNoWindow(kQuestionTitle));
}


// Waits until the application has handled everything sent before.
void
Sync()
{
	BMessage reply;
	be_app_messenger.SendMessage('sync', &reply);
}


class CommandsTest : public testing::Test {
protected:
	void TearDown() override
	{
		Stop();
		if (fBlocker >= 0)
			close(fBlocker);
	}

	int fBlocker = -1;
};

}	// namespace


TEST_F(CommandsTest, OpeningALogAsksWhetherToSaveFirst)
{
	const struct {
		const char* button;
		bool saved;
		bool loaded;
	} kCases[] = {
		{ "rightB", true, true },		// "Yes"
		{ "middleB", false, true },		// "No"
		{ "leftB", false, false },		// "Cancel"
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.button);
		app* application = Start(PrepareTwoLogs);
		ASSERT_NE(application, nullptr);
		ASSERT_EQ(application->CurrentLogFile(), 1);
		application->SaveEntry(kNewEntry.c_str());
		ASSERT_EQ(CountEntries(application), 2);

		be_app_messenger.SendMessage(kMsgOpenLog);
		BWindow* panel = WaitForWindow(kOpenTitle);
		ASSERT_NE(panel, nullptr);
		ASSERT_EQ(ChooseInPanel(panel, "Quillrec0005"), B_OK);
		AnswerQuestion(testCase.button);
		Sync();

		std::vector<std::string> current = LogFileEntries(LogPath(SettingsFolder(), 1));
		if (testCase.saved)
			EXPECT_EQ(current, (std::vector<std::string>{ kCurrentEntry, kNewEntry }));
		else
			EXPECT_EQ(current, (std::vector<std::string>{ kCurrentEntry }));

		if (testCase.loaded) {
			EXPECT_EQ(application->CurrentLogFile(), 5);
			EXPECT_EQ(Entries(application),
				(std::vector<std::string>{ kOtherEntries[0], kOtherEntries[1] }));
			std::vector<RowTexts> rows = Rows(application);
			ASSERT_EQ(rows.size(), 2u);
			EXPECT_EQ(rows[1].message, " other log two");
		} else {
			EXPECT_EQ(application->CurrentLogFile(), 1);
			EXPECT_EQ(Entries(application),
				(std::vector<std::string>{ kCurrentEntry, kNewEntry }));
			EXPECT_EQ(CountRows(application), 1);
		}
		Stop();
	}
}


TEST_F(CommandsTest, ACancelledOpenDialogAsksNothing)
{
	app* application = Start(PrepareTwoLogs);
	ASSERT_NE(application, nullptr);

	be_app_messenger.SendMessage(kMsgOpenLog);
	BWindow* panel = WaitForWindow(kOpenTitle);
	ASSERT_NE(panel, nullptr);
	// The dialog starts in the settings folder.
	EXPECT_EQ(TextOf(panel, "pathSV"), SettingsFolder());
	ASSERT_EQ(ClickView(panel, "cancelB"), B_OK);
	Sync();

	EXPECT_TRUE(WindowsTitled(kQuestionTitle).empty());
	EXPECT_EQ(application->CurrentLogFile(), 1);
	EXPECT_EQ(CountRows(application), 1);
}


// A file opened with the program, or named on the command line of a
// second start, comes as refs.
TEST_F(CommandsTest, AFileHandedToTheProgramIsOpenedAfterTheQuestion)
{
	app* application = Start(PrepareTwoLogs);
	ASSERT_NE(application, nullptr);

	BMessage refs(B_REFS_RECEIVED);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(LogPath(SettingsFolder(), 5).c_str(), &ref), B_OK);
	refs.AddRef("refs", &ref);
	be_app_messenger.SendMessage(&refs);
	AnswerQuestion("middleB");
	Sync();

	EXPECT_EQ(application->CurrentLogFile(), 5);
	EXPECT_EQ(CountRows(application), 2);
}


TEST_F(CommandsTest, RefsToNothingLoadableAreLeftAlone)
{
	app* application = Start(PrepareTwoLogs);
	ASSERT_NE(application, nullptr);

	entry_ref missing;
	ASSERT_EQ(get_ref_for_path((SettingsFolder() + "/Quillrec0009").c_str(), &missing), B_OK);
	entry_ref folder;
	ASSERT_EQ(get_ref_for_path(SettingsFolder().c_str(), &folder), B_OK);
	for (const entry_ref& ref : { missing, folder }) {
		BMessage refs(B_REFS_RECEIVED);
		refs.AddRef("refs", &ref);
		be_app_messenger.SendMessage(&refs);
	}
	be_app_messenger.SendMessage(B_REFS_RECEIVED);
	Sync();

	EXPECT_TRUE(WindowsTitled(kQuestionTitle).empty());
	EXPECT_EQ(application->CurrentLogFile(), 1);
}


// A stop from the system while a dialog waits for the user: the dialog
// ends as if cancelled, and the quit saves and ends as ever.
TEST_F(CommandsTest, AQuitWhileADialogWaitsCancelsItAndQuits)
{
	const struct {
		const char* name;
		const char* window;
	} kCases[] = {
		{ "the open dialog", kOpenTitle },
		{ "the save question", kQuestionTitle },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		app* application = Start(PrepareTwoLogs);
		ASSERT_NE(application, nullptr);
		application->SaveEntry(kNewEntry.c_str());

		be_app_messenger.SendMessage(kMsgOpenLog);
		BWindow* panel = WaitForWindow(kOpenTitle);
		ASSERT_NE(panel, nullptr);
		if (testCase.window == kQuestionTitle) {
			ASSERT_EQ(ChooseInPanel(panel, "Quillrec0005"), B_OK);
			ASSERT_NE(WaitForWindow(kQuestionTitle), nullptr);
		}

		Stop();
		// Nothing was loaded; what had arrived went to the current log.
		EXPECT_EQ(LogFileEntries(LogPath(SettingsFolder(), 1)),
			(std::vector<std::string>{ kCurrentEntry, kNewEntry }));
		BMessage settings;
		std::string bytes = ReadFile(SettingsFolder() + "/Vesperin.settings");
		ASSERT_EQ(settings.Unflatten(bytes.data(), bytes.size()), B_OK);
		int32 activeLog = 0;
		EXPECT_EQ(settings.FindInt32("ActiveLog", &activeLog), B_OK);
		EXPECT_EQ(activeLog, 1);
	}
}


TEST_F(CommandsTest, DeleteLogsOpensAWindowCentredOnTheMainWindow)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	ASSERT_EQ(application->MainWindow()->Frame(), BRect(100, 100, 450, 300));

	// The first window is modal, so a second command can only come from
	// elsewhere; each makes a window of its own.
	be_app_messenger.SendMessage(kMsgDeleteLogs);
	be_app_messenger.SendMessage(kMsgDeleteLogs);
	BWindow* second = WaitForWindow(kDeleteLogsTitle, 2);
	ASSERT_NE(second, nullptr);
	std::vector<BWindow*> windows = WindowsTitled(kDeleteLogsTitle);
	ASSERT_EQ(windows.size(), 2u);
	for (BWindow* window : windows)
		EXPECT_EQ(window->Frame(), BRect(155, 122.5, 395, 277.5));

	for (BWindow* window : windows) {
		if (window->Lock())
			window->Quit();
	}
}


TEST_F(CommandsTest, AboutRequestsEachShowANewAboutWindow)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);

	be_app_messenger.SendMessage(B_ABOUT_REQUESTED);
	BWindow* about = WaitForWindow(kAboutTitle);
	ASSERT_NE(about, nullptr);
	EXPECT_EQ(TextOf(about, "applicationNameSV"), "Vesperin");
	EXPECT_EQ(TextOf(about, "versionNumberSV"), "1.0");
	EXPECT_EQ(TextOf(about, "copyrightStringSV"), "\u00a92024 Oakhollow");
	EXPECT_EQ(TextOf(about, "textTV"), application->Strings()->GetString("AW_AboutText").String());
	EXPECT_EQ(about->Bounds(), BRect(0, 0, 300, 180));
	// While it is open the main window takes no input.
	EXPECT_EQ(TestInterface::Click(application->MainWindow(), BPoint(20, 5)), B_NOT_ALLOWED);

	ASSERT_EQ(TestInterface::CloseBox(about), B_OK);
	ASSERT_TRUE(WaitForNoWindow(kAboutTitle));
	be_app_messenger.SendMessage(B_ABOUT_REQUESTED);
	be_app_messenger.SendMessage(B_ABOUT_REQUESTED);
	EXPECT_NE(WaitForWindow(kAboutTitle, 2), nullptr);
}


// A quit that comes from the system while the modal delete-logs window is
// open: the settings and the log are written while the main and the
// preferences window still stand, then every window closes.
TEST_F(CommandsTest, AQuitWhileDeleteLogsIsOpenSavesFirstThenClosesEverything)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	ASSERT_TRUE(application->LockMainWindow());
	application->MainWindow()->MoveTo(130, 110);
	application->UnlockMainWindow();
	application->SaveEntry(kNewEntry.c_str());

	be_app_messenger.SendMessage(kMsgDeleteLogs);
	BWindow* deleteLogs = WaitForWindow(kDeleteLogsTitle);
	ASSERT_NE(deleteLogs, nullptr);
	BMessenger windows[] = { BMessenger(deleteLogs), BMessenger(application->MainWindow()),
		BMessenger(application->PreferencesWindow()) };

	Stop();

	for (const BMessenger& window : windows)
		EXPECT_FALSE(window.IsValid());
	EXPECT_FALSE(BDeskbar().HasItem("DBView"));
	// Written from the main window's frame and the document under the
	// preferences window's lock: both were there.
	BMessage settings;
	std::string bytes = ReadFile(SettingsFolder() + "/Vesperin.settings");
	ASSERT_EQ(settings.Unflatten(bytes.data(), bytes.size()), B_OK);
	BRect frame;
	ASSERT_EQ(settings.FindRect("mainWindow::Frame", &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(130, 110));
	EXPECT_EQ(LogFileEntries(LogPath(SettingsFolder(), 1)),
		(std::vector<std::string>{ kNewEntry }));
}


// Another socket holds the port (a syslog daemon, say): the window says
// so, and the buttons no longer claim that the program listens.
TEST_F(CommandsTest, APortThatCannotBeBoundIsShownAndDisablesListening)
{
	fBlocker = socket(AF_INET, SOCK_DGRAM, 0);
	ASSERT_GE(fBlocker, 0);
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(514);
	address.sin_addr.s_addr = htonl(INADDR_ANY);
	ASSERT_EQ(bind(fBlocker, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

	app* application = Start();
	ASSERT_NE(application, nullptr);
	BWindow* box = WaitForWindow(kBindTitle);
	ASSERT_NE(box, nullptr);
	std::string text = TextOf(box, "textTV");
	EXPECT_NE(text.find("port 514: Address already in use"), std::string::npos) << text;
	EXPECT_NE(text.find("syslog daemon"), std::string::npos) << text;
	EXPECT_FALSE(IsEnabled(application, "mainBAR:104"));
	EXPECT_FALSE(IsEnabled(application, "mainBAR:105"));
	EXPECT_FALSE(application->MainWindow()->IsHidden());

	// Neither listening command brings the buttons back.
	for (uint32 command : { kMsgResumeListening, kMsgSuspendListening }) {
		BMessage reply;
		be_app_messenger.SendMessage(command, &reply);
		EXPECT_FALSE(IsEnabled(application, "mainBAR:104"));
		EXPECT_FALSE(IsEnabled(application, "mainBAR:105"));
	}

	// Escape or the button closes the box; the program runs on.
	ASSERT_EQ(TestInterface::KeyDown(box, "\x1b"), B_OK);
	EXPECT_TRUE(WaitForNoWindow(kBindTitle));
	application->SaveEntry(kNewEntry.c_str());
	EXPECT_EQ(CountEntries(application), 1);
}


// The texts of every shipped language name the port, the reason and, for
// a refused port, the ways out.
TEST_F(CommandsTest, TheBindTextsExistInEveryLanguage)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	StringsFile* strings = application->Strings();
	for (const StringsFile::LanguageEntry& language : strings->Languages()) {
		SCOPED_TRACE(language.section.String());
		for (const char* key : { "ALERT002text", "ALERT003text" }) {
			std::string text = strings->GetString(language.section.String(), key).String();
			EXPECT_NE(text.find("{port}"), std::string::npos) << key;
			EXPECT_NE(text.find("{reason}"), std::string::npos) << key;
		}
		std::string refused = strings->GetString(language.section.String(), "ALERT002text")
			.String();
		EXPECT_NE(refused.find("root"), std::string::npos);
		EXPECT_FALSE(strings->GetString(language.section.String(), "ALERT002title").IsEmpty());
		EXPECT_FALSE(strings->GetString(language.section.String(), "OK").IsEmpty());
	}
}
