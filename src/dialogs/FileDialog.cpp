/*
 * Turns the asynchronous file panel into a blocking call. RunPanel gives the panel a DialogLooper
 * as its target and sleeps on dialog_sem, which the looper releases on B_CANCEL, after it has
 * stored the answer. The semaphore and fSourceWindow are static, so calls must not overlap, and a
 * caller sets fSourceWindow anew for each dialog. A cancelled dialog returns an uninitialised
 * entry, not NULL, and the caller owns it.
 */
#include "FileDialog.h"

#include <app/Messenger.h>
#include <dialogs/DialogLooper.h>
#include <dialogs/QuitWaiting.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <tracker/FilePanel.h>


BWindow* FileDialog::fSourceWindow = NULL;
sem_id FileDialog::dialog_sem = -1;

namespace {

const char* kHomeFolder = "/boot/home/";
const bigtime_t kRedrawInterval = 10000;


// The panel's start: the folder, or the home folder when it cannot be had.
bool
StartFolder(const char* folder, entry_ref* ref)
{
	if (folder == NULL)
		return false;
	BEntry entry(folder, false);
	if (entry.GetRef(ref) != B_OK)
		BEntry(kHomeFolder, false).GetRef(ref);
	return true;
}


BEntry*
RunPanel(file_panel_mode mode, const char* title, const char* folder, uint32 nodeFlavors,
	const char* saveText)
{
	// Created before the looper and the panel, so that the looper has a semaphore to release
	// however soon the panel closes.
	FileDialog::dialog_sem = create_sem(0, "dialog_sem");
	DialogLooper* looper = new DialogLooper();
	BMessenger target(looper);

	entry_ref start;
	bool hasStart = StartFolder(folder, &start);
	BFilePanel* panel = new BFilePanel(mode, &target, hasStart ? &start : NULL, nodeFlavors,
		false, NULL, NULL, true, true);

	BWindow* window = panel->Window();
	if (window->Lock()) {
		window->SetTitle(title);
		window->Unlock();
	}
	if (mode == B_SAVE_PANEL && saveText != NULL)
		panel->SetSaveText(saveText);
	panel->Show();

	// The panel sends its answer and then B_CANCEL as it closes. A quit of
	// the application closes it as Cancel would.
	bool closing = false;
	// Wakes every 10 ms to look for a quit request and to let the source window redraw; the flag
	// makes sure the panel is hidden just once.
	while (acquire_sem_etc(FileDialog::dialog_sem, 1, B_RELATIVE_TIMEOUT, kRedrawInterval)
			== B_TIMED_OUT) {
		if (!closing && ApplicationQuitWaiting()) {
			closing = true;
			panel->Hide();
		}
		BWindow* source = FileDialog::fSourceWindow;
		if (source != NULL && source->Lock()) {
			source->UpdateIfNeeded();
			source->Unlock();
		}
	}

	FileDialog::fSourceWindow = NULL;
	// Fetched first, because Quit destroys the looper; its destructor leaves the entry alone.
	BEntry* entry = looper->GetEntry();
	if (looper->Lock())
		looper->Quit();
	delete panel;
	delete_sem(FileDialog::dialog_sem);
	FileDialog::dialog_sem = -1;
	return entry;
}

}	// namespace


BEntry*
FileDialog::OpenDialog(const char* title, const char* folder, uint32 nodeFlavors)
{
	return RunPanel(B_OPEN_PANEL, title, folder, nodeFlavors, NULL);
}


BEntry*
FileDialog::SaveDialog(const char* title, const char* folder, const char* saveText)
{
	return RunPanel(B_SAVE_PANEL, title, folder, 0, saveText);
}
