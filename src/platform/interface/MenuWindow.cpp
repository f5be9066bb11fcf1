#include <interface/MenuWindow.h>

#include <interface/Menu.h>

namespace BPrivate {

MenuWindow::MenuWindow(BMenu* menu, BRect frame)
	:
	BWindow(frame, "menu", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
			| B_NOT_RESIZABLE | B_AVOID_FOCUS),
	fMenu(menu)
{
	fMenu->MoveTo(0, 0);
	fMenu->ResizeTo(frame.Width(), frame.Height());
	AddChild(fMenu);
}


MenuWindow::~MenuWindow()
{
	// The views still in the window go with it; the menu must not.
	DetachMenu();
}


BMenu* MenuWindow::Menu() const
{
	return fMenu;
}


void MenuWindow::DetachMenu()
{
	if (fMenu == NULL)
		return;
	if (fMenu->Window() == this)
		RemoveChild(fMenu);
	fMenu = NULL;
}

}	// namespace BPrivate
