#ifndef _INTERFACE_MENU_H
#define _INTERFACE_MENU_H

#include <app/Messenger.h>
#include <interface/View.h>

#include <vector>

class BMenuBar;
class BMenuItem;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

// A list of items, laid out in a column (a menu that opens in a popup
// window of its own) or in a row (a menu bar). The menu owns its items.
//
// A menu opens from the item of a menu bar (or of another menu) whose
// submenu it is; the bar's window is told first (MenusBeginning) and after
// it has closed (MenusEnded). While it is open it is the only view of a
// borderless popup window, and the bar it opened from drives it from the
// bar's window thread: pointer and keys (Up, Down, Left, Right, Enter,
// Space, Escape) go there. Changes to an open menu's items are made with
// the bar's window locked.
class BMenu : public BView {
public:
							BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual					~BMenu();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	// The size that shows every item.
	virtual	void			GetPreferredSize(float* width, float* height);

	// Adding takes the item over; false when it is NULL, already in a
	// menu, or the index lies outside 0..CountItems().
			bool			AddItem(BMenuItem* item);
			bool			AddItem(BMenuItem* item, int32 index);
			// A new item that opens submenu.
			bool			AddItem(BMenu* submenu);
			bool			AddItem(BMenu* submenu, int32 index);
			bool			AddSeparatorItem();
	// Removing hands the item (and its submenu) back to the caller.
			bool			RemoveItem(BMenuItem* item);
			BMenuItem*		RemoveItem(int32 index);
			bool			RemoveItems(int32 index, int32 count, bool deleteItems = false);

			BMenuItem*		ItemAt(int32 index) const;
			BMenu*			SubmenuAt(int32 index) const;
			int32			CountItems() const;
			int32			IndexOf(BMenuItem* item) const;
			int32			IndexOf(BMenu* submenu) const;
	// Search this menu and then its submenus, depth first.
			BMenuItem*		FindItem(const char* label) const;
			BMenuItem*		FindItem(uint32 command) const;
	// The first marked item of this menu (not of its submenus), or NULL.
			BMenuItem*		FindMarked() const;

	// Sets the target of every item of this menu (not of its submenus).
	virtual	status_t		SetTargetForItems(BHandler* target);
	virtual	status_t		SetTargetForItems(BMessenger messenger);

	// A disabled menu's items cannot be chosen, and its superitem is
	// disabled with it.
	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;
	// In radio mode exactly one item is marked once the user chose one.
	virtual	void			SetRadioMode(bool on);
			bool			IsRadioMode() const;
	// The superitem shows the marked item's label.
	virtual	void			SetLabelFromMarked(bool on);
			bool			IsLabelFromMarked() const;

			menu_layout		Layout() const;
			BMenu*			Supermenu() const;
			BMenuItem*		Superitem() const;

protected:
							BMenu(BRect frame, const char* name, uint32 resizingMode,
								uint32 flags, menu_layout layout, bool resizeToFit);

	// Room around the items: the bevel of a popup, the edges of a bar.
	virtual	BRect			ItemsFrame() const;
			void			SetResizeToFit(bool resize);
			bool			IsResizeToFit() const;
	// Lays the items out again and redraws (after a label changed).
			void			InvalidateLayout();

private:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class BPopUpMenu;

			void			_InitData(menu_layout layout);
			bool			_AddItem(BMenuItem* item, int32 index);
			void			_ItemsChanged();
			void			_Layout() const;
			// The item under where (in the menu's coordinates), or NULL.
			BMenuItem*		_ItemAt(BPoint where) const;
			int32			_SelectedIndex() const;
			void			_Select(BMenuItem* item);
			// The next item that can be chosen, from index on in direction
			// (+1 or -1), or -1.
			int32			_NextChoosable(int32 index, int32 direction) const;
			// The bar at the root of the menu tree, or NULL.
			BMenuBar*		_RootBar() const;
			// Registers (or takes back) the shortcuts of this menu's tree
			// with the root bar's window.
			void			_InstallShortcuts(BMenuItem* item, bool install);
			// Chooses item: marks it in radio mode and invokes it.
			void			_ChooseItem(BMenuItem* item);
			// A popup's pointer goes to the bar that opened it.
			void			_ForwardMouse(uint32 what, BPoint where);

			std::vector<BMenuItem*> fItems;		// owned
			BMenuItem*		fSuperitem;			// not owned
			menu_layout		fLayout;
			bool			fEnabled;
			bool			fRadioMode;
			bool			fLabelFromMarked;
			bool			fResizeToFit;
	mutable	bool			fLayoutValid;
	mutable	float			fPreferredWidth;
	mutable	float			fPreferredHeight;
			// While open in a popup: the bar driving it.
			BMessenger		fTracker;
};

#endif
