// The entry list feed: every parsed message becomes one row of the main
// window's list, and the list is emptied together with the log document.
// Windows that follow the list (the find window) are told of both.
// Lock order: the preferences window's lock is taken and released before
// the main window's; a window that follows the list takes its own lock
// before the main window's, and the feed only posts to it.

#include <core/app.h>

#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/Row.h>
#include <config/StringsFile.h>
#include <logstore/EntryRow.h>
#include <logstore/FieldNames.h>
#include <logstore/RowMaking.h>
#include <prefs/AppConfigView.h>
#include <syslog/DatagramFields.h>

#include <cstring>
#include <new>
#include <vector>


// Without a head the row has no stored text: its entry window shows the
// header fields joined with the message.
void
app::AddLine(const char* timestamp, int facility, int severity, const char* origin,
	const char* process, const char* message)
{
	AddLine(timestamp, facility, severity, origin, process, message, NULL);
}


void
app::AddLine(const char* timestamp, int facility, int severity, const char* origin,
	const char* process, const char* message, const char* head)
{
	if (fOutOfMemory)
		return;
	bool scroll = _ScrollsToNewRows();
	if (!LockMainWindow())
		return;
	if (fEntryList == NULL) {
		UnlockMainWindow();
		return;
	}

	EntryRow* row = NULL;
	try {
		row = MakeEntryRow(fFieldNames, timestamp, facility, severity, origin, process,
			message, head);
	} catch (const std::bad_alloc&) {
	}
	bool added = _AddRow(row, scroll);
	UnlockMainWindow();
	if (!added)
		_OutOfMemory();
}


BPrivate::SharedBytes
app::AddLine(const char* text, const DatagramFields& fields)
{
	BPrivate::SharedBytes bytes;
	if (fOutOfMemory)
		return bytes;
	bool scroll = _ScrollsToNewRows();
	if (!LockMainWindow())
		return bytes;
	if (fEntryList == NULL) {
		UnlockMainWindow();
		return bytes;
	}

	EntryRow* row = NULL;
	try {
		bytes = fRowTexts.Write(text, static_cast<uint32>(strlen(text)));
		NameTable* names = fFieldNames->Table();
		names->Learn(fields.facility, fields.severity);
		row = new EntryRow(bytes, fields, names);
	} catch (const std::bad_alloc&) {
	}
	bool added = _AddRow(row, scroll);
	UnlockMainWindow();
	if (added)
		return bytes;
	_OutOfMemory();
	return BPrivate::SharedBytes();
}


// In a batch the preferences window stays locked: its value cannot change.
bool
app::_ScrollsToNewRows()
{
	return _InBatch() ? fBatchScroll : _ScrollPreference();
}


// A row that cannot be made or added for want of memory is the last one
// tried: the program goes on with what it holds.
// Call with the main window locked.
bool
app::_AddRow(EntryRow* row, bool scroll)
{
	try {
		if (row != NULL)
			fEntryList->AddRow(row, static_cast<BRow*>(NULL));
	} catch (const std::bad_alloc&) {
	}
	if (row == NULL || row->List() == NULL) {
		delete row;
		return false;
	}
	if (scroll)
		fEntryList->ScrollTo(row);

	// A row sorted in among the others moves those behind it.
	if (fEntryList->SortingEnabled() && fEntryList->IndexOf(row) != fEntryList->CountRows() - 1)
		fEntryListGeneration++;
	_NotifyEntryListWatchers();
	return true;
}


namespace {

const size_t kRowsAhead = 64;

}	// namespace


// Adds rows to the list as AddLine adds one, and answers how many it took;
// the rest are the caller's. Call inside a batch.
size_t
app::_AppendRows(const std::vector<EntryRow*>& rows)
{
	if (fOutOfMemory || !LockMainWindow())
		return 0;
	size_t added = 0;
	bool full = false;
	if (fEntryList != NULL) {
		// Rows sorted in among the others are scrolled to one by one, as
		// each may move the list; appended ones only the last.
		bool sorted = fEntryList->SortingEnabled();
		for (; added < rows.size(); added++) {
			// Made on other threads: fetched a little ahead of their turn,
			// they do not each keep the list waiting for memory.
			if (added + kRowsAhead < rows.size())
				__builtin_prefetch(rows[added + kRowsAhead], 1);
			EntryRow* row = rows[added];
			fEntryList->AddRow(row, static_cast<BRow*>(NULL));
			if (row->List() == NULL) {
				full = true;
				break;
			}
			if (!sorted)
				continue;
			if (fBatchScroll)
				fEntryList->ScrollTo(row);
			if (fEntryList->IndexOf(row) != fEntryList->CountRows() - 1)
				fEntryListGeneration++;
		}
		if (!sorted && fBatchScroll && added > 0)
			fEntryList->ScrollTo(rows[added - 1]);
		if (added > 0)
			_NotifyEntryListWatchers();
	}
	UnlockMainWindow();
	if (full)
		_OutOfMemory();
	return fEntryList != NULL ? added : 0;
}


void
app::ClearBuffer()
{
	if (LockPreferencesWindow()) {
		fLogDocument->MakeEmpty();
		fFlushedEntries = -1;
		UnlockPreferencesWindow();
	}

	if (!LockMainWindow())
		return;
	_RemoveAllRows();
	UnlockMainWindow();
}


// Call with the main window locked.
void
app::_RemoveAllRows()
{
	if (fEntryList == NULL)
		return;
	// All at once: row by row, a long list is redrawn and its scroll bars
	// set for every row.
	fEntryList->Clear();
	fEntryListGeneration++;
	_NotifyEntryListWatchers();
}


void
app::StartWatchingEntryList(const BMessenger& watcher)
{
	StopWatchingEntryList(watcher);
	fEntryListWatchers.push_back({ watcher, false });
}


void
app::StopWatchingEntryList(const BMessenger& watcher)
{
	for (size_t i = 0; i < fEntryListWatchers.size(); i++) {
		if (fEntryListWatchers[i].messenger == watcher) {
			fEntryListWatchers.erase(fEntryListWatchers.begin() + i);
			return;
		}
	}
}


void
app::EntryListSeen(const BMessenger& watcher)
{
	for (EntryListWatcher& entry : fEntryListWatchers) {
		if (entry.messenger == watcher)
			entry.told = false;
	}
}


// One message waits for each watcher at most, however many rows come: a
// flood costs the watcher one look at the list, not one message a row.
// Call with the main window locked.
void
app::_NotifyEntryListWatchers()
{
	for (size_t i = 0; i < fEntryListWatchers.size();) {
		EntryListWatcher& entry = fEntryListWatchers[i];
		if (!entry.told && entry.messenger.SendMessage(kMsgEntryListChanged) != B_OK) {
			// The window is gone.
			fEntryListWatchers.erase(fEntryListWatchers.begin() + i);
			continue;
		}
		entry.told = true;
		i++;
	}
}


// Read under the preferences window's lock, which is released at once; a
// lock that cannot be had counts as off.
bool
app::_ScrollPreference()
{
	if (!LockPreferencesWindow())
		return false;
	bool on = _PageValueIsOn(fAppConfigView, "appCV_scrolltobottomCB");
	UnlockPreferencesWindow();
	return on;
}
