// Loading a stored log file: it becomes the log document and the current
// log file, and the entry list is rebuilt from its items.

#include <core/app.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <app/Message.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <support/String.h>
#include <support/TypeConstants.h>
#include <syslog/Parser.h>
#include <syslog/SyslogDefs.h>


namespace {

const char* kLogPrefix = "Quillrec";
const char* kEntryField = "SysMsg";


// The number in a log file's name: what is left of it without the prefix,
// read as a decimal number; no digits give 0.
int32
NumberFromName(const char* name)
{
	BString rest(name);
	rest.RemoveAll(kLogPrefix);
	return static_cast<int32>(strtol(rest.String(), NULL, 10));
}

}	// namespace


void
app::LoadFile(BEntry* entry)
{
	char name[B_FILE_NAME_LENGTH];
	BPath path;
	if (entry->GetName(name) != B_OK || entry->GetPath(&path) != B_OK)
		return;

	// Whether or not the file can be read, later flushes go to this number.
	fCurrentLogFile = NumberFromName(name);

	BFile file(entry, B_READ_WRITE);
	if (file.InitCheck() != B_OK)
		return;
	file.Seek(0, SEEK_SET);

	// The items are copied out, so that the parser's rows are added with
	// the preferences window's lock given up again.
	std::vector<BString> items;
	if (!LockPreferencesWindow())
		return;
	BMessage loaded;
	status_t status = loaded.Unflatten(&file);
	if (status == B_OK) {
		*fLogDocument = loaded;
		fFlushedEntries = -1;
		const void* data;
		ssize_t size;
		for (int32 index = 0; fLogDocument->FindData(kEntryField, B_RAW_TYPE, index, &data,
				&size) == B_OK; index++) {
			// An embedded NUL ends the text; longer items are cut to what a
			// datagram can hold.
			size_t length = strnlen(static_cast<const char*>(data), size);
			if (length > kDatagramTextSize)
				length = kDatagramTextSize;
			items.emplace_back(static_cast<const char*>(data), static_cast<int32>(length));
		}
	}
	UnlockPreferencesWindow();
	file.Unset();
	if (status != B_OK)
		return;

	if (LockMainWindow()) {
		_SetCurrentFileText(path.Path());
		UnlockMainWindow();
	}
	if (LockMainWindow()) {
		_RemoveAllRows();
		UnlockMainWindow();
	}

	char text[kReceiveBufferSize];
	for (const BString& item : items) {
		memcpy(text, item.String(), item.Length());
		text[item.Length()] = '\0';
		AddDatagram(text);
	}
}


void
app::LoadFile(const char* path)
{
	BEntry entry(path, true);
	LoadFile(&entry);
}


void
app::LoadEntries(int32 number)
{
	char path[kLogPathSize];
	_LogFilePath(number, path, sizeof(path));
	LoadFile(path);
}
