#include "app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <columnlistview/ColumnListView.h>
#include <config/StringsFile.h>
#include <dialogs/AboutWindow.h>
#include <dialogs/ErrorBox.h>
#include <dialogs/FileDialog.h>
#include <interface/Control.h>
#include <interface/InterfaceDefs.h>
#include <interface/TextControl.h>
#include <interface/View.h>
#include <kernel/OS.h>
#include <logstore/ClearLogWin.h>
#include <logstore/EntryRow.h>
#include <logstore/FieldNames.h>
#include <prefs/AppConfigView.h>
#include <prefs/ConfigWindow.h>
#include <prefs/LogConfigView.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <storage/Resources.h>
#include <syslog/Listener.h>
#include <ui/DBView.h>
#include <ui/EntryWindow.h>
#include <ui/FindWindow.h>
#include <ui/IconBar.h>
#include <ui/mainWindow.h>


namespace {

const char* kSignature = "application/x-vnd.kp-Vesperin";
const char* kSettingsFolder = "/boot/home/config/settings/Oakhollow/Vesperin";
const char* kDefaultLanguage = "[LANG01]";

// Gives up after as many rounds as a quit of every window can need; a
// window that can never be locked must not keep the program from ending.
const int32 kQuitRounds = 1000;

// The drain at shut-down reads what the socket held when it began; this
// only bounds it on a machine too slow to read a full receive buffer (some
// 80,000 datagrams) in that time.
const bigtime_t kDrainTime = 10000000;

// The delete-logs window, centred on the main window.
const float kDeleteLogsWidth = 240;
const float kDeleteLogsHeight = 155;

}	// namespace


app::app(unsigned short port)
	:
	BApplication(kSignature),
	fBubbleHelper(NULL),
	fSettingsFolder(BPath(kSettingsFolder).Path()),
	fStrings(NULL),
	fFieldNames(NULL),
	fMainWindow(NULL),
	fConfigWindow(NULL),
	fAppConfigView(NULL),
	fLogConfigView(NULL),
	fListenerThread(-1),
	fListeningPort(port),
	fListening(false),
	fLogDocument(NULL),
	fSettings(NULL),
	fCurrentLogFile(-1),
	fEntryList(NULL),
	fIconBar(NULL),
	fEntryListGeneration(0),
	fListenerFailed(false),
	fSaveButtonEnabled(true),
	fStoredEntries(0),
	fFlushedLogFile(-1),
	fFlushedEntries(-1),
	fFlushedSize(-1),
	fLimitSwitch(NULL),
	fLimitSize(NULL),
	fLimitBytes(0),
	fRingSize(0),
	fRingSizeTaken(false),
	fRingPosition(0),
	fRingPositionSet(false),
	fWriteFailureSaid(false),
	fLastSync(0),
	fSyncPending(false),
	fOutOfMemory(false),
	fBatchThread(-1),
	fBatchHoldsPreferences(false),
	fBatchHoldsMainWindow(false),
	fBatchScroll(false),
	fBatchFlushDue(false)
{
	// Before anything in the folder is read or written.
	_ClaimSettingsFolder();

	fBubbleHelper = new BubbleHelper();

	// A first run has no strings file, so every text would be empty.
	_InstallStringsFile();
	char stringsPath[B_PATH_NAME_LENGTH];
	SettingsPath("Vesperin.strings", stringsPath, sizeof(stringsPath));
	fStrings = new StringsFile(stringsPath);
	fFieldNames = new FieldNames(fStrings);

	// Before the main window, which takes its labels in this language.
	_ReadLanguage();

	fMainWindow = new mainWindow();
	fMainMessenger = BMessenger(fMainWindow);
	fEntryList = fMainWindow->EntryList();
	fIconBar = fMainWindow->Bar();

	fConfigWindow = new ConfigWindow("");
	fConfigMessenger = BMessenger(fConfigWindow);
	fConfigWindow->AddTopic(fStrings->GeneralString("ApplicationName").String());
	fConfigWindow->SelectView(0);

	create_directory(SettingsFolder(), 0777);

	fCurrentLogFile = -1;

	fLogConfigView = new LogConfigView();
	fAppConfigView = new AppConfigView();

	LoadSettings();

	fConfigWindow->AddConfigView(fStrings->GetString("Application").String(), fAppConfigView);
	fConfigWindow->AddConfigView(fStrings->GetString("Log_File").String(), fLogConfigView);

	fMainWindow->SetTitle(fStrings->GeneralString("ApplicationName").String());
	fConfigWindow->SetTitle(fStrings->GetString("PW_WindowTitle").String());

	fLogDocument = new BMessage();

	LoadEntries(fCurrentLogFile);

	// Nothing waits to be written yet.
	if (LockMainWindow()) {
		_SetIconBarChildEnabled("mainBAR:103", false);
		fSaveButtonEnabled = false;
		UnlockMainWindow();
	}

	// Starts the window's thread; it stays hidden.
	fConfigWindow->Hide();
	fConfigWindow->Show();

	fListenerThread = spawn_thread(messageListener, "MessageListener", B_LOW_PRIORITY,
		&fListeningPort);
	resume_thread(fListenerThread);
	fListening = true;

	if (LockMainWindow()) {
		_ShowListening(true);
		UnlockMainWindow();
	}

	_GiveIconBarTips();
}


app::~app()
{
	// First of all: the listener hands its datagrams to this object, and
	// it must not find the log document or the strings file gone.
	kill_thread(fListenerThread);

	delete fLogDocument;
	delete fFieldNames;
	delete fStrings;
	delete fSettings;
	delete fBubbleHelper;
}


void
app::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgOpenLog:
			_OpenLog();
			break;

		case kMsgSaveLog:
			FlushData();
			break;

		case kMsgResumeListening:
			resume_thread(fListenerThread);
			fListening = true;
			if (LockMainWindow()) {
				_ShowListening(true);
				UnlockMainWindow();
			}
			break;

		case kMsgSuspendListening:
			// The listener stops between two datagrams.
			suspend_thread(fListenerThread);
			fListening = false;
			if (LockMainWindow()) {
				_ShowListening(false);
				UnlockMainWindow();
			}
			break;

		case kMsgShowPreferences:
			if (!LockPreferencesWindow())
				break;
			if (fConfigWindow->IsHidden())
				fConfigWindow->Show();
			else {
				fConfigWindow->SetWorkspaces(B_CURRENT_WORKSPACE);
				fConfigWindow->Activate();
			}
			UnlockPreferencesWindow();
			break;

		case kMsgDeleteLogs:
			_OpenDeleteLogsWindow();
			break;

		case kMsgListenerFailed:
			_ListenerFailed(message);
			break;

		case kMsgShowFind:
			_ShowFindWindow();
			break;

		case kMsgShowEntry:
			_ShowEntryWindow();
			break;

		default:
			BApplication::MessageReceived(message);
			break;
	}
}


bool
app::QuitRequested()
{
	// What the socket still holds was sent before the quit; a policy may
	// change the current log number while it is stored, so this comes
	// before the settings are saved.
	if (fListening)
		DrainListener(fListenerThread, kDrainTime);
	SaveSettings();
	FlushData();
	_SyncLogFile(NULL, true);

	// The main window, the preferences window and whatever else is open.
	for (int32 round = 0; CountWindows() > 0 && round < kQuitRounds; round++) {
		BWindow* window = WindowAt(0);
		if (window == NULL)
			break;
		BMessenger messenger(window);
		if (messenger.LockTarget())
			window->Quit();
		else
			snooze(1000);
	}

	DBView::DeskbarAddRemove(false);
	return true;
}


void
app::ReadyToRun()
{
	// Without the preferences window the main window stays hidden.
	if (LockPreferencesWindow()) {
		bool minimized = _PageValueIsOn(fAppConfigView, "appCV_startminimizedCB");
		if (LockMainWindow()) {
			if (minimized)
				fMainWindow->Minimize(true);
			fMainWindow->Show();
			UnlockMainWindow();
		}
		UnlockPreferencesWindow();
	}

	DBView::DeskbarAddRemove(true);
}


// A log file handed to the program, by the desktop or on the command line
// of a second start, is opened as if chosen in the open dialog.
void
app::RefsReceived(BMessage* message)
{
	entry_ref ref;
	if (message->FindRef("refs", 0, &ref) != B_OK)
		return;
	BEntry entry(&ref, true);
	if (entry.InitCheck() != B_OK || !entry.Exists() || entry.IsDirectory())
		return;
	_LoadAfterSaveQuestion(&entry);
}


void
app::AboutRequested()
{
	AboutWindow* about = new AboutWindow(BRect(100, 100, 400, 280),
		fStrings->GetString("AW_WindowTitle").String());
	about->SetApplicationName(fStrings->GeneralString("ApplicationName").String());
	about->SetVersionNumber(fStrings->GeneralString("ApplicationVersion").String());
	BString copyright("©");
	copyright << fStrings->GeneralString("CopyrightString");
	about->SetCopyrightString(copyright.String());
	about->SetText(fStrings->GetString("AW_AboutText").String());
	about->Show();
}


// Inside a batch the thread that began it holds both already: its rows
// and entries lock and unlock them for nothing.
bool
app::LockMainWindow()
{
	if (_InBatch() && fBatchHoldsMainWindow)
		return true;
	return fMainWindow != NULL && fMainMessenger.LockTarget();
}


void
app::UnlockMainWindow()
{
	if (_InBatch() && fBatchHoldsMainWindow)
		return;
	fMainWindow->Unlock();
}


bool
app::LockPreferencesWindow()
{
	if (_InBatch() && fBatchHoldsPreferences)
		return true;
	return fConfigWindow != NULL && fConfigMessenger.LockTarget();
}


void
app::UnlockPreferencesWindow()
{
	if (_InBatch() && fBatchHoldsPreferences)
		return;
	fConfigWindow->Unlock();
}


void
app::SettingsPath(const char* leaf, char* path, size_t size) const
{
	snprintf(path, size, "%s/%s", SettingsFolder(), leaf);
}


// A second program on the same settings folder (another runtime folder
// keeps single launch from seeing the first) would write its own stale
// copy of the log over the first one's. It has not read or written
// anything in the folder yet, so it ends here.
void
app::_ClaimSettingsFolder()
{
	create_directory(SettingsFolder(), 0777);
	if (fSettingsLock.Acquire(SettingsFolder(), "Vesperin.lock") != B_BUSY)
		return;
	fprintf(stderr, "Vesperin: another Vesperin is already running with the settings folder "
		"%s; this one ends without touching it\n", SettingsFolder());
	fflush(stdout);
	_exit(1);
}


void
app::_OpenLog()
{
	// Nothing of ours needs redrawing: every window has a thread of its own.
	FileDialog::fSourceWindow = NULL;
	BEntry* entry = FileDialog::OpenDialog(fStrings->GetString("Select_Log_File").String(),
		kSettingsFolder, B_FILE_NODE);
	if (entry->InitCheck() == B_OK) {
		_LoadAfterSaveQuestion(entry);
		entry->Unset();
	}
	delete entry;
}


void
app::_LoadAfterSaveQuestion(BEntry* entry)
{
	ErrorBox* question = new ErrorBox(SIGNAL_ORANGE,
		fStrings->GetString("ALERT001title").String(),
		fStrings->GetString("ALERT001text").String(), fStrings->GetString("Yes").String(),
		fStrings->GetString("No").String(), fStrings->GetString("Cancel").String());
	question->SetShortcut(0, B_ENTER);
	question->SetShortcut(2, B_ESCAPE);

	switch (question->Go()) {
		case 0:
			FlushData();
			LoadFile(entry, true);
			break;
		case 1:
			LoadFile(entry);
			break;
		default:
			break;
	}
}


void
app::_OpenDeleteLogsWindow()
{
	if (!LockMainWindow())
		return;
	BRect main = fMainWindow->Frame();
	UnlockMainWindow();

	// In floating point: the window may stand half a pixel off.
	BRect frame;
	frame.left = main.left + (main.Width() - kDeleteLogsWidth) * 0.5;
	frame.top = main.top + (main.Height() - kDeleteLogsHeight) * 0.5;
	frame.right = frame.left + kDeleteLogsWidth;
	frame.bottom = frame.top + kDeleteLogsHeight;
	(new ClearLogWin(frame))->Show();
}


// The buttons stop claiming that the program listens, and the user is told
// why and what to do. It comes after ReadyToRun, which was asked for before
// the listener started, so the main window is up.
void
app::_ListenerFailed(BMessage* message)
{
	int32 port = 0;
	int32 error = 0;
	message->FindInt32("port", &port);
	message->FindInt32("error", &error);

	fListenerFailed = true;
	fListening = false;
	if (LockMainWindow()) {
		_ShowListening(false);
		UnlockMainWindow();
	}

	bool denied = error == EACCES || error == EPERM;
	BString text = fStrings->GetString(denied ? "ALERT002text" : "ALERT003text");
	BString portText;
	portText << port;
	text.ReplaceAll("{port}", portText.String());
	text.ReplaceAll("{reason}", strerror(error));
	if (denied) {
		// The command is the same in every language.
		app_info info;
		BPath program;
		if (GetAppInfo(&info) == B_OK && program.SetTo(&info.ref) == B_OK)
			text << "\n\nsetcap cap_net_bind_service=+ep " << program.Path();
	}

	ErrorBox* box = new ErrorBox(SIGNAL_YELLOW, fStrings->GetString("ALERT002title").String(),
		text.String(), fStrings->GetString("OK").String());
	// Enter reaches the default button anyway.
	box->SetShortcut(0, B_ESCAPE);
	// Not Go(): the application's thread has commands to handle meanwhile.
	box->SetWorkspaces(B_CURRENT_WORKSPACE);
	box->Show();
}


void
app::_ReadLanguage()
{
	const char* language = kDefaultLanguage;

	char path[B_PATH_NAME_LENGTH];
	SettingsPath("Vesperin.settings", path, sizeof(path));
	// Read only: a file made here would stay empty if the program were
	// stopped before the settings are first written.
	BFile file(path, B_READ_ONLY);
	BMessage settings;
	const char* stored;
	if (file.InitCheck() == B_OK && settings.Unflatten(&file) == B_OK
		&& settings.FindString("Lang", &stored) == B_OK) {
		language = stored;
	}
	fStrings->SetLanguage(language);
}


// Installs the strings file that ships inside the program when the
// settings folder has none. An existing file, whatever it holds, is the
// user's and stays as it is.
void
app::_InstallStringsFile()
{
	char path[B_PATH_NAME_LENGTH];
	SettingsPath("Vesperin.strings", path, sizeof(path));
	if (BEntry(path).Exists())
		return;

	size_t size = 0;
	const char* shipped = static_cast<const char*>(
		AppResources()->LoadResource(kStringsResourceType, kStringsResourceName, &size));
	if (shipped == NULL)
		return;
	// A text resource ends in a NUL that the file does not have.
	if (size > 0 && shipped[size - 1] == '\0')
		size--;

	create_directory(SettingsFolder(), 0777);

	// Written beside it and then linked into place: a start that is cut
	// short leaves no half file, and a file that appeared meanwhile wins.
	char partial[B_PATH_NAME_LENGTH + 16];
	snprintf(partial, sizeof(partial), "%s.%ld", path, static_cast<long>(getpid()));
	BFile file(partial, B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	if (file.InitCheck() != B_OK)
		return;
	ssize_t written = file.Write(shipped, size);
	file.Unset();
	if (written == static_cast<ssize_t>(size))
		link(partial, path);
	unlink(partial);
}


BColumnListView*
app::_EntryList() const
{
	return fEntryList;
}


BView*
app::_IconBarChild(const char* name) const
{
	return fIconBar != NULL ? fIconBar->ChildViewAt(name) : NULL;
}


void
app::_SetIconBarChildEnabled(const char* name, bool enabled)
{
	BControl* control = dynamic_cast<BControl*>(_IconBarChild(name));
	if (control != NULL)
		control->SetEnabled(enabled);
}


void
app::_ShowListening(bool listening)
{
	// A listener that never bound its port can be neither resumed nor suspended.
	if (fListenerFailed) {
		_SetIconBarChildEnabled("mainBAR:104", false);
		_SetIconBarChildEnabled("mainBAR:105", false);
		return;
	}
	_SetIconBarChildEnabled("mainBAR:104", !listening);
	_SetIconBarChildEnabled("mainBAR:105", listening);
}


void
app::_GiveIconBarTips()
{
	const struct {
		const char* key;
		const char* view;
	} kTips[] = {
		{ "TIP001", "mainBAR:102" },
		{ "TIP002", "mainBAR:103" },
		{ "TIP003", "currentFile" },
		{ "TIP004", "mainBAR:104" },
		{ "TIP005", "mainBAR:105" },
	};
	for (const auto& tip : kTips)
		fBubbleHelper->SetHelp(_IconBarChild(tip.view), fStrings->GetString(tip.key).String());
}


void
app::_SetCurrentFileText(const char* path)
{
	// Laying the text out again costs more than the rest of a flush, and
	// most flushes go to the file already shown.
	BTextControl* field = dynamic_cast<BTextControl*>(_IconBarChild("currentFile"));
	if (field != NULL && strcmp(field->Text(), path) != 0)
		field->SetText(path);
}


bool
app::_PageValueIsOn(BView* page, const char* name)
{
	BControl* control = page != NULL ? dynamic_cast<BControl*>(page->FindView(name)) : NULL;
	return control != NULL && control->Value() == B_CONTROL_ON;
}


void
app::_SetPageValue(BView* page, const char* name, bool on)
{
	BControl* control = page != NULL ? dynamic_cast<BControl*>(page->FindView(name)) : NULL;
	if (control != NULL)
		control->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
}


// One find window: asking again brings it to the front.
void
app::_ShowFindWindow()
{
	if (fFindMessenger.LockTarget()) {
		BLooper* looper = NULL;
		fFindMessenger.Target(&looper);
		BWindow* window = static_cast<BWindow*>(looper);
		window->Activate();
		window->Unlock();
		return;
	}
	FindWindow* window = new FindWindow();
	fFindMessenger = BMessenger(window);
	window->Show();
}


// The main list's focused row (the one a double click or Enter invoked),
// copied into a window of its own.
void
app::_ShowEntryWindow()
{
	if (!LockMainWindow())
		return;
	EntryWindow* window = NULL;
	if (const EntryRow* row = dynamic_cast<const EntryRow*>(fEntryList->FocusRow()))
		window = new EntryWindow(row, fStrings, fStrings->Language().String());
	UnlockMainWindow();
	if (window != NULL)
		window->Show();
}
