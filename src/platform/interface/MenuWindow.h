#ifndef _INTERFACE_MENU_WINDOW_H
#define _INTERFACE_MENU_WINDOW_H

// Private to the menus: the borderless popup window an open menu is shown in.

#include <interface/Window.h>

class BMenu;

namespace BPrivate {

// Holds one open menu as its only view. The menu is not the window's to
// delete: it goes back to its superitem before the window closes.
class MenuWindow : public BWindow {
public:
							// frame in screen coordinates.
							MenuWindow(BMenu* menu, BRect frame);
	virtual					~MenuWindow();

			BMenu*			Menu() const;
	// Takes the menu out of the window; call with the window locked.
			void			DetachMenu();

private:
			BMenu*			fMenu;			// not owned
};

}	// namespace BPrivate

#endif
