#ifndef _INTERFACE_RADIO_BUTTON_H
#define _INTERFACE_RADIO_BUTTON_H

#include <interface/MarkControl.h>

// One choice of a group: the radio buttons that share a parent. Turning
// one on turns its sibling radio buttons off; clicking one that is on
// keeps it on (and invokes it again), as do Space and Enter.
class BRadioButton : public BPrivate::MarkControl {
public:
							BRadioButton(BRect frame, const char* name, const char* label,
								BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BRadioButton();

	virtual	void			AttachedToWindow();

	// B_CONTROL_ON also turns the sibling radio buttons off.
	virtual	void			SetValue(int32 value);

protected:
	virtual	void			DrawMark(BRect frame, bool on, bool pressed);
	virtual	int32			ClickedValue() const;

private:
			void			_TurnOffSiblings();
};

#endif
