#ifndef _COLUMNLISTVIEW_COLUMN_LIST_VIEW_H
#define _COLUMNLISTVIEW_COLUMN_LIST_VIEW_H

#include <columnlistview/Column.h>
#include <columnlistview/Field.h>
#include <columnlistview/Row.h>
#include <app/Messenger.h>
#include <interface/Invoker.h>
#include <interface/ListView.h>
#include <interface/View.h>

#include <memory>
#include <vector>

class BMessage;

namespace BPrivate {
class ListScrollBar;
class RowStore;
class RowView;
class TitleView;
}

// How a row with children shows its latch. The rows of this list have no
// children, so every style draws the same.
enum LatchType {
	B_NO_LATCH,
	B_OPEN_LATCH,
	B_PRESSED_LATCH,
	B_CLOSED_LATCH
};

// A list of rows shown in columns under a title bar.
//
// Columns are bound to the rows' logical field indexes and kept in display
// order; the user resizes and reorders them by dragging their titles, hides
// and shows them from the title bar's menu (secondary button) and, while
// sorting is enabled, sorts by clicking a title (Shift-click adds a further
// sort column; clicking a sort column again turns its direction).
//
// Rows are top-level rows in display order: appended, or put at their
// sorted place while sorting is enabled (after the rows that compare
// equal). Clicking selects a row (Ctrl toggles, Shift extends), the arrow,
// page and Home/End keys move the selection, Enter or a double click
// invokes, Ctrl+A selects all and Ctrl+C copies the selected rows to the
// clipboard as text, one line a row and the visible columns' texts
// separated by tabs. Only the rows in sight are drawn.
//
// Every call is made with the window locked, as for any view.
class BColumnListView : public BView, public BInvoker {
public:
							// latchStyle is a LatchType.
							BColumnListView(BRect rect, const char* name, uint32 resizingMode,
								uint32 flags, border_style border = B_NO_BORDER,
								bool showHorizontalScrollbar = true,
								int32 latchStyle = B_NO_LATCH);
	virtual					~BColumnListView();

	// Hooks. SelectionChanged is called after the user or a call changed
	// the selection; the default sends the selection message. ItemInvoked
	// is called on Enter and double clicks; the default calls Invoke().
	virtual	void			SelectionChanged();
	virtual	void			ItemInvoked();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focus = true);
	virtual	void			SetFont(const BFont* font, uint32 mask = B_FONT_ALL);

	// Columns, in display order. AddColumn takes over column, appends it at
	// the right and binds it to logicalFieldIndex; a column bound to that
	// index already is removed and deleted first. The width is clamped into
	// the column's limits.
			void			AddColumn(BColumn* column, int32 logicalFieldIndex);
			void			MoveColumn(BColumn* column, int32 index);
			// Gives the column back to the caller, who deletes it.
			void			RemoveColumn(BColumn* column);
			int32			CountColumns(bool visibleOnly = false) const;
			// By display position, hidden columns included; NULL outside.
			BColumn*		ColumnAt(int32 index) const;
			// The visible column under point (this view's coordinates), or NULL.
			BColumn*		ColumnAt(BPoint point) const;
			int32			IndexOfColumn(const BColumn* column) const;
			void			SetColumnVisible(BColumn* column, bool visible);
			void			SetColumnVisible(int32 index, bool visible);
			bool			IsColumnVisible(int32 index) const;
			// Widens or narrows the column to its widest field.
			void			ResizeColumnToPreferred(int32 index);

	// Sorting. Both setters empty the sort-column list when they switch;
	// SetSortColumn makes column the only (add false) or the next (add
	// true) sort column, or turns its direction when it is one already, and
	// sorts. It does nothing while sorting is disabled.
			void			SetSortingEnabled(bool enabled);
			bool			SortingEnabled() const;
			void			SetSortColumn(BColumn* column, bool add, bool ascending);
			void			ClearSortColumns();
			int32			CountSortColumns() const;
			// In priority order.
			BColumn*		SortColumnAt(int32 index) const;

	// Rows. The list takes over the rows added to it. parent must be NULL:
	// rows have no children here, and a row given a parent is not taken.
	// Nor is a row that there is no memory to hold; List() tells.
			void			AddRow(BRow* row, BRow* parent = NULL);
			// At index (appended when outside), ignoring the sort order. parent
			// has no default, so that AddRow(row, NULL) means the call above.
			void			AddRow(BRow* row, int32 index, BRow* parent);
			// Gives the row back to the caller, who deletes it.
			void			RemoveRow(BRow* row);
			// Redraws the row and, while sorting, moves it to its sorted place.
			void			UpdateRow(BRow* row);
			// Removes and deletes every row.
			void			Clear();
			// Removes every row as Clear does, but gives the rows back to the
			// caller in display order, who deletes them (a long list a few
			// at a time, if it must not wait for all).
			void			TakeAllRows(std::vector<BRow*>* rows);
			int32			CountRows(BRow* parent = NULL) const;
			// In display order; NULL outside.
			BRow*			RowAt(int32 index, BRow* parent = NULL);
			const BRow*		RowAt(int32 index, BRow* parent = NULL) const;
			// The row under point (this view's coordinates), or NULL.
			BRow*			RowAt(BPoint point);
			// The display index, or -1 for a row not in this list.
			int32			IndexOf(const BRow* row) const;
			// The row's rectangle in this view's coordinates (it may lie
			// outside the part in sight); false for a row not in this list.
			bool			GetRowRect(const BRow* row, BRect* rect) const;

	using BView::ScrollTo;

	// Scrolling. ScrollTo(row) scrolls the least that brings the row into
	// sight; ScrollTo(point) puts that point of the content (x from the
	// first column's left, y from the first row's top) at the left top.
			void			ScrollTo(const BRow* row);
	virtual	void			ScrollTo(BPoint point);
			BPoint			ScrollOffset() const;

	// Selection and the focus row (the one the keyboard moves). In
	// B_SINGLE_SELECTION_LIST mode at most one row is selected by the user.
			void			SetSelectionMode(list_view_type mode);
			list_view_type	SelectionMode() const;
			void			AddToSelection(BRow* row);
			void			Deselect(BRow* row);
			void			DeselectAll();
			void			SelectAll();
			// The first selected row after lastSelected (from the top for
			// NULL), in display order; NULL when there is none.
			BRow*			CurrentSelection(BRow* lastSelected = NULL) const;
			int32			CountSelectedRows() const;
			BRow*			FocusRow() const;
			void			SetFocusRow(int32 index, bool select = false);
			void			SetFocusRow(BRow* row, bool select = false);
			// Take over message (NULL: none).
			void			SetSelectionMessage(BMessage* message);
			BMessage*		SelectionMessage() const;
			uint32			SelectionCommand() const;
			void			SetInvocationMessage(BMessage* message);
			BMessage*		InvocationMessage() const;
			uint32			InvocationCommand() const;

	// The selected rows as the copy command puts them on the clipboard.
			void			GetSelectionText(BString* text) const;

	// The column layout, written after emptying state: for each column in
	// display order "ID" (int32, its logical index), "width" (float) and
	// "visible" (bool); then "sortingenabled" (bool) and, while sorting is
	// enabled, for each sort column in priority order "sortID" (int32) and
	// "sortascending" (bool). LoadState applies such a message; fields it
	// lacks leave the layout as it is.
			void			SaveState(BMessage* state);
			void			LoadState(BMessage* state);

			border_style	Border() const;
			int32			LatchStyle() const;

private:
	friend class BColumn;
	friend class BRow;
	friend class BPrivate::ListScrollBar;
	friend class BPrivate::RowView;
	friend class BPrivate::TitleView;

			float			_BorderSize() const;
			// The scroll bars' ranges follow the content, at once or, for a
			// burst of new rows, once before the next update pass.
			void			_UpdateScrollBars();
			void			_ScheduleScrollBars();
			void			_ScrolledBy(orientation direction, double value);
			void			_RowsScrolled(double oldY, float oldX);
			void			_ClampScroll();
			float			_ContentWidth() const;
			void			_ColumnsChanged();
			void			_InvalidateRowsFrom(int32 index);
			void			_InvalidateRow(const BRow* row);
			int				_CompareRows(const BRow* row1, const BRow* row2) const;
			int32			_SortedIndexFor(const BRow* row) const;
			void			_Sort();
			void			_InsertRow(BRow* row, int32 index);
			void			_Select(BRow* row, bool selected);
			void			_SelectRange(int32 from, int32 to);
			void			_NotifySelection();
			void			_SetFocus(BRow* row);
			void			_ScrollByWheel(float deltaX, float deltaY);
			// The rows part changed size.
			void			_ContentResized();
			// Moves the focus row by delta rows (to an end for the
			// largest values), selecting as the keyboard does.
			void			_MoveFocus(int32 delta, bool extend);
			void			_Copy();
			void			_CloseColumnMenu();

			std::vector<BColumn*> fColumns;		// owned, display order
			std::vector<BColumn*> fSortColumns;	// priority order, not owned
			std::unique_ptr<BPrivate::RowStore> fRows;
			bool			fSortingEnabled;
			border_style	fBorder;
			int32			fLatchStyle;
			bool			fShowHorizontalScrollbar;

			BPrivate::TitleView* fTitleView;	// children, owned by the view tree
			BPrivate::RowView* fRowView;
			BPrivate::ListScrollBar* fVerticalBar;
			BPrivate::ListScrollBar* fHorizontalBar;

			double			fScrollY;			// content pixels above the rows in sight
			float			fScrollX;
			bool			fScrollBarsPending;
			bool			fInScrollBarUpdate;

			list_view_type	fSelectionMode;
			BRow*			fFocusRow;			// not owned; one of the rows
			BRow*			fAnchorRow;			// where Shift selections start
			int32			fSelectedCount;
			std::unique_ptr<BMessage> fSelectionMessage;
			BMessenger		fColumnMenu;		// the open column menu's window
};

#endif
