#ifndef _INTERFACE_LIST_VIEW_H
#define _INTERFACE_LIST_VIEW_H

#include <interface/Invoker.h>
#include <interface/View.h>

#include <vector>

class BListItem;

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST
};

// A column of items, one under the other from the top. The view does not
// own its items: whoever removes one (or deletes the view) deletes it.
//
// A click selects the item under the pointer (Shift or Ctrl extend a
// multiple-selection list), a double click or Enter invokes the invocation
// message, Up, Down, Home, End, Page Up and Page Down move the selection.
// Every change of the selection calls SelectionChanged() and sends the
// selection message. Both messages go to the target, the window when none
// was set, with "when" (int64), "source" (pointer) and "index" (int32, the
// first selected index) added. The list keeps the range of a vertical
// scroll bar that targets it in step with its items; ScrollToSelection
// works with or without one.
class BListView : public BView, public BInvoker {
public:
							BListView(BRect frame, const char* name,
								list_view_type type = B_SINGLE_SELECTION_LIST,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual					~BListView();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focus = true);
	virtual	void			FrameResized(float width, float height);
	virtual	void			TargetedByScrollView(BScrollView* scrollView);
	virtual	void			GetPreferredSize(float* width, float* height);

	// False for NULL, an item already in the list, or an index outside
	// 0..CountItems().
	virtual	bool			AddItem(BListItem* item);
	virtual	bool			AddItem(BListItem* item, int32 index);
	virtual	bool			RemoveItem(BListItem* item);
	virtual	BListItem*		RemoveItem(int32 index);
	virtual	bool			RemoveItems(int32 index, int32 count);
	// Removes every item without deleting them.
	virtual	void			MakeEmpty();

			BListItem*		ItemAt(int32 index) const;
			BListItem*		FirstItem() const;
			BListItem*		LastItem() const;
			int32			IndexOf(const BListItem* item) const;
			// The item under point (view coordinates), or -1.
			int32			IndexOf(BPoint point) const;
			bool			HasItem(const BListItem* item) const;
			int32			CountItems() const;
			bool			IsEmpty() const;
			bool			SwapItems(int32 a, int32 b);
			bool			MoveItem(int32 from, int32 to);

	virtual	void			SetListType(list_view_type type);
			list_view_type	ListType() const;

	// Selects index; extend keeps the rest of a multiple selection.
			void			Select(int32 index, bool extend = false);
			void			Select(int32 from, int32 to, bool extend = false);
			bool			IsItemSelected(int32 index) const;
	// The index-th selected item's index (0 the first), or -1.
			int32			CurrentSelection(int32 index = 0) const;
			void			Deselect(int32 index);
			void			DeselectAll();
			void			DeselectExcept(int32 from, int32 to);

	// Takes over message.
	virtual	void			SetSelectionMessage(BMessage* message);
			BMessage*		SelectionMessage() const;
			uint32			SelectionCommand() const;
	virtual	void			SetInvocationMessage(BMessage* message);
			BMessage*		InvocationMessage() const;
			uint32			InvocationCommand() const;
	virtual	status_t		Invoke(BMessage* message = NULL);

	// Scrolls so that the first selected item is in view.
			void			ScrollToSelection();
	// The item's rectangle in the view's coordinates (invalid for a bad index).
			BRect			ItemFrame(int32 index) const;
			void			InvalidateItem(int32 index);

	// Called after every change of the selection.
	virtual	void			SelectionChanged();

protected:
	// Puts items (not owned) in place of the shown ones, sizing those that
	// are new; the selection is what the items say.
			void			SetShownItems(const std::vector<BListItem*>& items);
	// Draws one item; a subclass may use room left of it.
	virtual	void			DrawItem(BListItem* item, BRect frame, bool complete);
	// Called for a click on index before it selects; true when the
	// subclass took the click.
	virtual	bool			ItemClicked(int32 index, BPoint where);
	// Sends the selection message and calls SelectionChanged().
			void			NotifySelection();

private:
			bool			_SelectRange(int32 from, int32 to, bool extend);
			void			_Relayout();
			void			_UpdateScrollBars();
			void			_ScrollToItem(int32 index);
			void			_SizeItem(BListItem* item);

			std::vector<BListItem*> fItems;		// not owned
			std::vector<float> fTops;			// each item's top, then the total height
			list_view_type	fType;
			BMessage*		fSelectMessage;		// owned
			int32			fAnchor;			// where a Shift click extends from
			int32			fLastClickIndex;	// for telling a double click on one item
};

#endif
