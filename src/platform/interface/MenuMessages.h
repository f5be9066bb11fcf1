#ifndef _INTERFACE_MENU_MESSAGES_H
#define _INTERFACE_MENU_MESSAGES_H

// Private to the menus: what popups and shortcuts tell the bar that
// drives them.

#include <support/SupportDefs.h>

namespace BPrivate {

enum : uint32 {
	// Pointer input over a popup: "what" (int32, B_MOUSE_DOWN, _UP or
	// _MOVED), "screen" (point) and "buttons" (int32).
	kMsgMenuMouse = '_MNm',
	// A key pressed while a popup had the keyboard: "bytes" (string).
	kMsgMenuKey = '_MNk',
	// A registered shortcut: "key" (int32, lower case) and "modifiers" (int32).
	kMsgMenuShortcut = '_MNs'
};

}	// namespace BPrivate

#endif
