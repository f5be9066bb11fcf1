/*
 * Shows rows in columns, with sorting, selection, scrolling and saved state, and lays out a title
 * view, a row view and scroll bars as its children. Rows live in a row store that answers for
 * order, index and vertical position; this code keeps the scroll offsets, the focus and anchor
 * rows and the selection count beside it. A change goes to the store first or invalidates first,
 * depending on which positions it needs, then clamps the scroll offsets where the content may have
 * shrunk and schedules the scroll bars. The selection hook is called last, when the list's state
 * is complete. Offsets down the list are doubles, turned into floats only once the scroll position
 * is subtracted.
 */
#include <columnlistview/ColumnListView.h>

#include <app/Message.h>
#include <columnlistview/BorrowedStringField.h>
#include <columnlistview/ColumnMenu.h>
#include <columnlistview/RowStore.h>
#include <columnlistview/RowView.h>
#include <columnlistview/StringField.h>
#include <columnlistview/TitleView.h>
#include <interface/ControlLook.h>
#include <interface/DesktopClipboard.h>
#include <interface/ScrollBar.h>
#include <interface/ViewUpdates.h>
#include <interface/Window.h>
#include <support/String.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>

namespace {

const float kDefaultRowHeight = 16;
const float kHorizontalStep = 20;

}	// namespace


namespace BPrivate {

// A scroll bar that tells the list, which keeps the offsets itself: the
// rows' height can pass what a view's float coordinates hold exactly.
class ListScrollBar : public BScrollBar {
public:
	// The scroll bar gets no target view, so that its value reaches the list through ValueChanged
	// alone.
	ListScrollBar(BRect frame, const char* name, BColumnListView* list,
		orientation direction)
		:
		BScrollBar(frame, name, NULL, 0, 0, direction),
		fList(list)
	{
	}

	void ValueChanged(float newValue) override
	{
		fList->_ScrolledBy(Orientation(), newValue);
	}

private:
	BColumnListView* fList;
};

}	// namespace BPrivate


using BPrivate::ListScrollBar;
using BPrivate::RowStore;
using BPrivate::RowView;
using BPrivate::TitleView;


// Builds the children from the outside in: the border's inset, then the title on top, the bars at
// the right and bottom edges, and the rows in what is left. Rectangles include their last pixel,
// hence the many steps by one between neighbours. fHorizontalBar stays NULL when it is not asked
// for, and its users test for that.
BColumnListView::BColumnListView(BRect rect, const char* name, uint32 resizingMode,
	uint32 flags, border_style border, bool showHorizontalScrollbar, int32 latchStyle)
	:
	BView(rect, name, resizingMode, flags),
	fRows(new RowStore(this)),
	fSortingEnabled(true),
	fBorder(border),
	fLatchStyle(latchStyle),
	fShowHorizontalScrollbar(showHorizontalScrollbar),
	fTitleView(NULL),
	fRowView(NULL),
	fVerticalBar(NULL),
	fHorizontalBar(NULL),
	fScrollY(0),
	fScrollX(0),
	fScrollBarsPending(false),
	fInScrollBarUpdate(false),
	fSelectionMode(B_MULTIPLE_SELECTION_LIST),
	fFocusRow(NULL),
	fAnchorRow(NULL),
	fSelectedCount(0)
{
	SetViewColor(ControlLook::PanelColor());
	SetLowColor(ControlLook::PanelColor());
	// Called on the base class by name: the list's own SetFont passes the font on to the title and
	// row views, which do not exist yet.
	BView::SetFont(be_plain_font);

	BRect inner = Bounds().InsetByCopy(_BorderSize(), _BorderSize());
	float titleHeight = TitleView::PreferredHeight(*be_plain_font);
	float barsBottom = inner.bottom - (showHorizontalScrollbar ? B_H_SCROLL_BAR_HEIGHT + 1 : 0);
	float rowsRight = inner.right - B_V_SCROLL_BAR_WIDTH - 1;

	fTitleView = new TitleView(BRect(inner.left, inner.top, rowsRight,
		inner.top + titleHeight - 1), this);
	fRowView = new RowView(BRect(inner.left, inner.top + titleHeight, rowsRight, barsBottom),
		this);
	fVerticalBar = new ListScrollBar(BRect(rowsRight + 1, inner.top, inner.right, barsBottom),
		"vertical", this, B_VERTICAL);
	fVerticalBar->SetResizingMode(B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM);
	AddChild(fTitleView);
	AddChild(fRowView);
	AddChild(fVerticalBar);
	if (showHorizontalScrollbar) {
		fHorizontalBar = new ListScrollBar(BRect(inner.left, barsBottom + 1, rowsRight,
			inner.bottom), "horizontal", this, B_HORIZONTAL);
		fHorizontalBar->SetResizingMode(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
		AddChild(fHorizontalBar);
	}
	fTitleView->SetFont(be_plain_font);
	fRowView->SetFont(be_plain_font);
	// Needs the row view and the bars, so it comes after they are made.
	_UpdateScrollBars();
}


BColumnListView::~BColumnListView()
{
	// The menu is asked to quit before the columns go.
	_CloseColumnMenu();
	std::vector<BRow*> rows;
	fRows->TakeAll(&rows);
	for (BRow* row : rows)
		delete row;
	for (BColumn* column : fColumns) {
		// Cut off from the list first, so that a setter called in a derived column's destructor
		// does not reach back into a list that is being torn down.
		column->fList = NULL;
		delete column;
	}
}


void BColumnListView::SelectionChanged()
{
	if (fSelectionMessage != NULL)
		Invoke(fSelectionMessage.get());
}


void BColumnListView::ItemInvoked()
{
	Invoke();
}


void BColumnListView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// Only a list without a valid target gets its window as the target; one chosen before
	// attaching is kept.
	if (!Messenger().IsValid())
		SetTarget(Window());
	_UpdateScrollBars();
}


void BColumnListView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	switch (fBorder) {
		case B_PLAIN_BORDER:
			SetHighColor(ControlLook::DarkEdgeColor());
			StrokeRect(bounds);
			break;
		case B_FANCY_BORDER:
			ControlLook::DrawSunkenBevel(this, bounds);
			SetHighColor(ControlLook::ShadowColor());
			StrokeRect(bounds.InsetByCopy(1, 1));
			break;
		case B_NO_BORDER:
			break;
	}
}


void BColumnListView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case BPrivate::kMsgToggleColumn: {
			BColumn* column = NULL;
			bool visible = true;
			// The pointer from the message is only compared with the list's columns until it is
			// found among them, as the column may have been removed since the message was sent.
			// Hiding also needs more than one visible column, so this message cannot hide the last
			// one.
			if (message->FindPointer("column", reinterpret_cast<void**>(&column)) == B_OK
				&& message->FindBool("visible", &visible) == B_OK
				&& IndexOfColumn(column) >= 0
				&& (visible || CountColumns(true) > 1)) {
				SetColumnVisible(column, visible);
			}
			break;
		}
		case B_COPY:
			_Copy();
			break;
		case B_SELECT_ALL:
			SelectAll();
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}


void BColumnListView::KeyDown(const char* bytes, int32 numBytes)
{
	fRowView->KeyDown(bytes, numBytes);
}


void BColumnListView::MakeFocus(bool focus)
{
	fRowView->MakeFocus(focus);
}


void BColumnListView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	fTitleView->SetFont(font, mask);
	fRowView->SetFont(font, mask);
	fTitleView->Invalidate();
	fRowView->Invalidate();
}


// #pragma mark - Columns


void BColumnListView::AddColumn(BColumn* column, int32 logicalFieldIndex)
{
	if (column == NULL || logicalFieldIndex < 0)
		return;
	// Taken out of its former list, or of this one, first. When a column of this list is added
	// again under the same field index, the loop below therefore does not find and delete it.
	if (column->fList != NULL)
		column->fList->RemoveColumn(column);
	// A field index is shown by one column at most. The one bound to it before is removed, which
	// also drops it from the sort keys, and then deleted.
	for (size_t i = 0; i < fColumns.size(); i++) {
		if (fColumns[i]->fFieldID != logicalFieldIndex)
			continue;
		BColumn* bound = fColumns[i];
		RemoveColumn(bound);
		delete bound;
		break;
	}
	column->fFieldID = logicalFieldIndex;
	column->fList = this;
	column->fWidth = std::clamp(column->fWidth, column->fMinWidth, column->fMaxWidth);
	fColumns.push_back(column);
	_ColumnsChanged();
}


// The index is the place the column has afterwards, since the insertion counts without it: in A,
// B, C, moving A to 2 gives B, C, A. An index out of range is clamped to the nearest end.
void BColumnListView::MoveColumn(BColumn* column, int32 index)
{
	int32 from = IndexOfColumn(column);
	if (from < 0)
		return;
	index = std::clamp(index, (int32)0, (int32)fColumns.size() - 1);
	if (index == from)
		return;
	fColumns.erase(fColumns.begin() + from);
	fColumns.insert(fColumns.begin() + index, column);
	_ColumnsChanged();
}


// The column is not deleted; it goes back to the caller, unbound and free to be added again.
void BColumnListView::RemoveColumn(BColumn* column)
{
	int32 index = IndexOfColumn(column);
	if (index < 0)
		return;
	fColumns.erase(fColumns.begin() + index);
	column->fList = NULL;
	column->fFieldID = -1;
	auto sortKey = std::find(fSortColumns.begin(), fSortColumns.end(), column);
	if (sortKey != fSortColumns.end()) {
		fSortColumns.erase(sortKey);
		// The remaining keys decide the order anew. With none left, _Sort does nothing and the
		// rows stay as they are.
		_Sort();
	}
	_ColumnsChanged();
}


int32 BColumnListView::CountColumns(bool visibleOnly) const
{
	if (!visibleOnly)
		return (int32)fColumns.size();
	return (int32)std::count_if(fColumns.begin(), fColumns.end(),
		[](const BColumn* column) { return column->fVisible; });
}


BColumn* BColumnListView::ColumnAt(int32 index) const
{
	if (index < 0 || index >= (int32)fColumns.size())
		return NULL;
	return fColumns[index];
}


// Takes a point in the list's own coordinates and looks at its x only, so that a point above or
// below the rows also finds the column.
BColumn* BColumnListView::ColumnAt(BPoint point) const
{
	BRect rows = fRowView->Frame();
	if (point.x < rows.left || point.x > rows.right)
		return NULL;
	float x = point.x - rows.left + fScrollX;
	float left = 0;
	for (BColumn* column : fColumns) {
		if (!column->fVisible)
			continue;
		// Each column takes its width and one more pixel. With widths 50 and 30 the first answers
		// for 0 to 50 and the second for 51 to 81.
		if (x >= left && x <= left + column->fWidth)
			return column;
		left += column->fWidth + 1;
	}
	return NULL;
}


int32 BColumnListView::IndexOfColumn(const BColumn* column) const
{
	auto found = std::find(fColumns.begin(), fColumns.end(), column);
	return found != fColumns.end() ? (int32)(found - fColumns.begin()) : -1;
}


void BColumnListView::SetColumnVisible(BColumn* column, bool visible)
{
	if (column == NULL)
		return;
	if (column->fList != this) {
		column->fVisible = visible;
		return;
	}
	if (column->fVisible == visible)
		return;
	column->fVisible = visible;
	_ColumnsChanged();
}


void BColumnListView::SetColumnVisible(int32 index, bool visible)
{
	SetColumnVisible(ColumnAt(index), visible);
}


bool BColumnListView::IsColumnVisible(int32 index) const
{
	BColumn* column = ColumnAt(index);
	return column != NULL && column->fVisible;
}


// Measures the field of each row, so the cost grows with the list. If no field knows its width,
// the widest stays 0 and the column keeps its width; otherwise SetWidth clamps the result to the
// column's limits.
void BColumnListView::ResizeColumnToPreferred(int32 index)
{
	BColumn* column = ColumnAt(index);
	if (column == NULL)
		return;
	float widest = 0;
	BPrivate::BorrowedStringField scratch;
	fRows->ForEach(0, [&](BRow* row, int32) {
		widest = std::max(widest,
			column->GetPreferredWidth(row->_FieldToRead(column->fFieldID, &scratch), fRowView));
		return true;
	});
	if (widest > 0)
		column->SetWidth(widest);
}


// #pragma mark - Sorting


void BColumnListView::SetSortingEnabled(bool enabled)
{
	fSortingEnabled = enabled;
	// The sort keys go whether sorting is switched on or off. The rows keep the order they have.
	fSortColumns.clear();
	fTitleView->Invalidate();
}


bool BColumnListView::SortingEnabled() const
{
	return fSortingEnabled;
}


void BColumnListView::SetSortColumn(BColumn* column, bool add, bool ascending)
{
	if (!fSortingEnabled || IndexOfColumn(column) < 0)
		return;
	if (!add)
		fSortColumns.clear();
	// A column that is a key already keeps its rank when add is true, and only its direction
	// changes. A new one goes behind the others and decides only where those find two rows equal.
	if (std::find(fSortColumns.begin(), fSortColumns.end(), column) == fSortColumns.end())
		fSortColumns.push_back(column);
	column->fSortAscending = ascending;
	_Sort();
	fTitleView->Invalidate();
}


void BColumnListView::ClearSortColumns()
{
	fSortColumns.clear();
	fTitleView->Invalidate();
}


int32 BColumnListView::CountSortColumns() const
{
	return (int32)fSortColumns.size();
}


BColumn* BColumnListView::SortColumnAt(int32 index) const
{
	if (index < 0 || index >= (int32)fSortColumns.size())
		return NULL;
	return fSortColumns[index];
}


// #pragma mark - Rows


void BColumnListView::AddRow(BRow* row, BRow* parent)
{
	// A row with a parent is refused, as the list is flat, and so is a row that is already in a
	// store. In both cases the row stays the caller's.
	if (row == NULL || parent != NULL || row->fChunk != NULL)
		return;
	int32 index = fRows->Count();
	if (fSortingEnabled && !fSortColumns.empty())
		index = _SortedIndexFor(row);
	_InsertRow(row, index);
}


// The given index wins over the sort order, even when there are sort keys; the row moves to its
// sorted place with the next sort or update. An index out of range appends.
void BColumnListView::AddRow(BRow* row, int32 index, BRow* parent)
{
	if (row == NULL || parent != NULL || row->fChunk != NULL)
		return;
	if (index < 0 || index > fRows->Count())
		index = fRows->Count();
	_InsertRow(row, index);
}


void BColumnListView::_InsertRow(BRow* row, int32 index)
{
	// A flag left from an earlier list is not counted in fSelectedCount, so it must not come in
	// with the row.
	row->fSelected = false;
	// Without memory for it the row is not added (and stays the caller's).
	try {
		fRows->Insert(row, index);
	} catch (const std::bad_alloc&) {
		return;
	}
	// Below a row appended there is nothing to draw anew.
	if (index == fRows->Count() - 1)
		_InvalidateRow(row);
	else
		_InvalidateRowsFrom(index);
	_ScheduleScrollBars();
}


// Takes the row out without deleting it. Focus and anchor move to the next row, or to the previous
// one when the last row goes, and become NULL when no row is left.
void BColumnListView::RemoveRow(BRow* row)
{
	int32 index = fRows->IndexOf(row);
	if (index < 0)
		return;
	if (row == fFocusRow || row == fAnchorRow) {
		BRow* neighbour = fRows->At(index + 1);
		if (neighbour == NULL)
			neighbour = fRows->At(index - 1);
		if (row == fFocusRow)
			fFocusRow = neighbour;
		if (row == fAnchorRow)
			fAnchorRow = neighbour;
	}
	bool wasSelected = row->fSelected;
	if (wasSelected) {
		row->fSelected = false;
		fSelectedCount--;
	}
	// Done while the row is still stored, because its index gives the top of the area to draw.
	// Everything below moves up.
	_InvalidateRowsFrom(index);
	fRows->Remove(row);
	_ClampScroll();
	_ScheduleScrollBars();
	if (wasSelected)
		_NotifySelection();
}


// Without sort keys the row is only drawn again. With them it is taken out before its new place is
// searched, since its changed fields may no longer fit the order that the search relies on.
void BColumnListView::UpdateRow(BRow* row)
{
	int32 index = fRows->IndexOf(row);
	if (index < 0)
		return;
	if (!fSortingEnabled || fSortColumns.empty()) {
		_InvalidateRow(row);
		return;
	}
	_InvalidateRowsFrom(index);
	fRows->Remove(row);
	int32 sorted = _SortedIndexFor(row);
	// Goes straight to the store and not through _InsertRow, which would clear the row's selection
	// while the count still includes it.
	fRows->Insert(row, sorted);
	// The rows between the old and the new place have all moved by one row, so drawing starts at
	// the upper of the two.
	_InvalidateRowsFrom(std::min(index, sorted));
}


void BColumnListView::Clear()
{
	std::vector<BRow*> rows;
	TakeAllRows(&rows);
	for (BRow* row : rows)
		delete row;
}


// Hands all rows over to the caller, who then owns them. The state that points at them or counts
// them is reset before the selection hook runs, so the hook finds an empty list with nothing
// selected.
void BColumnListView::TakeAllRows(std::vector<BRow*>* rows)
{
	fRows->TakeAll(rows);
	bool hadSelection = fSelectedCount > 0;
	fSelectedCount = 0;
	fFocusRow = NULL;
	fAnchorRow = NULL;
	fScrollY = 0;
	fRowView->Invalidate();
	_ScheduleScrollBars();
	if (hadSelection)
		_NotifySelection();
}


int32 BColumnListView::CountRows(BRow* parent) const
{
	return parent == NULL ? fRows->Count() : 0;
}


BRow* BColumnListView::RowAt(int32 index, BRow* parent)
{
	return parent == NULL ? fRows->At(index) : NULL;
}


const BRow* BColumnListView::RowAt(int32 index, BRow* parent) const
{
	return parent == NULL ? fRows->At(index) : NULL;
}


BRow* BColumnListView::RowAt(BPoint point)
{
	BRect rows = fRowView->Frame();
	if (!rows.Contains(point))
		return NULL;
	double y = fScrollY + (point.y - rows.top);
	// Tested before the index is asked for, so that the empty space below the last row yields no
	// row.
	if (y >= fRows->TotalHeight())
		return NULL;
	return fRows->At(fRows->IndexAt(y));
}


int32 BColumnListView::IndexOf(const BRow* row) const
{
	return fRows->IndexOf(row);
}


// The rectangle is in the list's coordinates and may lie outside the visible part. It spans the
// columns or the view, whichever is wider.
bool BColumnListView::GetRowRect(const BRow* row, BRect* rect) const
{
	int32 index = fRows->IndexOf(row);
	if (index < 0 || rect == NULL)
		return false;
	BRect rows = fRowView->Frame();
	// Subtracted as doubles first: a float holds whole numbers exactly only up to 16777216, while
	// the difference is small for a row near the visible part.
	float top = rows.top + (float)(fRows->TopOf(index) - fScrollY);
	float width = std::max(_ContentWidth(), rows.Width() + 1);
	*rect = BRect(rows.left - fScrollX, top, rows.left - fScrollX + width - 1,
		top + row->fHeight - 1);
	return true;
}


// #pragma mark - Scrolling


void BColumnListView::ScrollTo(const BRow* row)
{
	int32 index = fRows->IndexOf(row);
	if (index < 0)
		return;
	double top = fRows->TopOf(index);
	double bottom = top + row->fHeight;
	double visible = fRowView->Bounds().Height() + 1;
	double scrollY = fScrollY;
	if (top < scrollY)
		scrollY = top;
	else if (bottom > scrollY + visible)
		scrollY = bottom - visible;
	if (scrollY == fScrollY)
		return;
	double oldY = fScrollY;
	fScrollY = scrollY;
	_RowsScrolled(oldY, fScrollX);
	_ScheduleScrollBars();
}


void BColumnListView::ScrollTo(BPoint point)
{
	double scrollY = fScrollY;
	float scrollX = fScrollX;
	fScrollX = point.x;
	fScrollY = point.y;
	// Clamped before the rows are moved, so that _RowsScrolled sees the distance really scrolled
	// and not the one asked for.
	_ClampScroll();
	_RowsScrolled(scrollY, scrollX);
	_ScheduleScrollBars();
}


BPoint BColumnListView::ScrollOffset() const
{
	return BPoint(fScrollX, (float)fScrollY);
}


void BColumnListView::_ScrolledBy(orientation direction, double value)
{
	// The bar's value is being set from the offsets just then. Taking it back would replace
	// fScrollY with its rounded float and draw for nothing.
	if (fInScrollBarUpdate)
		return;
	double scrollY = fScrollY;
	float scrollX = fScrollX;
	if (direction == B_VERTICAL)
		fScrollY = value;
	else
		fScrollX = (float)value;
	_ClampScroll();
	_RowsScrolled(scrollY, scrollX);
}


// What stays in sight of a vertical scroll by whole pixels is moved, not
// drawn again: a list following its newest rows draws only those. The
// focus mark spans the view, so a sideways scroll draws all.
void BColumnListView::_RowsScrolled(double oldY, float oldX)
{
	if (fScrollX != oldX) {
		fTitleView->Invalidate();
		fRowView->Invalidate();
		return;
	}
	// Negative when scrolling down: from offset 0 to 48 it is -48, and the pixels move up.
	double dy = oldY - fScrollY;
	if (dy == 0)
		return;
	// Pixels can only be moved by whole steps, and after more than a view's height nothing drawn
	// before is still in sight.
	if (dy != std::floor(dy) || std::fabs(dy) > fRowView->Bounds().Height()) {
		fRowView->Invalidate();
		return;
	}
	BPrivate::ScrollViewPixels(fRowView, 0, (int32)dy);
}


void BColumnListView::_ScrollByWheel(float deltaX, float deltaY)
{
	if (deltaY != 0)
		fVerticalBar->ScrollByWheel(deltaY);
	if (deltaX != 0) {
		// Without a bar the list scrolls itself by the same step the bar would have: a delta of 2
		// moves it by 40.
		if (fHorizontalBar != NULL)
			fHorizontalBar->ScrollByWheel(deltaX);
		else
			ScrollTo(BPoint(fScrollX + deltaX * kHorizontalStep, (float)fScrollY));
	}
}


void BColumnListView::_ContentResized()
{
	_ClampScroll();
	_UpdateScrollBars();
	fRowView->Invalidate();
	fTitleView->Invalidate();
}


// Keeps both offsets within the content: 500 pixels of rows in a view of 200 allow 0 to 300, and
// content smaller than the view allows only 0. A rectangle's Height and Width are one less than
// its pixels, hence the added 1. It draws nothing; that is left to the callers.
void BColumnListView::_ClampScroll()
{
	BRect bounds = fRowView->Bounds();
	double maxY = std::max(0.0, fRows->TotalHeight() - (bounds.Height() + 1));
	float maxX = std::max(0.0f, _ContentWidth() - (bounds.Width() + 1));
	fScrollY = std::clamp(fScrollY, 0.0, maxY);
	fScrollX = std::clamp(fScrollX, 0.0f, maxX);
}


// Any number of calls before the next drawing pass lead to one update. Without a window there is
// no pass to wait for, so the bars are updated at once.
void BColumnListView::_ScheduleScrollBars()
{
	if (fScrollBarsPending)
		return;
	BWindow* window = Window();
	if (window == NULL) {
		_UpdateScrollBars();
		return;
	}
	// Brought up to date when they are drawn next: a message a burst would
	// wake the window for every few rows of a stream. They invalidate
	// what changes of them then, often the vertical thumb alone.
	fScrollBarsPending = true;
	BPrivate::CallBeforeNextPass(this, [this] {
		// A direct _UpdateScrollBars may have come first and cleared the flag, and then there is
		// nothing left to do.
		if (fScrollBarsPending)
			_UpdateScrollBars();
	});
}


void BColumnListView::_UpdateScrollBars()
{
	fScrollBarsPending = false;
	// Setting range and value can call ValueChanged, which must not scroll the list while this is
	// set.
	fInScrollBarUpdate = true;
	BRect bounds = fRowView->Bounds();
	double height = fRows->TotalHeight();
	double visibleHeight = bounds.Height() + 1;
	float rowHeight = fRows->Count() > 0 ? fRows->At(0)->fHeight : kDefaultRowHeight;
	fVerticalBar->SetRange(0, (float)std::max(0.0, height - visibleHeight));
	// The visible share of the content: 400 of 16000 pixels give 0.025. An empty list gives 1,
	// which also avoids dividing by zero.
	fVerticalBar->SetProportion(height > 0 ? (float)std::min(1.0, visibleHeight / height) : 1);
	// A large step leaves one row of the old page in sight, but is at least one row when the view
	// is lower than two. The first row's height stands for all.
	fVerticalBar->SetSteps(rowHeight, std::max(rowHeight, (float)visibleHeight - rowHeight));
	fVerticalBar->SetValue((float)fScrollY);
	if (fHorizontalBar != NULL) {
		float width = _ContentWidth();
		float visibleWidth = bounds.Width() + 1;
		fHorizontalBar->SetRange(0, std::max(0.0f, width - visibleWidth));
		fHorizontalBar->SetProportion(width > 0 ? std::min(1.0f, visibleWidth / width) : 1);
		fHorizontalBar->SetSteps(kHorizontalStep,
			std::max(kHorizontalStep, visibleWidth - kHorizontalStep));
		fHorizontalBar->SetValue(fScrollX);
	}
	fInScrollBarUpdate = false;
}



float BColumnListView::_ContentWidth() const
{
	float width = 0;
	for (const BColumn* column : fColumns) {
		if (column->fVisible)
			width += column->fWidth + 1;
	}
	return width;
}



void BColumnListView::_ColumnsChanged()
{
	_ClampScroll();
	fTitleView->Invalidate();
	fRowView->Invalidate();
	_ScheduleScrollBars();
}


// The index must still be valid in the store, so callers that remove a row call this before the
// removal. The area reaches to the view's bottom, to cover the space that removed rows leave.
void BColumnListView::_InvalidateRowsFrom(int32 index)
{
	BRect bounds = fRowView->Bounds();
	float top = (float)(fRows->TopOf(index) - fScrollY);
	if (top > bounds.bottom)
		return;
	fRowView->Invalidate(BRect(bounds.left, std::max(bounds.top, top), bounds.right,
		bounds.bottom));
}


void BColumnListView::_InvalidateRow(const BRow* row)
{
	int32 index = fRows->IndexOf(row);
	if (index < 0)
		return;
	BRect bounds = fRowView->Bounds();
	float top = (float)(fRows->TopOf(index) - fScrollY);
	float bottom = top + row->fHeight - 1;
	if (bottom < bounds.top || top > bounds.bottom)
		return;
	fRowView->Invalidate(BRect(bounds.left, top, bounds.right, bottom));
}


// The first key that tells the rows apart decides, and a descending key turns its sign round. Each
// side has its own scratch field, as both texts are needed at the same time.
int BColumnListView::_CompareRows(const BRow* row1, const BRow* row2) const
{
	BPrivate::BorrowedStringField firstText, secondText;
	for (BColumn* column : fSortColumns) {
		int result = column->CompareFields(row1->_FieldToRead(column->fFieldID, &firstText),
			row2->_FieldToRead(column->fFieldID, &secondText));
		if (result != 0)
			return column->fSortAscending ? result : -result;
	}
	return 0;
}


// The place behind all rows that compare equal, so that rows added later come later among equals,
// just as the stable sort keeps them. The stored rows must already be in sort order.
int32 BColumnListView::_SortedIndexFor(const BRow* row) const
{
	return fRows->UpperBound(row,
		[this](const BRow* a, const BRow* b) { return _CompareRows(a, b) < 0; });
}


// Rebuilds the store from a sorted copy. Rows stay the same objects, so focus, anchor and
// selection, which belong to rows and not to indices, remain valid.
void BColumnListView::_Sort()
{
	if (fSortColumns.empty())
		return;
	std::vector<BRow*> rows;
	fRows->TakeAll(&rows);
	std::stable_sort(rows.begin(), rows.end(),
		[this](const BRow* a, const BRow* b) { return _CompareRows(a, b) < 0; });
	for (BRow* row : rows)
		fRows->Append(row);
	fRowView->Invalidate();
}


// #pragma mark - Selection


void BColumnListView::SetSelectionMode(list_view_type mode)
{
	fSelectionMode = mode;
	if (mode == B_SINGLE_SELECTION_LIST && fSelectedCount > 1) {
		// One row survives the change of mode: the focus row if it is selected, or else the first
		// selected one.
		BRow* keep = fFocusRow != NULL && fFocusRow->fSelected ? fFocusRow : CurrentSelection();
		_SelectRange(IndexOf(keep), IndexOf(keep));
	}
}


list_view_type BColumnListView::SelectionMode() const
{
	return fSelectionMode;
}


void BColumnListView::AddToSelection(BRow* row)
{
	if (!fRows->Contains(row) || row->fSelected)
		return;
	if (fSelectionMode == B_SINGLE_SELECTION_LIST) {
		_SelectRange(IndexOf(row), IndexOf(row));
		return;
	}
	_Select(row, true);
	_NotifySelection();
}


void BColumnListView::Deselect(BRow* row)
{
	if (!fRows->Contains(row) || !row->fSelected)
		return;
	_Select(row, false);
	_NotifySelection();
}


void BColumnListView::DeselectAll()
{
	if (fSelectedCount == 0)
		return;
	_SelectRange(-1, -1);
}


void BColumnListView::SelectAll()
{
	if (fSelectionMode == B_SINGLE_SELECTION_LIST || fRows->Count() == 0)
		return;
	if (fSelectedCount == fRows->Count())
		return;
	// Sets the flags directly, with one redraw and one notification at the end, where _Select
	// would look up and invalidate each row.
	fRows->ForEach(0, [](BRow* row, int32) {
		row->fSelected = true;
		return true;
	});
	fSelectedCount = fRows->Count();
	fRowView->Invalidate();
	_NotifySelection();
}


// Walks the selection: NULL gives the first selected row, and passing the last result gives the
// next one, until NULL ends it. A row that is no longer in the list also gives NULL.
BRow* BColumnListView::CurrentSelection(BRow* lastSelected) const
{
	if (fSelectedCount == 0)
		return NULL;
	int32 first = 0;
	if (lastSelected != NULL) {
		first = fRows->IndexOf(lastSelected);
		if (first < 0)
			return NULL;
		first++;
	}
	BRow* found = NULL;
	fRows->ForEach(first, [&](BRow* row, int32) {
		if (row->fSelected)
			found = row;
		return found == NULL;
	});
	return found;
}


int32 BColumnListView::CountSelectedRows() const
{
	return fSelectedCount;
}


BRow* BColumnListView::FocusRow() const
{
	return fFocusRow;
}


void BColumnListView::SetFocusRow(int32 index, bool select)
{
	SetFocusRow(fRows->At(index), select);
}


void BColumnListView::SetFocusRow(BRow* row, bool select)
{
	if (row != NULL && !fRows->Contains(row))
		return;
	_SetFocus(row);
	if (select && row != NULL) {
		fAnchorRow = row;
		_SelectRange(IndexOf(row), IndexOf(row));
	}
}


void BColumnListView::SetSelectionMessage(BMessage* message)
{
	// The list owns the message from here on, and the one set before is deleted.
	fSelectionMessage.reset(message);
}


BMessage* BColumnListView::SelectionMessage() const
{
	return fSelectionMessage.get();
}


uint32 BColumnListView::SelectionCommand() const
{
	return fSelectionMessage != NULL ? fSelectionMessage->what : 0;
}


void BColumnListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}


BMessage* BColumnListView::InvocationMessage() const
{
	return Message();
}


uint32 BColumnListView::InvocationCommand() const
{
	return Command();
}


void BColumnListView::_Select(BRow* row, bool selected)
{
	if (row->fSelected == selected)
		return;
	row->fSelected = selected;
	fSelectedCount += selected ? 1 : -1;
	_InvalidateRow(row);
}


// Makes the rows from one index to the other, in either order and both included, the whole
// selection, and notifies once if anything changed. With -1 for both, each selected row lies
// outside the range and none is added, which clears the selection.
void BColumnListView::_SelectRange(int32 from, int32 to)
{
	if (from > to)
		std::swap(from, to);
	bool changed = false;
	// Only the rows that change are touched, so a click in a long list
	// with one row selected costs a look at the selected rows only.
	if (fSelectedCount > 0) {
		// A copy, because _Select lowers fSelectedCount during the walk. The walk ends with the
		// last row that was selected at its start.
		int32 remaining = fSelectedCount;
		fRows->ForEach(0, [&](BRow* row, int32 index) {
			if (row->fSelected) {
				remaining--;
				if (index < from || index > to) {
					_Select(row, false);
					changed = true;
				}
			}
			return remaining > 0;
		});
	}
	if (from >= 0) {
		fRows->ForEach(from, [&](BRow* row, int32 index) {
			if (!row->fSelected) {
				_Select(row, true);
				changed = true;
			}
			return index < to;
		});
	}
	if (changed)
		_NotifySelection();
}


void BColumnListView::_NotifySelection()
{
	SelectionChanged();
}


void BColumnListView::_SetFocus(BRow* row)
{
	if (row == fFocusRow)
		return;
	if (fFocusRow != NULL)
		_InvalidateRow(fFocusRow);
	fFocusRow = row;
	if (row != NULL)
		_InvalidateRow(row);
}


// Moves the focus by delta rows, stopping at either end. Without a focus row it starts at the
// first row going down and at the last going up. The sum is made in 64 bits so that a very large
// delta cannot overflow.
void BColumnListView::_MoveFocus(int32 delta, bool extend)
{
	int32 count = fRows->Count();
	if (count == 0)
		return;
	int32 current = fRows->IndexOf(fFocusRow);
	int64 target;
	if (current < 0)
		target = delta > 0 ? 0 : count - 1;
	else
		target = (int64)current + delta;
	int32 index = (int32)std::clamp(target, (int64)0, (int64)count - 1);
	BRow* row = fRows->At(index);
	if (extend && fSelectionMode == B_MULTIPLE_SELECTION_LIST) {
		// The anchor is the fixed end of the extended range and stays put while the focus moves:
		// anchor 3 with the focus moving to 6 and back to 5 selects 3 to 6, then 3 to 5.
		if (fAnchorRow == NULL)
			fAnchorRow = fFocusRow != NULL ? fFocusRow : row;
		_SetFocus(row);
		_SelectRange(IndexOf(fAnchorRow), index);
	} else {
		fAnchorRow = row;
		_SetFocus(row);
		_SelectRange(index, index);
	}
	ScrollTo(row);
}


// #pragma mark - Copying


void BColumnListView::GetSelectionText(BString* text) const
{
	if (text == NULL)
		return;
	std::string lines;
	BRow::TextScratch scratch;
	int32 remaining = fSelectedCount;
	fRows->ForEach(0, [&](BRow* row, int32) {
		if (!row->fSelected)
			return true;
		bool first = true;
		for (const BColumn* column : fColumns) {
			if (!column->fVisible)
				continue;
			if (!first)
				lines += '\t';
			first = false;
			// Tabs and line breaks inside a text would break the line's cells.
			for (const char* c = row->StringAt(column->fFieldID, &scratch); *c != '\0'; c++)
				lines += *c == '\t' || *c == '\n' || *c == '\r' ? ' ' : *c;
		}
		lines += '\n';
		// Ends the walk at the last selected row, without looking at the rest.
		return --remaining > 0;
	});
	text->SetTo(lines.c_str(), (int32)lines.size());
}


void BColumnListView::_Copy()
{
	if (fSelectedCount == 0)
		return;
	BString text;
	GetSelectionText(&text);
	BPrivate::DesktopClipboard::SetText(std::string(text.String(), text.Length()));
}


void BColumnListView::_CloseColumnMenu()
{
	if (fColumnMenu.IsValid())
		fColumnMenu.SendMessage(B_QUIT_REQUESTED);
	fColumnMenu = BMessenger();
}


// #pragma mark - State


void BColumnListView::SaveState(BMessage* state)
{
	if (state == NULL)
		return;
	// Adding under a name appends, so entries left from an earlier save would otherwise be read
	// first.
	state->MakeEmpty();
	// Entry n of each name belongs to the same column, and the order of the entries is the order
	// of the columns. LoadState relies on both.
	for (const BColumn* column : fColumns) {
		state->AddInt32("ID", column->fFieldID);
		state->AddFloat("width", column->fWidth);
		state->AddBool("visible", column->fVisible);
	}
	state->AddBool("sortingenabled", fSortingEnabled);
	if (!fSortingEnabled)
		return;
	for (const BColumn* column : fSortColumns) {
		state->AddInt32("sortID", column->fFieldID);
		state->AddBool("sortascending", column->fSortAscending);
	}
}


void BColumnListView::LoadState(BMessage* state)
{
	if (state == NULL)
		return;
	int32 id;
	int32 position = 0;
	for (int32 n = 0; state->FindInt32("ID", n, &id) == B_OK; n++) {
		auto found = std::find_if(fColumns.begin(), fColumns.end(),
			[id](const BColumn* column) { return column->fFieldID == id; });
		if (found == fColumns.end())
			continue;
		BColumn* column = *found;
		// Counts only the columns that are found, so there are no gaps: for the saved IDs 5, 9 and
		// 2 without a column 9, 5 goes to place 0 and 2 to place 1. Columns the state does not
		// name end up behind these.
		MoveColumn(column, position++);
		float width;
		// Clamping alone would let a NaN through, as it compares false with both limits.
		if (state->FindFloat("width", n, &width) == B_OK && std::isfinite(width))
			column->fWidth = std::clamp(width, column->fMinWidth, column->fMaxWidth);
		bool visible;
		if (state->FindBool("visible", n, &visible) == B_OK && visible != column->fVisible)
			SetColumnVisible(column, visible);
	}
	_ColumnsChanged();

	// A state that says nothing about sorting leaves the present keys and order alone.
	bool sortingEnabled;
	if (state->FindBool("sortingenabled", &sortingEnabled) != B_OK)
		return;
	// Also clears the present keys, so that the saved ones start from an empty list and keep their
	// saved rank.
	SetSortingEnabled(sortingEnabled);
	bool ascending;
	for (int32 n = 0; state->FindInt32("sortID", n, &id) == B_OK
			&& state->FindBool("sortascending", n, &ascending) == B_OK; n++) {
		if (!fSortingEnabled)
			break;
		auto found = std::find_if(fColumns.begin(), fColumns.end(),
			[id](const BColumn* column) { return column->fFieldID == id; });
		if (found == fColumns.end())
			continue;
		if (std::find(fSortColumns.begin(), fSortColumns.end(), *found) == fSortColumns.end())
			fSortColumns.push_back(*found);
		(*found)->fSortAscending = ascending;
	}
	_Sort();
	fTitleView->Invalidate();
}


border_style BColumnListView::Border() const
{
	return fBorder;
}


int32 BColumnListView::LatchStyle() const
{
	return fLatchStyle;
}


// Must match what Draw paints: one line for the plain border, and for the fancy one a bevel with a
// second line inside it. The children are placed within this inset.
float BColumnListView::_BorderSize() const
{
	switch (fBorder) {
		case B_PLAIN_BORDER:
			return 1;
		case B_FANCY_BORDER:
			return 2;
		default:
			return 0;
	}
}

