#include <columnlistview/Row.h>

#include <columnlistview/ColumnListView.h>
#include <columnlistview/Field.h>
#include <columnlistview/RowStore.h>
#include <columnlistview/SmallBlocks.h>

#include <cstring>
#include <limits>

namespace {

const int32 kMostFields = std::numeric_limits<uint16>::max();

}	// namespace


BRow::BRow(float height)
	:
	fFields(NULL),
	fChunk(NULL),
	fHeight(height > 0 ? height : 0),
	fFieldCount(0),
	fSelected(false)
{
}


BRow::~BRow()
{
	// A row deleted while still in a list leaves it first, so that the list
	// never holds a dangling row.
	if (BColumnListView* list = List())
		list->RemoveRow(this);
	for (int32 i = 0; i < fFieldCount; i++)
		delete fFields[i];
	BPrivate::SmallBlocks::Free(fFields, fFieldCount * sizeof(BField*));
}


bool BRow::HasLatch() const
{
	return false;
}


int32 BRow::CountFields() const
{
	return fFieldCount;
}


BField* BRow::GetField(int32 logicalFieldIndex)
{
	if (logicalFieldIndex < 0 || logicalFieldIndex >= fFieldCount)
		return NULL;
	return fFields[logicalFieldIndex];
}


const BField* BRow::GetField(int32 logicalFieldIndex) const
{
	if (logicalFieldIndex < 0 || logicalFieldIndex >= fFieldCount)
		return NULL;
	return fFields[logicalFieldIndex];
}


void BRow::SetField(BField* field, int32 logicalFieldIndex)
{
	if (logicalFieldIndex < 0 || logicalFieldIndex >= kMostFields) {
		delete field;
		return;
	}
	if (logicalFieldIndex >= fFieldCount) {
		if (field == NULL)
			return;
		int32 count = logicalFieldIndex + 1;
		BField** fields = static_cast<BField**>(
			BPrivate::SmallBlocks::Allocate(count * sizeof(BField*)));
		if (fFieldCount > 0)
			std::memcpy(fields, fFields, fFieldCount * sizeof(BField*));
		std::memset(fields + fFieldCount, 0, (count - fFieldCount) * sizeof(BField*));
		BPrivate::SmallBlocks::Free(fFields, fFieldCount * sizeof(BField*));
		fFields = fields;
		fFieldCount = (uint16)count;
	}
	if (fFields[logicalFieldIndex] == field)
		return;
	delete fFields[logicalFieldIndex];
	fFields[logicalFieldIndex] = field;
	if (BColumnListView* list = List())
		list->UpdateRow(this);
}


float BRow::Height() const
{
	return fHeight;
}


bool BRow::IsSelected() const
{
	return fSelected;
}


BColumnListView* BRow::List() const
{
	return fChunk != NULL ? fChunk->store->Owner() : NULL;
}


void BRow::Invalidate()
{
	if (BColumnListView* list = List())
		list->_InvalidateRow(this);
}


void* BRow::operator new(size_t size)
{
	return BPrivate::SmallBlocks::Allocate(size);
}


void BRow::operator delete(void* block, size_t size)
{
	BPrivate::SmallBlocks::Free(block, size);
}
