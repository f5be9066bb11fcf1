/*
 * Sets up a BMenu as a pop-up by passing both mode flags to setters once the base is built.
 */
#include <interface/PopUpMenu.h>


BPopUpMenu::BPopUpMenu(const char* title, bool radioMode, bool labelFromMarked,
	menu_layout layout)
	:
	BMenu(title, layout)
{
	SetRadioMode(radioMode);
	SetLabelFromMarked(labelFromMarked);
}


BPopUpMenu::~BPopUpMenu()
{
}
