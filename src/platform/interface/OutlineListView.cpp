/*
 * Shows a tree that is stored as one flat vector, where position and outline level alone decide
 * which item lies under which. Adding, removing, expanding and collapsing change the vector or an
 * item's expanded flag, then rebuild the list of shown items and hand it to the base list view.
 * This makes two sets of indexes, and the way from a shown index to a full one goes through the
 * item pointer. An item can be in the vector only once, and none is deleted here. RemoveItems and
 * Collapse deselect the items that vanish before the rebuild and report the change after it.
 */
#include <interface/OutlineListView.h>

#include <interface/ListItem.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Each outline level moves an item right by this much; the expander
// triangle sits in the room before the item.
const float kLevelIndent = 10;
const float kExpanderRoom = 12;

}	// namespace


BOutlineListView::BOutlineListView(BRect frame, const char* name, list_view_type type,
	uint32 resizingMode, uint32 flags)
	:
	BListView(frame, name, type, resizingMode, flags)
{
}


BOutlineListView::~BOutlineListView()
{
}


void BOutlineListView::KeyDown(const char* bytes, int32 numBytes)
{
	BListItem* selected = ItemAt(CurrentSelection());
	// The arrow is used up even when the item already is in the wanted state; for items without
	// subitems it goes on to the base class.
	if (numBytes == 1 && selected != NULL && selected->_HasSubitems()) {
		if (bytes[0] == B_RIGHT_ARROW) {
			Expand(selected);
			return;
		}
		if (bytes[0] == B_LEFT_ARROW) {
			Collapse(selected);
			return;
		}
	}
	BListView::KeyDown(bytes, numBytes);
}


// #pragma mark - Items


bool BOutlineListView::AddItem(BListItem* item)
{
	return AddItem(item, FullListCountItems());
}


bool BOutlineListView::AddItem(BListItem* item, int32 fullListIndex)
{
	// An index equal to the count appends. Duplicates are refused because lookups by pointer stop
	// at the first match.
	if (item == NULL || fullListIndex < 0 || fullListIndex > FullListCountItems()
		|| FullListHasItem(item))
		return false;
	fFullList.insert(fFullList.begin() + fullListIndex, item);
	_RebuildShown();
	return true;
}


bool BOutlineListView::AddUnder(BListItem* item, BListItem* superitem)
{
	int32 super = FullListIndexOf(superitem);
	if (item == NULL || super < 0 || FullListHasItem(item))
		return false;
	// The level is set only after the checks, so a refused item keeps its own. With levels 0, 1,
	// 2, 0, adding under the first item gives level 1 at index 3, after the whole subtree.
	item->fLevel = superitem->OutlineLevel() + 1;
	return AddItem(item, _SubtreeEnd(super));
}


bool BOutlineListView::RemoveItem(BListItem* item)
{
	return RemoveItem(FullListIndexOf(item)) != NULL;
}


BListItem* BOutlineListView::RemoveItem(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == NULL)
		return NULL;
	// The subitems go too, but only this item is returned; a caller that owns them must collect
	// them beforehand.
	RemoveItems(fullListIndex, 1);
	return item;
}


bool BOutlineListView::RemoveItems(int32 fullListIndex, int32 count)
{
	if (fullListIndex < 0 || count < 0 || fullListIndex + count > FullListCountItems())
		return false;
	// Each removed item takes its subitems with it.
	int32 end = fullListIndex;
	// Here count means subtrees, not entries: with levels 0, 1, 1, 0, 0, removing 2 from index 0
	// moves end to 3 and then 4, so four entries go. The second test stops the loop when subitems
	// have used up the list early.
	for (int32 i = 0; i < count && end < FullListCountItems(); i++)
		end = _SubtreeEnd(end);
	bool selected = false;
	for (int32 i = fullListIndex; i < end; i++) {
		if (fFullList[i]->IsSelected()) {
			fFullList[i]->Deselect();
			selected = true;
		}
	}
	fFullList.erase(fFullList.begin() + fullListIndex, fFullList.begin() + end);
	_RebuildShown();
	// Reported last, so that whoever is told finds the list already rebuilt.
	if (selected)
		NotifySelection();
	return true;
}


void BOutlineListView::MakeEmpty()
{
	fFullList.clear();
	BListView::MakeEmpty();
}


BListItem* BOutlineListView::FullListItemAt(int32 fullListIndex) const
{
	if (fullListIndex < 0 || fullListIndex >= FullListCountItems())
		return NULL;
	return fFullList[fullListIndex];
}


int32 BOutlineListView::FullListIndexOf(const BListItem* item) const
{
	auto found = std::find(fFullList.begin(), fFullList.end(), item);
	return found != fFullList.end() ? (int32)(found - fFullList.begin()) : -1;
}


int32 BOutlineListView::FullListIndexOf(BPoint point) const
{
	// A miss passes through as NULL, which is never stored in the full list, and so comes out as
	// -1.
	return FullListIndexOf(ItemAt(IndexOf(point)));
}


BListItem* BOutlineListView::FullListFirstItem() const
{
	return FullListItemAt(0);
}


BListItem* BOutlineListView::FullListLastItem() const
{
	return FullListItemAt(FullListCountItems() - 1);
}


bool BOutlineListView::FullListHasItem(const BListItem* item) const
{
	return FullListIndexOf(item) >= 0;
}


int32 BOutlineListView::FullListCountItems() const
{
	return (int32)fFullList.size();
}


bool BOutlineListView::FullListIsEmpty() const
{
	return fFullList.empty();
}


int32 BOutlineListView::FullListCurrentSelection(int32 index) const
{
	return FullListIndexOf(ItemAt(CurrentSelection(index)));
}


// #pragma mark - Expanding


void BOutlineListView::Expand(BListItem* item)
{
	// NULL is caught by the lookup, before item is used.
	if (!FullListHasItem(item) || item->IsExpanded())
		return;
	item->SetExpanded(true);
	_RebuildShown();
}


void BOutlineListView::Collapse(BListItem* item)
{
	int32 index = FullListIndexOf(item);
	if (index < 0 || !item->IsExpanded())
		return;
	item->SetExpanded(false);
	// Hidden items cannot stay selected.
	bool selected = false;
	// The whole subtree is searched, not just the next level, since deeper items may have been
	// shown as well.
	for (int32 i = index + 1; i < _SubtreeEnd(index); i++) {
		if (fFullList[i]->IsSelected()) {
			fFullList[i]->Deselect();
			selected = true;
		}
	}
	_RebuildShown();
	if (selected)
		NotifySelection();
}


bool BOutlineListView::IsExpanded(int32 fullListIndex) const
{
	BListItem* item = FullListItemAt(fullListIndex);
	return item != NULL && item->IsExpanded();
}


BListItem* BOutlineListView::Superitem(const BListItem* item) const
{
	int32 index = FullListIndexOf(item);
	if (index < 0)
		return NULL;
	// The nearest earlier item with a lower level is the superitem, even if levels are skipped:
	// with levels 0, 2, 1 the last item belongs to the first.
	for (int32 i = index - 1; i >= 0; i--) {
		if (fFullList[i]->OutlineLevel() < item->OutlineLevel())
			return fFullList[i];
	}
	return NULL;
}


int32 BOutlineListView::CountItemsUnder(BListItem* superitem, bool oneLevelOnly) const
{
	int32 count = 0;
	// Each step searches again from the start of the subtree, so the cost grows with the square of
	// its size.
	while (ItemUnderAt(superitem, oneLevelOnly, count) != NULL)
		count++;
	return count;
}


BListItem* BOutlineListView::ItemUnderAt(BListItem* superitem, bool oneLevelOnly,
	int32 index) const
{
	// NULL stands for the root: every item is under it.
	int32 begin = 0;
	int32 end = FullListCountItems();
	uint32 level = 0;
	if (superitem != NULL) {
		int32 super = FullListIndexOf(superitem);
		if (super < 0)
			return NULL;
		begin = super + 1;
		end = _SubtreeEnd(super);
		level = superitem->OutlineLevel() + 1;
	}
	for (int32 i = begin; i < end; i++) {
		BListItem* item = fFullList[i];
		if (oneLevelOnly && item->OutlineLevel() != level)
			continue;
		// The index runs down only on items that pass the level test. Under the first of levels 0,
		// 1, 2, 1, index 1 means the last item with oneLevelOnly and the third without. A negative
		// index finds nothing.
		if (index-- == 0)
			return item;
	}
	return NULL;
}


// #pragma mark - Drawing and clicks


void BOutlineListView::DrawItem(BListItem* item, BRect frame, bool complete)
{
	BRect content = frame;
	// The expander's room is kept for items without subitems too, so that items of one level line
	// up; level 2 starts 2 * 10 + 12 = 32 to the right.
	content.left += item->OutlineLevel() * kLevelIndent + kExpanderRoom;
	if (item->_HasSubitems()) {
		BRect expander = _ExpanderFrame(item, frame);
		float middleX = std::floor((expander.left + expander.right) / 2);
		float middleY = std::floor((expander.top + expander.bottom) / 2);
		PushState();
		SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
		if (item->IsExpanded())
			FillTriangle(BPoint(middleX - 3, middleY - 1), BPoint(middleX + 3, middleY - 1),
				BPoint(middleX, middleY + 2));
		else
			FillTriangle(BPoint(middleX - 1, middleY - 3), BPoint(middleX - 1, middleY + 3),
				BPoint(middleX + 2, middleY));
		PopState();
	}
	item->DrawItem(this, content, complete);
}


bool BOutlineListView::ItemClicked(int32 index, BPoint where)
{
	BListItem* item = ItemAt(index);
	if (item == NULL || !item->_HasSubitems()
		|| !_ExpanderFrame(item, ItemFrame(index)).Contains(where))
		return false;
	// Clicks beside the triangle have returned false by now, leaving the item's expanded state
	// alone.
	if (item->IsExpanded())
		Collapse(item);
	else
		Expand(item);
	return true;
}


// #pragma mark - Private


int32 BOutlineListView::_SubtreeEnd(int32 fullListIndex) const
{
	// The index must be valid, as it is not tested here. The item itself is always counted, so the
	// result is at least one past it.
	uint32 level = fFullList[fullListIndex]->OutlineLevel();
	int32 end = fullListIndex + 1;
	while (end < FullListCountItems() && fFullList[end]->OutlineLevel() > level)
		end++;
	return end;
}


void BOutlineListView::_RebuildShown()
{
	// The marks depend on neighbours in the full list, so any insertion or removal can change
	// them; they are renewed before the items are shown.
	_UpdateSubitemMarks();
	std::vector<BListItem*> shown;
	// Items deeper than a collapsed item are hidden until the level
	// comes back up to it.
	uint32 hiddenBelow = std::numeric_limits<uint32>::max();
	// With A (0, collapsed), B (1, expanded), C (2) and D (0), A sets the limit to 0, B and C are
	// skipped, and D lifts it again. B's flag is not touched, so C reappears with B once A is
	// expanded.
	for (BListItem* item : fFullList) {
		if (item->OutlineLevel() > hiddenBelow)
			continue;
		hiddenBelow = std::numeric_limits<uint32>::max();
		shown.push_back(item);
		if (!item->IsExpanded())
			hiddenBelow = item->OutlineLevel();
	}
	SetShownItems(shown);
}


void BOutlineListView::_UpdateSubitemMarks()
{
	for (size_t i = 0; i < fFullList.size(); i++) {
		// Looking at the next entry is enough, because an item's first subitem directly follows
		// it.
		bool has = i + 1 < fFullList.size()
			&& fFullList[i + 1]->OutlineLevel() > fFullList[i]->OutlineLevel();
		fFullList[i]->_SetHasSubitems(has);
	}
}


BRect BOutlineListView::_ExpanderFrame(const BListItem* item, BRect frame) const
{
	float left = frame.left + item->OutlineLevel() * kLevelIndent;
	// Rectangle edges are inclusive: at level 2 the expander covers 20 to 31 and the item's
	// content starts at 32.
	return BRect(left, frame.top, left + kExpanderRoom - 1, frame.bottom);
}
