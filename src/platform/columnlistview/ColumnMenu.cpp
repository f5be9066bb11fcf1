/*
 * Builds a popup from a snapshot of a list's columns and turns a press on one of them into a
 * message back to the list. The window works out its frame from the items before the view exists,
 * then gives the view a second snapshot. Pointer input comes either through the view's own mouse
 * hooks or as posted messages in screen coordinates, and both ways end in _Highlight or _Choose.
 * No column is changed here: _Choose sends the toggle through a messenger and then asks its own
 * window to quit.
 */
#include <columnlistview/ColumnMenu.h>

#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <interface/ControlLook.h>
#include <interface/Screen.h>
#include <support/String.h>

#include <algorithm>
#include <vector>

namespace BPrivate {

namespace {

const float kMarkRoom = 20;
const float kItemMargin = 8;

// The view hands the column pointer back in the toggle message and does not follow it, so name and
// state are copied here when the menu is built.
struct Item {
	BString name;
	BColumn* column;
	bool visible;
	bool enabled;
};


class ColumnMenuView : public BView {
public:
	ColumnMenuView(BRect frame, const BMessenger& list, std::vector<Item> items,
		float itemHeight)
		:
		BView(frame, "columns", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
		fList(list),
		fItems(std::move(items)),
		fItemHeight(itemHeight),
		fHighlighted(-1)
	{
		SetViewColor(ControlLook::PanelColor());
	}

	void Draw(BRect updateRect) override
	{
		BRect bounds = Bounds();
		for (int32 i = 0; i < (int32)fItems.size(); i++) {
			BRect frame = _ItemFrame(i);
			if (i == fHighlighted && fItems[i].enabled) {
				SetHighColor(ControlLook::PressedColor());
				FillRect(frame);
			}
			if (fItems[i].visible)
				_DrawMark(frame);
			SetHighColor(fItems[i].enabled ? ControlLook::TextColor()
				: tint_color(ControlLook::PanelColor(), B_DISABLED_LABEL_TINT));
			// Over mode keeps the highlight fill behind the letters; copy mode comes back for the
			// next item.
			SetDrawingMode(B_OP_OVER);
			DrawString(fItems[i].name.String(),
				BPoint(frame.left + kMarkRoom, ControlLook::LabelBaseline(this, frame)));
			SetDrawingMode(B_OP_COPY);
		}
		ControlLook::DrawRaisedBevel(this, bounds);
		SetHighColor(ControlLook::ShadowColor());
		StrokeRect(bounds);
	}

	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override
	{
		_Highlight(_ItemAt(where));
	}

	void MouseDown(BPoint where) override
	{
		_Highlight(_ItemAt(where));
	}

	void MouseUp(BPoint where) override
	{
		_Choose(_ItemAt(where));
	}

	// A release outside the items gives index -1 and leaves the menu open for another press.
	void PointerAt(BPoint screenWhere, bool released)
	{
		int32 index = _ItemAt(ConvertFromScreen(screenWhere));
		if (released) {
			if (index >= 0)
				_Choose(index);
		} else
			_Highlight(index);
	}

private:
	// The 2 keeps items off the border. With an item height of 18, item 0 spans 2 to 19 and item 1
	// spans 20 to 37.
	BRect _ItemFrame(int32 index) const
	{
		float top = 2 + index * fItemHeight;
		return BRect(2, top, Bounds().right - 2, top + fItemHeight - 1);
	}

	int32 _ItemAt(BPoint where) const
	{
		for (int32 i = 0; i < (int32)fItems.size(); i++) {
			if (_ItemFrame(i).Contains(where))
				return i;
		}
		return -1;
	}

	void _Highlight(int32 index)
	{
		if (index == fHighlighted)
			return;
		if (fHighlighted >= 0)
			Invalidate(_ItemFrame(fHighlighted));
		fHighlighted = index;
		if (index >= 0)
			Invalidate(_ItemFrame(index));
	}

	void _Choose(int32 index)
	{
		if (index < 0 || index >= (int32)fItems.size() || !fItems[index].enabled)
			return;
		BMessage toggle(kMsgToggleColumn);
		toggle.AddPointer("column", fItems[index].column);
		// Asks for the opposite of the state noted when the menu was built.
		toggle.AddBool("visible", !fItems[index].visible);
		fList.SendMessage(&toggle);
		// Posting lets the handler now running in this view finish before the window acts on the
		// request.
		Window()->PostMessage(B_QUIT_REQUESTED);
	}

	void _DrawMark(BRect frame)
	{
		float middle = ControlLook::LabelBaseline(this, frame) - 4;
		float left = frame.left + 6;
		SetHighColor(ControlLook::TextColor());
		SetPenSize(2);
		StrokeLine(BPoint(left, middle), BPoint(left + 3, middle + 3));
		StrokeLine(BPoint(left + 3, middle + 3), BPoint(left + 9, middle - 4));
		// Draw strokes the border with the same pen, so the width goes back to 1.
		SetPenSize(1);
	}

	BMessenger fList;
	std::vector<Item> fItems;
	float fItemHeight;
	// -1 for none. It may name a disabled item, which Draw leaves unfilled.
	int32 fHighlighted;
};


std::vector<Item> ItemsOf(BColumnListView* list)
{
	std::vector<Item> items;
	int32 visibleCount = list->CountColumns(true);
	for (int32 i = 0; i < list->CountColumns(); i++) {
		BColumn* column = list->ColumnAt(i);
		Item item{ BString(), column, column->IsVisible(), true };
		column->GetColumnName(&item.name);
		// When one column is left visible, its item is disabled while the hidden ones stay
		// enabled.
		item.enabled = !(item.visible && visibleCount <= 1);
		items.push_back(item);
	}
	return items;
}


BRect MenuFrame(BColumnListView* list, const std::vector<Item>& items, BPoint where,
	float itemHeight)
{
	float width = 60;
	for (const Item& item : items)
		width = std::max(width, list->StringWidth(item.name.String()) + kMarkRoom + kItemMargin);
	// Five items of height 18 end at 91 in the view, and the bottom edge lies at 93, which matches
	// the 2 left free at the top.
	BRect frame(where.x, where.y, where.x + width + 4, where.y + items.size() * itemHeight + 3);
	BRect screen = BScreen().Frame();
	// Moves the frame back by the overhang: a right edge of 1100 on a screen ending at 1023 shifts
	// it by -77.
	if (frame.right > screen.right)
		frame.OffsetBy(screen.right - frame.right, 0);
	if (frame.bottom > screen.bottom)
		frame.OffsetBy(0, screen.bottom - frame.bottom);
	return frame;
}


float ItemHeight(BColumnListView* list)
{
	font_height height;
	list->GetFontHeight(&height);
	return std::max(14.0f, height.ascent + height.descent + height.leading + 5);
}

}	// namespace


ColumnMenu::ColumnMenu(BColumnListView* list, BPoint where)
	:
	BWindow(MenuFrame(list, ItemsOf(list), where, ItemHeight(list)), "columns",
		B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
			| B_NOT_RESIZABLE | B_AVOID_FOCUS)
{
	// The list must not change between the two calls of ItemsOf, or the frame would not fit the
	// items shown.
	ColumnMenuView* view = new ColumnMenuView(Bounds(), BMessenger(list), ItemsOf(list),
		ItemHeight(list));
	view->SetFont(be_plain_font);
	AddChild(view);
}


void ColumnMenu::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgMenuPointer:
		case kMsgMenuRelease: {
			BPoint where;
			if (message->FindPoint("where", &where) != B_OK)
				break;
			// The cast holds because the constructor adds this view as the first child.
			ColumnMenuView* view = static_cast<ColumnMenuView*>(ChildAt(0));
			view->PointerAt(where, message->what == kMsgMenuRelease);
			break;
		}
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


}	// namespace BPrivate
