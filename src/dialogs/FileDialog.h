#ifndef _DIALOGS_FILE_DIALOG_H
#define _DIALOGS_FILE_DIALOG_H

#include <kernel/OS.h>
#include <support/SupportDefs.h>

class BEntry;
class BWindow;

// The file panel as two blocking calls: each shows a panel, waits until
// it closes and answers a new entry that the caller deletes. The entry is
// set when a file was chosen (or named, in a save panel) and unset after
// Cancel. One dialog at a time. On the application's thread, a quit request
// for the application closes the panel as Cancel does.
class FileDialog {
public:
	// folder NULL: the panel's own start; a folder that cannot be had: the
	// home folder. nodeFlavors as the panel takes them (B_FILE_NODE).
	static	BEntry*			OpenDialog(const char* title, const char* folder,
								uint32 nodeFlavors);
	// saveText, when not NULL, is the name proposed.
	static	BEntry*			SaveDialog(const char* title, const char* folder,
								const char* saveText);

	// A window that goes on redrawing while a dialog blocks its thread;
	// set it before a call, which resets it to NULL.
	static	BWindow*		fSourceWindow;
	// Released by the panel's target when the panel closes.
	static	sem_id			dialog_sem;
};

#endif
