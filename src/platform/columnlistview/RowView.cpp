#include <columnlistview/RowView.h>

#include <app/Message.h>
#include <columnlistview/BorrowedStringField.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/RowStore.h>
#include <interface/ControlLook.h>
#include <interface/ListView.h>
#include <interface/ScrollBar.h>
#include <interface/ViewUpdates.h>
#include <interface/Window.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace BPrivate {

namespace {

const float kWheelRows = 3;
const float kArrowScroll = 20;

struct VisibleRow {
	BRow* row;
	float top;
};


uint32 CurrentModifiers(BView* view)
{
	int32 modifiersHeld = 0;
	if (view->Window() != NULL && view->Window()->CurrentMessage() != NULL
		&& view->Window()->CurrentMessage()->FindInt32("modifiers", &modifiersHeld) == B_OK) {
		return (uint32)modifiersHeld;
	}
	return modifiers();
}

}	// namespace


RowView::RowView(BRect frame, BColumnListView* list)
	:
	BView(frame, "rows", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
	fList(list),
	fTracking(false)
{
	// The rows lay their background down themselves, a few at a time (see
	// _DrawRows).
	SetViewColor(B_TRANSPARENT_COLOR);
	SetLowColor(ControlLook::FieldColor());
}


rgb_color RowView::SelectionColor()
{
	return make_color(184, 202, 232);
}


rgb_color RowView::GridColor()
{
	return make_color(232, 232, 232);
}


void RowView::Draw(BRect updateRect)
{
	const RowStore& rows = *fList->fRows;
	double scrollY = fList->fScrollY;
	int32 first = rows.IndexAt(scrollY + updateRect.top);
	if (first >= rows.Count()) {
		fShown.clear();
		PushState();
		_FillBackground(updateRect);
		PopState();
		return;
	}
	int32 last = std::min(rows.Count() - 1, rows.IndexAt(scrollY + updateRect.bottom));
	_DrawRows(updateRect, first, last);
}


void RowView::_FillBackground(BRect rect)
{
	SetDrawingMode(B_OP_COPY);
	SetHighColor(ControlLook::FieldColor());
	FillRect(rect);
}


// The background, the selection and the grid are laid down a chunk of rows
// at a time, just before the chunk's cells are drawn, so that the cells
// blend their text into pixels still in the processor's cache rather than
// into a whole list's background laid down before. A cell's text reaches
// at most a few rows beyond its own, and those rows are laid down before
// it is drawn: every pixel takes the same drawing, in the same order, as
// when the whole background comes first.
//
// A cell that would show what it showed when last drawn whole, at the same
// place, where nothing else has written since, is left as it is, and its
// background is not laid down again: a list following a flood from one
// sender draws its messages and little else. Only a cell whose ink stayed
// inside it counts as shown, and a cell drawn now whose ink leaves it has
// the cells it reaches drawn again by the next pass, so that no pixel comes
// out other than a whole drawing gives.
void RowView::_DrawRows(BRect updateRect, int32 first, int32 last)
{
	const RowStore& rows = *fList->fRows;
	std::vector<VisibleRow> visible;
	visible.reserve(last - first + 1);
	float top = (float)(rows.TopOf(first) - fList->fScrollY);
	float lowest = 0;
	rows.ForEach(first, [&](BRow* row, int32 index) {
		visible.push_back(VisibleRow{ row, top });
		top += row->Height();
		lowest = visible.size() == 1 ? row->Height() : std::min(lowest, row->Height());
		return index < last;
	});
	float rowsBottom = top - 1;

	PushState();
	const drawing_mode mode = DrawingMode();
	BFont font;
	GetFont(&font);
	font_height height;
	font.GetHeight(&height);
	const int32 reach = 1 + (int32)std::ceil(
		(height.ascent + height.descent + height.leading) / std::max(1.0f, lowest));
	std::vector<Strip> strips;
	float x = -fList->fScrollX;
	for (BColumn* column : fList->fColumns) {
		if (!column->IsVisible())
			continue;
		float right = x + column->Width();
		if (right >= updateRect.left && x <= updateRect.right)
			strips.push_back(Strip{ column, x, right, column->Alignment() });
		x = right + 1;
		if (x > updateRect.right)
			break;
	}
	const size_t stripCount = strips.size();
	auto cellOf = [&](size_t i, size_t s) {
		return BRect(strips[s].left, visible[i].top, strips[s].right - 1,
			visible[i].top + visible[i].row->Height() - 1);
	};

	// Which cells may be left as they are.
	const BRect writtenOver = TakeWrittenOver(this);
	if (!(strips == fShownStrips) || font != fShownFont) {
		fShown.clear();
		fShownStrips = strips;
		fShownFont = font;
	}
	BRegion clip;
	GetClippingRegion(&clip);
	// Cells are known to be drawn whole where the pass draws a rectangle.
	const BRect drawnWhole = clip.CountRects() == 1 ? clip.Frame() : BRect();
	const BRect bounds = Bounds();
	auto wholeIn = [&](BRect rect) { return drawnWhole.Contains(rect & bounds); };
	BRow* focusRow = IsFocus() ? fList->fFocusRow : NULL;
	std::vector<ShownRow> shown(visible.size());
	std::vector<uint8> kept(visible.size() * stripCount, 0);
	std::vector<uint8> reached(visible.size() * stripCount, 0);
	size_t before = 0;
	for (size_t i = 0; i < visible.size(); i++) {
		const VisibleRow& line = visible[i];
		ShownRow& now = shown[i];
		now.top = line.top;
		now.bottom = line.top + line.row->Height() - 1;
		now.selected = line.row->IsSelected();
		now.focused = line.row == focusRow;
		while (before < fShown.size() && fShown[before].top < now.top)
			before++;
		ShownRow* was = before < fShown.size() ? &fShown[before] : NULL;
		if (was == NULL || was->top != now.top || was->bottom != now.bottom
			|| was->selected != now.selected || was->focused != now.focused) {
			now.cells.resize(stripCount);
			continue;
		}
		// Its texts' memory serves again.
		now.cells = std::move(was->cells);
		for (size_t s = 0; s < stripCount; s++) {
			ShownCell& cell = now.cells[s];
			const BRect rect = cellOf(i, s);
			if (!cell.shown || !wholeIn(rect) || writtenOver.Intersects(rect))
				continue;
			BorrowedStringField scratch;
			const char* text = strips[s].column->DrawnText(
				line.row->_FieldToRead(strips[s].column->LogicalFieldNum(), &scratch));
			if (text != NULL && cell.text == text
				&& cell.color == strips[s].column->TextColor(line.row)) {
				kept[i * stripCount + s] = 1;
			}
		}
	}

	size_t laid = 0;
	auto layDown = [&](size_t end) {
		end = std::min(end, visible.size());
		if (laid >= end)
			return;
		// The grid's pixels take nothing but the rows' background and
		// selection before it: one line a column for all the rows laid.
		float from = std::max(updateRect.top, visible[laid].top);
		for (; laid < end; laid++) {
			const VisibleRow& line = visible[laid];
			BRect band(updateRect.left, line.top, updateRect.right,
				line.top + line.row->Height() - 1);
			// Around the cells left as they are, and the grid beside them,
			// which is drawn over whatever lies under it.
			bool keeps = false;
			BRegion open;
			for (size_t s = 0; s < stripCount; s++) {
				if (!kept[laid * stripCount + s])
					continue;
				if (!keeps)
					open.Set(band & updateRect);
				keeps = true;
				BRect cell = cellOf(laid, s);
				cell.right = strips[s].right;
				open.Exclude(cell);
			}
			if (keeps)
				ConstrainClippingRegion(&open);
			_FillBackground(band & updateRect);
			SetDrawingMode(mode);
			if (line.row->IsSelected()) {
				SetHighColor(SelectionColor());
				FillRect(band);
			}
			if (keeps)
				ConstrainClippingRegion(NULL);
		}
		const VisibleRow& last = visible[end - 1];
		float to = std::min(updateRect.bottom, last.top + last.row->Height() - 1);
		SetDrawingMode(B_OP_OVER);
		SetHighColor(GridColor());
		for (const Strip& strip : strips) {
			if (from <= to)
				StrokeLine(BPoint(strip.right, from), BPoint(strip.right, to));
		}
		if (end == visible.size() && rowsBottom < updateRect.bottom)
			_FillBackground(BRect(updateRect.left, rowsBottom + 1, updateRect.right,
				updateRect.bottom));
	};

	// A chunk's pixels stay well within the cache of a processor.
	const size_t kChunk = 4;
	for (size_t chunk = 0; chunk < visible.size(); chunk += kChunk) {
		const size_t chunkEnd = std::min(visible.size(), chunk + kChunk);
		layDown(chunkEnd + reach);
		SetDrawingMode(B_OP_OVER);
		for (size_t s = 0; s < stripCount; s++) {
			const Strip& strip = strips[s];
			BRegion stripClip(BRect(strip.left, updateRect.top, strip.right - 1,
				updateRect.bottom));
			ConstrainClippingRegion(&stripClip);
			int32 fieldIndex = strip.column->LogicalFieldNum();
			BorrowedStringField scratch;
			for (size_t i = chunk; i < chunkEnd; i++) {
				if (kept[i * stripCount + s])
					continue;
				const VisibleRow& line = visible[i];
				const rgb_color color = strip.column->TextColor(line.row);
				SetHighColor(color);
				BField* field = line.row->_FieldToRead(fieldIndex, &scratch);
				const char* text = strip.column->DrawnText(field);
				const BRect rect = cellOf(i, s);
				TakeOwnDrawing(this);
				strip.column->DrawField(field, rect, this);
				const BRect ink = TakeOwnDrawing(this);
				const bool inside = !ink.IsValid()
					|| (ink.top >= rect.top - 0.5f && ink.bottom <= rect.bottom + 0.5f);
				ShownCell& cell = shown[i].cells[s];
				cell.shown = text != NULL && inside && !reached[i * stripCount + s]
					&& wholeIn(rect);
				if (cell.shown) {
					cell.text = text;
					cell.color = color;
				}
				if (inside)
					continue;
				// The cells its ink reaches do not count as shown; where one
				// was left as it is, the next pass draws them and this cell
				// again, in the order of a whole drawing.
				bool reachesKept = false;
				for (size_t j = 0; j < visible.size(); j++) {
					const BRect other = cellOf(j, s);
					if (j == i || other.bottom < ink.top || other.top > ink.bottom)
						continue;
					reached[j * stripCount + s] = 1;
					shown[j].cells[s].shown = false;
					reachesKept |= kept[j * stripCount + s] != 0;
				}
				if (reachesKept)
					Invalidate(rect | ink);
			}
			ConstrainClippingRegion(NULL);
		}
	}

	if (focusRow != NULL) {
		for (const VisibleRow& line : visible) {
			if (line.row != focusRow)
				continue;
			SetHighColor(ControlLook::FocusColor());
			StrokeRect(BRect(0, line.top, bounds.right, line.top + line.row->Height() - 1));
		}
	}
	PopState();
	fShown.swap(shown);
}


int32 RowView::_RowIndexAt(BPoint where) const
{
	const RowStore& rows = *fList->fRows;
	double y = fList->fScrollY + where.y;
	if (where.y < 0 || y >= rows.TotalHeight())
		return -1;
	return rows.IndexAt(y);
}


int32 RowView::_PageRows() const
{
	float rowHeight = fList->fFocusRow != NULL ? fList->fFocusRow->Height() : 16;
	if (rowHeight <= 0)
		rowHeight = 16;
	return std::max(1, (int32)((Bounds().Height() + 1) / rowHeight) - 1);
}


void RowView::MouseDown(BPoint where)
{
	fList->_CloseColumnMenu();
	MakeFocus(true);
	BMessage* message = Window()->CurrentMessage();
	int32 buttons = B_PRIMARY_MOUSE_BUTTON;
	int32 clicks = 1;
	if (message != NULL) {
		message->FindInt32("buttons", &buttons);
		message->FindInt32("clicks", &clicks);
	}
	uint32 held = CurrentModifiers(this);
	bool multiple = fList->SelectionMode() == B_MULTIPLE_SELECTION_LIST;

	int32 index = _RowIndexAt(where);
	BRow* row = index >= 0 ? fList->fRows->At(index) : NULL;
	if (row == NULL) {
		if (!(held & (B_SHIFT_KEY | B_COMMAND_KEY)))
			fList->DeselectAll();
		return;
	}

	if (multiple && (held & B_COMMAND_KEY)) {
		fList->_SetFocus(row);
		fList->fAnchorRow = row;
		fList->_Select(row, !row->IsSelected());
		fList->_NotifySelection();
	} else if (multiple && (held & B_SHIFT_KEY)) {
		if (fList->fAnchorRow == NULL)
			fList->fAnchorRow = row;
		fList->_SetFocus(row);
		fList->_SelectRange(fList->IndexOf(fList->fAnchorRow), index);
	} else {
		bool again = clicks >= 2 && row == fList->fFocusRow && row->IsSelected();
		fList->_SetFocus(row);
		fList->fAnchorRow = row;
		if (!row->IsSelected() || fList->CountSelectedRows() > 1)
			fList->_SelectRange(index, index);
		if (again) {
			fList->ItemInvoked();
			return;
		}
	}

	if (buttons & B_PRIMARY_MOUSE_BUTTON) {
		fTracking = true;
		SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	}
}


void RowView::MouseUp(BPoint where)
{
	fTracking = false;
}


void RowView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking || fList->SelectionMode() != B_MULTIPLE_SELECTION_LIST)
		return;
	const RowStore& rows = *fList->fRows;
	if (rows.Count() == 0 || fList->fAnchorRow == NULL)
		return;
	// Dragging past the top or bottom edge reaches the next row out of
	// sight, so that the list scrolls along.
	double y = std::clamp((double)where.y, -1.0, (double)Bounds().Height() + 1);
	int32 index = std::min(rows.Count() - 1, rows.IndexAt(fList->fScrollY + y));
	BRow* row = rows.At(index);
	if (row == fList->fFocusRow)
		return;
	fList->_SetFocus(row);
	fList->_SelectRange(fList->IndexOf(fList->fAnchorRow), index);
	fList->ScrollTo(row);
}


void RowView::KeyDown(const char* bytes, int32 numBytes)
{
	uint32 held = CurrentModifiers(this);
	bool extend = (held & B_SHIFT_KEY) != 0;
	switch (bytes[0]) {
		case B_UP_ARROW:
			fList->_MoveFocus(-1, extend);
			break;
		case B_DOWN_ARROW:
			fList->_MoveFocus(1, extend);
			break;
		case B_PAGE_UP:
			fList->_MoveFocus(-_PageRows(), extend);
			break;
		case B_PAGE_DOWN:
			fList->_MoveFocus(_PageRows(), extend);
			break;
		case B_HOME:
			fList->_MoveFocus(INT32_MIN, extend);
			break;
		case B_END:
			fList->_MoveFocus(INT32_MAX, extend);
			break;
		case B_LEFT_ARROW:
			fList->ScrollTo(BPoint(fList->fScrollX - kArrowScroll, (float)fList->fScrollY));
			break;
		case B_RIGHT_ARROW:
			fList->ScrollTo(BPoint(fList->fScrollX + kArrowScroll, (float)fList->fScrollY));
			break;
		case B_SPACE:
			if (BRow* row = fList->fFocusRow) {
				if (fList->SelectionMode() == B_MULTIPLE_SELECTION_LIST)
					fList->_Select(row, !row->IsSelected());
				else
					fList->_SelectRange(fList->IndexOf(row), fList->IndexOf(row));
				fList->_NotifySelection();
			}
			break;
		case B_ENTER:
			if (fList->fFocusRow != NULL)
				fList->ItemInvoked();
			break;
		case B_ESCAPE:
			fList->_CloseColumnMenu();
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}


void RowView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_COPY:
			fList->_Copy();
			break;
		case B_SELECT_ALL:
			fList->SelectAll();
			break;
		case B_MOUSE_WHEEL_CHANGED: {
			float deltaX = 0;
			float deltaY = 0;
			message->FindFloat("be:wheel_delta_x", &deltaX);
			message->FindFloat("be:wheel_delta_y", &deltaY);
			fList->_ScrollByWheel(deltaX, deltaY);
			break;
		}
		default:
			BView::MessageReceived(message);
			break;
	}
}


void RowView::FrameResized(float width, float height)
{
	fShown.clear();
	fList->_ContentResized();
}


void RowView::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BView::MakeFocus(focus);
	if (fList->fFocusRow != NULL)
		fList->_InvalidateRow(fList->fFocusRow);
}

}	// namespace BPrivate
