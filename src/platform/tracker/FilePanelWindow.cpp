/*
 * Builds and runs the window in which files are chosen or a name to save is typed. _Fill() reads
 * the current folder into fEntries and makes one list row for each, with fRowEntries leading from
 * a row back to its entry. Buttons, list and keys end up in _Choose(), _GoUp() or HidePanel();
 * _Choose() either enters a folder or sends the target a reply. Changing the folder or the filter
 * fills the list again, which invalidates every Entry pointer taken before.
 */
#include <tracker/FilePanelWindow.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <app/Application.h>
#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/ColumnTypes.h>
#include <interface/Button.h>
#include <interface/ControlLook.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/View.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/Errors.h>

namespace BPrivate {

namespace {

const uint32 kMsgDefault = 'fpDf';
const uint32 kMsgCancel = 'fpCn';
const uint32 kMsgUp = 'fpUp';
const uint32 kMsgSelection = 'fpSl';
const uint32 kMsgInvoked = 'fpIv';

// 520 by 380 pixels, as both edges count.
const BRect kFrame(120, 120, 639, 499);
const float kMargin = 8;
const float kButtonWidth = 80;
const float kButtonHeight = 24;
const char* kHomeFolder = "/boot/home";

// These numbers tie the columns added in _Build() to the fields set in _Fill(); both must use the
// same ones.
enum {
	kNameField = 0,
	kSizeField = 1,
	kModifiedField = 2
};


// A text shown, ordered by a number: sizes and times sort as numbers.
class KeyedField : public BStringField {
public:
	KeyedField(const char* text, int64 key) : BStringField(text), fKey(key) {}
	int64 Key() const { return fKey; }

private:
	int64 fKey;
};


// Compares keys, not texts: as text "900 bytes" would come after "1.5 KB", but 900 is less than
// 1536.
class KeyedColumn : public BStringColumn {
public:
	KeyedColumn(const char* title, float width, alignment align)
		: BStringColumn(title, width, 40, 400, B_TRUNCATE_END, align) {}

	int CompareFields(BField* field1, BField* field2) override
	{
		// The casts rely on _Fill() putting nothing but KeyedFields in the size and modified
		// columns. The keys are compared and not subtracted, since an int64 difference may not fit
		// the int returned.
		int64 key1 = static_cast<KeyedField*>(field1)->Key();
		int64 key2 = static_cast<KeyedField*>(field2)->Key();
		return key1 < key2 ? -1 : key1 > key2 ? 1 : 0;
	}

	bool AcceptsField(const BField* field) const override
	{
		return dynamic_cast<const KeyedField*>(field) != NULL;
	}
};


// Names with folders first, each part ordered as the list orders texts.
class NameField : public BStringField {
public:
	NameField(const char* name, bool folder) : BStringField(name), fFolder(folder) {}
	bool IsFolder() const { return fFolder; }

private:
	bool fFolder;
};


class NameColumn : public BStringColumn {
public:
	NameColumn() : BStringColumn("Name", 250, 60, 1000, B_TRUNCATE_MIDDLE) {}

	int CompareFields(BField* field1, BField* field2) override
	{
		bool folder1 = static_cast<NameField*>(field1)->IsFolder();
		bool folder2 = static_cast<NameField*>(field2)->IsFolder();
		if (folder1 != folder2)
			return folder1 ? -1 : 1;
		return BStringColumn::CompareFields(field1, field2);
	}

	bool AcceptsField(const BField* field) const override
	{
		return dynamic_cast<const NameField*>(field) != NULL;
	}
};


// Each unit starts exactly at its power of 1024: 1023 gives "1023 bytes", 1024 gives "1.0 KB".
// Rounding comes after the unit is chosen, so 1048575 reads "1024.0 KB".
std::string SizeText(off_t size)
{
	char text[32];
	if (size < 1024)
		snprintf(text, sizeof(text), "%lld bytes", (long long)size);
	else if (size < 1024 * 1024)
		snprintf(text, sizeof(text), "%.1f KB", size / 1024.0);
	else if (size < 1024LL * 1024 * 1024)
		snprintf(text, sizeof(text), "%.1f MB", size / (1024.0 * 1024));
	else
		snprintf(text, sizeof(text), "%.1f GB", size / (1024.0 * 1024 * 1024));
	return text;
}


// Gives an empty text when the time cannot be converted.
std::string TimeText(time_t time)
{
	struct tm local;
	char text[32] = "";
	if (localtime_r(&time, &local) != NULL)
		strftime(text, sizeof(text), "%Y-%m-%d %H:%M", &local);
	return text;
}


bool FolderExists(const entry_ref* ref)
{
	// The true follows links, so a link to a folder counts as a folder.
	BEntry entry(ref, true);
	return entry.InitCheck() == B_OK && entry.IsDirectory();
}

}	// namespace


FilePanelWindow::FilePanelWindow(BFilePanel* panel, file_panel_mode mode,
	const BMessenger& target, uint32 nodeFlavors, bool allowMultipleSelection, bool modal,
	bool hideWhenDone)
	:
	BWindow(kFrame, mode == B_OPEN_PANEL ? "Open" : "Save", B_TITLED_WINDOW_LOOK,
		modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE),
	fPanel(panel),
	fMode(mode),
	fTarget(target),
	fFilter(NULL),
	fNodeFlavors(nodeFlavors != 0 ? nodeFlavors : (uint32)B_FILE_NODE),
	fHideWhenDone(hideWhenDone),
	fNameControl(NULL)
{
	SetSizeLimits(360, 100000, 240, 100000);
	// _Build() reads fMode and creates fList, so it has to run after the initializers and before
	// the selection mode is set. A save panel gets single selection whatever the caller asked for.
	// The list stays empty until a folder is set.
	_Build();
	fList->SetSelectionMode(allowMultipleSelection && mode == B_OPEN_PANEL
		? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST);
}


FilePanelWindow::~FilePanelWindow()
{
}


void FilePanelWindow::_Build()
{
	BRect bounds = Bounds();
	BView* background = new BView(bounds, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(ControlLook::PanelColor());
	AddChild(background);

	fUpButton = new BButton(BRect(kMargin, kMargin, kMargin + 50, kMargin + kButtonHeight),
		"upB", "Up", new BMessage(kMsgUp));
	background->AddChild(fUpButton);
	fPathView = new BStringView(BRect(kMargin + 60, kMargin + 4, bounds.right - kMargin,
		kMargin + kButtonHeight - 4), "pathSV", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	background->AddChild(fPathView);

	// Laid out from the bottom up. With bounds of 519 by 379 the buttons start at 347 and an open
	// panel's list ends at 339. In a save panel it ends at 309, which leaves 317 to 337 for the
	// name field.
	float buttonTop = bounds.bottom - kMargin - kButtonHeight;
	float listBottom = buttonTop - kMargin - (fMode == B_SAVE_PANEL ? 30 : 0);
	fList = new BColumnListView(BRect(kMargin, kMargin * 2 + kButtonHeight,
		bounds.right - kMargin, listBottom), "entriesCLV", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW | B_NAVIGABLE, B_FANCY_BORDER, false);
	fNameColumn = new NameColumn;
	fList->AddColumn(fNameColumn, kNameField);
	fList->AddColumn(new KeyedColumn("Size", 90, B_ALIGN_RIGHT), kSizeField);
	fList->AddColumn(new KeyedColumn("Modified", 130, B_ALIGN_LEFT), kModifiedField);
	fList->SetSortingEnabled(true);
	fList->SetSortColumn(fNameColumn, false, true);
	fList->SetSelectionMessage(new BMessage(kMsgSelection));
	fList->SetInvocationMessage(new BMessage(kMsgInvoked));
	// Selection and invocation messages come to this window's MessageReceived().
	fList->SetTarget(this);
	background->AddChild(fList);

	if (fMode == B_SAVE_PANEL) {
		fNameControl = new BTextControl(BRect(kMargin, listBottom + kMargin,
			bounds.right - kMargin, listBottom + kMargin + 20), "nameTC", "Name:", "", NULL,
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
		fNameControl->SetDivider(fNameControl->StringWidth("Name:") + 8);
		background->AddChild(fNameControl);
	}

	BRect defaultFrame(bounds.right - kMargin - kButtonWidth, buttonTop,
		bounds.right - kMargin, buttonTop + kButtonHeight);
	fDefaultButton = new BButton(defaultFrame, "defaultB",
		fMode == B_OPEN_PANEL ? "Open" : "Save", new BMessage(kMsgDefault),
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	BRect cancelFrame = defaultFrame;
	cancelFrame.OffsetBy(-(kButtonWidth + kMargin + 6), 0);
	fCancelButton = new BButton(cancelFrame, "cancelB", "Cancel", new BMessage(kMsgCancel),
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	background->AddChild(fCancelButton);
	background->AddChild(fDefaultButton);
	SetDefaultButton(fDefaultButton);

	if (fNameControl != NULL)
		fNameControl->MakeFocus(true);
	else
		fList->MakeFocus(true);
}


void FilePanelWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgDefault:
			_Choose();
			break;
		case kMsgCancel:
			HidePanel();
			break;
		case kMsgUp:
			_GoUp();
			break;
		case kMsgSelection:
			_SelectionChanged();
			break;
		case kMsgInvoked: {
			std::vector<const Entry*> chosen = _SelectedEntries();
			// Entering a folder is tested here as well as in _Choose(), because _Save() would
			// enter it only if the name field were empty or held the folder's name. A double click
			// goes in whatever has been typed. Where folders are an accepted flavour, the double
			// click counts as a choice instead.
			if (chosen.size() == 1 && chosen[0]->folder
				&& !(fNodeFlavors & B_DIRECTORY_NODE)) {
				_Enter(chosen[0]->ref);
				break;
			}
			_Choose();
			break;
		}
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Keys are caught before they reach the focused view, so Escape and Command+Up work from the
	// list and the name field alike. An Up arrow without Command passes through and still moves in
	// the list.
	if (message->what == B_KEY_DOWN) {
		const char* bytes = NULL;
		int32 modifiers = 0;
		message->FindString("bytes", &bytes);
		message->FindInt32("modifiers", &modifiers);
		if (bytes != NULL && bytes[0] == B_ESCAPE) {
			HidePanel();
			return;
		}
		if (bytes != NULL && bytes[0] == B_UP_ARROW && (modifiers & B_COMMAND_KEY) != 0) {
			_GoUp();
			return;
		}
	}
	BWindow::DispatchMessage(message, handler);
}


bool FilePanelWindow::QuitRequested()
{
	if (IsHidden())
		return true;
	HidePanel();
	// Refusing keeps the window alive, so the panel can be shown again later.
	return false;
}


void FilePanelWindow::ShowPanel()
{
	// BWindow counts nested Show() and Hide() calls; testing first keeps them balanced, so a
	// single Hide() is enough to hide the panel.
	if (IsHidden())
		Show();
	Activate();
}


void FilePanelWindow::HidePanel()
{
	// A panel already hidden sends no second B_CANCEL.
	if (IsHidden())
		return;
	Hide();
	_SendCancel();
}


void FilePanelWindow::SetTarget(const BMessenger& target)
{
	fTarget = target;
}


void FilePanelWindow::SetMessage(const BMessage* message)
{
	// The window owns its copy; the caller's message is not kept.
	fMessage.reset(message != NULL ? new BMessage(*message) : NULL);
}


void FilePanelWindow::SetRefFilter(BRefFilter* filter)
{
	fFilter = filter;
	_Fill();
}


void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label)
{
	(button == B_CANCEL_BUTTON ? fCancelButton : fDefaultButton)->SetLabel(label);
}


void FilePanelWindow::SetSaveText(const char* text)
{
	if (fNameControl == NULL)
		return;
	fNameControl->SetText(text);
}


void FilePanelWindow::SetHideWhenDone(bool hideWhenDone)
{
	fHideWhenDone = hideWhenDone;
}


bool FilePanelWindow::HidesWhenDone() const
{
	return fHideWhenDone;
}


// Tries the given folder, then the home folder, then the root, so a missing or unreadable ref
// still ends in a listing attempt.
void FilePanelWindow::SetDirectory(const entry_ref* ref)
{
	entry_ref folder;
	if (ref != NULL && FolderExists(ref)) {
		// The link is resolved before the ref is stored: after entering a link, the path shown and
		// the Up button follow the real folder and not the place of the link.
		BEntry entry(ref, true);
		entry.GetRef(&folder);
	} else if (get_ref_for_path(kHomeFolder, &folder) != B_OK || !FolderExists(&folder))
		get_ref_for_path("/", &folder);
	// ref may point into fEntries when _Enter() passes on a chosen entry, and _Fill() clears that
	// vector. It must not be used once _Fill() has begun.
	fDirectory = folder;
	_Fill();
}


void FilePanelWindow::GetDirectory(entry_ref* ref) const
{
	*ref = fDirectory;
}


void FilePanelWindow::Refresh()
{
	_Fill();
}


// Returns copies, which stay good after the window is unlocked or filled again.
std::vector<entry_ref> FilePanelWindow::SelectedRefs() const
{
	std::vector<entry_ref> refs;
	for (const Entry* entry : _SelectedEntries())
		refs.push_back(entry->ref);
	return refs;
}


void FilePanelWindow::_Fill()
{
	// Rows, map and entries go together, as each row's index is only good for the entries it was
	// made from.
	fList->Clear();
	fRowEntries.clear();
	fEntries.clear();

	BPath path(&fDirectory);
	fPathView->SetText(path.Path() != NULL ? path.Path() : "");
	BDirectory directory(&fDirectory);
	// Off at the root, which has no parent, and when the folder cannot be opened.
	fUpButton->SetEnabled(directory.InitCheck() == B_OK && !directory.IsRootDirectory());

	BEntry entry;
	while (directory.GetNextEntry(&entry) == B_OK) {
		Entry item;
		char name[B_FILE_NAME_LENGTH];
		struct stat st;
		if (entry.GetName(name) != B_OK || name[0] == '.' || entry.GetRef(&item.ref) != B_OK)
			continue;
		// Links are shown as what they lead to.
		BEntry target(&item.ref, true);
		// A link whose target is missing has no stat and is left out.
		if (target.GetStat(&st) != B_OK)
			continue;
		item.name = name;
		item.folder = S_ISDIR(st.st_mode);
		item.size = st.st_size;
		item.modified = st.st_mtime;
		// Folders are kept even when they are no accepted flavour, so that the user can still go
		// into them.
		if (!item.folder && !(fNodeFlavors & (B_FILE_NODE | B_SYMLINK_NODE)))
			continue;
		// The filter is asked last and about folders too, so it can also close off a way down.
		if (fFilter != NULL) {
			BNode node(&item.ref);
			if (!fFilter->Filter(&item.ref, &node, &st, ""))
				continue;
		}
		fEntries.push_back(std::move(item));
	}

	for (size_t index = 0; index < fEntries.size(); index++) {
		const Entry& item = fEntries[index];
		BRow* row = new BRow(16);
		row->SetField(new NameField(item.name.c_str(), item.folder), kNameField);
		// Folders get the key -1, which sorts them below even an empty file with key 0.
		row->SetField(new KeyedField(item.folder ? "folder" : SizeText(item.size).c_str(),
			item.folder ? -1 : item.size), kSizeField);
		row->SetField(new KeyedField(TimeText(item.modified).c_str(), item.modified),
			kModifiedField);
		// The list sorts its rows by itself, so a row's position says nothing about its entry; the
		// map keeps the link.
		fRowEntries[row] = index;
		fList->AddRow(row);
	}
}


void FilePanelWindow::_Choose()
{
	if (fMode == B_OPEN_PANEL)
		_Open();
	else
		_Save();
}


void FilePanelWindow::_Open()
{
	std::vector<const Entry*> chosen = _SelectedEntries();
	// A single folder is entered only if it could not be the answer itself.
	if (chosen.size() == 1 && chosen[0]->folder && !(fNodeFlavors & B_DIRECTORY_NODE)) {
		_Enter(chosen[0]->ref);
		return;
	}
	BMessage reply(_ReplyWhat());
	// The panel's message replaces the standard reply whole, and the refs are added to whatever it
	// already carries.
	if (fMessage != NULL)
		reply = *fMessage;
	int32 count = 0;
	// Entries of other flavours are passed over: two files and a folder chosen in a panel for
	// files send two refs.
	for (const Entry* entry : chosen) {
		if (!_Accepts(*entry))
			continue;
		reply.AddRef("refs", &entry->ref);
		count++;
	}
	// With nothing acceptable chosen, no reply is sent and the panel stays open.
	if (count == 0)
		return;
	// Sent before HidePanel(), so the choice goes out ahead of the B_CANCEL that hiding causes.
	fTarget.SendMessage(&reply);
	if (fHideWhenDone)
		HidePanel();
}


void FilePanelWindow::_Save()
{
	const char* name = fNameControl->Text();
	std::vector<const Entry*> chosen = _SelectedEntries();
	// With the folder "docs" chosen, an empty name or "docs" goes into it. Any other name, such as
	// "a.txt", is saved in the folder shown, not in "docs".
	if (chosen.size() == 1 && chosen[0]->folder
		&& (name == NULL || name[0] == '\0' || chosen[0]->name == name)) {
		_Enter(chosen[0]->ref);
		return;
	}
	// A name with a slash would leave the folder shown.
	if (name == NULL || name[0] == '\0' || strchr(name, '/') != NULL)
		return;
	BMessage reply(_ReplyWhat());
	if (fMessage != NULL)
		reply = *fMessage;
	reply.AddRef("directory", &fDirectory);
	reply.AddString("name", name);
	fTarget.SendMessage(&reply);
	if (fHideWhenDone)
		HidePanel();
}


void FilePanelWindow::_GoUp()
{
	BEntry folder(&fDirectory);
	BEntry parent;
	BDirectory parentDirectory;
	entry_ref ref;
	// At the root there is no parent to get, so Command+Up does nothing there even though only the
	// button is disabled.
	if (folder.GetParent(&parent) != B_OK || parent.GetRef(&ref) != B_OK)
		return;
	_Enter(ref);
}


void FilePanelWindow::_Enter(const entry_ref& folder)
{
	SetDirectory(&folder);
	// Gives the list the keys again after a click on Up. A save panel leaves the focus where it
	// was.
	if (fNameControl == NULL)
		fList->MakeFocus(true);
}


void FilePanelWindow::_SelectionChanged()
{
	if (fNameControl == NULL)
		return;
	std::vector<const Entry*> chosen = _SelectedEntries();
	// Only a single file's name is copied; choosing a folder keeps what the user has typed.
	if (chosen.size() == 1 && !chosen[0]->folder)
		fNameControl->SetText(chosen[0]->name.c_str());
}


void FilePanelWindow::_SendCancel()
{
	BMessage cancel(B_CANCEL);
	cancel.AddInt32("old_what", (int32)(fMessage != NULL ? fMessage->what : _ReplyWhat()));
	// A raw pointer to the BFilePanel, good for telling panels apart as long as that panel exists.
	cancel.AddPointer("source", fPanel);
	fTarget.SendMessage(&cancel);
}


// Links were resolved in _Fill(), so a link counts as what it leads to, and B_SYMLINK_NODE alone
// admits plain files too.
bool FilePanelWindow::_Accepts(const Entry& entry) const
{
	return entry.folder ? (fNodeFlavors & B_DIRECTORY_NODE) != 0
		: (fNodeFlavors & (B_FILE_NODE | B_SYMLINK_NODE)) != 0;
}


// The pointer leads into fEntries and is good until the next _Fill(); a row not in the map gives
// NULL.
const FilePanelWindow::Entry* FilePanelWindow::_EntryOf(const BRow* row) const
{
	auto found = fRowEntries.find(row);
	return found != fRowEntries.end() ? &fEntries[found->second] : NULL;
}


std::vector<const FilePanelWindow::Entry*> FilePanelWindow::_SelectedEntries() const
{
	std::vector<const Entry*> entries;
	// NULL asks for the first selected row, and each row then asks for the one after it.
	for (BRow* row = fList->CurrentSelection(NULL); row != NULL;
		row = fList->CurrentSelection(row)) {
		if (const Entry* entry = _EntryOf(row))
			entries.push_back(entry);
	}
	return entries;
}


uint32 FilePanelWindow::_ReplyWhat() const
{
	if (fMessage != NULL)
		return fMessage->what;
	return fMode == B_OPEN_PANEL ? (uint32)B_REFS_RECEIVED : (uint32)B_SAVE_REQUESTED;
}

}	// namespace BPrivate
