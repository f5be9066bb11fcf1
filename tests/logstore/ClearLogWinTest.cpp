// The delete-logs window: its three modes on the numbered log files of the
// settings folder, the months field and its label, and how it closes.

#include <core/fixture/AppHost.h>
#include <core/fixture/LogFiles.h>
#include <dialogs/DialogDriving.h>

#include <interface/Control.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace app_host;
using namespace dialog_driving;

namespace {

// Each test starts the program on a settings folder it has prepared, opens the delete window
// through the message the program handles, and drives it by view names. What was deleted is judged
// from the files left on disk, the rows of the list and the entries of the document. The window
// belongs to another thread, so a test locks it before touching its views and waits for it to
// appear or vanish. The tests of the field's state and of the layout leave by quitting the window
// instead of pressing a button.
const char* kTitle = "Select Logs to Delete";
const time_t kDay = 86400;


std::string
Datagram(int32 number)
{
	// The priority 30 is facility 3 times 8 plus severity 6. The number at the end tells the
	// entries of different files apart.
	return "<30>Oct 11 22:14:15 gateway su: message " + std::to_string(number);
}


// The log file numbers in the settings folder.
std::set<int32>
LogFilesLeft(const std::vector<int32>& candidates)
{
	// Only the candidates are looked up, so a file with a number outside the list goes unnoticed.
	std::set<int32> left;
	for (int32 number : candidates) {
		if (FileExists(LogPath(SettingsFolder(), number)))
			left.insert(number);
	}
	return left;
}


BWindow*
OpenDeleteLogsWindow()
{
	// Sending returns before the window exists, so the caller gets it by waiting for its title;
	// each test checks the result for NULL.
	be_app_messenger.SendMessage(kMsgDeleteLogs);
	return WaitForWindow(kTitle);
}


// Chooses the mode, types the months, presses OK and waits until the
// window has gone.
void
Delete(BWindow* window, const char* mode, const char* months = NULL)
{
	// A failed ASSERT returns from this helper only: the test is marked as failed, but its next
	// lines still run.
	ASSERT_EQ(ClickView(window, mode), B_OK);
	// NULL leaves the field as the window filled it, while an empty string is typed in as an empty
	// text.
	if (months != NULL) {
		ASSERT_TRUE(window->Lock());
		static_cast<BTextControl*>(window->FindView("OlderThanTC"))->SetText(months);
		window->Unlock();
	}
	ASSERT_EQ(ClickView(window, "DLFOKB"), B_OK);
	// The callers look at files and rows straight after this, so the wait is what keeps those
	// checks from running ahead of the click.
	ASSERT_TRUE(WaitForNoWindow(kTitle));
}


class ClearLogWinTest : public testing::Test {
protected:
	// Runs also when an ASSERT has left the test early, so the next test does not meet a program
	// still running.
	void TearDown() override { Stop(); }
};

}	// namespace


// Gaps in the numbering do not hide files behind them.
TEST_F(ClearLogWinTest, DeleteAllRemovesEveryNumberedLogFile)
{
	app* application = Start([](const std::string& folder) {
		std::string settings = folder + "/Oakhollow/Vesperin";
		// The jump from 3 to 15 is the gap: a search that stopped at the first missing number
		// would leave file 15 behind.
		for (int32 number : { 1, 2, 3, 15 })
			WriteLogFile(settings, number, { Datagram(number) });
		// Near misses that must survive: a log file's name with something after it, and one with
		// two digits where the program writes four.
		WriteFile(settings + "/Quillrec0001.old", "not a log file");
		WriteFile(settings + "/Quillrec01", "no name of the program's");
		WriteFile(settings + "/notes", "the user's");
	});
	ASSERT_NE(application, nullptr);
	ASSERT_EQ(CountRows(application), 1);

	BWindow* window = OpenDeleteLogsWindow();
	ASSERT_NE(window, nullptr);
	Delete(window, "DeleteEntireLogRB");

	EXPECT_TRUE(LogFilesLeft({ 1, 2, 3, 15 }).empty());
	for (const char* kept : { "/Quillrec0001.old", "/Quillrec01", "/notes", "/Vesperin.settings" })
		EXPECT_TRUE(FileExists(SettingsFolder() + kept)) << kept;
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);
	// The number stays in use although its file is gone.
	EXPECT_EQ(application->CurrentLogFile(), 1);
}


TEST_F(ClearLogWinTest, DeleteCurrentRemovesOnlyTheCurrentLogFile)
{
	app* application = Start([](const std::string& folder) {
		std::string settings = folder + "/Oakhollow/Vesperin";
		for (int32 number : { 1, 2, 3 })
			WriteLogFile(settings, number, { Datagram(number), Datagram(number + 10) });
		// A flattened message is the form of the settings file; ActiveLog makes the program open
		// file 2 instead of file 1.
		BMessage stored;
		stored.AddInt32("ActiveLog", 2);
		BMallocIO bytes;
		stored.Flatten(&bytes);
		WriteFile(settings + "/Vesperin.settings",
			std::string(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength()));
	});
	ASSERT_NE(application, nullptr);
	ASSERT_EQ(application->CurrentLogFile(), 2);
	// Two entries per file, so the count shows that just one of the three files was loaded.
	ASSERT_EQ(CountRows(application), 2);

	BWindow* window = OpenDeleteLogsWindow();
	ASSERT_NE(window, nullptr);
	// The mode the window starts in.
	ASSERT_TRUE(window->Lock());
	// Has to be read before Delete() clicks the same button, which would hide a wrong starting
	// mode.
	EXPECT_EQ(static_cast<BControl*>(window->FindView("DeleteCurrentLogRB"))->Value(),
		B_CONTROL_ON);
	window->Unlock();
	Delete(window, "DeleteCurrentLogRB");

	EXPECT_EQ(LogFilesLeft({ 1, 2, 3 }), (std::set<int32>{ 1, 3 }));
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);
	EXPECT_EQ(application->CurrentLogFile(), 2);
}


TEST_F(ClearLogWinTest, DeleteOlderRemovesFilesNotModifiedForThatManyMonths)
{
	// Three months are 90 days.
	app* application = Start([](const std::string& folder) {
		std::string settings = folder + "/Oakhollow/Vesperin";
		// The limit is 3 * 30 * 86400 = 7776000 seconds. Files 3 and 4 lie 60 seconds to either
		// side of it, so 3 goes and 4 stays; file 4 also ages while the test runs, which leaves a
		// minute to reach the OK button.
		WriteLogFile(settings, 1, { Datagram(1) }, 100 * kDay);
		WriteLogFile(settings, 2, { Datagram(2) }, 80 * kDay);
		WriteLogFile(settings, 3, { Datagram(3) }, 90 * kDay + 60);
		WriteLogFile(settings, 4, { Datagram(4) }, 90 * kDay - 60);
		WriteLogFile(settings, 15, { Datagram(15) }, 400 * kDay);
	});
	ASSERT_NE(application, nullptr);
	ASSERT_EQ(CountRows(application), 1);

	BWindow* window = OpenDeleteLogsWindow();
	ASSERT_NE(window, nullptr);
	Delete(window, "DeleteOlderLogRB", "3");

	EXPECT_EQ(LogFilesLeft({ 1, 2, 3, 4, 15 }), (std::set<int32>{ 2, 4 }));
	// The list and the document stay as they were.
	EXPECT_EQ(CountRows(application), 1);
	EXPECT_EQ(CountEntries(application), 1);
}


TEST_F(ClearLogWinTest, MonthsThatAreNoPositiveNumberDeleteNothing)
{
	app* application = Start([](const std::string& folder) {
		std::string settings = folder + "/Oakhollow/Vesperin";
		WriteLogFile(settings, 1, { Datagram(1) }, 400 * kDay);
		WriteLogFile(settings, 2, { Datagram(2) }, 4000 * kDay);
	});
	ASSERT_NE(application, nullptr);

	// Both files are older than a year, so a bad text read as zero or as one month would delete
	// them. The window still has to close each time, since Delete() waits for that.
	for (const char* months : { "0", "-2", "many", "" }) {
		SCOPED_TRACE(std::string("months \"") + months + "\"");
		BWindow* window = OpenDeleteLogsWindow();
		ASSERT_NE(window, nullptr);
		Delete(window, "DeleteOlderLogRB", months);
		EXPECT_EQ(LogFilesLeft({ 1, 2 }), (std::set<int32>{ 1, 2 }));
	}
	EXPECT_EQ(CountRows(application), 1);
}


TEST_F(ClearLogWinTest, CancelDeletesNothing)
{
	app* application = Start([](const std::string& folder) {
		WriteLogFile(folder + "/Oakhollow/Vesperin", 1, { Datagram(1) });
	});
	ASSERT_NE(application, nullptr);
	BWindow* window = OpenDeleteLogsWindow();
	ASSERT_NE(window, nullptr);
	// The widest mode is chosen first, so that a Cancel that acted on the choice would show.
	ASSERT_EQ(ClickView(window, "DeleteEntireLogRB"), B_OK);
	ASSERT_EQ(ClickView(window, "DLFCancelB"), B_OK);
	ASSERT_TRUE(WaitForNoWindow(kTitle));
	EXPECT_TRUE(FileExists(LogPath(SettingsFolder(), 1)));
	EXPECT_EQ(CountRows(application), 1);
}


TEST_F(ClearLogWinTest, TheMonthsFieldIsOnlyForDeleteOlderAndItsLabelGreysWithIt)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	BWindow* window = OpenDeleteLogsWindow();
	ASSERT_NE(window, nullptr);

	// The steps build on one another in one window: the field is switched on from two different
	// states and off by each of the other two modes.
	const struct {
		const char* click;		// NULL: as the window opens
		bool enabled;
	} kSteps[] = {
		{ NULL, false },
		{ "DeleteOlderLogRB", true },
		{ "DeleteEntireLogRB", false },
		{ "DeleteOlderLogRB", true },
		{ "DeleteCurrentLogRB", false },
	};
	for (const auto& step : kSteps) {
		SCOPED_TRACE(step.click != NULL ? step.click : "opened");
		if (step.click != NULL) {
			ASSERT_EQ(ClickView(window, step.click), B_OK);
			// The click, then the message the radio button posts behind it.
			ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
			ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
		}
		ASSERT_TRUE(window->Lock());
		auto* field = static_cast<BControl*>(window->FindView("OlderThanTC"));
		auto* label = static_cast<BStringView*>(window->FindView("OlderThanSV"));
		EXPECT_EQ(field->IsEnabled(), step.enabled);
		// A string view has no enabled state of its own, so the greying shows only in its text
		// colour: black, or 128 in each channel.
		rgb_color colour = label->HighColor();
		uint8 expected = step.enabled ? 0 : 128;
		EXPECT_EQ(colour.red, expected);
		EXPECT_EQ(colour.green, expected);
		EXPECT_EQ(colour.blue, expected);
		window->Unlock();
	}
	// Quit() needs the lock and takes the window away with it, so no Unlock() follows.
	if (window->Lock())
		window->Quit();
}


TEST_F(ClearLogWinTest, ViewsStandAtTheirFramesAndCarryTheirTexts)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	BWindow* window = OpenDeleteLogsWindow();
	ASSERT_NE(window, nullptr);

	// Both edges of a BRect belong to it, so a view that ends at 40 is followed by one that starts
	// at 41 without overlapping.
	const struct {
		const char* name;
		BRect frame;
		const char* label;
	} kViews[] = {
		{ "DeleteEntireLogRB", BRect(40, 20, 210, 40), "Delete ALL Log Files" },
		{ "DeleteCurrentLogRB", BRect(40, 41, 210, 60), "Delete CURRENT Log File" },
		{ "DeleteOlderLogRB", BRect(40, 61, 210, 80), "Delete Log Files Older Than" },
		{ "OlderThanTC", BRect(58, 81, 100, 100), "" },
		{ "DLFOKB", BRect(160, 120, 230, 145), "OK" },
		{ "DLFCancelB", BRect(80, 120, 150, 145), "Cancel" },
	};
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Look(), B_TITLED_WINDOW_LOOK);
	EXPECT_EQ(window->Feel(), B_MODAL_APP_WINDOW_FEEL);
	EXPECT_EQ(window->FindView("mainV")->Frame(), window->Bounds());
	for (const auto& view : kViews) {
		SCOPED_TRACE(view.name);
		// The cast gives NULL for a missing view as well as for one that is no control, so a
		// single check covers both.
		auto* control = dynamic_cast<BControl*>(window->FindView(view.name));
		ASSERT_NE(control, nullptr);
		EXPECT_EQ(control->Frame(), view.frame);
		// A control without a label may return NULL, which EXPECT_STREQ does not take as equal to
		// an empty string.
		EXPECT_STREQ(control->Label() != NULL ? control->Label() : "", view.label);
	}
	EXPECT_STREQ(static_cast<BTextControl*>(window->FindView("OlderThanTC"))->Text(), "3");
	// A string view is no BControl, so it cannot stand in the table above.
	auto* months = static_cast<BStringView*>(window->FindView("OlderThanSV"));
	EXPECT_EQ(months->Frame(), BRect(103, 81, 200, 97));
	EXPECT_STREQ(months->Text(), "Months");
	window->Unlock();
	if (window->Lock())
		window->Quit();
}
