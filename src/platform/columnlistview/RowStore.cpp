/*
 * Holds row pointers in chunks, with each held row pointing back at its chunk. fStarts and fTops
 * cache where chunks begin, and fValidChunks tells how many leading entries can be used: changes
 * lower it, and _Validate fills in the rest when a look-up needs them. A chunk's start depends on
 * the chunks before it alone, so a row added to or taken from chunk n leaves entries 0 to n valid.
 * Chunk height, fChunk, count and total height have to change together.
 */
#include <columnlistview/RowStore.h>

#include <columnlistview/Row.h>

#include <algorithm>
#include <cmath>

namespace BPrivate {

RowStore::RowStore(BColumnListView* owner)
	:
	fOwner(owner),
	fCount(0),
	fTotalHeight(0),
	fUniformHeight(-1),
	fValidChunks(0)
{
}


RowStore::~RowStore()
{
	for (const std::unique_ptr<RowChunk>& chunk : fChunks) {
		// The rows outlive the store, and BRow::List would otherwise follow a pointer to a freed
		// chunk.
		for (BRow* row : chunk->rows)
			row->fChunk = NULL;
	}
}


bool RowStore::Contains(const BRow* row) const
{
	return row != NULL && row->fChunk != NULL && row->fChunk->store == this;
}


BRow* RowStore::At(int32 index) const
{
	if (index < 0 || index >= fCount)
		return NULL;
	int32 chunk = _ChunkFor(index);
	return fChunks[chunk]->rows[index - fStarts[chunk]];
}


int32 RowStore::IndexOf(const BRow* row) const
{
	if (!Contains(row))
		return -1;
	const RowChunk* chunk = row->fChunk;
	// The row's own chunk and those before it are enough for its start.
	_Validate(chunk->index + 1);
	// Mostly asked of the row just appended.
	if (chunk->rows.back() == row)
		return fStarts[chunk->index] + (int32)chunk->rows.size() - 1;
	auto found = std::find(chunk->rows.begin(), chunk->rows.end(), row);
	return fStarts[chunk->index] + (int32)(found - chunk->rows.begin());
}


// fValidChunks needs no change: no earlier chunk moves, and a new one lies past the valid entries.
void RowStore::Append(BRow* row)
{
	if (fChunks.empty() || (int32)fChunks.back()->rows.size() >= kChunkRows) {
		std::unique_ptr<RowChunk> chunk(new RowChunk{ this, (int32)fChunks.size(), 0, {} });
		fChunks.push_back(std::move(chunk));
	}
	RowChunk* chunk = fChunks.back().get();
	chunk->rows.push_back(row);
	chunk->height += row->fHeight;
	row->fChunk = chunk;
	fCount++;
	fTotalHeight += row->fHeight;
	_NoteHeight(row->fHeight);
}


void RowStore::Insert(BRow* row, int32 index)
{
	if (index >= fCount || fChunks.empty()) {
		Append(row);
		return;
	}
	if (index < 0)
		index = 0;
	int32 chunkIndex = _ChunkFor(index);
	if ((int32)fChunks[chunkIndex]->rows.size() >= kChunkRows) {
		_Split(chunkIndex);
		// After a full chunk starting at 0 is split, index 600 is past the 512 rows left in it and
		// goes to place 88 of the new one. _Split has already made both starts valid.
		if (index - fStarts[chunkIndex] >= (int32)fChunks[chunkIndex]->rows.size())
			chunkIndex++;
	}
	RowChunk* chunk = fChunks[chunkIndex].get();
	chunk->rows.insert(chunk->rows.begin() + (index - fStarts[chunkIndex]), row);
	chunk->height += row->fHeight;
	row->fChunk = chunk;
	fCount++;
	fTotalHeight += row->fHeight;
	fValidChunks = std::min(fValidChunks, chunkIndex + 1);
	_NoteHeight(row->fHeight);
}


void RowStore::Remove(BRow* row)
{
	if (!Contains(row))
		return;
	RowChunk* chunk = row->fChunk;
	// Rows mostly go from the end (a list emptied from its last row), so
	// the search starts there.
	auto found = std::find(chunk->rows.rbegin(), chunk->rows.rend(), row);
	// A reverse iterator's base is one past its row, so stepping on once first makes base point at
	// the row itself.
	chunk->rows.erase(std::next(found).base());
	chunk->height -= row->fHeight;
	row->fChunk = NULL;
	fCount--;
	fTotalHeight -= row->fHeight;
	// Read now, because erasing an empty chunk below frees it.
	int32 chunkIndex = chunk->index;
	if (chunk->rows.empty()) {
		fChunks.erase(fChunks.begin() + chunkIndex);
		_Renumber(chunkIndex);
		fValidChunks = std::min(fValidChunks, chunkIndex);
	} else
		fValidChunks = std::min(fValidChunks, chunkIndex + 1);
	if (fCount == 0) {
		// Sets an exact zero, dropping any rounding left by the sums.
		fTotalHeight = 0;
		fUniformHeight = -1;
	}
}


void RowStore::TakeAll(std::vector<BRow*>* rows)
{
	rows->clear();
	rows->reserve(fCount);
	for (const std::unique_ptr<RowChunk>& chunk : fChunks) {
		for (BRow* row : chunk->rows) {
			// The chunks are freed below, so the rows leave belonging to no list.
			row->fChunk = NULL;
			rows->push_back(row);
		}
	}
	fChunks.clear();
	fStarts.clear();
	fTops.clear();
	fValidChunks = 0;
	fCount = 0;
	fTotalHeight = 0;
	fUniformHeight = -1;
}


double RowStore::TopOf(int32 index) const
{
	if (index <= 0)
		return 0;
	if (index >= fCount)
		return fTotalHeight;
	if (fUniformHeight >= 0)
		return (double)index * fUniformHeight;
	int32 chunk = _ChunkFor(index);
	double top = fTops[chunk];
	const std::vector<BRow*>& rows = fChunks[chunk]->rows;
	for (int32 i = fStarts[chunk]; i < index; i++)
		top += rows[i - fStarts[chunk]]->fHeight;
	return top;
}


int32 RowStore::IndexAt(double y) const
{
	if (y < 0 || fCount == 0)
		return 0;
	if (y >= fTotalHeight)
		return fCount;
	// Zero is left out because of the division. With height 16, y 40 gives row 2; the minimum
	// guards against rounding up past the last row.
	if (fUniformHeight > 0)
		return std::min(fCount - 1, (int32)std::floor(y / fUniformHeight));
	_Validate((int32)fChunks.size());
	// The last chunk whose top is not below y on screen: with tops 0, 5000 and 9000, y 5000 gives
	// chunk 1.
	int32 chunk = (int32)(std::upper_bound(fTops.begin(), fTops.end(), y) - fTops.begin()) - 1;
	chunk = std::max(chunk, 0);
	double top = fTops[chunk];
	int32 index = fStarts[chunk];
	for (BRow* row : fChunks[chunk]->rows) {
		if (y < top + row->fHeight)
			return index;
		top += row->fHeight;
		index++;
	}
	// Reached when rounding makes the summed heights end at or before y.
	return std::min(index, fCount - 1);
}


void RowStore::_Validate(int32 chunkCount) const
{
	chunkCount = std::min(chunkCount, (int32)fChunks.size());
	if (fValidChunks >= chunkCount)
		return;
	fStarts.resize(fChunks.size());
	fTops.resize(fChunks.size());
	// Each entry builds on the one before, so filling goes upwards from the first stale one.
	// Chunks of 1024, 600 and 10 rows start at 0, 1024 and 1624.
	for (int32 i = fValidChunks; i < chunkCount; i++) {
		if (i == 0) {
			fStarts[0] = 0;
			fTops[0] = 0;
		} else {
			fStarts[i] = fStarts[i - 1] + (int32)fChunks[i - 1]->rows.size();
			fTops[i] = fTops[i - 1] + fChunks[i - 1]->height;
		}
	}
	fValidChunks = chunkCount;
}


// Needs an index from 0 to fCount - 1, and so at least one chunk; callers check this first.
int32 RowStore::_ChunkFor(int32 index) const
{
	// Most look-ups are near the end of a growing list: the last chunk's
	// start stays valid while rows are appended.
	int32 last = (int32)fChunks.size() - 1;
	_Validate(last + 1);
	if (index >= fStarts[last])
		return last;
	// The last start is already ruled out. With starts 0, 1024 and 1624, index 1500 gives chunk 1.
	return (int32)(std::upper_bound(fStarts.begin(), fStarts.begin() + last, index)
		- fStarts.begin()) - 1;
}


// Remove and IndexOf find a chunk's place through its index, so it must follow any shift in
// fChunks.
void RowStore::_Renumber(int32 fromChunk)
{
	for (int32 i = fromChunk; i < (int32)fChunks.size(); i++)
		fChunks[i]->index = i;
}


// Call after fCount has grown, since a count of 1 marks the first row. Once heights differ, -1
// stays until the store is emptied, even if the odd row leaves.
void RowStore::_NoteHeight(float height)
{
	if (fCount == 1)
		fUniformHeight = height;
	else if (fUniformHeight >= 0 && height != fUniformHeight)
		fUniformHeight = -1;
}


void RowStore::_Split(int32 chunkIndex)
{
	RowChunk* full = fChunks[chunkIndex].get();
	std::unique_ptr<RowChunk> upper(new RowChunk{ this, chunkIndex + 1, 0, {} });
	size_t half = full->rows.size() / 2;
	upper->rows.reserve(kChunkRows);
	upper->rows.assign(full->rows.begin() + half, full->rows.end());
	full->rows.resize(half);
	// The moved rows must point at their new chunk, and their height moves with them.
	for (BRow* row : upper->rows) {
		row->fChunk = upper.get();
		upper->height += row->fHeight;
	}
	full->height -= upper->height;
	fChunks.insert(fChunks.begin() + chunkIndex + 1, std::move(upper));
	// The new chunk was made with its index, so renumbering starts after it.
	_Renumber(chunkIndex + 2);
	fValidChunks = std::min(fValidChunks, chunkIndex + 1);
	// Insert reads the starts of both halves right after this.
	_Validate(chunkIndex + 2);
}

}	// namespace BPrivate
