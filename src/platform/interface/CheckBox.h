#ifndef _INTERFACE_CHECK_BOX_H
#define _INTERFACE_CHECK_BOX_H

#include <interface/Control.h>

// A box with a label: a click on it (press and release over it) turns it
// on or off and invokes it.
class BCheckBox : public BControl {
public:
							BCheckBox(BRect frame, const char* name, const char* label,
								BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BCheckBox();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);

	virtual	void			GetPreferredSize(float* width, float* height);

protected:
	// The box, left in the bounds and centred on them vertically, and the
	// part right of it where the label stands.
			BRect			BoxFrame() const;
			BRect			LabelFrame() const;

private:
			bool			fPressed;	// held down over the box
};

#endif
