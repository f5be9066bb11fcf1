#ifndef _INTERFACE_MENU_ITEM_H
#define _INTERFACE_MENU_ITEM_H

#include <interface/Invoker.h>
#include <interface/Menu.h>
#include <interface/Rect.h>

#include <string>

class BMenu;
class BMessage;
class BWindow;

// One entry of a menu: a label with an optional message, shortcut, check
// mark and submenu. The item owns its message and its submenu.
//
// A shortcut is a character used with the command key (Ctrl on a PC
// keyboard) and the further modifiers given; it works while the window
// that holds the menu's bar is active, and is shown right of the label as
// text ("Ctrl+Q", "Ctrl+Shift+S").
class BMenuItem : public BInvoker {
public:
							// Takes over message.
							BMenuItem(const char* label, BMessage* message, char shortcut = 0,
								uint32 modifiers = 0);
							// An item that opens submenu (taken over); its label is the
							// submenu's name.
							BMenuItem(BMenu* submenu, BMessage* message = NULL);
	virtual					~BMenuItem();

	virtual	void			SetLabel(const char* label);
			const char*		Label() const;

	// A disabled item is drawn washed out and cannot be chosen; an item is
	// also disabled while the menu it lies in is.
	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;

	// In a radio-mode menu marking an item unmarks the others, and a menu
	// that takes its label from the marked item renames its superitem.
	virtual	void			SetMarked(bool marked);
			bool			IsMarked() const;

	// The command key is implied; modifiers adds Shift, Control or Option.
	virtual	void			SetShortcut(char shortcut, uint32 modifiers);
			char			Shortcut(uint32* modifiers = NULL) const;
	// The shortcut as shown in the menu, empty without one.
			std::string		ShortcutText() const;

			BMenu*			Submenu() const;
	// The menu the item lies in, or NULL.
			BMenu*			Menu() const;
	// In the menu's coordinates, once the menu has been laid out.
			BRect			Frame() const;

	// Sends a copy of the message with "when" (int64), "source" (pointer,
	// this item) and "index" (int32, the place in its menu) added, to the
	// target, or to the window of the menu's bar when no target is set.
	virtual	status_t		Invoke(BMessage* message = NULL);

protected:
	// The label's and shortcut's room, without the menu's margins.
	virtual	void			GetContentSize(float* width, float* height);
	// Draws the item into its menu, at Frame().
	virtual	void			Draw();
	virtual	void			DrawContent();
	virtual	void			Highlight(bool highlight);
			bool			IsSelected() const;
	// Where DrawContent starts: the label's left end on the baseline.
			BPoint			ContentLocation() const;

private:
	friend class BMenu;
	friend class BMenuBar;

			void			_Install(BMenu* menu);
			void			_Uninstall();
			void			_SetFrame(BRect frame) { fFrame = frame; }
			// The item's whole size in a menu of that layout.
			void			_MeasureFor(menu_layout layout, float* width, float* height);

			std::string		fLabel;
			BMenu*			fSubmenu;		// owned
			BMenu*			fSuper;			// not owned
			char			fShortcut;
			uint32			fModifiers;
			bool			fEnabled;
			bool			fMarked;
			bool			fSelected;
			BRect			fFrame;
};

// A line between groups of items; it is never chosen.
class BSeparatorItem : public BMenuItem {
public:
							BSeparatorItem();
	virtual					~BSeparatorItem();

	virtual	void			SetEnabled(bool enabled);

protected:
	virtual	void			GetContentSize(float* width, float* height);
	virtual	void			Draw();
};

#endif
