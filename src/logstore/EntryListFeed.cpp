// The entry list feed: every parsed message becomes one row of the main
// window's list, and the list is emptied together with the log document.
// Lock order: the preferences window's lock is taken and released before
// the main window's.

#include <core/app.h>

#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/Row.h>
#include <columnlistview/StringField.h>
#include <config/StringsFile.h>
#include <prefs/AppConfigView.h>

#include <cstring>
#include <new>


namespace {

const float kRowHeight = 16;

// A looked-up name is at most this many bytes, cut at a character's start
// so that a long name never ends in half a character.
const int32 kNameLength = 127;


// Cut in place: a row is made for every datagram, so the name is not
// copied once more on its way into the field.
const char*
ShortName(ZString& name)
{
	if (name.Length() > kNameLength) {
		int32 length = kNameLength;
		while (length > 0 && (name.ByteAt(length) & 0xc0) == 0x80)
			length--;
		name.Truncate(length);
	}
	return name.String();
}


const char*
TextOrEmpty(const char* text)
{
	return text != NULL ? text : "";
}

}	// namespace


void
app::AddLine(const char* timestamp, int facility, int severity, const char* origin,
	const char* process, const char* message)
{
	if (fOutOfMemory)
		return;
	bool scroll = _ScrollPreference();

	if (!LockMainWindow())
		return;
	if (fEntryList == NULL) {
		UnlockMainWindow();
		return;
	}

	// A row that cannot be made for want of memory is the last one tried:
	// the program goes on with what it holds.
	BRow* row = NULL;
	try {
		ZString facilityName = fStrings->FacilityName(facility);
		ZString severityName = fStrings->SeverityName(severity);
		row = new BRow(kRowHeight);
		row->SetField(new BStringField(TextOrEmpty(timestamp)), 0);
		row->SetField(new BStringField(ShortName(facilityName)), 1);
		row->SetField(new BStringField(ShortName(severityName)), 2);
		row->SetField(new BStringField(TextOrEmpty(origin)), 3);
		row->SetField(new BStringField(TextOrEmpty(process)), 4);
		row->SetField(new BStringField(TextOrEmpty(message)), 5);
		fEntryList->AddRow(row, static_cast<BRow*>(NULL));
	} catch (const std::bad_alloc&) {
	}
	if (row == NULL || row->List() == NULL) {
		delete row;
		UnlockMainWindow();
		_OutOfMemory();
		return;
	}
	if (scroll)
		fEntryList->ScrollTo(row);

	UnlockMainWindow();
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
	for (int32 index = fEntryList->CountRows(NULL) - 1; index >= 0; index--) {
		BRow* row = fEntryList->RowAt(index, NULL);
		fEntryList->RemoveRow(row);
		delete row;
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
