// The log document: every received datagram's normalized text, kept in one
// message and written as a numbered log file in the settings folder.
// The document is read and changed only under the preferences window's
// lock; inside it the main window's lock is taken for the icon bar.

#include <core/app.h>

#include <cstdio>
#include <cstring>

#include <app/Message.h>
#include <core/MessageFile.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/StorageDefs.h>
#include <support/TypeConstants.h>


namespace {

const char* kLogPrefix = "Quillrec";
const char* kEntryField = "SysMsg";
const int32 kFlushInterval = 10;

}	// namespace


void
app::SaveEntry(const char* text)
{
	// Without the preferences window (it is gone while the program ends)
	// neither the document nor the size limit may be touched.
	if (!LockPreferencesWindow())
		return;

	// The button is touched only when it changes, so that a datagram does
	// not wait for the main window while it redraws.
	if (!fSaveButtonEnabled && LockMainWindow()) {
		_SetIconBarChildEnabled("mainBAR:103", true);
		fSaveButtonEnabled = true;
		UnlockMainWindow();
	}

	if (fLogDocument->AddData(kEntryField, B_RAW_TYPE, text, strlen(text), false) == B_OK) {
		fStoredEntries++;
		if (fStoredEntries % kFlushInterval == 0)
			FlushData();
	}

	UnlockPreferencesWindow();
}


void
app::FlushData()
{
	char path[kLogPathSize];
	_LogFilePath(fCurrentLogFile, path, sizeof(path));

	if (LockMainWindow()) {
		_SetCurrentFileText(path);
		UnlockMainWindow();
	}

	if (!LockPreferencesWindow())
		return;
	status_t status = _AppendToLogFile(path);
	if (status != B_OK)
		status = WriteMessageFile(path, fLogDocument);
	if (status == B_OK) {
		fFlushedLogFile = fCurrentLogFile;
		fFlushedEntries = _CountEntries();
		fFlushedSize = fLogDocument->FlattenedSize();
		if (LockMainWindow()) {
			_SetIconBarChildEnabled("mainBAR:103", false);
			fSaveButtonEnabled = false;
			UnlockMainWindow();
		}
	}
	UnlockPreferencesWindow();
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


// A log file written by the last flush, with only datagrams appended to the
// document since, takes just the new ones: rewriting a long log every tenth
// datagram would cost ever more. Anything else, and a file that is gone or
// no longer matches, answers an error so that the caller writes it whole.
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
	if (status == B_OK)
		status = fLogDocument->FlattenAppendedItems(&file, 0, fFlushedEntries);
	return status;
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
