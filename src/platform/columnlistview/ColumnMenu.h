#ifndef _COLUMNLISTVIEW_COLUMN_MENU_H
#define _COLUMNLISTVIEW_COLUMN_MENU_H

#include <app/Messenger.h>
#include <interface/Window.h>

class BColumnListView;

namespace BPrivate {

// Messages of the column menu. kMsgToggleColumn goes to the list with
// "column" (pointer, checked against the list's columns) and "visible";
// the title bar posts kMsgMenuPointer and kMsgMenuRelease with "where"
// (screen coordinates) while the button that opened the menu is held.
enum {
	kMsgToggleColumn	= 'clTC',
	kMsgMenuPointer		= 'clMP',
	kMsgMenuRelease		= 'clMR'
};

// The popup that lists a BColumnListView's columns with a mark on the
// visible ones; choosing one shows or hides it. It opens at the pointer
// without taking the focus, and closes when a column is chosen or when the
// list closes it (a click on the list, Escape, its window going to the
// back). The last visible column cannot be hidden.
class ColumnMenu : public BWindow {
public:
							// Call with the list's window locked; where in screen coordinates.
							ColumnMenu(BColumnListView* list, BPoint where);

	virtual	void			MessageReceived(BMessage* message);
};

}	// namespace BPrivate

#endif
