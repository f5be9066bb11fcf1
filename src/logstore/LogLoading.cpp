// Loading a stored log file: it becomes the log document and the current
// log file, and the entry list is rebuilt from its items. The current log
// file that does not read as a log is never written over: it is set aside
// under a name of its own and a fresh document takes its number.

#include <core/app.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <cstdint>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <app/Message.h>
#include <core/MessageFile.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <support/String.h>
#include <support/TypeConstants.h>
#include <logstore/EntryRow.h>
#include <logstore/FieldNames.h>
#include <logstore/LoadedRows.h>


namespace {

const char* kLogPrefix = "Quillrec";
const char* kEntryField = "SysMsg";
// A long log is read by up to four threads, each a piece of 16 MiB or more.
const int32 kMostReaders = 4;
const off_t kReadPiece = 16 * 1024 * 1024;


// The number in a log file's name: what is left of it without the prefix,
// read as a decimal number; no digits give 0.
int32
NumberFromName(const char* name)
{
	BString rest(name);
	rest.RemoveAll(kLogPrefix);
	return static_cast<int32>(strtol(rest.String(), NULL, 10));
}


bool
SameFile(const char* one, const char* other)
{
	struct stat first, second;
	return stat(one, &first) == 0 && stat(other, &second) == 0
		&& first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}


// Reads the size bytes of file into bytes, in pieces side by side: the
// fresh memory's first touch, page by page, costs more than the copying.
bool
ReadWhole(BFile* file, char* bytes, off_t size)
{
	int32 pieces = static_cast<int32>(std::clamp<off_t>(size / kReadPiece, 1, kMostReaders));
	off_t piece = (size + pieces - 1) / pieces;
	std::atomic<bool> whole(true);
	auto read = [&](int32 index) {
		off_t start = index * piece;
		off_t end = std::min(size, start + piece);
		if (start < end && file->ReadAt(start, bytes + start, end - start) != end - start)
			whole = false;
	};
	std::vector<std::thread> readers;
	for (int32 i = 1; i < pieces; i++) {
		try {
			readers.emplace_back(read, i);
		} catch (const std::exception&) {
			read(i);
		}
	}
	read(0);
	for (std::thread& reader : readers)
		reader.join();
	return whole;
}


// The file read in one piece: the stream's reads in growing steps copy a
// long log over and over. The file is read, not mapped, so that a read
// error or another program cutting the file short fails the read instead
// of the program. What cannot be read so (memory short, a file cut short
// meanwhile) is read as a stream.
status_t
ReadLog(BFile* file, off_t size, BMessage* message)
{
	void* bytes = MAP_FAILED;
	if (size > 0 && static_cast<uint64>(size) < SIZE_MAX / 2)
		bytes = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	status_t status;
	if (bytes != MAP_FAILED && ReadWhole(file, static_cast<char*>(bytes), size))
		status = message->Unflatten(static_cast<const char*>(bytes), size);
	else {
		file->Seek(0, SEEK_SET);
		status = message->Unflatten(file);
	}
	if (bytes != MAP_FAILED)
		munmap(bytes, size);
	return status;
}


// Why a loaded message cannot be this program's log, or NULL when it can.
const char*
DamageOf(const BMessage& document)
{
	type_code type;
	if (document.GetInfo(kEntryField, &type) == B_OK && type != B_RAW_TYPE)
		return "holds its messages in a field of another type";
	return NULL;
}

}	// namespace


void
app::LoadFile(BEntry* entry, bool saveCurrent)
{
	char name[B_FILE_NAME_LENGTH];
	BPath path;
	if (entry->GetName(name) != B_OK || entry->GetPath(&path) != B_OK)
		return;

	// Whether or not the file can be read, later flushes go to this number.
	// It changes with the document, under the preferences window's lock: a
	// flush while the file is read writes the old document to its own file,
	// not over the one being read.
	int32 number = NumberFromName(name);
	char numberedPath[kLogPathSize];
	_LogFilePath(number, numberedPath, sizeof(numberedPath));
	bool isCurrentLog = SameFile(path.Path(), numberedPath);

	BFile file(entry, B_READ_WRITE);
	if (file.InitCheck() != B_OK) {
		if (LockPreferencesWindow()) {
			fCurrentLogFile = number;
			UnlockPreferencesWindow();
		}
		return;
	}
	file.Seek(0, SEEK_SET);
	off_t fileSize = -1;
	file.GetSize(&fileSize);

	// Read before the preferences window is locked, and kept: the rows are
	// made from this copy, with the lock given up again, so that the
	// listener's entries can go on meanwhile.
	BMessage loaded;
	status_t status = ReadLog(&file, fileSize, &loaded);
	const char* damage = status != B_OK ? "does not read as a log" : DamageOf(loaded);
	// Made on other threads while the document is taken over and the list
	// emptied; destroyed before the items they are made from.
	std::unique_ptr<LoadedRows> rows;
	if (damage == NULL) {
		try {
			rows.reset(new LoadedRows(loaded, kEntryField, fFieldNames->Table()));
		} catch (const std::bad_alloc&) {
			_OutOfMemory();
		}
	}
	if (!LockPreferencesWindow())
		return;
	// What the listener stored while the file was read belongs to the log
	// that was to be saved; the document it is in is about to be replaced.
	if (saveCurrent) {
		char savedPath[kLogPathSize];
		_LogFilePath(fCurrentLogFile, savedPath, sizeof(savedPath));
		if (!SameFile(path.Path(), savedPath))
			_Flush();
	}
	fCurrentLogFile = number;
	if (damage == NULL) {
		*fLogDocument = loaded;
		_RecordLoadedAsFlushed(isCurrentLog ? numberedPath : NULL, fileSize);
	} else if (isCurrentLog) {
		// The next flush would write over it.
		fLogDocument->MakeEmpty();
		fFlushedEntries = -1;
	}
	UnlockPreferencesWindow();
	file.Unset();

	if (damage != NULL) {
		if (!isCurrentLog)
			return;
		_SetDamagedLogAside(numberedPath, damage);
	}

	if (LockMainWindow()) {
		_SetCurrentFileText(path.Path());
		UnlockMainWindow();
	}
	if (LockMainWindow()) {
		_RemoveAllRows();
		UnlockMainWindow();
	}

	if (rows != NULL)
		_AddLoadedRows(rows.get());
}


// In batches, so that the window locks are taken once for thousands of
// rows rather than twice a row; the listener's rows may come in between.
void
app::_AddLoadedRows(LoadedRows* rows)
{
	std::vector<EntryRow*> batch;
	while (rows->Next(&batch)) {
		BeginBatch();
		size_t added = _AppendRows(batch);
		EndBatch();
		for (size_t i = added; i < batch.size(); i++)
			delete batch[i];
		if (added < batch.size())
			return;
	}
	if (rows->OutOfMemory())
		_OutOfMemory();
}


// A file just loaded that is the one later flushes write, and holds
// exactly what the document would be written as, counts as written: the
// first flush then only appends to it, so that a large log on a nearly
// full disk goes on being stored. Anything else is written whole.
// Call with the preferences window locked.
void
app::_RecordLoadedAsFlushed(const char* path, off_t fileSize)
{
	fFlushedEntries = -1;
	if (path == NULL || fileSize != static_cast<off_t>(fLogDocument->FlattenedSize()))
		return;
	type_code type;
	if (fLogDocument->CountNames(B_ANY_TYPE) != 1
		|| fLogDocument->GetInfo(kEntryField, &type) != B_OK) {
		return;
	}
	fFlushedLogFile = fCurrentLogFile;
	fFlushedEntries = _CountEntries();
	fFlushedSize = fileSize;
}


// Renames the damaged log to <name>.damaged-YYYYMMDD-HHMMSS beside it and
// says so once. Where it cannot be renamed, the log goes on under the
// next free number instead, so that the damaged file is still not
// written over.
void
app::_SetDamagedLogAside(const char* path, const char* damage)
{
	char stamp[32];
	time_t now = time(NULL);
	struct tm local;
	localtime_r(&now, &local);
	strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);

	char aside[kLogPathSize + 64];
	snprintf(aside, sizeof(aside), "%s.damaged-%s", path, stamp);
	for (int copy = 2; BEntry(aside).Exists() && copy < 1000; copy++)
		snprintf(aside, sizeof(aside), "%s.damaged-%s-%d", path, stamp, copy);

	char text[2 * kLogPathSize + 256];
	if (rename(path, aside) == 0) {
		SyncFolderOf(aside);
		snprintf(text, sizeof(text), "The log %s %s. It has been kept as %s, and a new "
			"log has been started in its place.", path, damage, aside);
	} else {
		int error = errno;
		fCurrentLogFile = FindNextFreeFileIndex();
		char next[kLogPathSize];
		_LogFilePath(fCurrentLogFile, next, sizeof(next));
		snprintf(text, sizeof(text), "The log %s %s and could not be renamed: %s. It is "
			"left as it is, and the log goes on in %s.", path, damage, strerror(error), next);
	}
	fprintf(stderr, "Vesperin: %s\n", text);
	_Notify(text);
}


void
app::LoadFile(const char* path, bool saveCurrent)
{
	BEntry entry(path, true);
	LoadFile(&entry, saveCurrent);
}


void
app::LoadEntries(int32 number)
{
	char path[kLogPathSize];
	_LogFilePath(number, path, sizeof(path));
	LoadFile(path);
}
