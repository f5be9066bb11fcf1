#ifndef _UI_DBVIEW_H
#define _UI_DBVIEW_H

#include <interface/View.h>

// The Deskbar item's name, the same as the view's name and class.
extern const char* kDeskbarItemName;

// The program's small replicant item in the Deskbar: a near-black 16 x 16
// square. It archives itself with the program's signature, so that the
// Deskbar can make it again from the program's file, and understands one
// command, 'adRm'.
class DBView : public BView {
public:
							DBView();
							DBView(BMessage* archive);
	virtual					~DBView();

	static	BArchivable*	Instantiate(BMessage* archive);
	virtual	status_t		Archive(BMessage* data, bool deep = true) const;
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();
	virtual	BHandler*		RecipientHandler() const;

	// Puts the item into the Deskbar (true) or takes it out (false).
	static	void			DeskbarAddRemove(bool add);
	// Whether the code runs in the program itself.
	static	bool			RunningInDeskbar();
};

#endif
