#ifndef _INTERFACE_RADIO_BUTTON_H
#define _INTERFACE_RADIO_BUTTON_H

#include <interface/Control.h>

// One choice of a group: the radio buttons that share a parent. Turning
// one on turns its sibling radio buttons off; clicking one that is on
// keeps it on (and invokes it again).
class BRadioButton : public BControl {
public:
							BRadioButton(BRect frame, const char* name, const char* label,
								BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BRadioButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// Space and Enter choose the button and invoke it.
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			AttachedToWindow();

	// B_CONTROL_ON also turns the sibling radio buttons off.
	virtual	void			SetValue(int32 value);

	virtual	void			GetPreferredSize(float* width, float* height);

protected:
			BRect			KnobFrame() const;
			BRect			LabelFrame() const;

private:
			void			_TurnOffSiblings();

			bool			fPressed;	// held down over the button
};

#endif
