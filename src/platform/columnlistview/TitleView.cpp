/*
 * Draws the column titles and turns pointer actions on them into resizing, reordering, sorting and
 * the column menu. MouseDown picks a mode and remembers the column and the starting point,
 * MouseMoved acts by that mode, and MouseUp returns to idle, taking a press that never became a
 * drag as a click. Drawing and hit testing walk the visible columns alike from the list's
 * horizontal scroll offset, so their steps must stay in line. While the menu is open the view
 * stays idle and passes the pointer on to it.
 */
#include <columnlistview/TitleView.h>

#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/ColumnMenu.h>
#include <interface/ControlLook.h>
#include <interface/Window.h>

#include <cmath>

namespace BPrivate {

namespace {

// How near a title's right edge the pointer grabs it for resizing.
const float kEdgeReach = 3;
// How far a pressed title moves before it is dragged instead of clicked.
const float kDragDistance = 4;
// Taken off the right of a sorted column's text; the mark is centred in it, 7 in from the edge.
const float kSortMarkRoom = 14;

}	// namespace


TitleView::TitleView(BRect frame, BColumnListView* list)
	:
	BView(frame, "titles", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW),
	fList(list),
	fMode(kIdle),
	fColumn(NULL),
	fStartX(0),
	fStartWidth(0),
	fModifiers(0)
{
	SetViewColor(ControlLook::PanelColor());
	SetLowColor(ControlLook::PanelColor());
}


// A font measuring 14.6 in all rounds up to 15 and gives 19; small fonts still get 16.
float TitleView::PreferredHeight(const BFont& font)
{
	font_height height;
	font.GetHeight(&height);
	return std::max(16.0f, std::ceil(height.ascent + height.descent + height.leading) + 4);
}


void TitleView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	float x = -fList->fScrollX;
	for (BColumn* column : fList->fColumns) {
		if (!column->IsVisible())
			continue;
		BRect cell(x, bounds.top, x + column->Width(), bounds.bottom);
		// Rectangles include their right edge: a column 100 wide at 0 covers 0 to 100, and the
		// next starts at 101.
		x = cell.right + 1;
		if (cell.right < updateRect.left || cell.left > updateRect.right)
			continue;
		bool pressed = fColumn == column && (fMode == kPressed || fMode == kMoving);
		if (pressed) {
			SetHighColor(ControlLook::PressedColor());
			FillRect(cell);
		}
		ControlLook::DrawRaisedBevel(this, cell);

		BRect text = cell;
		bool sorted = false;
		for (int32 i = 0; i < fList->CountSortColumns(); i++)
			sorted = sorted || fList->SortColumnAt(i) == column;
		if (sorted)
			text.right -= kSortMarkRoom;
		// The clip keeps a long title off the bevel. Popping the state lifts it again before the
		// sort mark is drawn.
		PushState();
		BRegion clip(cell.InsetByCopy(1, 1));
		ConstrainClippingRegion(&clip);
		SetDrawingMode(B_OP_OVER);
		column->DrawTitle(text, this);
		PopState();
		if (sorted)
			_DrawSortMark(column, cell);
	}
	if (x <= bounds.right)
		ControlLook::DrawRaisedBevel(this, BRect(x, bounds.top, bounds.right, bounds.bottom));
}


// The first sort column gets the larger mark. With half 4 and middleY 10, ascending puts the tip
// at 7 over a base at 12; descending puts it at 13 under a base at 8.
void TitleView::_DrawSortMark(BColumn* column, BRect cell)
{
	bool primary = fList->SortColumnAt(0) == column;
	float middleX = cell.right - kSortMarkRoom / 2;
	float middleY = std::floor((cell.top + cell.bottom) / 2);
	float half = primary ? 4 : 3;
	BPoint tip, left, right;
	if (column->SortAscending()) {
		tip = BPoint(middleX, middleY - half / 2 - 1);
		left = BPoint(middleX - half, middleY + half / 2);
		right = BPoint(middleX + half, middleY + half / 2);
	} else {
		tip = BPoint(middleX, middleY + half / 2 + 1);
		left = BPoint(middleX - half, middleY - half / 2);
		right = BPoint(middleX + half, middleY - half / 2);
	}
	PushState();
	SetHighColor(primary ? ControlLook::ShadowColor() : ControlLook::DarkEdgeColor());
	FillTriangle(tip, left, right);
	PopState();
}


BColumn* TitleView::_ColumnAt(float x, float* left) const
{
	float cellLeft = -fList->fScrollX;
	for (BColumn* column : fList->fColumns) {
		if (!column->IsVisible())
			continue;
		float right = cellLeft + column->Width();
		if (x >= cellLeft && x <= right) {
			if (left != NULL)
				*left = cellLeft;
			return column;
		}
		cellLeft = right + 1;
	}
	return NULL;
}


// The reach extends to both sides: a right edge at 100 is grabbed from 97 to 103, which takes in
// the start of the next title. Where reaches overlap, the column further left wins.
BColumn* TitleView::_EdgeAt(float x) const
{
	float cellLeft = -fList->fScrollX;
	for (BColumn* column : fList->fColumns) {
		if (!column->IsVisible())
			continue;
		float right = cellLeft + column->Width();
		if (std::fabs(x - right) <= kEdgeReach)
			return column;
		cellLeft = right + 1;
	}
	return NULL;
}


void TitleView::MouseDown(BPoint where)
{
	// A press while the menu is open only closes it and does nothing to the title beneath.
	if (fList->fColumnMenu.IsValid()) {
		fList->_CloseColumnMenu();
		return;
	}
	BMessage* message = Window()->CurrentMessage();
	int32 buttons = B_PRIMARY_MOUSE_BUTTON;
	int32 clicks = 1;
	int32 held = 0;
	if (message != NULL) {
		message->FindInt32("buttons", &buttons);
		message->FindInt32("clicks", &clicks);
		message->FindInt32("modifiers", &held);
	}
	if (buttons & B_SECONDARY_MOUSE_BUTTON) {
		_OpenColumnMenu(where);
		return;
	}
	// Asked before _ColumnAt, since the grab zone lies over the titles and would otherwise never
	// be reached.
	if (BColumn* edge = _EdgeAt(where.x)) {
		if (clicks >= 2) {
			fList->ResizeColumnToPreferred(fList->IndexOfColumn(edge));
			return;
		}
		fMode = kResizing;
		fColumn = edge;
		fStartX = where.x;
		fStartWidth = edge->Width();
		SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
		return;
	}
	BColumn* column = _ColumnAt(where.x, NULL);
	if (column == NULL)
		return;
	fMode = kPressed;
	fColumn = column;
	fStartX = where.x;
	// Kept from the press, so that letting go of Shift before the button does not change the
	// click.
	fModifiers = (uint32)held;
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	Invalidate();
}


void TitleView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	switch (fMode) {
		case kResizing:
			// Reckoned from the press rather than the last move, so skipped moves lose nothing:
			// width 100 grabbed at 98 and pulled to 118 asks for 120.
			fColumn->SetWidth(fStartWidth + where.x - fStartX);
			break;
		case kPressed:
			// Exactly 4 away is still a click. Once moving, coming back to the start does not make
			// it one again.
			if (std::fabs(where.x - fStartX) > kDragDistance) {
				fMode = kMoving;
				_MoveTo(where.x);
			}
			break;
		case kMoving:
			_MoveTo(where.x);
			break;
		case kIdle:
			if (fList->fColumnMenu.IsValid() && Window() != NULL) {
				uint32 buttons = 0;
				BMessage* message = Window()->CurrentMessage();
				if (message != NULL)
					message->FindInt32("buttons", (int32*)&buttons);
				if (buttons != 0) {
					BMessage pointer(kMsgMenuPointer);
					pointer.AddPoint("where", ConvertToScreen(where));
					fList->fColumnMenu.SendMessage(&pointer);
				}
			}
			break;
	}
}


void TitleView::MouseUp(BPoint where)
{
	Mode mode = fMode;
	BColumn* column = fColumn;
	// Cleared before acting, so that the redraw shows no pressed title and _Clicked finds the view
	// idle.
	fMode = kIdle;
	fColumn = NULL;
	switch (mode) {
		case kPressed:
			Invalidate();
			// Released over another title or none, the press is dropped.
			if (_ColumnAt(where.x, NULL) == column)
				_Clicked(column, fModifiers);
			break;
		case kMoving:
			Invalidate();
			break;
		case kResizing:
			break;
		case kIdle:
			if (fList->fColumnMenu.IsValid()) {
				BMessage release(kMsgMenuRelease);
				release.AddPoint("where", ConvertToScreen(where));
				fList->fColumnMenu.SendMessage(&release);
			}
			break;
	}
}


void TitleView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		float deltaX = 0;
		float deltaY = 0;
		message->FindFloat("be:wheel_delta_x", &deltaX);
		message->FindFloat("be:wheel_delta_y", &deltaY);
		// Over the titles the wheel moves the columns sideways.
		fList->_ScrollByWheel(deltaX + deltaY, 0);
		return;
	}
	BView::MessageReceived(message);
}


void TitleView::WindowActivated(bool active)
{
	if (!active)
		fList->_CloseColumnMenu();
}


void TitleView::_Clicked(BColumn* column, uint32 held)
{
	if (!fList->SortingEnabled())
		return;
	bool isSortColumn = false;
	for (int32 i = 0; i < fList->CountSortColumns(); i++)
		isSortColumn = isSortColumn || fList->SortColumnAt(i) == column;
	// With Shift the column joins the sort, or flips if already in it. Without, only the first
	// sort column flips: a plain click on a descending second one asks for ascending.
	if (held & B_SHIFT_KEY) {
		fList->SetSortColumn(column, true, isSortColumn ? !column->SortAscending() : true);
		return;
	}
	bool primary = fList->SortColumnAt(0) == column;
	fList->SetSortColumn(column, false, primary ? !column->SortAscending() : true);
}


void TitleView::_MoveTo(float x)
{
	float left;
	BColumn* target = _ColumnAt(x, &left);
	if (target == NULL || target == fColumn) {
		Invalidate();
		return;
	}
	int32 from = fList->IndexOfColumn(fColumn);
	int32 to = fList->IndexOfColumn(target);
	// A neighbour 200 wide starting at 101 has its middle at 201, so a column dragged from its
	// left stays put until x reaches 201.
	float middle = left + target->Width() / 2;
	// The column changes places once the pointer passes the middle of its
	// neighbour, so that it does not flip back and forth over the edge.
	if ((to > from && x >= middle) || (to < from && x <= middle))
		fList->MoveColumn(fColumn, to);
	Invalidate();
}


void TitleView::_OpenColumnMenu(BPoint where)
{
	if (fList->fColumnMenu.IsValid())
		return;
	ColumnMenu* menu = new ColumnMenu(fList, ConvertToScreen(where));
	// A messenger rather than a pointer, because it turns invalid once the menu is gone; the other
	// handlers test that to learn whether one is open.
	fList->fColumnMenu = BMessenger(menu);
	menu->Show();
	// The button stays held over the titles while the menu is open; moving
	// and releasing it there chooses from the menu.
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

}	// namespace BPrivate
