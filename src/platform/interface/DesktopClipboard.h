#ifndef _INTERFACE_DESKTOP_CLIPBOARD_H
#define _INTERFACE_DESKTOP_CLIPBOARD_H

// Private to the interface kit: the desktop's clipboard text for views.

#include <string>

namespace BPrivate {

// The text on the desktop's clipboard, from any thread without waiting on
// the display server: a copy is kept here and follows the desktop's
// clipboard on the main thread; what a view copies is handed to the
// desktop there. Without a display server the copy alone serves.
class DesktopClipboard {
public:
	static	void			SetText(const std::string& text);
	static	std::string		Text();
};

}	// namespace BPrivate

#endif
