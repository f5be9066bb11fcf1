#ifndef _TRACKER_FILE_PANEL_H
#define _TRACKER_FILE_PANEL_H

#include <sys/stat.h>

#include <app/Messenger.h>
#include <storage/Entry.h>
#include <storage/StorageDefs.h>

class BDirectory;
class BMessage;
class BNode;
class BWindow;

namespace BPrivate {
class FilePanelWindow;
}

enum file_panel_mode {
	B_OPEN_PANEL,
	B_SAVE_PANEL
};

enum file_panel_button {
	B_CANCEL_BUTTON,
	B_DEFAULT_BUTTON
};

// Decides which entries an open or save panel lists.
class BRefFilter {
public:
	virtual					~BRefFilter();
	virtual	bool			Filter(const entry_ref* ref, BNode* node, struct stat* st,
								const char* mimeType) = 0;
};

// The desktop's window for choosing files to open or a name to save
// under. It lists a folder's entries (name, size, modified) under the
// folder's path; double clicks and Enter go into folders, the Up button
// (and Command+Up) to the parent. It answers its target, asynchronously:
//
// - an open panel's Open: B_REFS_RECEIVED (or a copy of the panel's own
//   message) with one "refs" ref for each chosen entry of an accepted
//   flavour; a chosen folder that is no accepted flavour is gone into
//   instead;
// - a save panel's Save: B_SAVE_REQUESTED (or the panel's message) with
//   "directory" (the folder's ref) and "name" (the name typed);
// - whenever the panel is hidden (Cancel, Escape, the close box, Hide(),
//   or after a choice when it hides when done): B_CANCEL with "old_what"
//   (the what of the reply it would send) and "source" (this panel).
//
// The target defaults to the application. Node flavours 0 mean files.
// The panel is made hidden; its window belongs to it.
class BFilePanel {
public:
							BFilePanel(file_panel_mode mode = B_OPEN_PANEL,
								BMessenger* target = NULL, const entry_ref* directory = NULL,
								uint32 nodeFlavors = 0, bool allowMultipleSelection = true,
								BMessage* message = NULL, BRefFilter* filter = NULL,
								bool modal = false, bool hideWhenDone = true);
	virtual					~BFilePanel();

			void			Show();
			void			Hide();
			bool			IsShowing() const;

	// The panel's window, e.g. for its title; lock it to change it.
			BWindow*		Window() const;
			file_panel_mode	PanelMode() const;

			void			SetTarget(BMessenger target);
	// A copy of message is the model of the replies; NULL: the standard ones.
			void			SetMessage(BMessage* message);
	// The filter is not owned.
			void			SetRefFilter(BRefFilter* filter);
			void			SetButtonLabel(file_panel_button button, const char* label);
	// The name proposed in a save panel.
			void			SetSaveText(const char* text);
			void			SetHideWhenDone(bool hideWhenDone);
			bool			HidesWhenDone() const;

	// A folder that cannot be listed gives the home folder.
			void			SetPanelDirectory(const entry_ref* ref);
			void			SetPanelDirectory(const BEntry* entry);
			void			SetPanelDirectory(const BDirectory* directory);
			void			SetPanelDirectory(const char* path);
			void			GetPanelDirectory(entry_ref* ref) const;
	// Reads the folder again.
			void			Refresh();

	// The entries chosen in the list now, one after the other; B_ENTRY_NOT_FOUND after the last.
			void			Rewind();
			status_t		GetNextSelectedRef(entry_ref* ref);

private:
							BFilePanel(const BFilePanel&) = delete;
			BFilePanel&		operator=(const BFilePanel&) = delete;

			BPrivate::FilePanelWindow* _LockedWindow() const;

			BPrivate::FilePanelWindow* fWindow;		// owned, until the application's quit takes it
			BMessenger		fWindowMessenger;
			file_panel_mode	fMode;
			int32			fSelectionIndex;
};

#endif
