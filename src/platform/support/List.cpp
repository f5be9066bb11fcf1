/*
 * Keeps an ordered array of untyped pointers in a std::vector and reaches them by index or by
 * pointer value. The index calls here check their range against CountItems() and answer false or
 * NULL, changing nothing, when it does not fit. The pointer calls look the item up through
 * IndexOf() first. Items are neither copied nor freed, so whoever removes one or empties the list
 * still has the object to deal with.
 */
#include <support/List.h>

#include <algorithm>
#include <cstdlib>

BList::BList(int32 count)
{
	// The count is only a capacity hint, and the list starts empty. A negative count becomes 0,
	// since reserve() would read it as a huge unsigned size.
	fItems.reserve(std::max<int32>(count, 0));
}


BList::BList(const BList& other)
	:
	fItems(other.fItems)
{
}


BList::~BList()
{
}


BList&
BList::operator=(const BList& other)
{
	fItems = other.fItems;
	return *this;
}


bool
BList::AddItem(void* item)
{
	fItems.push_back(item);
	return true;
}


bool
BList::AddItem(void* item, int32 index)
{
	// An index equal to CountItems() is allowed and appends.
	if (index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	return true;
}


bool
BList::AddList(const BList* list)
{
	return AddList(list, CountItems());
}


bool
BList::AddList(const BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > CountItems())
		return false;
	// Copied first, so that a list may be added to itself.
	std::vector<void*> items(list->fItems);
	fItems.insert(fItems.begin() + index, items.begin(), items.end());
	return true;
}


bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	// Only the first match goes; later duplicates stay.
	fItems.erase(fItems.begin() + index);
	return true;
}


void*
BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return NULL;
	void* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	return item;
}


bool
BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= CountItems() || count < 0)
		return false;
	// Cut to what is left: index 3 and count 10 in a list of 5 removes 2.
	count = std::min(count, CountItems() - index);
	fItems.erase(fItems.begin() + index, fItems.begin() + index + count);
	return true;
}


bool
BList::ReplaceItem(int32 index, void* item)
{
	if (index < 0 || index >= CountItems())
		return false;
	fItems[index] = item;
	return true;
}


bool
BList::SwapItems(int32 indexA, int32 indexB)
{
	if (indexA < 0 || indexA >= CountItems() || indexB < 0 || indexB >= CountItems())
		return false;
	std::swap(fItems[indexA], fItems[indexB]);
	return true;
}


bool
BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (fromIndex < 0 || fromIndex >= CountItems() || toIndex < 0 || toIndex >= CountItems())
		return false;
	// The items in between shift by one place: moving 1 to 3 in A B C D gives A C D B.
	if (fromIndex < toIndex) {
		std::rotate(fItems.begin() + fromIndex, fItems.begin() + fromIndex + 1,
			fItems.begin() + toIndex + 1);
	} else if (fromIndex > toIndex) {
		// Downwards the last element of the range comes first: moving 3 to 1 in A B C D gives A D
		// B C.
		std::rotate(fItems.begin() + toIndex, fItems.begin() + fromIndex,
			fItems.begin() + fromIndex + 1);
	}
	return true;
}


void
BList::MakeEmpty()
{
	fItems.clear();
}


void
BList::SortItems(int (*compareFunc)(const void*, const void*))
{
	if (compareFunc == NULL || fItems.size() < 2)
		return;
	// qsort promises no order among items that compare equal.
	qsort(fItems.data(), fItems.size(), sizeof(void*), compareFunc);
}


void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fItems[index];
}


void*
BList::FirstItem() const
{
	return fItems.empty() ? NULL : fItems.front();
}


void*
BList::LastItem() const
{
	return fItems.empty() ? NULL : fItems.back();
}


void**
BList::Items() const
{
	// The array belongs to the vector, so a call that adds items may leave this pointer dangling.
	return const_cast<void**>(fItems.data());
}


bool
BList::HasItem(void* item) const
{
	return IndexOf(item) >= 0;
}


bool
BList::HasItem(const void* item) const
{
	return IndexOf(item) >= 0;
}


int32
BList::IndexOf(void* item) const
{
	return IndexOf(static_cast<const void*>(item));
}


int32
BList::IndexOf(const void* item) const
{
	// Compares the pointers themselves, not what they point to.
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : (int32)(found - fItems.begin());
}


void
BList::DoForEach(bool (*func)(void* item))
{
	if (func == NULL)
		return;
	// The size is read again on each pass, so func may shrink the list; if it removes the current
	// item, the next one is skipped.
	for (size_t i = 0; i < fItems.size(); i++) {
		if (func(fItems[i]))
			break;
	}
}


void
BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == NULL)
		return;
	for (size_t i = 0; i < fItems.size(); i++) {
		if (func(fItems[i], arg))
			break;
	}
}
