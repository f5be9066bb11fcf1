/*
 * Keeps a menu's items, lays them out in a row or a column, and finds them by point, label or
 * command. Layout is lazy: changes clear fLayoutValid, and _Layout() computes item frames and the
 * preferred size when they are next needed. Mouse events, and keys while a tracker is set, are not
 * acted on here but sent as messages to fTracker. Menus and items form a tree through fSuperitem
 * and fSuper, which the enabled state, the shortcuts and the search for the root bar walk.
 */
#include <interface/Menu.h>

#include <app/Message.h>
#include <interface/ControlLook.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/MenuMessages.h>
#include <interface/Window.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// A popup's edge: the dark outline and the raised bevel inside it.
const float kPopupEdge = 2;

bool IsChoosable(const BMenuItem* item)
{
	return item != NULL && item->IsEnabled() && dynamic_cast<const BSeparatorItem*>(item) == NULL;
}

}	// namespace


BMenu::BMenu(const char* name, menu_layout layout)
	:
	BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	fResizeToFit(true)
{
	_InitData(layout);
}


BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	menu_layout layout, bool resizeToFit)
	:
	BView(frame, name, resizingMode, flags),
	fResizeToFit(resizeToFit)
{
	_InitData(layout);
}


void BMenu::_InitData(menu_layout layout)
{
	fSuperitem = NULL;
	// _Layout() places items only in a row or a column, so a matrix is treated as a column.
	fLayout = layout == B_ITEMS_IN_MATRIX ? B_ITEMS_IN_COLUMN : layout;
	fEnabled = true;
	fRadioMode = false;
	fLabelFromMarked = false;
	fLayoutValid = false;
	fPreferredWidth = 0;
	fPreferredHeight = 0;
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}


BMenu::~BMenu()
{
	for (BMenuItem* item : fItems) {
		item->_Uninstall();
		delete item;
	}
	fItems.clear();
	// The superitem must not keep a pointer to a deleted menu. The comparison leaves it alone if
	// it already holds another submenu.
	if (fSuperitem != NULL && fSuperitem->fSubmenu == this)
		fSuperitem->fSubmenu = NULL;
}


void BMenu::AttachedToWindow()
{
	fLayoutValid = false;
	BView::AttachedToWindow();
}


void BMenu::Draw(BRect updateRect)
{
	_Layout();
	for (BMenuItem* item : fItems) {
		if (item->Frame().Intersects(updateRect))
			item->Draw();
	}
	// The outline and the bevel inside it take one pixel each, which together fill the kPopupEdge
	// margin around the items.
	if (fLayout == B_ITEMS_IN_COLUMN) {
		BRect bounds = Bounds();
		ControlLook::DrawOutline(this, bounds, ControlLook::ShadowColor());
		ControlLook::DrawRaisedBevel(this, bounds.InsetByCopy(1, 1));
	}
}


void BMenu::MouseDown(BPoint where)
{
	_ForwardMouse(B_MOUSE_DOWN, where);
}


void BMenu::MouseUp(BPoint where)
{
	_ForwardMouse(B_MOUSE_UP, where);
}


void BMenu::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	_ForwardMouse(B_MOUSE_MOVED, where);
}


void BMenu::KeyDown(const char* bytes, int32 numBytes)
{
	// Without a tracker the menu handles keys like any plain view.
	if (!fTracker.IsValid()) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	BMessage message(BPrivate::kMsgMenuKey);
	message.AddString("bytes", bytes);
	fTracker.SendMessage(&message);
}


void BMenu::GetPreferredSize(float* width, float* height)
{
	_Layout();
	if (width != NULL)
		*width = fPreferredWidth;
	if (height != NULL)
		*height = fPreferredHeight;
}


// #pragma mark - Items


bool BMenu::AddItem(BMenuItem* item)
{
	return _AddItem(item, CountItems());
}


bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	return _AddItem(item, index);
}


bool BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}


bool BMenu::AddItem(BMenu* submenu, int32 index)
{
	// A menu can hang under one item only. The index is checked here as well as in _AddItem(), so
	// that no item is created for an insertion that would be refused.
	if (submenu == NULL || submenu->fSuperitem != NULL || index < 0 || index > CountItems())
		return false;
	return _AddItem(new BMenuItem(submenu), index);
}


bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}


bool BMenu::_AddItem(BMenuItem* item, int32 index)
{
	// An item belongs to one menu at a time; after a refusal it is still the caller's to delete.
	if (item == NULL || item->fSuper != NULL || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->_Install(this);
	_InstallShortcuts(item, true);
	_ItemsChanged();
	return true;
}


// The item is unhooked but not deleted, so it passes back to the caller.
bool BMenu::RemoveItem(BMenuItem* item)
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	if (found == fItems.end())
		return false;
	_InstallShortcuts(item, false);
	fItems.erase(found);
	item->_Uninstall();
	_ItemsChanged();
	return true;
}


BMenuItem* BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != NULL)
		RemoveItem(item);
	return item;
}


bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	for (int32 i = 0; i < count; i++) {
		// The index stays the same because later items move up: removing two at 2 from A, B, C, D,
		// E takes C and then D.
		BMenuItem* item = RemoveItem(index);
		if (deleteItems)
			delete item;
	}
	return true;
}


BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fItems[index];
}


BMenu* BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}


int32 BMenu::CountItems() const
{
	return (int32)fItems.size();
}


int32 BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found != fItems.end() ? (int32)(found - fItems.begin()) : -1;
}


int32 BMenu::IndexOf(BMenu* submenu) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->Submenu() == submenu)
			return i;
	}
	return -1;
}


BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == NULL)
		return NULL;
	// This menu's own items are checked before any submenu, so a match here wins over a deeper one
	// even when the submenu comes earlier.
	for (BMenuItem* item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item;
	}
	for (BMenuItem* item : fItems) {
		if (item->Submenu() == NULL)
			continue;
		if (BMenuItem* found = item->Submenu()->FindItem(label))
			return found;
	}
	return NULL;
}


BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		// Items without a message are passed over, so that no command number, 0 included, can
		// match them.
		if (item->Message() != NULL && item->Command() == command)
			return item;
	}
	for (BMenuItem* item : fItems) {
		if (item->Submenu() == NULL)
			continue;
		if (BMenuItem* found = item->Submenu()->FindItem(command))
			return found;
	}
	return NULL;
}


BMenuItem* BMenu::FindMarked() const
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return NULL;
}


status_t BMenu::SetTargetForItems(BHandler* target)
{
	// Stops at the first failure; the items before it keep the new target.
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}


status_t BMenu::SetTargetForItems(BMessenger messenger)
{
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(messenger);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}


// #pragma mark - State


void BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (Window() != NULL)
		Invalidate();
	// The item that opens this menu is redrawn too, since IsEnabled() also governs whether the
	// submenu can be used.
	if (fSuperitem != NULL && fSuperitem->fSuper != NULL && fSuperitem->fSuper->Window() != NULL)
		fSuperitem->fSuper->Invalidate(fSuperitem->Frame());
}


// A menu counts as enabled only if it, the item above it and the menus further up are too; one
// disabled link turns off everything below it.
bool BMenu::IsEnabled() const
{
	if (!fEnabled)
		return false;
	if (fSuperitem == NULL)
		return true;
	if (!fSuperitem->fEnabled)
		return false;
	return fSuperitem->fSuper == NULL || fSuperitem->fSuper->IsEnabled();
}


void BMenu::SetRadioMode(bool on)
{
	fRadioMode = on;
}


bool BMenu::IsRadioMode() const
{
	return fRadioMode;
}


void BMenu::SetLabelFromMarked(bool on)
{
	// Only the present mark is copied to the superitem here; turning the mode off leaves the label
	// as it is.
	fLabelFromMarked = on;
	if (on && fSuperitem != NULL)
		if (BMenuItem* marked = FindMarked())
			fSuperitem->SetLabel(marked->Label());
}


bool BMenu::IsLabelFromMarked() const
{
	return fLabelFromMarked;
}


menu_layout BMenu::Layout() const
{
	return fLayout;
}


BMenu* BMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}


BMenuItem* BMenu::Superitem() const
{
	return fSuperitem;
}


// #pragma mark - Layout


BRect BMenu::ItemsFrame() const
{
	return Bounds().InsetByCopy(kPopupEdge, kPopupEdge);
}


void BMenu::SetResizeToFit(bool resize)
{
	fResizeToFit = resize;
}


bool BMenu::IsResizeToFit() const
{
	return fResizeToFit;
}


void BMenu::InvalidateLayout()
{
	fLayoutValid = false;
	if (Window() == NULL)
		return;
	if (fResizeToFit) {
		float width = 0;
		float height = 0;
		GetPreferredSize(&width, &height);
		// A bar that follows both sides keeps the width its parent gives it.
		uint32 mode = ResizingMode();
		// The resizing mode packs one edge into each group of four bits; these two are the left
		// and the right edge.
		bool spans = ((mode >> 12) & 0xf) == _VIEW_LEFT_ && ((mode >> 4) & 0xf) == _VIEW_RIGHT_;
		if (fLayout == B_ITEMS_IN_ROW && spans)
			width = Bounds().Width();
		if (width != Bounds().Width() || height != Bounds().Height())
			ResizeTo(width, height);
		// GetPreferredSize() placed the items for the size before ResizeTo(), so those frames have
		// to be computed again.
		fLayoutValid = false;
	}
	Invalidate();
}


void BMenu::_ItemsChanged()
{
	InvalidateLayout();
}


void BMenu::_Layout() const
{
	if (fLayoutValid)
		return;
	// Set before the measuring, so a nested call returns at once instead of starting over.
	fLayoutValid = true;

	BRect bounds = Bounds();
	BRect inner = ItemsFrame();
	// The margins are taken from ItemsFrame() rather than from kPopupEdge, so the preferred size
	// follows whatever inner rectangle it returns.
	float marginLeft = inner.left - bounds.left;
	float marginTop = inner.top - bounds.top;
	float marginRight = bounds.right - inner.right;
	float marginBottom = bounds.bottom - inner.bottom;

	std::vector<std::pair<float, float>> sizes;
	float widest = 0;
	float tallest = 0;
	for (BMenuItem* item : fItems) {
		float width = 0;
		float height = 0;
		// Items are measured in a first pass and placed in a second, because each one's frame
		// depends on the largest size among them.
		item->_MeasureFor(fLayout, &width, &height);
		sizes.emplace_back(width, height);
		widest = std::max(widest, width);
		tallest = std::max(tallest, height);
	}
	if (fItems.empty()) {
		// An empty menu still shows one blank line.
		BFont font;
		GetFont(&font);
		font_height height;
		font.GetHeight(&height);
		tallest = std::ceil(height.ascent + height.descent) + 5;
		widest = 30;
	}

	if (fLayout == B_ITEMS_IN_ROW) {
		// Items stretch to fill a taller bar, but the preferred height below uses only the
		// tallest, so the stretching does not feed back into it.
		float rowHeight = std::max(tallest, inner.Height() + 1);
		float x = inner.left;
		for (size_t i = 0; i < fItems.size(); i++) {
			fItems[i]->_SetFrame(BRect(x, inner.top, x + sizes[i].first - 1,
				inner.top + rowHeight - 1));
			x += sizes[i].first;
		}
		// Turns a pixel count into right minus left: margins of 2 and items 40 and 50 wide give 2
		// + 90 + 2 - 1 = 93.
		fPreferredWidth = marginLeft + (x - inner.left) + marginRight - 1;
		fPreferredHeight = marginTop + tallest + marginBottom - 1;
		return;
	}

	float columnWidth = std::max(widest, inner.Width() + 1);
	float y = inner.top;
	for (size_t i = 0; i < fItems.size(); i++) {
		fItems[i]->_SetFrame(BRect(inner.left, y, inner.left + columnWidth - 1,
			y + sizes[i].second - 1));
		y += sizes[i].second;
	}
	float itemsHeight = fItems.empty() ? tallest : y - inner.top;
	// This uses the widest item, not columnWidth, so the menu can become narrower once a long item
	// is gone.
	fPreferredWidth = marginLeft + widest + marginRight - 1;
	fPreferredHeight = marginTop + itemsHeight + marginBottom - 1;
}


BMenuItem* BMenu::_ItemAt(BPoint where) const
{
	_Layout();
	for (BMenuItem* item : fItems) {
		if (item->Frame().Contains(where))
			return item;
	}
	return NULL;
}


int32 BMenu::_SelectedIndex() const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->IsSelected())
			return i;
	}
	return -1;
}


void BMenu::_Select(BMenuItem* item)
{
	_Layout();
	// NULL matches no item and so clears the highlight.
	for (BMenuItem* each : fItems)
		each->Highlight(each == item);
}


// Steps in the given direction, wrapping at both ends and skipping what cannot be chosen. An index
// of -1 starts at the first item going forward and at the last going back. It takes at most one
// full round, so it ends with -1 if nothing fits, and may return to index itself: with four items
// and only 1 choosable, starting from 1 tries 2, 3, 0 and then 1.
int32 BMenu::_NextChoosable(int32 index, int32 direction) const
{
	int32 count = CountItems();
	int32 i = index;
	for (int32 n = 0; n < count; n++) {
		i += direction;
		if (i < 0)
			i = count - 1;
		if (i >= count)
			i = 0;
		if (IsChoosable(fItems[i]))
			return i;
	}
	return -1;
}


// Climbs to the topmost menu and returns NULL if that is not a menu bar, as with a popup that
// stands alone.
BMenuBar* BMenu::_RootBar() const
{
	const BMenu* menu = this;
	while (menu->fSuperitem != NULL && menu->fSuperitem->fSuper != NULL)
		menu = menu->fSuperitem->fSuper;
	return dynamic_cast<BMenuBar*>(const_cast<BMenu*>(menu));
}


void BMenu::_InstallShortcuts(BMenuItem* item, bool install)
{
	BMenuBar* bar = _RootBar();
	BWindow* window = bar != NULL ? bar->Window() : NULL;
	// Shortcuts need a bar that is already in a window; without one there is nothing to register
	// with.
	if (window == NULL)
		return;
	// The list of pending items replaces recursion, so the shortcuts in nested submenus come and
	// go with the item.
	std::vector<BMenuItem*> pending{ item };
	while (!pending.empty()) {
		BMenuItem* each = pending.back();
		pending.pop_back();
		if (BMenu* submenu = each->Submenu())
			pending.insert(pending.end(), submenu->fItems.begin(), submenu->fItems.end());
		uint32 modifiers = 0;
		char shortcut = each->Shortcut(&modifiers);
		if (shortcut == 0)
			continue;
		uint32 key = (uint32)std::tolower((unsigned char)shortcut);
		// Adding and removing must build the same pair of key and modifiers, or a shortcut would
		// stay behind. The key is lower case, Command is set in any case and other bits are
		// dropped: 'S' with Shift becomes 's' with Shift and Command.
		modifiers = (modifiers & (B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY)) | B_COMMAND_KEY;
		if (!install) {
			window->RemoveShortcut(key, modifiers);
			continue;
		}
		// The message names the key and modifiers, not the item, so the window holds no pointer to
		// an item that may be deleted.
		BMessage* message = new BMessage(BPrivate::kMsgMenuShortcut);
		message->AddInt32("key", (int32)key);
		message->AddInt32("modifiers", (int32)modifiers);
		window->AddShortcut(key, modifiers, message, bar);
	}
}


void BMenu::_ChooseItem(BMenuItem* item)
{
	// The mark is set before the invocation, so its receiver already finds the new choice.
	if (fRadioMode)
		item->SetMarked(true);
	item->Invoke();
}


void BMenu::_ForwardMouse(uint32 what, BPoint where)
{
	if (!fTracker.IsValid())
		return;
	// Stays 0 when there is no current message or it has no "buttons" field.
	int32 buttons = 0;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	BMessage message(BPrivate::kMsgMenuMouse);
	message.AddInt32("what", (int32)what);
	// Screen coordinates mean the same whichever menu view sent the event.
	message.AddPoint("screen", ConvertToScreen(where));
	message.AddInt32("buttons", buttons);
	fTracker.SendMessage(&message);
}
