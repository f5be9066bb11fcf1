// The log document: every received datagram's normalized text, kept in one
// message and written as a numbered log file in the settings folder, with
// an optional size limit and its three policies.
// The document is read and changed only under the preferences window's
// lock; inside it the main window's lock is taken for the icon bar and the
// rows (preferences window first, main window second).

#include <core/app.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include <app/Message.h>
#include <core/MessageFile.h>
#include <interface/Control.h>
#include <interface/TextControl.h>
#include <kernel/OS.h>
#include <logstore/NoticeWindow.h>
#include <prefs/LogConfigView.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/StorageDefs.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>


namespace {

const char* kLogPrefix = "Quillrec";
const char* kEntryField = "SysMsg";
const int32 kFlushInterval = 10;
// Appended entries are made durable at most this often (and at shut-down):
// a flood flushes every tenth datagram, and a sync each time would cost
// more than the rest of the flush.
const bigtime_t kSyncInterval = 1000000;


// The limit text read as a decimal number of kilobytes, in bytes; text
// that is not a number reads as 0, and a number too large for the size
// counts as no smaller than any document.
int64
LimitInBytes(const char* text)
{
	long long kilobytes = strtoll(text, NULL, 10);
	if (kilobytes > LLONG_MAX / 1024)
		return LLONG_MAX;
	if (kilobytes < LLONG_MIN / 1024)
		return LLONG_MIN;
	return kilobytes * 1024;
}

}	// namespace


void
app::SaveEntry(const char* text)
{
	SaveEntry(text, BPrivate::SharedBytes());
}


void
app::SaveEntry(const char* text, const BPrivate::SharedBytes& shown)
{
	// Without the preferences window (it is gone while the program ends)
	// neither the document nor the size limit may be touched. A batch of
	// the listener holds it already, which spares every datagram the trip
	// through the messenger.
	bool lockHere = !(fBatchHoldsPreferences && _InBatch());
	if (lockHere && !LockPreferencesWindow())
		return;
	if (fOutOfMemory) {
		if (lockHere)
			UnlockPreferencesWindow();
		return;
	}

	// The button is touched only when it changes, so that a datagram does
	// not wait for the main window while it redraws.
	if (!fSaveButtonEnabled && LockMainWindow()) {
		_SetIconBarChildEnabled("mainBAR:103", true);
		fSaveButtonEnabled = true;
		UnlockMainWindow();
	}

	// The row's bytes are kept when they are the text: one copy for both.
	// The text's length is taken once for the check and the entry.
	size_t length = strlen(text);
	const BPrivate::SharedBytes* bytes = shown.Holds(text, length) ? &shown : NULL;

	bool policyApplied = false;
	if (_LimitExceeded()) {
		policyApplied = true;
		if (_PageValueIsOn(fLogConfigView, "logCV_oldentriesfirstRB"))
			_OverwriteOldest(text, length, bytes);
		else if (_PageValueIsOn(fLogConfigView, "logCV_createnewfileRB"))
			_StartOver(text, length, bytes, true);
		else if (_PageValueIsOn(fLogConfigView, "logCV_overwritelogfileRB"))
			_StartOver(text, length, bytes, false);
		else
			policyApplied = false;
	}

	if (!policyApplied && _AppendEntry(text, length, bytes) == B_OK) {
		fStoredEntries++;
		if (fStoredEntries % kFlushInterval == 0) {
			if (_InBatch())
				fBatchFlushDue = true;
			else
				FlushData();
		}
	}

	if (lockHere)
		UnlockPreferencesWindow();
}


// The main window's lock only with the preferences window's: taken alone,
// the entries' own taking of the preferences window would come second.
void
app::BeginBatch()
{
	fBatchHoldsPreferences = LockPreferencesWindow();
	fBatchHoldsMainWindow = fBatchHoldsPreferences && LockMainWindow();
	fBatchScroll = fBatchHoldsPreferences && _ScrollPreference();
	fBatchFlushDue = false;
	fBatchThread = find_thread(NULL);
}


bool
app::_InBatch() const
{
	thread_id batch = fBatchThread.load(std::memory_order_relaxed);
	return batch >= 0 && batch == find_thread(NULL);
}


// What a kill before the flush loses was in the socket a moment ago.
void
app::EndBatch()
{
	fBatchThread = -1;
	if (fBatchFlushDue)
		FlushData();
	fBatchFlushDue = false;
	// Cleared while the locks are still held: once they go, a batch on
	// another thread may take them and set its own.
	bool holdsMainWindow = fBatchHoldsMainWindow;
	bool holdsPreferences = fBatchHoldsPreferences;
	fBatchHoldsMainWindow = false;
	fBatchHoldsPreferences = false;
	if (holdsMainWindow)
		UnlockMainWindow();
	if (holdsPreferences)
		UnlockPreferencesWindow();
}


void
app::FlushData()
{
	_Flush();
}


// Call with the preferences window locked.
bool
app::_LimitExceeded()
{
	// Found by name once: the page keeps its controls for the whole run,
	// and every datagram asks.
	if (fLimitSwitch == NULL && fLogConfigView != NULL) {
		fLimitSwitch = dynamic_cast<BControl*>(fLogConfigView->FindView("logCV_loglimitCB"));
		fLimitSize = dynamic_cast<BTextControl*>(
			fLogConfigView->FindView("logCV_maxfilesizeTC"));
	}
	if (fLimitSwitch == NULL || fLimitSwitch->Value() != B_CONTROL_ON)
		return false;
	// Read again only when the text differs from the one last read: a
	// comparison costs a fraction of the conversion, and a change typed
	// into the field still counts from the next datagram on.
	const char* text = fLimitSize != NULL ? fLimitSize->Text() : NULL;
	if (text == NULL)
		text = "";
	if (strcmp(text, fLimitText.String()) != 0) {
		fLimitText = text;
		fLimitBytes = LimitInBytes(text);
	}
	return static_cast<int64>(fLogDocument->FlattenedSize()) > fLimitBytes;
}


// Replaces the oldest entry in place; nothing is written. The ring is
// sized from the document's own entries when the limit is first crossed,
// not from the list's rows: the row of this datagram is already in the
// list, so the list's count names one entry more than the document holds
// and every turn of the ring would lose a datagram. A document without
// entries cannot be a ring yet (and must not be divided by), so the
// datagram is appended and the ring is sized at a later crossing. An
// index that the document no longer holds (it was emptied or replaced
// since) takes an append, so the ring fills up again instead of losing
// the datagram.
// Call with the preferences window locked.
void
app::_OverwriteOldest(const char* text, size_t length, const BPrivate::SharedBytes* shown)
{
	int32 count = _CountEntries();
	if (!fRingSizeTaken) {
		if (count == 0) {
			_AppendEntry(text, length, shown);
			return;
		}
		fRingSize = count;
		fRingSizeTaken = true;
	}
	if (!fRingPositionSet) {
		fRingPosition = fRingSize;
		fRingPositionSet = true;
	}

	int32 index = static_cast<int32>(fRingPosition % fRingSize);
	fRingPosition++;
	if (index >= count) {
		_AppendEntry(text, length, shown);
		return;
	}
	status_t status = shown != NULL
		? fLogDocument->ReplaceSharedData(kEntryField, B_RAW_TYPE, index, *shown)
		: fLogDocument->ReplaceData(kEntryField, B_RAW_TYPE, index, text, length);
	if (status == B_NO_MEMORY)
		_OutOfMemory();
	// An entry already written has changed: the next flush writes it all.
	if (status == B_OK)
		fFlushedEntries = -1;
}


// The create-new-file (nextNumber) and overwrite-log-file policies: the
// datagram ends the current file, then the document starts empty in the
// next numbered file or in the same one. When the current file cannot be
// written, the document is kept as it is, so that nothing is emptied that
// is not on disk; a later datagram or flush tries again.
// Call with the preferences window locked.
void
app::_StartOver(const char* text, size_t length, const BPrivate::SharedBytes* shown,
	bool nextNumber)
{
	_AppendEntry(text, length, shown);
	if (_Flush() != B_OK)
		return;

	if (nextNumber)
		fCurrentLogFile++;
	fLogDocument->MakeEmpty();
	fFlushedEntries = -1;
	_Flush();

	if (LockMainWindow()) {
		_RemoveAllRows();
		UnlockMainWindow();
	}
}


// Call with the preferences window locked.
status_t
app::_AppendEntry(const char* text, size_t length, const BPrivate::SharedBytes* shown)
{
	status_t status = shown != NULL
		? fLogDocument->AddSharedData(kEntryField, B_RAW_TYPE, *shown)
		: fLogDocument->AddData(kEntryField, B_RAW_TYPE, text, length, false);
	if (status == B_NO_MEMORY)
		_OutOfMemory();
	return status;
}


status_t
app::_Flush()
{
	char path[kLogPathSize];
	_LogFilePath(fCurrentLogFile, path, sizeof(path));

	if (LockMainWindow()) {
		_SetCurrentFileText(path);
		UnlockMainWindow();
	}

	if (!LockPreferencesWindow())
		return B_ERROR;
	bool appended = true;
	status_t status = _AppendToLogFile(path);
	if (status != B_OK) {
		appended = false;
		status = WriteMessageFile(path, fLogDocument);
	}

	if (status == B_OK) {
		fFlushedLogFile = fCurrentLogFile;
		fFlushedEntries = _CountEntries();
		fFlushedSize = fLogDocument->FlattenedSize();
		fWriteFailureSaid = false;
		if (appended)
			_SyncLogFile(path, false);
		if (LockMainWindow()) {
			_SetIconBarChildEnabled("mainBAR:103", false);
			fSaveButtonEnabled = false;
			UnlockMainWindow();
		}
	} else if (!fWriteFailureSaid) {
		// The entries stay in the document, and the save button enabled,
		// until a later flush gets them written.
		fprintf(stderr, "Vesperin: the log could not be written to %s: %s; "
			"it is tried again at the next save\n", path, status_text(status));
		fWriteFailureSaid = true;
	}
	UnlockPreferencesWindow();
	return status;
}


// Call with the preferences window locked.
int32
app::_CountEntries() const
{
	type_code type;
	int32 count = 0;
	if (fLogDocument->GetInfo(kEntryField, &type, &count) != B_OK)
		return 0;
	return count;
}


// A log file written by the last flush (or loaded at start-up), with only
// datagrams appended to the document since, takes just the new ones:
// rewriting a long log every tenth datagram would cost ever more, and
// could not be done at all on a disk without room for a second copy.
// Anything else, and a file that is gone or no longer matches, answers an
// error so that the caller writes it whole. A write that fails half-way is
// cut back, so that the file stays the one recorded and the next flush can
// append again.
// Call with the preferences window locked.
status_t
app::_AppendToLogFile(const char* path)
{
	if (fFlushedEntries <= 0 || fFlushedLogFile != fCurrentLogFile
		|| _CountEntries() < fFlushedEntries || fLogDocument->CountNames(B_ANY_TYPE) != 1) {
		return B_ERROR;
	}

	// A file of another size than the one written is not that file.
	BFile file(path, B_READ_WRITE);
	off_t size;
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = file.GetSize(&size);
	if (status == B_OK && size != fFlushedSize)
		status = B_BAD_DATA;
	if (status != B_OK)
		return status;

	status = fLogDocument->FlattenAppendedItems(&file, 0, fFlushedEntries);
	if (status != B_OK && status != B_BAD_DATA)
		file.SetSize(fFlushedSize);
	return status;
}


// Appended entries reach the disk within a second of their flush, and at
// once when now is set (at shut-down). A whole rewrite syncs itself
// (WriteMessageFile).
void
app::_SyncLogFile(const char* path, bool now)
{
	if (path != NULL) {
		fSyncPath = path;
		fSyncPending = true;
	}
	if (!fSyncPending || (!now && system_time() - fLastSync < kSyncInterval))
		return;

	int fd = open(fSyncPath.String(), O_RDONLY | O_CLOEXEC);
	if (fd >= 0) {
		fdatasync(fd);
		close(fd);
	}
	fLastSync = system_time();
	fSyncPending = false;
}


// Said once: the datagrams that come after it are read and dropped, and
// what the document holds is still written.
void
app::_OutOfMemory()
{
	if (fOutOfMemory.exchange(true))
		return;
	const char* text = "Vesperin ran out of memory. New messages are no longer added to "
		"the list or the log; what is stored is kept and written.";
	fprintf(stderr, "Vesperin: %s\n", text);
	_Notify(text);
}


// Shown without waiting for the user; a notice that cannot be made (no
// memory for it) has been said on the console all the same.
void
app::_Notify(const char* text)
{
	try {
		NoticeWindow* notice = new NoticeWindow("Vesperin", text);
		notice->Show();
	} catch (const std::exception&) {
	}
}


void
app::_LogFilePath(int32 number, char* path, size_t size) const
{
	snprintf(path, size, "%s/%s%4.4ld", SettingsFolder(), kLogPrefix, static_cast<long>(number));
}


int32
app::FindNextFreeFileIndex()
{
	char path[kLogPathSize];
	for (int32 number = 0;; number++) {
		_LogFilePath(number, path, sizeof(path));
		BEntry entry;
		if (entry.SetTo(path, true) != B_OK || !entry.Exists())
			return number;
	}
}
