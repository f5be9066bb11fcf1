#ifndef _INTERFACE_POP_UP_MENU_H
#define _INTERFACE_POP_UP_MENU_H

#include <interface/Menu.h>

// A menu that a menu field opens over itself: by default in radio mode,
// with its superitem showing the marked item's label (the title until the
// user chose one).
class BPopUpMenu : public BMenu {
public:
							BPopUpMenu(const char* title, bool radioMode = true,
								bool labelFromMarked = true,
								menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual					~BPopUpMenu();
};

#endif
