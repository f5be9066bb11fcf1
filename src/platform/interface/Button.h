#ifndef _INTERFACE_BUTTON_H
#define _INTERFACE_BUTTON_H

#include <interface/Control.h>

// A push button. Its value is B_CONTROL_ON only while a mouse button
// pressed on it is held over it; releasing the mouse button over it
// invokes it, releasing it elsewhere does not. Space and Enter invoke the
// focused button; Enter invokes the window's default button.
class BButton : public BControl {
public:
							BButton(BRect frame, const char* name, const char* label,
								BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();

	// The default button of its window is drawn with a dark ring and is
	// invoked by Enter; a window has at most one. May be called before the
	// button is attached.
	virtual	void			MakeDefault(bool isDefault);
			bool			IsDefault() const;

	// Wide enough for the label and at least 75 pixels; a default button
	// has 3 more pixels on each side for its ring.
	virtual	void			GetPreferredSize(float* width, float* height);

private:
			void			_SetDrawAsDefault(bool isDefault);

			bool			fDrawAsDefault;
};

#endif
