#ifndef _SUPPORT_LIST_H
#define _SUPPORT_LIST_H

#include <support/SupportDefs.h>

#include <vector>

// An ordered list of untyped pointers; the list never owns the items.
class BList {
public:
							BList(int32 count = 20);
							BList(const BList& other);
	virtual					~BList();

			BList&			operator=(const BList& other);

			bool			AddItem(void* item);
			bool			AddItem(void* item, int32 index);
			bool			AddList(const BList* list);
			bool			AddList(const BList* list, int32 index);

			bool			RemoveItem(void* item);
			void*			RemoveItem(int32 index);
			bool			RemoveItems(int32 index, int32 count);
			bool			ReplaceItem(int32 index, void* item);
			bool			SwapItems(int32 indexA, int32 indexB);
			bool			MoveItem(int32 fromIndex, int32 toIndex);
			void			MakeEmpty();

			// compareFunc gets pointers to two list slots (void** in fact), as
			// with qsort.
			void			SortItems(int (*compareFunc)(const void*, const void*));

			void*			ItemAt(int32 index) const;
			void*			ItemAtFast(int32 index) const { return fItems[index]; }
			void*			FirstItem() const;
			void*			LastItem() const;
			void**			Items() const;

			bool			HasItem(void* item) const;
			bool			HasItem(const void* item) const;
			int32			IndexOf(void* item) const;
			int32			IndexOf(const void* item) const;
			int32			CountItems() const { return (int32)fItems.size(); }
			bool			IsEmpty() const { return fItems.empty(); }

			// Calls func for each item until it answers true.
			void			DoForEach(bool (*func)(void* item));
			void			DoForEach(bool (*func)(void* item, void* arg), void* arg);

private:
			std::vector<void*> fItems;
};

#endif
