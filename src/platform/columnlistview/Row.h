#ifndef _COLUMNLISTVIEW_ROW_H
#define _COLUMNLISTVIEW_ROW_H

#include <support/SupportDefs.h>

#include <cstddef>

class BColumnListView;
class BField;

namespace BPrivate {
class BorrowedStringField;
struct RowChunk;
class RowStore;
class RowView;
}

// One line of a BColumnListView: a height and one field per logical index.
// The row owns its fields; the list owns the rows added to it, until
// RemoveRow gives one back to the caller.
class BRow {
public:
	// Room for a text that a row puts together from pieces of its own, so
	// that reading a row (drawing it, above all) allocates nothing. Such
	// texts are at most kLongest bytes.
	struct TextScratch {
		static constexpr size_t kLongest = 1024;
		char				text[kLongest + 1];
	};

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

			// The text of a string field; "" for another field or none. Makes
			// no field of a kept text; scratch holds a text the row puts
			// together, and the answer lasts as long as it does.
			const char*		StringAt(int32 logicalFieldIndex, TextScratch* scratch) const;

	static	void*			operator new(size_t size);
	static	void			operator delete(void* block, size_t size);

protected:
			// For a row of texts alone: fields 0 to count - 1 are texts (NULL
			// counts as ""), kept back to back in one block rather than as a
			// BStringField each, since a long list holds millions. GetField
			// makes the row's fields of them when first asked (and keeps them);
			// the list draws, sorts and copies the texts without.
			void			SetStringFields(const char* const texts[], int32 count);
			// For a row that keeps its texts its own way: fields 0 to count - 1
			// are texts that OwnText gives, until GetField makes fields of them.
			void			SetOwnTexts(int32 count);
	// Field index's text, in the row or put together in scratch.
	virtual	const char*		OwnText(int32 index, TextScratch* scratch) const;

private:
	friend class BColumnListView;
	friend class BPrivate::RowStore;
	friend class BPrivate::RowView;

			// The field to read index through: the row's own, or scratch
			// showing a kept text; NULL for none.
			BField*			_FieldToRead(int32 index,
								BPrivate::BorrowedStringField* scratch) const;
			// Kept texts become BStringFields.
			void			_MakeFields();
			void			_FreeKeptTexts();
			// Whatever the row held its fields in.
			void			_FreeTexts();
			const char*		_KeptText(int32 index) const;

							BRow(const BRow&) = delete;
			BRow&			operator=(const BRow&) = delete;

			// An owned array of owned fields, or the kept texts (one after
			// the other, each NUL-terminated); a small block either way.
			void*			fData;
			BPrivate::RowChunk* fChunk;		// the part of a list holding the row, or NULL
			float			fHeight;
			uint16			fFieldCount;
			// One byte for all, so that a subclass's byte fits the tail.
			bool			fTextsKept : 1;
			bool			fOwnTexts : 1;
			bool			fSelected : 1;
};

#endif
