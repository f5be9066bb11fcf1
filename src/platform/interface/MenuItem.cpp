/*
 * Keeps the state of a menu entry and tells the menu it lies in about changes: a new label or
 * shortcut voids the menu's layout, while a new mark, highlight or enabled state only repaints the
 * item's frame. Measuring and painting rest on the same margin constants, so the two must be
 * altered together. The link up to the menu is NULL while the item lies in none, which the setters
 * allow for; the link down to a submenu is an owning one. Invoking sends a copy of the message, to
 * the target or else to the window reached through the chain of menus.
 */
#include <interface/MenuItem.h>

#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/ControlLook.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/Window.h>
#include <kernel/OS.h>

#include <cctype>
#include <cmath>

namespace {

// Room in a column item: the check mark left of the label, the gap before
// the shortcut, the submenu arrow and the right edge.
const float kMarkRoom = 20;
const float kShortcutGap = 18;
const float kArrowRoom = 14;
const float kRightRoom = 10;
// Room in a row item on each side of the label.
const float kRowPadding = 8;
const float kVerticalPadding = 5;
const float kSeparatorHeight = 7;

float TextHeight(const BFont& font)
{
	// The font's leading is left out; an ascent of 9.3 and a descent of 2.4 give 12.
	font_height height;
	font.GetHeight(&height);
	return std::ceil(height.ascent + height.descent);
}

BFont FontOf(const BMenu* menu)
{
	// An item outside a menu can still be measured, with the plain font.
	BFont font;
	if (menu != NULL)
		menu->GetFont(&font);
	else
		font = *be_plain_font;
	return font;
}

}	// namespace


BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	BInvoker(message, NULL, NULL),
	fLabel(label != NULL ? label : ""),
	fSubmenu(NULL),
	fSuper(NULL),
	fShortcut(shortcut),
	fModifiers(shortcut != 0 ? modifiers : 0),
	fEnabled(true),
	fMarked(false),
	fSelected(false)
{
}


BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	:
	BInvoker(message, NULL, NULL),
	fLabel(submenu != NULL && submenu->Name() != NULL ? submenu->Name() : ""),
	fSubmenu(submenu),
	fSuper(NULL),
	fShortcut(0),
	fModifiers(0),
	fEnabled(true),
	fMarked(false),
	fSelected(false)
{
	// The link back lets a marked item in the submenu find this item and rename it.
	if (fSubmenu != NULL)
		fSubmenu->fSuperitem = this;
}


BMenuItem::~BMenuItem()
{
	// The item leaves its menu before it goes, so that the menu keeps no pointer to it.
	if (fSuper != NULL)
		fSuper->RemoveItem(this);
	delete fSubmenu;
}


void BMenuItem::SetLabel(const char* label)
{
	std::string text = label != NULL ? label : "";
	if (text == fLabel)
		return;
	fLabel = text;
	if (fSuper != NULL)
		fSuper->InvalidateLayout();
}


const char* BMenuItem::Label() const
{
	return fLabel.c_str();
}


void BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fSubmenu != NULL)
		fSubmenu->SetEnabled(enabled);
	if (fSuper != NULL && fSuper->Window() != NULL)
		fSuper->Invalidate(fFrame);
}


bool BMenuItem::IsEnabled() const
{
	// Three things can disable an item: its own flag, the flag of its submenu, or the menu it lies
	// in, which is asked last.
	if (!fEnabled)
		return false;
	if (fSubmenu != NULL && !fSubmenu->fEnabled)
		return false;
	return fSuper == NULL || fSuper->IsEnabled();
}


void BMenuItem::SetMarked(bool marked)
{
	// The other marks are cleared directly, not through SetMarked, and each changed item is
	// repainted. Unmarking takes no part in this, so a radio menu can end up with no marked item.
	if (marked && fSuper != NULL && fSuper->IsRadioMode()) {
		for (BMenuItem* other : fSuper->fItems) {
			if (other != this && other->fMarked) {
				other->fMarked = false;
				if (fSuper->Window() != NULL)
					fSuper->Invalidate(other->fFrame);
			}
		}
	}
	bool changed = marked != fMarked;
	fMarked = marked;
	// This does not depend on the mark having changed: marking an already marked item again passes
	// its current label on. Unmarking leaves the superitem's label as it was.
	if (marked && fSuper != NULL && fSuper->IsLabelFromMarked()
		&& fSuper->Superitem() != NULL) {
		fSuper->Superitem()->SetLabel(Label());
	}
	if (changed && fSuper != NULL && fSuper->Window() != NULL)
		fSuper->Invalidate(fFrame);
}


bool BMenuItem::IsMarked() const
{
	return fMarked;
}


void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	// The old shortcut is taken out while the item still holds its key and modifiers; after the
	// assignment they would be lost. The layout is voided below because the shortcut's text counts
	// towards the item's width.
	if (fSuper != NULL)
		fSuper->_InstallShortcuts(this, false);
	fShortcut = shortcut;
	fModifiers = shortcut != 0 ? modifiers : 0;
	if (fSuper != NULL) {
		fSuper->_InstallShortcuts(this, true);
		fSuper->InvalidateLayout();
	}
}


char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}


std::string BMenuItem::ShortcutText() const
{
	if (fShortcut == 0)
		return std::string();
	// The platform's command key is Ctrl here, its control key Alt and its
	// option key the logo key.
	std::string text = "Ctrl+";
	// The command key is not tested, as it is implied. The order is fixed, so 's' with Shift and
	// Control reads "Ctrl+Alt+Shift+S".
	if (fModifiers & B_CONTROL_KEY)
		text += "Alt+";
	if (fModifiers & B_OPTION_KEY)
		text += "Super+";
	if (fModifiers & B_SHIFT_KEY)
		text += "Shift+";
	// The cast matters because toupper is undefined for negative values other than EOF, and char
	// may be signed.
	text += (char)std::toupper((unsigned char)fShortcut);
	return text;
}


BMenu* BMenuItem::Submenu() const
{
	return fSubmenu;
}


BMenu* BMenuItem::Menu() const
{
	return fSuper;
}


BRect BMenuItem::Frame() const
{
	return fFrame;
}


status_t BMenuItem::Invoke(BMessage* message)
{
	BMessage copy;
	if (!CopyForInvoke(message, this, &copy))
		return B_BAD_VALUE;
	// The index is looked up at the time of sending, and is -1 for an item in no menu.
	copy.AddInt32("index", fSuper != NULL ? fSuper->IndexOf(this) : -1);
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);

	// Without a target the item speaks to the window of its menu bar.
	BMenuBar* bar = fSuper != NULL ? fSuper->_RootBar() : NULL;
	BWindow* window = bar != NULL ? bar->Window() : NULL;
	if (window == NULL)
		return B_BAD_VALUE;
	return BMessenger(window).SendMessage(&copy);
}


void BMenuItem::GetContentSize(float* width, float* height)
{
	// A label 60 wide with a shortcut 40 wide needs 60 + 18 + 40 = 118. Margins, arrow and mark
	// are added by _MeasureFor.
	BFont font = FontOf(fSuper);
	float content = font.StringWidth(Label());
	std::string shortcut = ShortcutText();
	if (!shortcut.empty())
		content += kShortcutGap + font.StringWidth(shortcut.c_str());
	if (width != NULL)
		*width = std::ceil(content);
	if (height != NULL)
		*height = TextHeight(font);
}


void BMenuItem::Draw()
{
	BMenu* menu = fSuper;
	if (menu == NULL)
		return;
	menu->PushState();
	// A disabled item keeps the menu's own background even while selected. The same colour becomes
	// the low colour, against which the text's edges are blended.
	rgb_color background = fSelected && IsEnabled()
		? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : menu->ViewColor();
	menu->SetHighColor(background);
	menu->FillRect(fFrame);
	menu->SetLowColor(background);
	DrawContent();
	menu->PopState();
	if (!IsEnabled())
		ControlLook::WashOut(menu, fFrame);
}


void BMenuItem::DrawContent()
{
	// Draw has already turned away items without a menu, so the pointer is used untested; an
	// override that is called from elsewhere must keep to that.
	BMenu* menu = fSuper;
	bool highlighted = fSelected && IsEnabled();
	rgb_color text = ui_color(highlighted ? B_MENU_SELECTED_ITEM_TEXT_COLOR
		: B_MENU_ITEM_TEXT_COLOR);
	menu->SetHighColor(text);
	BPoint where = ContentLocation();
	menu->DrawString(Label(), where);
	if (menu->Layout() == B_ITEMS_IN_ROW)
		return;

	// The mark, arrow and shortcut belong to column menus; a row item has returned by now.
	float middle = std::floor((fFrame.top + fFrame.bottom) / 2);
	if (fMarked) {
		// A tick, two pixels thick.
		float left = fFrame.left + 6;
		for (float dy = 0; dy <= 1; dy++) {
			menu->StrokeLine(BPoint(left, middle + dy), BPoint(left + 3, middle + 3 + dy));
			menu->StrokeLine(BPoint(left + 3, middle + 3 + dy),
				BPoint(left + 9, middle - 3 + dy));
		}
	}
	// In a frame from 0 to 160 the shortcut ends at 150, or at 136 when an arrow takes up 149 to
	// 153.
	float right = fFrame.right - kRightRoom;
	if (fSubmenu != NULL) {
		menu->FillTriangle(BPoint(fFrame.right - 11, middle - 4),
			BPoint(fFrame.right - 11, middle + 4), BPoint(fFrame.right - 7, middle));
		right -= kArrowRoom;
	}
	std::string shortcut = ShortcutText();
	if (!shortcut.empty()) {
		float width = menu->StringWidth(shortcut.c_str());
		menu->DrawString(shortcut.c_str(), BPoint(std::floor(right - width), where.y));
	}
}


void BMenuItem::Highlight(bool highlight)
{
	if (fSelected == highlight)
		return;
	fSelected = highlight;
	if (fSuper != NULL && fSuper->Window() != NULL)
		fSuper->Invalidate(fFrame);
}


bool BMenuItem::IsSelected() const
{
	return fSelected;
}


BPoint BMenuItem::ContentLocation() const
{
	float left = fSuper != NULL && fSuper->Layout() == B_ITEMS_IN_ROW
		? fFrame.left + kRowPadding : fFrame.left + kMarkRoom;
	float baseline = fSuper != NULL ? ControlLook::LabelBaseline(fSuper, fFrame) : fFrame.bottom;
	return BPoint(left, baseline);
}


void BMenuItem::_Install(BMenu* menu)
{
	fSuper = menu;
}


void BMenuItem::_Uninstall()
{
	fSuper = NULL;
	// An item taken out while highlighted would otherwise still look selected in its next menu.
	fSelected = false;
}


// With content 118 wide, a row item takes 118 + 16 = 134, and a column item with a submenu 20 +
// 118 + 14 + 10 = 162. Both pointers must be valid, unlike those of GetContentSize.
void BMenuItem::_MeasureFor(menu_layout layout, float* width, float* height)
{
	float contentWidth = 0;
	float contentHeight = 0;
	GetContentSize(&contentWidth, &contentHeight);
	if (layout == B_ITEMS_IN_ROW) {
		*width = contentWidth + 2 * kRowPadding;
		*height = contentHeight + kVerticalPadding;
		return;
	}
	*width = kMarkRoom + contentWidth + (fSubmenu != NULL ? kArrowRoom : 0) + kRightRoom;
	*height = contentHeight + kVerticalPadding;
}


// #pragma mark - BSeparatorItem


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", NULL)
{
	// The base version is named because this class's own SetEnabled does nothing and would leave
	// the separator enabled.
	BMenuItem::SetEnabled(false);
}


BSeparatorItem::~BSeparatorItem()
{
}


void BSeparatorItem::SetEnabled(bool enabled)
{
	// A separator is never chosen.
}


void BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != NULL)
		*width = 0;
	// _MeasureFor adds the vertical padding again, so 7 - 5 = 2 here comes out as a full height of
	// 7.
	if (height != NULL)
		*height = kSeparatorHeight - kVerticalPadding;
}


void BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == NULL)
		return;
	BRect frame = Frame();
	float middle = std::floor((frame.top + frame.bottom) / 2);
	menu->PushState();
	menu->SetHighColor(menu->ViewColor());
	menu->FillRect(frame);
	// A dark line with a light one just below it looks like a groove.
	menu->SetHighColor(ControlLook::DarkEdgeColor());
	menu->StrokeLine(BPoint(frame.left + 4, middle), BPoint(frame.right - 4, middle));
	menu->SetHighColor(ControlLook::LightEdgeColor());
	menu->StrokeLine(BPoint(frame.left + 4, middle + 1), BPoint(frame.right - 4, middle + 1));
	menu->PopState();
}
