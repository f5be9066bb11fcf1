#ifndef _CORE_APP_H
#define _CORE_APP_H

#include <atomic>
#include <vector>

#include <app/Application.h>
#include <app/MessageBlocks.h>
#include <app/Messenger.h>
#include <core/Commands.h>
#include <core/FolderLock.h>
#include <support/String.h>
#include <support/SupportDefs.h>
#include <syslog/SyslogDefs.h>

#include <vector>

class AppConfigView;
class BColumnListView;
class BControl;
class BTextControl;
class BubbleHelper;
class BEntry;
class BMessage;
class BView;
class BWindow;
class ConfigWindow;
class IconBar;
class EntryRow;
class LoadedRows;
class LogConfigView;
class EntryRow;
class FieldNames;
struct DatagramFields;
class StringsFile;
class mainWindow;

// Log file paths are built in buffers of this size.
const size_t kLogPathSize = 2048;

// The program's application object, reached by every other part through
// be_app. It owns the bubble-help object, the strings file, the main
// window, the preferences window with its pages, the listener thread, the
// log document and the settings, and builds them in a fixed order at
// start-up.
//
// Its operations live with their subsystems: start-up, shut-down and the
// commands in core/app.cpp, the settings file in core/Settings.cpp, the
// entry list feed, the log document and loading in logstore/.
//
// Lock order: a thread that needs both windows takes the preferences
// window's lock first and the main window's second, never the other way
// round. Both are taken through messengers, so that a datagram that comes
// while the windows close is dropped instead of reaching a window that is
// gone.
class app : public BApplication {
public:
	// The listener receives on port (514 unless the command line chose).
	explicit				app(unsigned short port = kSyslogPort);
	virtual					~app();

	virtual	void			MessageReceived(BMessage* message);
	// FILEs on the command line, of this start or a later one, become a
	// B_REFS_RECEIVED message to this object.
	virtual	void			ArgvReceived(int32 argc, char** argv);
	virtual	bool			QuitRequested();
	virtual	void			ReadyToRun();
	virtual	void			RefsReceived(BMessage* message);
	virtual	void			AboutRequested();

	// Settings file.
			void			LoadSettings();
			void			SaveSettings();

	// Entry list feed: one row from the parser; emptying list and document.
			void			AddLine(const char* timestamp, int facility, int severity,
								const char* origin, const char* process, const char* message);
			// The same with the stored text's head (all of it before the
			// message), so that the row can show the text as stored.
			void			AddLine(const char* timestamp, int facility, int severity,
								const char* origin, const char* process, const char* message,
								const char* head);
			// The row of a datagram text cut into fields, made with a copy of
			// the text that it shares. Answers the copy, for the document to
			// keep as well (SaveEntry); none when no row was made.
			BPrivate::SharedBytes AddLine(const char* text, const DatagramFields& fields);
			void			ClearBuffer();
			// Windows that follow the entry list; call these with the main
			// window locked. A watcher is sent kMsgEntryListChanged after rows
			// were added or the list was emptied, and no more until it calls
			// EntryListSeen. The generation changes whenever rows were removed
			// or sorted in among others, so that a watcher that kept rows or a
			// count of them knows to start again.
			void			StartWatchingEntryList(const BMessenger& watcher);
			void			StopWatchingEntryList(const BMessenger& watcher);
			void			EntryListSeen(const BMessenger& watcher);
			uint32			EntryListGeneration() const { return fEntryListGeneration; }

	// Log document and log files.
			void			SaveEntry(const char* text);
			// The same, keeping shown (what AddLine answered) rather than a
			// copy when those are text's bytes.
			void			SaveEntry(const char* text, const BPrivate::SharedBytes& shown);
			// Around the rows and entries of a batch of datagrams (or of
			// loaded items): both window locks are taken once, in the lock
			// order, and held; the scroll preference is read once; a flush
			// that falls due is done once, by EndBatch.
			void			BeginBatch();
			void			EndBatch();
			void			FlushData();
			int32			FindNextFreeFileIndex();

	// Loading logs.
			void			LoadFile(BEntry* entry, bool saveCurrent = false);
			void			LoadFile(const char* path, bool saveCurrent = false);
			void			LoadEntries(int32 number);
			int32			CurrentLogFile() const { return fCurrentLogFile; }
			// The path of the log file of that number.
			void			LogFilePath(int32 number, char* path, size_t size) const
								{ _LogFilePath(number, path, size); }

	// What the windows, the pages and the listener reach.
			BubbleHelper*	BubbleHelp() const { return fBubbleHelper; }
			StringsFile*	Strings() const { return fStrings; }
			mainWindow*		MainWindow() const { return fMainWindow; }
			ConfigWindow*	PreferencesWindow() const { return fConfigWindow; }
			AppConfigView*	ApplicationPage() const { return fAppConfigView; }
			LogConfigView*	LogPage() const { return fLogConfigView; }
			thread_id		ListenerThread() const { return fListenerThread; }
			// Read and change only with the preferences window locked.
			BMessage*		LogDocument() const { return fLogDocument; }

			// Through the messengers, so a window that is gone fails the lock.
			bool			LockMainWindow();
			void			UnlockMainWindow();
			bool			LockPreferencesWindow();
			void			UnlockPreferencesWindow();

			// The real path of the settings folder and of a file in it.
			const char*		SettingsFolder() const { return fSettingsFolder.String(); }
			void			SettingsPath(const char* leaf, char* path, size_t size) const;

private:
			void			_ClaimSettingsFolder();
			void			_OpenLog();
			// Asks whether the log is to be saved first, then loads entry.
			void			_LoadAfterSaveQuestion(BEntry* entry);
			void			_OpenDeleteLogsWindow();
			void			_ListenerFailed(BMessage* message);
			void			_ReadLanguage();
			void			_InstallStringsFile();
			BColumnListView* _EntryList() const;
			// A view of the icon bar by name; NULL without it.
			BView*			_IconBarChild(const char* name) const;
			void			_SetIconBarChildEnabled(const char* name, bool enabled);
			void			_ShowListening(bool listening);
			void			_GiveIconBarTips();
			void			_SetCurrentFileText(const char* path);
			void			_RemoveAllRows();
			// Adds row (made under the main window's lock, which is held);
			// false when it could not be made or added.
			bool			_AddRow(EntryRow* row, bool scroll);
			bool			_ScrollsToNewRows();
			void			_NotifyEntryListWatchers();
			void			_ShowFindWindow();
			void			_ShowEntryWindow();
			bool			_ScrollPreference();
			bool			_InBatch() const;
			// "%s/%s%4.4ld" of the settings folder, "Quillrec" and number.
			void			_LogFilePath(int32 number, char* path, size_t size) const;
			int32			_CountEntries() const;
			status_t		_AppendToLogFile(const char* path);
			// FlushData, answering whether the document was written.
			status_t		_Flush();
			void			_SyncLogFile(const char* path, bool now);
			// The size-limit policies of SaveEntry.
			bool			_LimitExceeded();
			// With shown the entry keeps those bytes (text's, length of
			// them) instead of a copy.
			void			_OverwriteOldest(const char* text, size_t length,
								const BPrivate::SharedBytes* shown);
			void			_StartOver(const char* text, size_t length,
								const BPrivate::SharedBytes* shown, bool nextNumber);
			status_t		_AppendEntry(const char* text, size_t length,
								const BPrivate::SharedBytes* shown);
			void			_RecordLoadedAsFlushed(const char* path, off_t fileSize);
			void			_AddLoadedRows(LoadedRows* rows);
			size_t			_AppendRows(const std::vector<EntryRow*>& rows);
			void			_SetDamagedLogAside(const char* path, const char* reason);
			// Says once, on the console and in the window, that memory ran out.
			void			_OutOfMemory();
			void			_Notify(const char* text);
			bool			_PageValueIsOn(BView* page, const char* name);
			void			_SetPageValue(BView* page, const char* name, bool on);

			// One program a settings folder: held for the whole run.
			FolderLock		fSettingsLock;
			BubbleHelper*	fBubbleHelper;		// owned
			BString			fSettingsFolder;
			StringsFile*	fStrings;			// owned
			FieldNames*		fFieldNames;		// owned, the rows' names
			// Where the rows' texts are written; under the main window's lock.
			BPrivate::BlockWriter fRowTexts;
			mainWindow*		fMainWindow;		// quits itself
			ConfigWindow*	fConfigWindow;		// quits itself
			AppConfigView*	fAppConfigView;		// owned by fConfigWindow
			LogConfigView*	fLogConfigView;		// owned by fConfigWindow
			thread_id		fListenerThread;
			unsigned short	fListeningPort;		// read by the listener thread
			// Not suspended by the user; changed on the application's thread.
			bool			fListening;
			BMessage*		fLogDocument;		// owned
			BMessage*		fSettings;			// owned
			int32			fCurrentLogFile;

			BColumnListView* fEntryList;		// in fMainWindow
			IconBar*		fIconBar;			// in fMainWindow
			BMessenger		fMainMessenger;
			BMessenger		fConfigMessenger;
			BMessenger		fFindMessenger;		// the find window, while open

			// Guarded by the main window's lock.
			struct EntryListWatcher {
				BMessenger	messenger;
				bool		told;		// a message waits for it
			};
			std::vector<EntryListWatcher> fEntryListWatchers;
			uint32			fEntryListGeneration;

			// The listener could not bind its port: both listening buttons
			// stay disabled.
			bool			fListenerFailed;

			// Whether "mainBAR:103" is enabled; changed under the
			// preferences window's lock.
			bool			fSaveButtonEnabled;
			// Appended entries since start-up; every tenth is written.
			int32			fStoredEntries;
			// What the last flush wrote: the log file number and the
			// entries then in the document and its size; -1 when anything but appending
			// has changed the document since.
			int32			fFlushedLogFile;
			int32			fFlushedEntries;
			off_t			fFlushedSize;

			// The size limit's controls on the log page, and the limit in
			// bytes with the field's text it was read from.
			BControl*		fLimitSwitch;
			BTextControl*	fLimitSize;
			BString			fLimitText;
			int64			fLimitBytes;
			// The overwrite-oldest ring; once taken it stays for the run.
			int32			fRingSize;
			bool			fRingSizeTaken;
			int64			fRingPosition;
			bool			fRingPositionSet;

			// A write that failed is said once, until one succeeds again.
			bool			fWriteFailureSaid;
			// Appended bytes wait for fdatasync at most this long.
			bigtime_t		fLastSync;
			bool			fSyncPending;
			BString			fSyncPath;
			// Set when memory ran out: no more rows and entries are added.
			std::atomic<bool> fOutOfMemory;

			// The thread whose batch is under way, or -1; the other batch
			// values are that thread's alone.
			std::atomic<thread_id> fBatchThread;
			bool			fBatchHoldsPreferences;
			bool			fBatchHoldsMainWindow;
			bool			fBatchScroll;
			bool			fBatchFlushDue;
};

#endif
