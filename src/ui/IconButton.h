#ifndef _UI_ICON_BUTTON_H
#define _UI_ICON_BUTTON_H

#include <interface/Button.h>

class BBitmap;

// A push button without a label that shows an icon in a bevelled frame.
// Pressed (while the mouse holds it down) its frame is sunken and the icon
// moves one pixel right and down; disabled it is washed out towards the
// bar's grey.
class IconButton : public BButton {
public:
							// Takes over icon (NULL: none) and message.
							IconButton(BRect frame, const char* name, BBitmap* icon,
								BMessage* message, uint32 resizingMode, uint32 flags);
	virtual					~IconButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			DrawFrame(bool pressed);

			const BBitmap*	Icon() const { return fIcon; }

private:
			BBitmap*		fIcon;		// owned
};

#endif
