#ifndef _COLUMNLISTVIEW_ROW_STORE_H
#define _COLUMNLISTVIEW_ROW_STORE_H

#include <support/SupportDefs.h>

#include <algorithm>
#include <memory>
#include <vector>

class BColumnListView;
class BRow;

namespace BPrivate {

class RowStore;

// A run of consecutive rows. Each row points at its chunk, so that a row
// finds its place without a search of the whole list.
struct RowChunk {
	RowStore*			store;
	int32				index;		// in the store's chunk list
	double				height;		// of all its rows
	std::vector<BRow*>	rows;
};

// The rows of a list in display order, in chunks of at most kChunkRows:
// appending costs O(1), inserting at a place O(kChunkRows + chunks), and
// finding a row by index or a row's index O(log chunks + kChunkRows).
// Row positions are computed: from the index while every row has the same
// height, else from the chunks' heights. The store does not own the rows.
class RowStore {
public:
	static constexpr int32	kChunkRows = 1024;

							explicit RowStore(BColumnListView* owner);
							~RowStore();

			BColumnListView* Owner() const { return fOwner; }
			int32			Count() const { return fCount; }
			bool			Contains(const BRow* row) const;
			BRow*			At(int32 index) const;
			// -1 for a row that is not here.
			int32			IndexOf(const BRow* row) const;

			void			Append(BRow* row);
			// index from 0 to Count().
			void			Insert(BRow* row, int32 index);
			void			Remove(BRow* row);
			// Empties the store and hands the rows over in order.
			void			TakeAll(std::vector<BRow*>* rows);

			double			TotalHeight() const { return fTotalHeight; }
			double			TopOf(int32 index) const;
			// The row whose span holds y; Count() below the last row, 0 above the first.
			int32			IndexAt(double y) const;

	// The first index whose row sorts after row by less(a, b), the rows
	// being in that order already.
	template<typename Less>
			int32			UpperBound(const BRow* row, Less less) const;

	// Calls function(row, index) for the rows from first on, in order, while
	// it answers true.
	template<typename Function>
			void			ForEach(int32 first, Function function) const;

private:
			void			_Validate(int32 chunkIndex) const;
			int32			_ChunkFor(int32 index) const;
			void			_Renumber(int32 fromChunk);
			void			_NoteHeight(float height);
			void			_Split(int32 chunkIndex);

			BColumnListView* fOwner;
			std::vector<std::unique_ptr<RowChunk>> fChunks;
			int32			fCount;
			double			fTotalHeight;
			// The height every row has, while they all have one (< 0: they differ).
			float			fUniformHeight;
			// The first row index and top of each chunk, valid below fValidChunks.
	mutable	std::vector<int32> fStarts;
	mutable	std::vector<double> fTops;
	mutable	int32			fValidChunks;
};


template<typename Less>
int32 RowStore::UpperBound(const BRow* row, Less less) const
{
	if (fCount == 0)
		return 0;
	_Validate((int32)fChunks.size());
	// The first chunk whose last row sorts after row holds the place.
	int32 low = 0;
	int32 high = (int32)fChunks.size();
	while (low < high) {
		int32 middle = (low + high) / 2;
		if (less(row, fChunks[middle]->rows.back()))
			high = middle;
		else
			low = middle + 1;
	}
	if (low == (int32)fChunks.size())
		return fCount;
	const std::vector<BRow*>& rows = fChunks[low]->rows;
	auto place = std::upper_bound(rows.begin(), rows.end(), row,
		[&](const BRow* a, const BRow* b) { return less(a, b); });
	return fStarts[low] + (int32)(place - rows.begin());
}


template<typename Function>
void RowStore::ForEach(int32 first, Function function) const
{
	if (first < 0)
		first = 0;
	if (first >= fCount)
		return;
	int32 chunk = _ChunkFor(first);
	int32 index = first;
	size_t position = first - fStarts[chunk];
	for (; chunk < (int32)fChunks.size(); chunk++, position = 0) {
		const std::vector<BRow*>& rows = fChunks[chunk]->rows;
		for (; position < rows.size(); position++, index++) {
			if (!function(rows[position], index))
				return;
		}
	}
}

}	// namespace BPrivate

#endif
