#ifndef _COLUMNLISTVIEW_ROW_H
#define _COLUMNLISTVIEW_ROW_H

#include <support/SupportDefs.h>

#include <cstddef>

class BColumnListView;
class BField;

namespace BPrivate {
struct RowChunk;
class RowStore;
}

// One line of a BColumnListView: a height and one field per logical index.
// The row owns its fields; the list owns the rows added to it, until
// RemoveRow gives one back to the caller.
class BRow {
public:
							BRow(float height = 16.0f);
	virtual					~BRow();

	// Rows of this list have no children, so there is nothing to open.
	virtual	bool			HasLatch() const;

			// The number of logical indexes the row has room for (the highest
			// field set, plus one).
			int32			CountFields() const;
			BField*			GetField(int32 logicalFieldIndex);
			const BField*	GetField(int32 logicalFieldIndex) const;
			// Takes over field; the field held before at that index is
			// deleted. A row in a list is redrawn, and moved when the list
			// is sorted.
			void			SetField(BField* field, int32 logicalFieldIndex);

			float			Height() const;
			bool			IsSelected() const;
			// The list that holds the row, or NULL.
			BColumnListView* List() const;
			// Redraws the row in its list.
			void			Invalidate();

	static	void*			operator new(size_t size);
	static	void			operator delete(void* block, size_t size);

private:
	friend class BColumnListView;
	friend class BPrivate::RowStore;

							BRow(const BRow&) = delete;
			BRow&			operator=(const BRow&) = delete;

			BField**		fFields;		// owned array of owned fields, a small block
			BPrivate::RowChunk* fChunk;		// the part of a list holding the row, or NULL
			float			fHeight;
			uint16			fFieldCount;
			bool			fSelected;
};

#endif
