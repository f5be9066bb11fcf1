/*
 * Lets the user choose which numbered log files go, and removes them in the window's own thread.
 * The constructor builds the controls and posts a mode change to the window itself; handling that
 * message attaches the tips and sets the look of the age controls, as a later click on a radio
 * button does. OK runs one of three deletions to its end and then quits the window. Deleting by
 * group reads the settings folder afresh, so files made since the window opened count too.
 * Deleting all files or the current one also empties the log document and the entry list; deleting
 * by age leaves both alone.
 */
#include "ClearLogWin.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <app/Application.h>
#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <core/app.h>
#include <interface/Button.h>
#include <interface/RadioButton.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/Path.h>


namespace {

const uint32 kMsgModeChanged = 'clw0';
const uint32 kMsgDelete = 'clw1';

// A month is 30 days of 86400 seconds, whatever the calendar says.
const time_t kSecondsPerMonth = 2592000;
// More months than any file can be old; keeps the limit from overflowing.
const int32 kMonthsBeyondAnyFile = 100000;

const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;


app*
Application()
{
	return static_cast<app*>(be_app);
}


// The leaf of a path.
const char*
Leaf(const char* path)
{
	const char* slash = strrchr(path, '/');
	return slash != NULL ? slash + 1 : path;
}


// The numbers of every log file in the settings folder: each entry whose
// name is exactly the log file name of the number its trailing digits
// give. Gaps in the numbering do not end the search.
std::vector<int32>
LogFileNumbers()
{
	std::vector<int32> numbers;
	// A folder that cannot be opened makes the first GetNextEntry fail, and the list stays empty.
	BDirectory folder(Application()->SettingsFolder());
	BEntry entry;
	// Links are not followed here: the name to compare is the one in the folder, not that of a
	// link's target.
	while (folder.GetNextEntry(&entry, false) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		if (entry.GetName(name) != B_OK)
			continue;
		size_t length = strlen(name);
		size_t digits = 0;
		// The cast matters for names with bytes above 127: isdigit is undefined for negative
		// values.
		while (digits < length && isdigit(static_cast<unsigned char>(name[length - 1 - digits])))
			digits++;
		// An int32 has at most ten digits; more leading zeros are no name of ours.
		if (digits == 0 || digits > 10)
			continue;
		// Ten digits can exceed an int32 but not a long long: 9999999999 is read whole and then
		// refused by the comparison.
		long long number = strtoll(name + length - digits, NULL, 10);
		if (number > INT32_MAX)
			continue;
		char path[kLogPathSize];
		Application()->LogFilePath(static_cast<int32>(number), path, sizeof(path));
		// The digits alone prove nothing. A name ending in "007" gives 7 and is taken only if the
		// application writes the name of file 7 in just that way; any other file that happens to
		// end in digits is left alone.
		if (strcmp(Leaf(path), name) == 0)
			numbers.push_back(static_cast<int32>(number));
	}
	return numbers;
}


// The log file of that number, links followed as when it is loaded.
void
LogFileEntry(int32 number, BEntry* entry)
{
	char path[kLogPathSize];
	Application()->LogFilePath(number, path, sizeof(path));
	entry->SetTo(path, true);
}

}	// namespace


ClearLogWin::ClearLogWin(BRect frame)
	:
	BWindow(frame, "Select Logs to Delete", B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	fMainView(NULL),
	fEntireLog(NULL),
	fCurrentLog(NULL),
	fOlderLogs(NULL),
	fMonths(NULL),
	fMonthsLabel(NULL),
	fTipsAttached(false)
{
	fMainView = new BView(Bounds(), "mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fMainView->SetViewColor(216, 216, 216);
	AddChild(fMainView);

	const uint32 kRowResizing = B_FOLLOW_TOP | B_FOLLOW_LEFT_RIGHT;
	fEntireLog = new BRadioButton(BRect(40, 20, 210, 40), "DeleteEntireLogRB",
		"Delete ALL Log Files", new BMessage(kMsgModeChanged), kRowResizing, kControlFlags);
	fMainView->AddChild(fEntireLog);
	fCurrentLog = new BRadioButton(BRect(40, 41, 210, 60), "DeleteCurrentLogRB",
		"Delete CURRENT Log File", new BMessage(kMsgModeChanged), kRowResizing, kControlFlags);
	fMainView->AddChild(fCurrentLog);
	fOlderLogs = new BRadioButton(BRect(40, 61, 210, 80), "DeleteOlderLogRB",
		"Delete Log Files Older Than", new BMessage(kMsgModeChanged), kRowResizing,
		kControlFlags);
	fMainView->AddChild(fOlderLogs);

	fMonths = new BTextControl(BRect(58, 81, 100, 100), "OlderThanTC", "", "3", NULL,
		kRowResizing, kControlFlags);
	fMonths->SetDivider(-3);
	fMonths->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
	fMainView->AddChild(fMonths);

	fMonthsLabel = new BStringView(BRect(103, 81, 200, 97), "OlderThanSV", "Months",
		B_FOLLOW_TOP | B_FOLLOW_RIGHT, B_WILL_DRAW);
	fMainView->AddChild(fMonthsLabel);

	const uint32 kButtonResizing = B_FOLLOW_BOTTOM | B_FOLLOW_RIGHT;
	fMainView->AddChild(new BButton(BRect(160, 120, 230, 145), "DLFOKB", "OK",
		new BMessage(kMsgDelete), kButtonResizing, kControlFlags));
	// A button without a target of its own sends to its window, so Cancel takes the same way as
	// the close button and deletes nothing.
	fMainView->AddChild(new BButton(BRect(80, 120, 150, 145), "DLFCancelB", "Cancel",
		new BMessage(B_QUIT_REQUESTED), kButtonResizing, kControlFlags));

	fCurrentLog->SetValue(B_CONTROL_ON);
	// SetValue sends no message, so the first update has to be posted. It is handled once the
	// window's loop runs.
	PostMessage(kMsgModeChanged);
}


ClearLogWin::~ClearLogWin()
{
}


void
ClearLogWin::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgModeChanged:
			_AttachTips();
			_UpdateAgeControls();
			break;

		case kMsgDelete:
			// The deletion must come first: called from the window's own thread, Quit destroys the
			// window and does not return.
			_Delete();
			Quit();
			break;

		default:
			BWindow::MessageReceived(message);
			break;
	}
}


void
ClearLogWin::MenusBeginning()
{
}


void
ClearLogWin::_UpdateAgeControls()
{
	bool enabled = fOlderLogs->Value() == B_CONTROL_ON;
	fMonths->SetEnabled(enabled);
	// A string view has no disabled state, so grey text stands in for it. The new colour only
	// shows at the next drawing, hence the Invalidate.
	if (enabled)
		fMonthsLabel->SetHighColor(0, 0, 0);
	else
		fMonthsLabel->SetHighColor(128, 128, 128);
	fMonthsLabel->Invalidate();
}


// Every window gets its tips, not only the first of the run.
void
ClearLogWin::_AttachTips()
{
	if (fTipsAttached)
		return;
	// Set before the helper is asked for, so a missing helper is not looked for again at each
	// click.
	fTipsAttached = true;

	BubbleHelper* help = Application()->BubbleHelp();
	if (help == NULL)
		return;
	help->SetHelp(fEntireLog, "Delete all log files permanently.");
	help->SetHelp(fCurrentLog, "Delete the current log file only.");
	help->SetHelp(fOlderLogs, "Delete log files which haven't been\nmodified for xy months.");
	help->SetHelp(fMonths, "Maximum age in months of the remaining log files.");
}


void
ClearLogWin::_Delete()
{
	// Text that is no number gives 0 months.
	int32 months = static_cast<int32>(strtol(fMonths->Text(), NULL, 10));

	// For older files, a month count of 0 or less deletes nothing, though the window still closes:
	// "abc" and "-2" do nothing, while "6x" counts as 6.
	if (fEntireLog->Value() == B_CONTROL_ON)
		_DeleteAll();
	else if (fCurrentLog->Value() == B_CONTROL_ON)
		_DeleteCurrent();
	else if (fOlderLogs->Value() == B_CONTROL_ON && months > 0)
		_DeleteOlderThan(months);
}


void
ClearLogWin::_DeleteAll()
{
	// All numbers are gathered before the first removal, so the folder does not change while it is
	// being read.
	for (int32 number : LogFileNumbers()) {
		BEntry entry;
		LogFileEntry(number, &entry);
		if (entry.InitCheck() == B_OK && entry.Exists())
			entry.Remove();
	}
	// Done whether or not each removal succeeded. ClearBuffer takes the preferences window's lock
	// and then the main window's while this window's lock is held, so code holding either of them
	// must not wait for this window.
	Application()->ClearBuffer();
}


void
ClearLogWin::_DeleteCurrent()
{
	BEntry entry;
	LogFileEntry(Application()->CurrentLogFile(), &entry);
	// A current log file that is not there is no error; the buffer is emptied all the same.
	if (entry.InitCheck() == B_OK && entry.Exists())
		entry.Remove();
	Application()->ClearBuffer();
}


// A file exactly at the limit stays.
void
ClearLogWin::_DeleteOlderThan(int32 months)
{
	if (months > kMonthsBeyondAnyFile)
		months = kMonthsBeyondAnyFile;
	// With 3 months and a clock at 1000000000, the limit is 1000000000 - 7776000 = 992224000.
	time_t limit = time(NULL) - static_cast<time_t>(months) * kSecondsPerMonth;

	for (int32 number : LogFileNumbers()) {
		BEntry entry;
		LogFileEntry(number, &entry);
		time_t modified;
		if (entry.InitCheck() != B_OK || !entry.Exists()
			|| entry.GetModificationTime(&modified) != B_OK) {
			// A file whose age cannot be read is kept. The time is set only when the last of these
			// checks succeeds, so their order matters.
			continue;
		}
		// The current log file is judged by its age like the others.
		if (modified < limit)
			entry.Remove();
	}
}
