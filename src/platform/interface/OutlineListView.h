#ifndef _INTERFACE_OUTLINE_LIST_VIEW_H
#define _INTERFACE_OUTLINE_LIST_VIEW_H

#include <interface/ListView.h>

#include <vector>

// A list of items in a tree: an item's subitems are the items after it
// with a deeper outline level. The full list holds every item; the view
// shows only those whose superitems are all expanded, so the indexes of
// BListView (ItemAt, CurrentSelection, Select) count shown items and the
// FullList calls count all of them, collapsed ones included. An item with
// subitems has a triangle left of it that expands or collapses it.
class BOutlineListView : public BListView {
public:
							BOutlineListView(BRect frame, const char* name,
								list_view_type type = B_SINGLE_SELECTION_LIST,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual					~BOutlineListView();

	virtual	void			KeyDown(const char* bytes, int32 numBytes);

	// Appends item to the full list, at its own outline level.
	virtual	bool			AddItem(BListItem* item);
	// Inserts item at fullListIndex of the full list.
	virtual	bool			AddItem(BListItem* item, int32 fullListIndex);
	// Appends item as the last subitem of superitem, one level deeper.
	virtual	bool			AddUnder(BListItem* item, BListItem* superitem);
	// Removing an item removes its subitems with it (not deleted).
	virtual	bool			RemoveItem(BListItem* item);
	virtual	BListItem*		RemoveItem(int32 fullListIndex);
	virtual	bool			RemoveItems(int32 fullListIndex, int32 count);
	virtual	void			MakeEmpty();

			BListItem*		FullListItemAt(int32 fullListIndex) const;
			int32			FullListIndexOf(const BListItem* item) const;
			// The full-list index of the shown item under point, or -1.
			int32			FullListIndexOf(BPoint point) const;
			BListItem*		FullListFirstItem() const;
			BListItem*		FullListLastItem() const;
			bool			FullListHasItem(const BListItem* item) const;
			int32			FullListCountItems() const;
			bool			FullListIsEmpty() const;
	// The full-list index of the index-th selected item, or -1.
			int32			FullListCurrentSelection(int32 index = 0) const;

	// Shows (hides) the item's subitems, keeping their own expanded state.
	virtual	void			Expand(BListItem* item);
	virtual	void			Collapse(BListItem* item);
			bool			IsExpanded(int32 fullListIndex) const;

	// The item whose subitem item is, or NULL.
			BListItem*		Superitem(const BListItem* item) const;
			int32			CountItemsUnder(BListItem* superitem, bool oneLevelOnly) const;
			BListItem*		ItemUnderAt(BListItem* superitem, bool oneLevelOnly,
								int32 index) const;

protected:
	virtual	void			DrawItem(BListItem* item, BRect frame, bool complete);
	virtual	bool			ItemClicked(int32 index, BPoint where);

private:
			// The full-list index after item's last subitem.
			int32			_SubtreeEnd(int32 fullListIndex) const;
			// Rebuilds the shown list from the full list, keeping the selection.
			void			_RebuildShown();
			void			_UpdateSubitemMarks();
			BRect			_ExpanderFrame(const BListItem* item, BRect frame) const;

			std::vector<BListItem*> fFullList;	// not owned
};

#endif
