#ifndef _INTERFACE_CHECK_BOX_H
#define _INTERFACE_CHECK_BOX_H

#include <interface/MarkControl.h>

// A box with a label: a click on it (press and release over it) turns it
// on or off and invokes it.
class BCheckBox : public BPrivate::MarkControl {
public:
							BCheckBox(BRect frame, const char* name, const char* label,
								BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BCheckBox();

protected:
	virtual	void			DrawMark(BRect frame, bool on, bool pressed);
	virtual	int32			ClickedValue() const;
};

#endif
