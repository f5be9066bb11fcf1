/*
 * Forwards each call on a file panel to the window that does the work. Nearly every method takes
 * the window through _LockedWindow(), makes one call and unlocks it again; if the window is gone
 * the call does nothing or returns a default. The panel itself keeps only its mode and the
 * position in the walk over the selected entries.
 */
#include <tracker/FilePanel.h>

#include <app/Application.h>
#include <app/Message.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <support/Errors.h>
#include <tracker/FilePanelWindow.h>

using BPrivate::FilePanelWindow;


BRefFilter::~BRefFilter()
{
}


BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
	uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, BRefFilter* filter,
	bool modal, bool hideWhenDone)
	:
	fWindow(NULL),
	fMode(mode),
	fSelectionIndex(0)
{
	fWindow = new FilePanelWindow(this, mode, target != NULL ? *target : be_app_messenger,
		nodeFlavors, allowMultipleSelection, modal, hideWhenDone);
	fWindowMessenger = BMessenger(fWindow);
	// The window is not running yet; its first Show starts it.
	fWindow->SetMessage(message);
	// The filter goes in before the folder, so the listing that SetDirectory() makes is already
	// filtered.
	fWindow->SetRefFilter(filter);
	fWindow->SetDirectory(directory);
}


BFilePanel::~BFilePanel()
{
	// Quit() needs the lock and destroys the window along with it, so no Unlock() follows here.
	if (FilePanelWindow* window = _LockedWindow())
		window->Quit();
}


void BFilePanel::Show()
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->ShowPanel();
		window->Unlock();
	}
}


void BFilePanel::Hide()
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->HidePanel();
		window->Unlock();
	}
}


bool BFilePanel::IsShowing() const
{
	FilePanelWindow* window = _LockedWindow();
	if (window == NULL)
		return false;
	bool showing = !window->IsHidden();
	window->Unlock();
	return showing;
}


BWindow* BFilePanel::Window() const
{
	// Returned without a lock, unlike the window _LockedWindow() gives.
	return fWindowMessenger.IsValid() ? fWindow : NULL;
}


file_panel_mode BFilePanel::PanelMode() const
{
	return fMode;
}


void BFilePanel::SetTarget(BMessenger target)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetTarget(target);
		window->Unlock();
	}
}


void BFilePanel::SetMessage(BMessage* message)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetMessage(message);
		window->Unlock();
	}
}


void BFilePanel::SetRefFilter(BRefFilter* filter)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetRefFilter(filter);
		window->Unlock();
	}
}


void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetButtonLabel(button, label);
		window->Unlock();
	}
}


void BFilePanel::SetSaveText(const char* text)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetSaveText(text);
		window->Unlock();
	}
}


void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetHideWhenDone(hideWhenDone);
		window->Unlock();
	}
}


bool BFilePanel::HidesWhenDone() const
{
	FilePanelWindow* window = _LockedWindow();
	if (window == NULL)
		return false;
	bool hides = window->HidesWhenDone();
	window->Unlock();
	return hides;
}


void BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->SetDirectory(ref);
		window->Unlock();
	}
}


void BFilePanel::SetPanelDirectory(const BEntry* entry)
{
	// An entry without a ref is passed on as NULL, which makes the window fall back to its home
	// folder. The path version below does the same.
	entry_ref ref;
	bool valid = entry != NULL && entry->GetRef(&ref) == B_OK;
	SetPanelDirectory(valid ? &ref : NULL);
}


void BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
	BEntry entry;
	if (directory == NULL || directory->GetEntry(&entry) != B_OK) {
		// The cast picks the entry_ref version; a bare NULL would fit all four overloads.
		SetPanelDirectory((const entry_ref*)NULL);
		return;
	}
	SetPanelDirectory(&entry);
}


void BFilePanel::SetPanelDirectory(const char* path)
{
	entry_ref ref;
	bool valid = path != NULL && get_ref_for_path(path, &ref) == B_OK;
	SetPanelDirectory(valid ? &ref : NULL);
}


// Leaves ref untouched when the window is gone.
void BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
	if (ref == NULL)
		return;
	if (FilePanelWindow* window = _LockedWindow()) {
		window->GetDirectory(ref);
		window->Unlock();
	}
}


void BFilePanel::Refresh()
{
	if (FilePanelWindow* window = _LockedWindow()) {
		window->Refresh();
		window->Unlock();
	}
}


void BFilePanel::Rewind()
{
	fSelectionIndex = 0;
}


status_t BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	FilePanelWindow* window = _LockedWindow();
	if (window == NULL)
		return B_NO_INIT;
	// The selection is read anew at each call, and only the index is remembered. With two entries
	// chosen, the calls give entries 0 and 1, then B_ENTRY_NOT_FOUND, until Rewind() sets the
	// index back to 0. If the selection changes in between, the index applies to the new one.
	std::vector<entry_ref> refs = window->SelectedRefs();
	window->Unlock();
	if (fSelectionIndex < 0 || (size_t)fSelectionIndex >= refs.size())
		return B_ENTRY_NOT_FOUND;
	*ref = refs[fSelectionIndex++];
	return B_OK;
}


// Gives the window with its lock held, or NULL with nothing locked. A caller that gets a window
// must end with Unlock() or Quit(), or the window's thread stays blocked.
FilePanelWindow* BFilePanel::_LockedWindow() const
{
	// The messenger knows whether the window still lives (an application's
	// quit may have taken a hidden panel's window).
	if (!fWindowMessenger.LockTarget())
		return NULL;
	return fWindow;
}
