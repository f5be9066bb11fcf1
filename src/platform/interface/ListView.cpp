/*
 * Stacks items in a column and turns clicks and keys into selection changes and messages.
 * SetShownItems() is where the item array is replaced; it sizes newcomers and has _Relayout()
 * rebuild fTops, which drawing, hit testing and scrolling then read. The selected state lives in
 * the items themselves, so the list finds its selection by scanning them. Methods that change the
 * selection finish with NotifySelection(), which calls the hook and then sends the selection
 * message.
 */
#include <interface/ListView.h>

#include <app/Message.h>
#include <interface/ListItem.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/Window.h>
#include <kernel/OS.h>

#include <algorithm>
#include <cmath>

namespace {

// The step of the scroll bar when the list is empty.
const float kDefaultStep = 16;

}	// namespace


// fTops starts with a single 0, the total height of an empty list, so fTops.back() is valid before
// the first item arrives.
BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(),
	fTops{ 0 },
	fType(type),
	fSelectMessage(NULL),
	fAnchor(-1),
	fLastClickIndex(-1)
{
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
}


BListView::~BListView()
{
	delete fSelectMessage;
}


void BListView::AttachedToWindow()
{
	// A target set before attaching is kept; the window is only the fallback.
	if (!Messenger().IsValid())
		SetTarget(Window());
	// Items added earlier were measured without a window, so they are measured again before the
	// layout uses their heights.
	for (BListItem* item : fItems)
		_SizeItem(item);
	_Relayout();
	BView::AttachedToWindow();
}


void BListView::Draw(BRect updateRect)
{
	if (fItems.empty())
		return;
	// The first item that reaches into the update.
	auto first = std::upper_bound(fTops.begin(), fTops.end() - 1, updateRect.top);
	// upper_bound() finds the first top below the update's edge, and the row before it is the one
	// that reaches in. With tops 0, 20, 40 and an update from 25 it finds entry 2, so drawing
	// starts at row 1. An update above the first row would give -1, hence the max().
	int32 index = std::max<int32>(0, (int32)(first - fTops.begin()) - 1);
	for (; index < CountItems() && fTops[index] <= updateRect.bottom; index++)
		DrawItem(fItems[index], ItemFrame(index), false);
}


void BListView::MouseDown(BPoint where)
{
	if ((Flags() & B_NAVIGABLE) && !IsFocus())
		MakeFocus(true);
	int32 index = IndexOf(where);
	if (index < 0)
		return;
	// When the subclass takes the click, the anchor and the last clicked row stay as they were.
	if (ItemClicked(index, where))
		return;

	int32 clicks = 1;
	int32 modifiers = 0;
	if (BMessage* message = Window()->CurrentMessage()) {
		message->FindInt32("clicks", &clicks);
		message->FindInt32("modifiers", &modifiers);
	}
	// Two quick clicks on different rows do not count as a double click.
	bool doubleClick = clicks >= 2 && index == fLastClickIndex;
	fLastClickIndex = index;

	// The anchor is not moved here, so further Shift clicks pivot on the same row: with anchor 3,
	// a click on 6 selects 3 to 6 and a following click on 1 selects 1 to 3.
	if (fType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) && fAnchor >= 0) {
		Select(std::min(fAnchor, index), std::max(fAnchor, index), false);
	} else if (fType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_COMMAND_KEY)) {
		if (IsItemSelected(index))
			Deselect(index);
		else
			Select(index, true);
		fAnchor = index;
	} else {
		Select(index);
		fAnchor = index;
	}
	// This comes after the selection change, because Invoke() reports the rows selected at that
	// moment.
	if (doubleClick)
		Invoke();
}


void BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || fItems.empty()) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	// With several rows selected, the keys start from the first of them, and Select(target) then
	// leaves just one.
	int32 current = CurrentSelection();
	int32 last = CountItems() - 1;
	float page = Bounds().Height();
	int32 target = -1;
	switch (bytes[0]) {
		case B_UP_ARROW:
			target = current < 0 ? last : std::max<int32>(0, current - 1);
			break;
		case B_DOWN_ARROW:
			target = current < 0 ? 0 : std::min(last, current + 1);
			break;
		case B_HOME:
			target = 0;
			break;
		case B_END:
			target = last;
			break;
		case B_PAGE_UP:
		case B_PAGE_DOWN: {
			float y = current < 0 ? Bounds().top : ItemFrame(current).top;
			y += bytes[0] == B_PAGE_UP ? -page : page;
			// The clamp keeps y inside the rows, so paging past an end lands on the first or last
			// row. With ten rows of 20, a page of 99 and the current top at 160, 259 becomes 199,
			// which is row 9. The upper limit cannot fall below 0, since the list is not empty
			// here and _Relayout() makes each row at least 1 high.
			target = IndexOf(BPoint(0, std::clamp(y, 0.0f, fTops.back() - 1)));
			break;
		}
		case B_ENTER:
		case B_SPACE:
			if (current >= 0)
				Invoke();
			return;
		default:
			BView::KeyDown(bytes, numBytes);
			return;
	}
	if (target < 0)
		return;
	Select(target);
	// A later Shift click extends from the row the keys reached.
	fAnchor = target;
	ScrollToSelection();
}


void BListView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// A scroll view around the list shows the focus on its frame.
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->Invalidate();
}


void BListView::FrameResized(float width, float height)
{
	_UpdateScrollBars();
}


void BListView::TargetedByScrollView(BScrollView* scrollView)
{
	_UpdateScrollBars();
}


// Item widths and fTops count pixels, while a view's size is right minus left, hence the - 1. An
// empty list answers with its present size.
void BListView::GetPreferredSize(float* width, float* height)
{
	float widest = 0;
	for (BListItem* item : fItems)
		widest = std::max(widest, item->Width());
	if (width != NULL)
		*width = fItems.empty() ? Bounds().Width() : widest - 1;
	if (height != NULL)
		*height = fItems.empty() ? Bounds().Height() : fTops.back() - 1;
}


// #pragma mark - Items


bool BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}


bool BListView::AddItem(BListItem* item, int32 index)
{
	if (item == NULL || index < 0 || index > CountItems() || HasItem(item))
		return false;
	// The change is made on a copy, because SetShownItems() recognizes new items by their absence
	// from fItems. Inserting into fItems directly would leave the item unsized.
	std::vector<BListItem*> items = fItems;
	items.insert(items.begin() + index, item);
	SetShownItems(items);
	// An item can arrive already selected; in a single-selection list it takes the place of the
	// earlier selection.
	if (item->IsSelected()) {
		if (fType == B_SINGLE_SELECTION_LIST)
			DeselectExcept(index, index);
		NotifySelection();
	}
	return true;
}


bool BListView::RemoveItem(BListItem* item)
{
	// An unknown item gives index -1, which the other overload answers with NULL.
	return RemoveItem(IndexOf(item)) != NULL;
}


BListItem* BListView::RemoveItem(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == NULL)
		return NULL;
	std::vector<BListItem*> items = fItems;
	items.erase(items.begin() + index);
	SetShownItems(items);
	// An anchor past the end would make Select() reject the range of the next Shift click.
	if (fAnchor >= CountItems())
		fAnchor = -1;
	// The item leaves the list deselected, so it does not bring a selection along if it is added
	// again. The notification follows SetShownItems(), so SelectionChanged() sees the list without
	// it.
	if (item->IsSelected()) {
		item->Deselect();
		NotifySelection();
	}
	return item;
}


bool BListView::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	bool selected = false;
	std::vector<BListItem*> items = fItems;
	for (int32 i = index; i < index + count; i++) {
		// Rows are deselected quietly here, and one notification after the removal covers them
		// together.
		if (fItems[i]->IsSelected()) {
			fItems[i]->Deselect();
			selected = true;
		}
	}
	items.erase(items.begin() + index, items.begin() + index + count);
	SetShownItems(items);
	fAnchor = -1;
	if (selected)
		NotifySelection();
	return true;
}


void BListView::MakeEmpty()
{
	// This must be read before the loop below, which clears the state it looks at.
	bool selected = CurrentSelection() >= 0;
	for (BListItem* item : fItems)
		item->Deselect();
	SetShownItems({});
	fAnchor = -1;
	if (selected)
		NotifySelection();
}


BListItem* BListView::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fItems[index];
}


BListItem* BListView::FirstItem() const
{
	return ItemAt(0);
}


BListItem* BListView::LastItem() const
{
	return ItemAt(CountItems() - 1);
}


int32 BListView::IndexOf(const BListItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found != fItems.end() ? (int32)(found - fItems.begin()) : -1;
}


int32 BListView::IndexOf(BPoint point) const
{
	if (fItems.empty() || point.y < 0 || point.y >= fTops.back())
		return -1;
	// A point on a border belongs to the lower row: with tops 0, 20, 40, y = 20 finds entry 2 and
	// returns 1. The check above keeps y below the total, so the result is a valid row.
	auto after = std::upper_bound(fTops.begin(), fTops.end(), point.y);
	return (int32)(after - fTops.begin()) - 1;
}


bool BListView::HasItem(const BListItem* item) const
{
	return IndexOf(item) >= 0;
}


int32 BListView::CountItems() const
{
	return (int32)fItems.size();
}


bool BListView::IsEmpty() const
{
	return fItems.empty();
}


bool BListView::SwapItems(int32 a, int32 b)
{
	if (ItemAt(a) == NULL || ItemAt(b) == NULL)
		return false;
	std::vector<BListItem*> items = fItems;
	std::swap(items[a], items[b]);
	SetShownItems(items);
	return true;
}


bool BListView::MoveItem(int32 from, int32 to)
{
	if (ItemAt(from) == NULL || ItemAt(to) == NULL)
		return false;
	std::vector<BListItem*> items = fItems;
	BListItem* item = items[from];
	items.erase(items.begin() + from);
	// The target index counts in the list without the item: moving 0 to 2 in A, B, C gives B, C,
	// A.
	items.insert(items.begin() + to, item);
	SetShownItems(items);
	return true;
}


void BListView::SetListType(list_view_type type)
{
	fType = type;
	// Index 1 asks for a second selected row; without one there is nothing to reduce.
	if (type == B_SINGLE_SELECTION_LIST && CurrentSelection(1) >= 0) {
		int32 first = CurrentSelection();
		DeselectExcept(first, first);
	}
}


list_view_type BListView::ListType() const
{
	return fType;
}


// #pragma mark - Selection


void BListView::Select(int32 index, bool extend)
{
	Select(index, index, extend);
}


void BListView::Select(int32 from, int32 to, bool extend)
{
	if (from > to || ItemAt(from) == NULL || ItemAt(to) == NULL)
		return;
	if (_SelectRange(from, to, extend))
		NotifySelection();
}


// Applies the range and returns whether any item changed, so selecting what is already selected
// sends no message.
bool BListView::_SelectRange(int32 from, int32 to, bool extend)
{
	// A single-selection list holds one item: the last one asked for.
	if (fType == B_SINGLE_SELECTION_LIST) {
		from = to;
		extend = false;
	}
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		BListItem* item = fItems[i];
		bool inside = i >= from && i <= to;
		// Rows outside the range keep their state only when extending. With 1 and 4 selected,
		// selecting 2 to 3 leaves 2 and 3, or 1 to 4 when extend is set.
		bool selected = inside || (extend && item->IsSelected());
		if (selected == item->IsSelected())
			continue;
		if (selected)
			item->Select();
		else
			item->Deselect();
		InvalidateItem(i);
		changed = true;
	}
	return changed;
}


bool BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != NULL && item->IsSelected();
}


int32 BListView::CurrentSelection(int32 index) const
{
	if (index < 0)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		// The countdown runs only for selected rows, because && stops before it otherwise. With 2,
		// 5 and 7 selected, index 1 drops to 0 at row 2 and returns 5.
		if (fItems[i]->IsSelected() && index-- == 0)
			return i;
	}
	return -1;
}


void BListView::Deselect(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == NULL || !item->IsSelected())
		return;
	item->Deselect();
	InvalidateItem(index);
	NotifySelection();
}


void BListView::DeselectAll()
{
	// The range from -1 to -2 is empty, so no row is spared.
	DeselectExcept(-1, -2);
}


void BListView::DeselectExcept(int32 from, int32 to)
{
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		if ((i >= from && i <= to) || !fItems[i]->IsSelected())
			continue;
		fItems[i]->Deselect();
		InvalidateItem(i);
		changed = true;
	}
	if (changed)
		NotifySelection();
}


void BListView::SetSelectionMessage(BMessage* message)
{
	delete fSelectMessage;
	fSelectMessage = message;
}


BMessage* BListView::SelectionMessage() const
{
	return fSelectMessage;
}


uint32 BListView::SelectionCommand() const
{
	return fSelectMessage != NULL ? fSelectMessage->what : 0;
}


void BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}


BMessage* BListView::InvocationMessage() const
{
	return Message();
}


uint32 BListView::InvocationCommand() const
{
	return Command();
}


status_t BListView::Invoke(BMessage* message)
{
	BMessage copy;
	// The indexes go into a copy, so the stored message does not collect them over repeated
	// invocations. Each selected row adds one "index" entry, in list order.
	if (!CopyForInvoke(message, this, &copy))
		return B_BAD_VALUE;
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->IsSelected())
			copy.AddInt32("index", i);
	}
	return BInvoker::Invoke(&copy);
}


void BListView::SelectionChanged()
{
}


void BListView::NotifySelection()
{
	SelectionChanged();
	if (fSelectMessage != NULL)
		InvokeNotify(fSelectMessage, B_CONTROL_MODIFIED);
}


// #pragma mark - Geometry


void BListView::ScrollToSelection()
{
	int32 selected = CurrentSelection();
	if (selected >= 0)
		_ScrollToItem(selected);
}


void BListView::_ScrollToItem(int32 index)
{
	BRect frame = ItemFrame(index);
	BRect bounds = Bounds();
	// Scrolls no further than needed: a row above the view goes to its top, one below it to its
	// bottom. With a bounds height of 99, a row ending at 139 puts the view's top at 40.
	if (frame.top < bounds.top)
		ScrollTo(bounds.left, frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollTo(bounds.left, std::max(0.0f, frame.bottom - bounds.Height()));
}


BRect BListView::ItemFrame(int32 index) const
{
	if (ItemAt(index) == NULL)
		return BRect();
	BRect bounds = Bounds();
	// Rectangle edges are inclusive, so tops 20 and 40 give a row from 20 to 39. The row spans the
	// visible width, not the item's own.
	return BRect(bounds.left, fTops[index], bounds.right, fTops[index + 1] - 1);
}


void BListView::InvalidateItem(int32 index)
{
	if (Window() != NULL && ItemAt(index) != NULL)
		Invalidate(ItemFrame(index));
}


// Items already shown keep their measured size, even if their text has changed since. The whole
// view is redrawn, as any row may have moved.
void BListView::SetShownItems(const std::vector<BListItem*>& items)
{
	for (BListItem* item : items) {
		if (std::find(fItems.begin(), fItems.end(), item) == fItems.end())
			_SizeItem(item);
	}
	fItems = items;
	_Relayout();
	if (Window() != NULL)
		Invalidate();
}


void BListView::DrawItem(BListItem* item, BRect frame, bool complete)
{
	item->DrawItem(this, frame, complete);
}


bool BListView::ItemClicked(int32 index, BPoint where)
{
	return false;
}


void BListView::_SizeItem(BListItem* item)
{
	BFont font;
	GetFont(&font);
	item->Update(this, &font);
}


// Each row counts as at least 1 high, which keeps the tops strictly rising; with two equal tops,
// IndexOf() could not reach the first of the rows. fTops must be complete before the scroll bars
// are updated, since they read its last entry.
void BListView::_Relayout()
{
	fTops.resize(fItems.size() + 1);
	float top = 0;
	for (size_t i = 0; i < fItems.size(); i++) {
		fTops[i] = top;
		top += std::max(1.0f, fItems[i]->Height());
	}
	fTops[fItems.size()] = top;
	_UpdateScrollBars();
}


void BListView::_UpdateScrollBars()
{
	BRect bounds = Bounds();
	float visibleHeight = bounds.Height() + 1;
	float total = fTops.back();
	// The furthest top still shows a full view: a total of 200 with 100 visible gives 100, and a
	// list that fits gives 0.
	float maxTop = std::max(0.0f, total - visibleHeight);
	if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
		float step = fItems.empty() ? kDefaultStep : std::max(1.0f, fItems[0]->Height());
		bar->SetRange(0, maxTop);
		bar->SetProportion(total > 0 ? std::min(1.0f, visibleHeight / total) : 1.0f);
		// A page step leaves one row in sight for orientation: rows of 20 in a view of 100 page by
		// 80.
		bar->SetSteps(step, std::max(step, visibleHeight - step));
	}
	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		float widest = 0;
		for (BListItem* item : fItems)
			widest = std::max(widest, item->Width());
		float visibleWidth = bounds.Width() + 1;
		bar->SetRange(0, std::max(0.0f, widest - visibleWidth));
		bar->SetProportion(widest > 0 ? std::min(1.0f, visibleWidth / widest) : 1.0f);
		bar->SetSteps(kDefaultStep, std::max(kDefaultStep, visibleWidth - kDefaultStep));
	}
	// A list that shrank under its scrolled top comes back.
	if (bounds.top > maxTop)
		ScrollTo(bounds.left, maxTop);
}
