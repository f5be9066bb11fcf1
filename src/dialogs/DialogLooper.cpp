/*
 * Keeps the answer of a file panel for the thread that waits in RunPanel: an open panel replies
 * with B_REFS_RECEIVED, a save panel with B_SAVE_REQUESTED, and an incomplete reply leaves the
 * entry unset.
 */
#include "DialogLooper.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <dialogs/FileDialog.h>
#include <kernel/OS.h>
#include <storage/Directory.h>
#include <storage/Entry.h>


DialogLooper::DialogLooper()
	:
	BLooper("DialogLooper", B_LOW_PRIORITY, 100),
	fEntry(new BEntry())
{
	Run();
}


DialogLooper::~DialogLooper()
{
}


void
DialogLooper::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_REFS_RECEIVED: {
			entry_ref ref;
			// Without an index FindRef takes the first ref; false keeps a symbolic link itself
			// instead of its target.
			if (message->FindRef("refs", &ref) == B_OK)
				fEntry->SetTo(&ref, false);
			else
				fEntry->Unset();
			break;
		}

		case B_SAVE_REQUESTED: {
			const char* name;
			entry_ref folderRef;
			if (message->FindString("name", &name) != B_OK
				|| message->FindRef("directory", &folderRef) != B_OK) {
				fEntry->Unset();
				break;
			}
			BDirectory folder(&folderRef);
			fEntry->SetTo(&folder, name, false);
			break;
		}

		case B_CANCEL:
			// Sent as the panel closes, after its answer.
			release_sem(FileDialog::dialog_sem);
			break;

		default:
			break;
	}
}
