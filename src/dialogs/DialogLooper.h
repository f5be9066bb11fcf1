#ifndef _DIALOGS_DIALOG_LOOPER_H
#define _DIALOGS_DIALOG_LOOPER_H

#include <app/Looper.h>

class BEntry;

// The target of a file dialog's panel: keeps the entry the panel's reply
// names and lets the waiting dialog go when the panel closes. Runs from
// its construction on.
class DialogLooper : public BLooper {
public:
							DialogLooper();
	// The entry is not deleted: it goes to the dialog's caller.
	virtual					~DialogLooper();

	virtual	void			MessageReceived(BMessage* message);

			BEntry*			GetEntry() const { return fEntry; }

private:
			BEntry*			fEntry;
};

#endif
