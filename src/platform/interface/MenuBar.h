#ifndef _INTERFACE_MENU_BAR_H
#define _INTERFACE_MENU_BAR_H

#include <app/Messenger.h>
#include <interface/Menu.h>

#include <vector>

enum menu_bar_border {
	B_BORDER_FRAME,
	B_BORDER_CONTENTS,
	B_BORDER_EACH_ITEM
};

// A menu whose items stand in a row at the top of a window (or, in a menu
// field, one item that opens a pop-up). Clicking an item's title calls the
// window's MenusBeginning() and then opens the item's submenu under it; a
// press dragged onto an item and released there chooses it, a click keeps
// the menu open until the next click. Choosing an item, a click outside,
// Escape or the window going inactive closes every open menu and calls
// MenusEnded().
//
// The first bar attached to a window becomes its key menu bar. Every bar
// registers the shortcuts of its items with its window; a shortcut calls
// MenusBeginning(), invokes the item when it and its menus are enabled,
// and calls MenusEnded().
class BMenuBar : public BMenu {
public:
							// With resizeToFit the bar takes its preferred height when
							// attached, and its preferred width unless it follows both
							// the left and the right side.
							BMenuBar(BRect frame, const char* title,
								uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
								menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual					~BMenuBar();

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			WindowActivated(bool active);
	virtual	void			MessageReceived(BMessage* message);

	virtual	void			SetBorder(menu_bar_border border);
			menu_bar_border	Border() const;

	// Opens the submenu of the item at index, as a click on its title does,
	// with the first choosable item selected when selectFirstItem is set.
			void			StartMenu(int32 index, bool selectFirstItem = false);
	// Whether a menu of this bar is open now.
			bool			IsTracking() const;
	// Closes every open menu without choosing anything.
			void			StopTracking();

protected:
	virtual	BRect			ItemsFrame() const;
	// Where the submenu of the bar item at index opens, in screen
	// coordinates, for a menu of width by height.
	virtual	BPoint			SubmenuLocation(int32 index, float width, float height) const;

private:
	friend class BMenu;

	// One open menu: level 0 hangs from a bar item, each further one from
	// an item of the level before.
	struct OpenMenu {
			BMenu*			menu;
			BMessenger		window;			// the popup
			BRect			frame;			// the popup's, on screen
	};

			void			_Track(uint32 what, BPoint screen, uint32 buttons);
			void			_TrackKey(const char* bytes);
			void			_OpenBarItem(int32 index, bool selectFirstItem);
			bool			_OpenSubmenu(BMenuItem* item, BPoint location, bool selectFirstItem);
			void			_CloseFrom(size_t level);
			// Selects item in the menu open at level; with openSubmenu its
			// submenu opens beside it.
			void			_SelectIn(size_t level, BMenuItem* item, bool openSubmenu);
			BPoint			_SubmenuLocationIn(size_t level, BMenuItem* item) const;
			void			_MoveSelection(size_t level, int32 direction);
			BMenuItem*		_SelectedIn(size_t level) const;
			void			_SelectBarItem(int32 index);
			void			_End(BMenuItem* chosen);
			void			_HandleShortcut(BMessage* message);
			BMenuItem*		_FindShortcut(BMenu* menu, uint32 key, uint32 modifiers) const;
			bool			_IsInWindow(const BView* view) const;

			menu_bar_border	fBorder;
			bool			fTracking;
			bool			fSticky;			// released: stays open until the next click
			bool			fPressedInBar;		// the press that opened the menu is held
			bool			fMovedSincePress;
			BPoint			fPressPoint;		// on screen
			int32			fBarSelected;		// the bar item whose menu is open, or -1
			std::vector<OpenMenu> fOpen;
			BView*			fPreviousFocus;		// given back when the menus close
};

#endif
