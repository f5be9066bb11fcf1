/*
 * Runs a menu bar and the menus opened from it as one session. Mouse events on the bar and pointer
 * input posted by the popups meet in _Track, keys in _TrackKey; both act on fOpen, a stack of open
 * menus with the deepest last. _OpenBarItem begins a session with MenusBeginning and borrows the
 * focus; _End closes the stack, returns the focus, invokes the chosen item and calls MenusEnded.
 * Shortcuts take a separate path through _HandleShortcut and open no menu. Selection changes in an
 * open popup go through WithPopup, which holds that window's lock.
 */
#include <interface/MenuBar.h>

#include <app/Message.h>
#include <interface/ControlLook.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/MenuMessages.h>
#include <interface/MenuWindow.h>
#include <interface/Screen.h>
#include <interface/Window.h>

#include <cctype>
#include <cmath>
#include <functional>

// Threads: the bar's window thread drives every open menu. It locks a
// popup window (never the other way round) to change its menu; popups only
// post their input here.

namespace {

// How far the pointer moves after the press before a release counts as
// choosing, so that a click on a menu field does not choose the item the
// pop-up opens under the pointer.
const float kDragDistance = 3;

// Runs body with the popup's window locked; false when it is gone.
bool WithPopup(const BMessenger& window, const std::function<void()>& body)
{
	if (!window.LockTarget())
		return false;
	// The looper is fetched before body runs, because a body that quits the window leaves the
	// messenger with no target to ask.
	BLooper* looper = NULL;
	window.Target(&looper);
	body();
	// A body that quit the window gave its lock up with it.
	if (window.IsValid())
		looper->Unlock();
	return true;
}

// The buttons come from the message the window is handling now, so this is meaningful only inside
// a hook called for that message. Without a window, a message or the field the answer is 0.
uint32 ButtonsHeld(const BView* view)
{
	BWindow* window = view->Window();
	BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
	int32 buttons = 0;
	if (message != NULL)
		message->FindInt32("buttons", &buttons);
	return (uint32)buttons;
}

}	// namespace


BMenuBar::BMenuBar(BRect frame, const char* title, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenu(frame, title, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
	fBorder(B_BORDER_FRAME),
	fTracking(false),
	fSticky(false),
	fPressedInBar(false),
	fMovedSincePress(false),
	fBarSelected(-1),
	fPreviousFocus(NULL)
{
}


BMenuBar::~BMenuBar()
{
	// Takes the open submenus out of their popups while the items that own them still exist. _End
	// is not used here, so neither the focus nor the window's hooks are touched.
	_CloseFrom(0);
}


void BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	// A menu field's bar is part of the field, not the window's menu bar.
	BWindow* window = Window();
	if (window->KeyMenuBar() == NULL && dynamic_cast<BMenuField*>(Parent()) == NULL)
		window->SetKeyMenuBar(this);
	for (BMenuItem* item : fItems)
		_InstallShortcuts(item, true);
	InvalidateLayout();
}


void BMenuBar::DetachedFromWindow()
{
	// Ending comes first, while Window() is still set: _End needs it to give the focus back and to
	// call MenusEnded.
	_End(NULL);
	for (BMenuItem* item : fItems)
		_InstallShortcuts(item, false);
	if (Window()->KeyMenuBar() == this)
		Window()->SetKeyMenuBar(NULL);
	BMenu::DetachedFromWindow();
}


void BMenuBar::Draw(BRect updateRect)
{
	// The item frames tested below come from the layout, so it has to be current before the loop.
	_Layout();
	for (BMenuItem* item : fItems) {
		if (item->Frame().Intersects(updateRect))
			item->Draw();
	}
	// Only B_BORDER_FRAME draws a bevel; the other two border values draw nothing here.
	if (fBorder == B_BORDER_FRAME)
		ControlLook::DrawRaisedBevel(this, Bounds());
	// Washing out comes last so that it covers the items and the bevel as well.
	if (!IsEnabled())
		ControlLook::WashOut(this, Bounds());
}


void BMenuBar::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	// Asks for pointer events outside the bar too, so that a drag into a menu and its release
	// still arrive here.
	SetMouseEventMask(B_POINTER_EVENTS);
	_Track(B_MOUSE_DOWN, ConvertToScreen(where), ButtonsHeld(this));
}


void BMenuBar::MouseUp(BPoint where)
{
	if (!fTracking)
		return;
	// This call may end the session, which is why fTracking is tested again afterwards.
	_Track(B_MOUSE_UP, ConvertToScreen(where), 0);
	// While a menu stays open, the next press anywhere in the window is
	// the bar's: it closes the menu instead of reaching the view under it.
	if (fTracking)
		SetMouseEventMask(B_POINTER_EVENTS);
}


void BMenuBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fTracking)
		_Track(B_MOUSE_MOVED, ConvertToScreen(where), ButtonsHeld(this));
}


void BMenuBar::KeyDown(const char* bytes, int32 numBytes)
{
	if (!fTracking) {
		BMenu::KeyDown(bytes, numBytes);
		return;
	}
	_TrackKey(bytes);
}


void BMenuBar::WindowActivated(bool active)
{
	if (!active)
		_End(NULL);
	BMenu::WindowActivated(active);
}


void BMenuBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case BPrivate::kMsgMenuMouse: {
			int32 what = 0;
			BPoint screen;
			int32 buttons = 0;
			// Input a popup posted before it closed can arrive after the session ended; it is
			// dropped here. The kind of event and the position are required, while missing buttons
			// count as 0.
			if (!fTracking || message->FindInt32("what", &what) != B_OK
				|| message->FindPoint("screen", &screen) != B_OK)
				return;
			message->FindInt32("buttons", &buttons);
			_Track((uint32)what, screen, (uint32)buttons);
			return;
		}
		case BPrivate::kMsgMenuKey: {
			const char* bytes = NULL;
			if (fTracking && message->FindString("bytes", &bytes) == B_OK)
				_TrackKey(bytes);
			return;
		}
		case BPrivate::kMsgMenuShortcut:
			_HandleShortcut(message);
			return;
	}
	BMenu::MessageReceived(message);
}


void BMenuBar::SetBorder(menu_bar_border border)
{
	fBorder = border;
	if (Window() != NULL)
		Invalidate();
}


menu_bar_border BMenuBar::Border() const
{
	return fBorder;
}


void BMenuBar::StartMenu(int32 index, bool selectFirstItem)
{
	if (Window() == NULL || ItemAt(index) == NULL)
		return;
	// Nothing is held down in this case, so the menu starts out sticky and a stray release outside
	// does not close it.
	fSticky = true;
	_OpenBarItem(index, selectFirstItem);
}


bool BMenuBar::IsTracking() const
{
	return fTracking;
}


void BMenuBar::StopTracking()
{
	_End(NULL);
}


BRect BMenuBar::ItemsFrame() const
{
	return Bounds().InsetByCopy(1, 1);
}


BPoint BMenuBar::SubmenuLocation(int32 index, float width, float height) const
{
	// The index must name an existing item; _OpenBarItem checks that before it calls.
	BRect frame = ItemAt(index)->Frame();
	if (Layout() == B_ITEMS_IN_ROW)
		return ConvertToScreen(BPoint(frame.left, Bounds().bottom + 1));
	return ConvertToScreen(BPoint(frame.right + 1, frame.top));
}


// #pragma mark - Tracking


void BMenuBar::_Track(uint32 what, BPoint screen, uint32 buttons)
{
	// Either axis is enough, and the distance must be exceeded: after a press at x 100, a move to
	// 103 changes nothing and one to 104 sets the flag. It then stays set until the next press in
	// the bar or the end of the session.
	if (what == B_MOUSE_MOVED && fPressedInBar && !fMovedSincePress
		&& (std::fabs(screen.x - fPressPoint.x) > kDragDistance
			|| std::fabs(screen.y - fPressPoint.y) > kDragDistance)) {
		fMovedSincePress = true;
	}

	// Over an open menu: the deepest one wins, as it lies on top.
	for (size_t level = fOpen.size(); level-- > 0;) {
		// This reference dies when fOpen shrinks or grows, so each branch below returns right
		// after a call that can open or close menus.
		OpenMenu& open = fOpen[level];
		if (!open.frame.Contains(screen))
			continue;
		BMenuItem* item = NULL;
		WithPopup(open.window, [&] {
			// The menu fills its popup, so subtracting the popup's corner gives menu coordinates:
			// screen (130, 85) in a popup at (100, 40) becomes (30, 45).
			item = open.menu->_ItemAt(screen - open.frame.LeftTop());
		});
		if (what == B_MOUSE_UP) {
			bool choosable = item != NULL && item->IsEnabled() && item->Submenu() == NULL
				&& dynamic_cast<BSeparatorItem*>(item) == NULL;
			// A press that began in the bar must have moved before its release chooses. A press
			// made inside a popup clears fPressedInBar, so its release chooses without any
			// movement.
			if (choosable && (!fPressedInBar || fMovedSincePress)) {
				_End(item);
				return;
			}
			// A release on a separator, a disabled item, an item with a submenu or bare space
			// leaves the menu open until the next click.
			fSticky = true;
			fPressedInBar = false;
			return;
		}
		if (what == B_MOUSE_DOWN)
			fPressedInBar = false;
		_SelectIn(level, item, true);
		return;
	}

	BPoint local = ConvertFromScreen(screen);
	if (Bounds().Contains(local)) {
		int32 index = IndexOf(_ItemAt(local));
		switch (what) {
			case B_MOUSE_DOWN:
				// fSticky tells a second click from the first: the first press clears it, its
				// release sets it, and only then does a press on the same title close the menu.
				if (fTracking && fSticky && index == fBarSelected) {
					// A second click on the open title closes it.
					_End(NULL);
					return;
				}
				fPressedInBar = true;
				fMovedSincePress = false;
				fPressPoint = screen;
				fSticky = false;
				if (index >= 0)
					_OpenBarItem(index, false);
				return;
			case B_MOUSE_MOVED:
				// Sliding along the bar switches menus. Bare space between titles, or the title
				// already open, changes nothing.
				if (fTracking && index >= 0 && index != fBarSelected)
					_OpenBarItem(index, false);
				return;
			case B_MOUSE_UP:
				// A click on a title keeps its menu open.
				fSticky = true;
				fPressedInBar = false;
				return;
		}
		return;
	}

	switch (what) {
		case B_MOUSE_DOWN:
			_End(NULL);
			return;
		case B_MOUSE_UP:
			// Dragging off everything and letting go cancels, unless an earlier click had already
			// made the menu sticky.
			if (!fSticky)
				_End(NULL);
			fPressedInBar = false;
			return;
		case B_MOUSE_MOVED:
			// Off every menu: the deepest one shows no selection, unless
			// the selection there opened the submenu the pointer left.
			if (!fOpen.empty()) {
				size_t deepest = fOpen.size() - 1;
				BMenuItem* selected = _SelectedIn(deepest);
				if (selected == NULL || selected->Submenu() == NULL)
					_SelectIn(deepest, NULL, false);
			}
			return;
	}
}


void BMenuBar::_TrackKey(const char* bytes)
{
	// Only single-byte keys count; an empty string or a character of several bytes is ignored.
	if (bytes == NULL || bytes[0] == '\0' || bytes[1] != '\0')
		return;
	size_t count = fOpen.size();
	switch (bytes[0]) {
		case B_ESCAPE:
			// With a submenu open, Escape takes back one level; with one menu or none it ends the
			// session.
			if (count > 1)
				_CloseFrom(count - 1);
			else
				_End(NULL);
			return;

		case B_DOWN_ARROW:
		case B_UP_ARROW: {
			int32 direction = bytes[0] == B_DOWN_ARROW ? 1 : -1;
			// The selected title may have no open menu, for example after moving there with its
			// item disabled; either arrow then tries to open it.
			if (count == 0) {
				if (fBarSelected >= 0)
					_OpenBarItem(fBarSelected, true);
				return;
			}
			_MoveSelection(count - 1, direction);
			return;
		}

		case B_RIGHT_ARROW: {
			BMenuItem* selected = count > 0 ? _SelectedIn(count - 1) : NULL;
			if (selected != NULL && selected->Submenu() != NULL && selected->IsEnabled()) {
				if (fOpen.back().menu != selected->Submenu())
					_OpenSubmenu(selected, _SubmenuLocationIn(count - 1, selected), true);
				return;
			}
			// Reached when the selection leads to no submenu that can open: in a row, Right moves
			// on to the next title.
			if (Layout() == B_ITEMS_IN_ROW) {
				int32 next = _NextChoosable(fBarSelected, 1);
				if (next >= 0)
					_OpenBarItem(next, true);
			}
			return;
		}

		case B_LEFT_ARROW:
			// Only the closed menu loses its selection, so the parent still shows the item the
			// submenu hung from.
			if (count > 1) {
				_CloseFrom(count - 1);
				return;
			}
			if (Layout() == B_ITEMS_IN_ROW) {
				int32 previous = _NextChoosable(fBarSelected, -1);
				if (previous >= 0)
					_OpenBarItem(previous, true);
			}
			return;

		case B_ENTER:
		case B_SPACE: {
			BMenuItem* selected = count > 0 ? _SelectedIn(count - 1) : NULL;
			if (selected == NULL || !selected->IsEnabled())
				return;
			if (selected->Submenu() != NULL) {
				if (fOpen.back().menu != selected->Submenu())
					_OpenSubmenu(selected, _SubmenuLocationIn(count - 1, selected), true);
				return;
			}
			// _End closes everything first and invokes the item itself.
			_End(selected);
			return;
		}
	}
}


void BMenuBar::_OpenBarItem(int32 index, bool selectFirstItem)
{
	BMenuItem* item = ItemAt(index);
	if (item == NULL)
		return;
	if (!fTracking) {
		// Set before the hook runs, so a call back into this method from MenusBeginning does not
		// begin a second session.
		fTracking = true;
		// Told before anything opens, so that it can set up the items.
		Window()->MenusBeginning();
		// Must be read before MakeFocus, or the bar would remember itself. Holding the focus
		// brings the window's keys to KeyDown.
		fPreviousFocus = Window()->CurrentFocus();
		MakeFocus(true);
	}
	if (index == fBarSelected && !fOpen.empty())
		return;
	// The old menus go before the new title is selected. A title that is disabled or has no
	// submenu still becomes selected, and the session goes on with nothing open.
	_CloseFrom(0);
	_SelectBarItem(index);
	BMenu* submenu = item->Submenu();
	if (submenu == NULL || !item->IsEnabled())
		return;
	float width = 0;
	float height = 0;
	submenu->GetPreferredSize(&width, &height);
	_OpenSubmenu(item, SubmenuLocation(index, width, height), selectFirstItem);
}


bool BMenuBar::_OpenSubmenu(BMenuItem* item, BPoint location, bool selectFirstItem)
{
	BMenu* menu = item->Submenu();
	// A menu that already sits in a window is open somewhere and cannot be shown a second time.
	if (menu == NULL || menu->Window() != NULL)
		return false;
	float width = 0;
	float height = 0;
	menu->GetPreferredSize(&width, &height);
	BRect frame(location.x, location.y, location.x + width, location.y + height);

	// Whole on the screen where it fits.
	BRect screen = BScreen().Frame();
	// Right and bottom are corrected before left and top, so a menu larger than the screen keeps
	// its top left corner visible. With a screen ending at 1023, a frame from 900 to 1100 moves by
	// -77 to 823 and 1023.
	if (frame.right > screen.right)
		frame.OffsetBy(screen.right - frame.right, 0);
	if (frame.bottom > screen.bottom)
		frame.OffsetBy(0, screen.bottom - frame.bottom);
	if (frame.left < screen.left)
		frame.OffsetBy(screen.left - frame.left, 0);
	if (frame.top < screen.top)
		frame.OffsetBy(0, screen.top - frame.top);

	BMenuItem* selected = NULL;
	// The marked item is preferred if it is enabled; otherwise the search starts from -1, just
	// before the first item.
	if (selectFirstItem) {
		selected = menu->FindMarked();
		if (selected == NULL || !selected->IsEnabled())
			selected = menu->ItemAt(menu->_NextChoosable(-1, 1));
	}
	// The menu is in no window yet, so its selection and tracker can be set without a lock.
	menu->_Select(selected);
	menu->fTracker = BMessenger(this);

	BPrivate::MenuWindow* window = new BPrivate::MenuWindow(menu, frame);
	// The frame kept is the shifted one, since _Track finds the menu under the pointer by it.
	fOpen.push_back(OpenMenu{ menu, BMessenger(window), frame });
	window->Show();
	return true;
}


void BMenuBar::_CloseFrom(size_t level)
{
	// Closes the deepest menu first. Level 0 closes all of them, level 1 leaves only the one
	// hanging from the bar.
	while (fOpen.size() > level) {
		// A copy, because the entry is popped before its popup is dealt with.
		OpenMenu open = fOpen.back();
		fOpen.pop_back();
		bool closed = WithPopup(open.window, [&] {
			open.menu->_Select(NULL);
			open.menu->fTracker = BMessenger();
			BPrivate::MenuWindow* window = dynamic_cast<BPrivate::MenuWindow*>(open.menu->Window());
			if (window != NULL) {
				// The menu leaves the window before Quit, as it belongs to its item and has to
				// outlive the popup.
				window->DetachMenu();
				window->Quit();
			}
		});
		if (!closed) {
			// The popup went by itself (the application quit); it gave the
			// menu back on its way.
			open.menu->_Select(NULL);
			open.menu->fTracker = BMessenger();
		}
	}
}


void BMenuBar::_SelectIn(size_t level, BMenuItem* item, bool openSubmenu)
{
	if (level >= fOpen.size())
		return;
	OpenMenu& open = fOpen[level];
	BMenu* menu = open.menu;
	WithPopup(open.window, [&] { menu->_Select(item); });

	BMenu* submenu = item != NULL ? item->Submenu() : NULL;
	// A deeper menu survives only if it belongs to the item now selected. Moving within the same
	// item therefore neither closes nor reopens its submenu.
	if (fOpen.size() > level + 1 && fOpen[level + 1].menu != submenu)
		_CloseFrom(level + 1);
	// Opens only when nothing deeper is left. Up and Down pass openSubmenu as false, so they move
	// past such items without opening them.
	if (openSubmenu && submenu != NULL && item->IsEnabled() && fOpen.size() == level + 1)
		_OpenSubmenu(item, _SubmenuLocationIn(level, item), false);
}


BPoint BMenuBar::_SubmenuLocationIn(size_t level, BMenuItem* item) const
{
	const OpenMenu& open = fOpen[level];
	BRect frame = item->Frame();
	// The item's frame is relative to its popup: with the popup at (100, 40) and an item whose
	// right is 80 and top is 22, the submenu goes to (181, 60).
	return BPoint(open.frame.left + frame.right + 1, open.frame.top + frame.top - 2);
}


void BMenuBar::_MoveSelection(size_t level, int32 direction)
{
	BMenu* menu = fOpen[level].menu;
	int32 next = -1;
	WithPopup(fOpen[level].window, [&] {
		next = menu->_NextChoosable(menu->_SelectedIndex(), direction);
	});
	// With no item to move to, the selection stays as it was.
	if (next >= 0)
		_SelectIn(level, menu->ItemAt(next), false);
}


BMenuItem* BMenuBar::_SelectedIn(size_t level) const
{
	if (level >= fOpen.size())
		return NULL;
	BMenu* menu = fOpen[level].menu;
	BMenuItem* selected = NULL;
	// The pointer is used after the lock is released. That relies on the rule that an open menu's
	// items change only with the bar's window locked.
	WithPopup(fOpen[level].window, [&] { selected = menu->ItemAt(menu->_SelectedIndex()); });
	return selected;
}


void BMenuBar::_SelectBarItem(int32 index)
{
	// fBarSelected and the selection shown must change together; -1 clears both.
	fBarSelected = index;
	_Select(ItemAt(index));
}


void BMenuBar::_End(BMenuItem* chosen)
{
	// Makes repeated calls harmless: MenusEnded is called only for a session that began.
	if (!fTracking)
		return;
	_CloseFrom(0);
	_SelectBarItem(-1);
	// The state is reset before the item is invoked and the hook is called, so either of them may
	// start a new session.
	fTracking = false;
	fSticky = false;
	fPressedInBar = false;
	fMovedSincePress = false;
	if (Window() != NULL)
		SetMouseEventMask(0);

	BWindow* window = Window();
	// If another view has taken the focus meanwhile, it keeps it. Otherwise the focus goes back to
	// the earlier view, provided that view is still in this window.
	if (IsFocus()) {
		if (fPreviousFocus != NULL && fPreviousFocus != this && _IsInWindow(fPreviousFocus))
			fPreviousFocus->MakeFocus(true);
		else
			MakeFocus(false);
	}
	fPreviousFocus = NULL;

	// Invoked after the popups are closed and the focus is back, but before MenusEnded. An item
	// that is no longer in a menu is skipped.
	if (chosen != NULL && chosen->Menu() != NULL)
		chosen->Menu()->_ChooseItem(chosen);
	if (window != NULL)
		window->MenusEnded();
}


void BMenuBar::_HandleShortcut(BMessage* message)
{
	int32 key = 0;
	int32 modifiers = 0;
	if (message->FindInt32("key", &key) != B_OK
		|| message->FindInt32("modifiers", &modifiers) != B_OK || Window() == NULL)
		return;
	// This first search only finds out whether the shortcut is in this bar, so the window is not
	// told about one that is not.
	if (_FindShortcut(this, (uint32)key, (uint32)modifiers) == NULL)
		return;
	// Ends a running session first, so that its MenusEnded comes before the MenusBeginning below.
	_End(NULL);

	BWindow* window = Window();
	window->MenusBeginning();
	// The hook may have changed the items; look again.
	BMenuItem* item = _FindShortcut(this, (uint32)key, (uint32)modifiers);
	if (item != NULL && item->IsEnabled() && item->Submenu() == NULL)
		item->Menu()->_ChooseItem(item);
	// Called even when the item turned out to be disabled or gone, to match the MenusBeginning
	// above.
	window->MenusEnded();
}


BMenuItem* BMenuBar::_FindShortcut(BMenu* menu, uint32 key, uint32 modifiers) const
{
	// Depth first, and the first match wins. Disabled items are found too; the caller checks for
	// that.
	for (BMenuItem* item : menu->fItems) {
		uint32 itemModifiers = 0;
		char shortcut = item->Shortcut(&itemModifiers);
		// Command is always implied and modifiers other than Shift, Control and Option are
		// dropped. The rest must match exactly: an item with Shift answers to Command and Shift,
		// not to Command alone.
		itemModifiers = (itemModifiers & (B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY))
			| B_COMMAND_KEY;
		// Only the item's side is lowered, so key has to arrive in lower case: an item with 'S'
		// matches the key 's'.
		if (shortcut != 0 && (uint32)std::tolower((unsigned char)shortcut) == key
			&& itemModifiers == modifiers)
			return item;
		if (item->Submenu() != NULL)
			if (BMenuItem* found = _FindShortcut(item->Submenu(), key, modifiers))
				return found;
	}
	return NULL;
}


bool BMenuBar::_IsInWindow(const BView* view) const
{
	// The pointer may be stale: compare it, never follow it.
	BWindow* window = Window();
	if (window == NULL)
		return false;
	// Walks the whole view tree with a list instead of recursion, so views nested at any depth are
	// found.
	std::vector<BView*> pending;
	for (int32 i = 0; i < window->CountChildren(); i++)
		pending.push_back(window->ChildAt(i));
	while (!pending.empty()) {
		BView* each = pending.back();
		pending.pop_back();
		if (each == view)
			return true;
		for (int32 i = 0; i < each->CountChildren(); i++)
			pending.push_back(each->ChildAt(i));
	}
	return false;
}
