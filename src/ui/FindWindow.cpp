/*
 * Searches the main window's entry list without holding it up, in short slices that the window
 * posts to itself. Each slice copies new rows into fIndex under the main window's lock, scans
 * entries from fScanned on against fFilter, adds the matches to the list and deletes some
 * discarded rows. While work is left it posts the next slice; otherwise the window rests until the
 * criteria or the main list change. New criteria restart only the scan, while a new generation of
 * the main list also discards the copy.
 */
#include "FindWindow.h"

#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <columnlistview/ColumnListView.h>
#include <config/StringsFile.h>
#include <core/Commands.h>
#include <core/app.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <kernel/OS.h>
#include <logstore/EntryRow.h>
#include <ui/EntryColumns.h>
#include <ui/mainWindow.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>


namespace {

// Wide enough for the six columns at their first widths.
const BRect kInitialFrame(60, 120, 1050, 600);
const float kMargin = 10;
const float kSpacing = 8;
const int32 kSeverityCount = 8;

enum : uint32 {
	kMsgCriteriaChanged = 'fwCr',
	kMsgScanSlice = 'fwSl',
	kMsgShowMatch = 'fwSh'
};

// A slice takes about this long: a keystroke or a datagram waits no longer.
const bigtime_t kSliceTime = 8000;
// Putting a match into the list costs about a microsecond: a slice that
// finds many stops at as many as fit into it. Deleting one costs less.
const size_t kMatchesPerSlice = 5000;
const size_t kOldMatchesDeletedPerSlice = 20000;


// A match keeps the main list's row it was copied from, valid while the
// main list's generation is the one the copy belongs to.
class MatchRow : public EntryRow {
public:
	MatchRow(const EntryIndex::Entry& entry, const char* const texts[kFieldCount])
		:
		EntryRow(entry.severity, texts),
		fSource(entry.source)
	{
	}

	const BRow* Source() const { return fSource; }

private:
	// Not read through here, only handed to the main list, and that after the generation has been
	// compared.
	const BRow* fSource;
};


// Finds the six texts in one pass; asking EntryIndex::Text for each field would walk from the
// front every time.
MatchRow*
MatchOf(const EntryIndex::Entry& entry)
{
	const char* texts[EntryRow::kFieldCount];
	const char* text = entry.texts;
	for (int32 field = 0; field < EntryRow::kFieldCount; field++) {
		texts[field] = text;
		text += strlen(text) + 1;
	}
	return new MatchRow(entry, texts);
}


// 3456 as "3,456", with the language's separator between groups of three.
BString
Grouped(int32 number, const char* separator)
{
	// An int32 takes at most eleven characters with its sign, and the NUL.
	char digits[16];
	snprintf(digits, sizeof(digits), "%ld", static_cast<long>(number));
	BString grouped;
	int32 length = static_cast<int32>(strlen(digits));
	for (int32 i = 0; i < length; i++) {
		// A separator goes where the digits left are a multiple of three: 1234567 gets one at i =
		// 1 (six left) and at i = 4 (three left). Without the test for i > 0, 123456 would begin
		// with one.
		if (i > 0 && (length - i) % 3 == 0)
			grouped.Append(separator);
		grouped.Append(digits + i, 1);
	}
	return grouped;
}


BTextControl*
MakeTextControl(BRect frame, const char* name, const BString& label, uint32 resizingMode)
{
	BTextControl* control = new BTextControl(frame, name, label.String(), "", NULL,
		resizingMode);
	// No target is set, so the control reports to the window it is attached to.
	control->SetModificationMessage(new BMessage(kMsgCriteriaChanged));
	return control;
}

}	// namespace


FindWindow::FindWindow()
	:
	BWindow(kInitialFrame, "", B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
	fText(NULL),
	fSeverity(NULL),
	fOrigin(NULL),
	fProcess(NULL),
	fMatches(NULL),
	fCount(NULL),
	fStrings(NULL),
	fLeastSeverity(EntryFilter::kAllSeverities),
	fWatching(false),
	fSlicePending(false),
	fGeneration(0),
	fCopied(0),
	fTotal(0),
	fScanned(0)
{
	if (app* application = dynamic_cast<app*>(be_app)) {
		fStrings = application->Strings();
		// Taken once, so the window keeps the language it was opened in.
		if (fStrings != NULL)
			fLanguage = fStrings->Language();
	}
	SetTitle(_Text("FW_WindowTitle").String());

	BView* background = new BView(Bounds(), "findW_mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(216, 216, 216);
	AddChild(background);

	_BuildCriteria(background);

	BRect bounds = background->Bounds();
	float countHeight;
	float width;
	fCount = new BStringView(BRect(kMargin, 0, bounds.right - kMargin, 16), "findW_countSV", "",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
	// The height of 16 was provisional: the line gets its preferred height and is placed up from
	// the bottom edge, and the list then fills the space between it and the criteria.
	fCount->GetPreferredSize(&width, &countHeight);
	fCount->ResizeTo(bounds.Width() - 2 * kMargin, countHeight);
	fCount->MoveTo(kMargin, bounds.bottom - kSpacing - countHeight);
	background->AddChild(fCount);

	float listTop = fSeverity->Frame().bottom + kSpacing;
	fMatches = new BColumnListView(BRect(kMargin, listTop, bounds.right - kMargin,
		fCount->Frame().top - kSpacing / 2), "findW_matchesCLV", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW, B_FANCY_BORDER, true, B_NO_LATCH);
	AddEntryColumns(fMatches, fStrings, fLanguage.String());
	// Scan yields ascending numbers and the rows are appended, so the matches stand in the order
	// of the main list.
	fMatches->SetSortingEnabled(false);
	fMatches->SetInvocationMessage(new BMessage(kMsgShowMatch));
	fMatches->SetTarget(this);
	background->AddChild(fMatches);

	SetSizeLimits(480, 10000, 240, 10000);
	fText->MakeFocus(true);
	_ShowCount();

	// The first slice also starts following the main list.
	_ScheduleSlice();
}


FindWindow::~FindWindow()
{
	// Rows taken out of the list belong to this window until they are deleted.
	for (BRow* row : fOldMatches)
		delete row;
}


void
FindWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgCriteriaChanged: {
			int32 severity;
			// Only the menu's choices carry a severity; a keystroke carries none and leaves the
			// last choice in force.
			if (message->FindInt32("severity", &severity) == B_OK)
				fLeastSeverity = severity;
			_CriteriaChanged();
			break;
		}
		case kMsgScanSlice:
			// Cleared before the slice runs, or _ScheduleSlice would take the next slice for one
			// already posted and the search would stop.
			fSlicePending = false;
			_Slice();
			break;
		case kMsgEntryListChanged:
			_ScheduleSlice();
			break;
		case kMsgShowMatch:
			_ShowMatch();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
FindWindow::QuitRequested()
{
	app* application = dynamic_cast<app*>(be_app);
	if (application != NULL && application->LockMainWindow()) {
		// Done under the main window's lock, like the start of watching, and before this window is
		// gone.
		application->StopWatchingEntryList(BMessenger(this));
		application->UnlockMainWindow();
	}
	return true;
}


BString
FindWindow::_Text(const char* key) const
{
	if (fStrings == NULL)
		return BString();
	return fStrings->GetString(fLanguage.String(), key);
}


// The text field spans the window; the severity, origin and process share
// the line below it.
void
FindWindow::_BuildCriteria(BView* background)
{
	float right = background->Bounds().right - kMargin;
	fText = MakeTextControl(BRect(kMargin, kMargin, right, kMargin + 20), "findW_textTC",
		_Text("FW_Text"), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	background->AddChild(fText);
	float width;
	float height;
	fText->GetPreferredSize(&width, &height);
	fText->ResizeTo(right - kMargin, height);
	fText->SetDivider(fText->StringWidth(fText->Label()) + 6);

	BPopUpMenu* menu = new BPopUpMenu("");
	// Starts at -1 for all severities, so the menu has nine items, and the first one, marked
	// below, agrees with the initial fLeastSeverity.
	for (int32 severity = EntryFilter::kAllSeverities; severity < kSeverityCount; severity++) {
		BMessage* choice = new BMessage(kMsgCriteriaChanged);
		choice->AddInt32("severity", severity);
		BString label = severity == EntryFilter::kAllSeverities ? _Text("FW_All")
			: fStrings != NULL ? BString(fStrings->SeverityName(severity)) : BString();
		menu->AddItem(new BMenuItem(label.String(), choice));
	}
	menu->SetTargetForItems(this);

	float top = fText->Frame().bottom + kSpacing;
	// In the initial window right is 980, so a third is (980 - 10 - 16) / 3 = 318: the fields
	// start at 10, 336 and 662, and the last ends at 980.
	float third = (right - kMargin - 2 * kSpacing) / 3;
	BString severityLabel = _Text("FW_LeastSeverity");
	fSeverity = new BMenuField(BRect(kMargin, top, kMargin + third, top + height),
		"findW_severityMF", severityLabel.String(), menu);
	fSeverity->SetDivider(background->StringWidth(severityLabel.String()) + 6);
	// Marked once the field holds the menu, so that the field shows it.
	menu->ItemAt(0)->SetMarked(true);
	background->AddChild(fSeverity);
	fSeverity->GetPreferredSize(&width, &height);
	fSeverity->ResizeTo(third, height);

	float left = kMargin + third + kSpacing;
	fOrigin = MakeTextControl(BRect(left, top, left + third, top + height), "findW_originTC",
		_Text("FW_Origin"), B_FOLLOW_LEFT | B_FOLLOW_TOP);
	background->AddChild(fOrigin);
	fOrigin->SetDivider(fOrigin->StringWidth(fOrigin->Label()) + 6);

	left += third + kSpacing;
	fProcess = MakeTextControl(BRect(left, top, right, top + height), "findW_processTC",
		_Text("FW_Process"), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	background->AddChild(fProcess);
	fProcess->SetDivider(fProcess->StringWidth(fProcess->Label()) + 6);
}


// Every keystroke starts the search again from the first row; a search
// under way is superseded, since the slices always read the current
// criteria.
void
FindWindow::_CriteriaChanged()
{
	EntryFilter filter;
	filter.SetText(fText->Text());
	filter.SetOrigin(fOrigin->Text());
	filter.SetProcess(fProcess->Text());
	filter.SetLeastSeverity(fLeastSeverity);
	// The filter holds folded texts, so changing "Error" to "error" is no change and the matches
	// found so far stay.
	if (filter == fFilter)
		return;
	fFilter = filter;
	_ClearMatches();
	// fCopied is left alone: the copied texts serve any criteria.
	fScanned = 0;
	_ScheduleSlice();
	_ShowCount();
}


void
FindWindow::_ScheduleSlice()
{
	// At most one slice waits in the queue, however many keystrokes and list changes ask for one.
	// If posting fails the flag stays false, and a later request tries again.
	if (fSlicePending)
		return;
	fSlicePending = PostMessage(kMsgScanSlice) == B_OK;
}


void
FindWindow::_Slice()
{
	// Taken before the copying, so a long copy leaves less time for the scan. Scan reads the clock
	// only at multiples of 1,024 entries, so it still moves on when the deadline has already
	// passed.
	bigtime_t deadline = system_time() + kSliceTime;
	_CopyNewRows();

	std::vector<int32> found;
	fFilter.Scan(fIndex, &fScanned, deadline, kMatchesPerSlice, &found);
	for (int32 index : found)
		fMatches->AddRow(MatchOf(fIndex.At(index)));
	_DeleteSomeOldMatches();
	// Three kinds of work can be left: rows to copy, entries to scan and old rows to delete. With
	// none of them no message is posted, and the window uses no time.
	if (fCopied < fTotal || fScanned < fIndex.Count() || !fOldMatches.empty())
		_ScheduleSlice();
	_ShowCount();
}


void
FindWindow::_ClearMatches()
{
	std::vector<BRow*> rows;
	// The rows are moved out, not deleted, so a keystroke after a search with very many matches is
	// answered at once and the slices bear the cost of deleting.
	fMatches->TakeAllRows(&rows);
	fOldMatches.insert(fOldMatches.end(), rows.begin(), rows.end());
}


void
FindWindow::_DeleteSomeOldMatches()
{
	// Taken from the end, so that the resize moves no pointers: 50,000 old rows go in slices of
	// 20,000, 20,000 and 10,000.
	size_t count = std::min(fOldMatches.size(), kOldMatchesDeletedPerSlice);
	for (size_t i = fOldMatches.size() - count; i < fOldMatches.size(); i++)
		delete fOldMatches[i];
	fOldMatches.resize(fOldMatches.size() - count);
}


// Rows appended since the last look are copied; anything else that changed
// the main list (emptying, rows sorted in) copies it anew.
void
FindWindow::_CopyNewRows()
{
	app* application = dynamic_cast<app*>(be_app);
	if (application == NULL || !application->LockMainWindow())
		return;
	BMessenger self(this);
	// Under the same lock as the row count below, so that no change to the list can fall between
	// the two unnoticed.
	if (!fWatching) {
		application->StartWatchingEntryList(self);
		fWatching = true;
	} else
		application->EntryListSeen(self);

	// The rows that entries and matches point to may be gone, so copy, matches and both positions
	// are reset together; keeping one of them would leave stale pointers or skip entries.
	if (application->EntryListGeneration() != fGeneration) {
		fGeneration = application->EntryListGeneration();
		fIndex.MakeEmpty();
		fCopied = 0;
		_ClearMatches();
		fScanned = 0;
	}

	const int32 kRowsBetweenClockReads = 256;
	// Counted from when the lock is held, so waiting for it takes nothing from the copying.
	bigtime_t deadline = system_time() + kSliceTime;
	BColumnListView* list = application->MainWindow()->EntryList();
	fTotal = list->CountRows();
	while (fCopied < fTotal) {
		// Only the feed's rows are in the list.
		if (const EntryRow* row = dynamic_cast<const EntryRow*>(list->RowAt(fCopied)))
			fIndex.Add(row);
		// Counts rows looked at, including a row that was not copied; that is why it is compared
		// with fTotal, and fScanned with fIndex.Count().
		fCopied++;
		// Tested after the step, so a turn gets on by up to 256 rows even when time is short, and
		// the main window gets its lock back between turns.
		if (fCopied % kRowsBetweenClockReads == 0 && system_time() > deadline)
			break;
	}
	application->UnlockMainWindow();
}


void
FindWindow::_ShowMatch()
{
	const MatchRow* match = dynamic_cast<const MatchRow*>(fMatches->FocusRow());
	app* application = dynamic_cast<app*>(be_app);
	if (match == NULL || application == NULL || !application->LockMainWindow())
		return;
	// Within the same generation no row of the main list has been deleted.
	BColumnListView* list = application->MainWindow()->EntryList();
	BRow* source = const_cast<BRow*>(match->Source());
	// The generation is compared first: after a change the source may be a deleted row, which must
	// not reach the list.
	if (application->EntryListGeneration() == fGeneration && list->IndexOf(source) >= 0) {
		list->SetFocusRow(source, true);
		list->ScrollTo(source);
		application->MainWindow()->Activate();
	}
	application->UnlockMainWindow();
}


void
FindWindow::_ShowCount()
{
	BString line;
	// Old matches still to be deleted do not count as searching, since the result is complete
	// without them.
	if (fCopied < fTotal || fScanned < fIndex.Count()) {
		// Copying and asking each take a turn with every row.
		char percent[16];
		// Each half is worth 50: with 1,000 rows copied and 400 scanned, 1,400 * 50 / 1,000 gives
		// 70. The sum is made in 64 bits, as large counts times 50 would overflow, and the divisor
		// is at least 1.
		snprintf(percent, sizeof(percent), "%ld", static_cast<long>(
			(static_cast<int64>(fCopied) + fScanned) * 50 / std::max<int32>(fTotal, 1)));
		line = _Text("FW_Searching");
		line.ReplaceAll("{percent}", percent);
	} else {
		BString separator = _Text("FW_DigitGroup");
		line = _Text("FW_Count");
		line.ReplaceAll("{shown}", Grouped(fMatches->CountRows(), separator.String()).String());
		line.ReplaceAll("{total}", Grouped(fTotal, separator.String()).String());
	}
	// Slices often end with the same line; setting it only when it differs spares a redraw.
	if (line != fCount->Text())
		fCount->SetText(line.String());
}
