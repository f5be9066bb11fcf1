/*
 * Keeps a row's cells in one of three forms: an array of field pointers, texts packed into one
 * block, or texts a subclass supplies through OwnText. fTextsKept and fOwnTexts tell which one is
 * in use, so they must be checked before fData is cast. _MakeFields turns either text form into
 * the array once a caller wants real fields. Blocks are returned with their size, which is worked
 * out again from the field count or the texts, so the count must stay true to fData until then.
 */
#include <columnlistview/Row.h>

#include <columnlistview/BorrowedStringField.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/Field.h>
#include <columnlistview/RowStore.h>
#include <columnlistview/SmallBlocks.h>
#include <columnlistview/StringField.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// fFieldCount is a uint16, so a row holds at most 65535 fields and the highest index is 65534.
const int32 kMostFields = std::numeric_limits<uint16>::max();

}	// namespace


BRow::BRow(float height)
	:
	fData(NULL),
	fChunk(NULL),
	fHeight(height > 0 ? height : 0),
	fFieldCount(0),
	fTextsKept(false),
	fOwnTexts(false),
	fSelected(false)
{
}


BRow::~BRow()
{
	// A row deleted while still in a list leaves it first, so that the list
	// never holds a dangling row.
	if (BColumnListView* list = List())
		list->RemoveRow(this);
	_FreeTexts();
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
	// This frees kept texts, so a pointer StringAt gave into them ends here.
	_MakeFields();
	return static_cast<BField**>(fData)[logicalFieldIndex];
}


const BField* BRow::GetField(int32 logicalFieldIndex) const
{
	return const_cast<BRow*>(this)->GetField(logicalFieldIndex);
}


void BRow::SetField(BField* field, int32 logicalFieldIndex)
{
	if (logicalFieldIndex < 0 || logicalFieldIndex >= kMostFields) {
		// The row has taken the field over even when it cannot place it, so it is deleted rather
		// than leaked.
		delete field;
		return;
	}
	_MakeFields();
	if (logicalFieldIndex >= fFieldCount) {
		// Clearing a slot past the end needs no larger array.
		if (field == NULL)
			return;
		int32 count = logicalFieldIndex + 1;
		BField** fields = static_cast<BField**>(
			BPrivate::SmallBlocks::Allocate(count * sizeof(BField*)));
		if (fFieldCount > 0)
			std::memcpy(fields, fData, fFieldCount * sizeof(BField*));
		// Setting index 4 in a row of two fields copies slots 0 and 1 and clears 2 to 4, so that
		// the delete below finds NULL.
		std::memset(fields + fFieldCount, 0, (count - fFieldCount) * sizeof(BField*));
		BPrivate::SmallBlocks::Free(fData, fFieldCount * sizeof(BField*));
		fData = fields;
		fFieldCount = (uint16)count;
	}
	BField** fields = static_cast<BField**>(fData);
	// Setting the same field again must not delete it.
	if (fields[logicalFieldIndex] == field)
		return;
	delete fields[logicalFieldIndex];
	fields[logicalFieldIndex] = field;
	if (BColumnListView* list = List())
		list->UpdateRow(this);
}


void BRow::SetStringFields(const char* const texts[], int32 count)
{
	count = std::min(count, kMostFields);
	// First the size, then the copy: "ab", NULL and "c" take 3 + 1 + 2 = 6 bytes.
	size_t size = 0;
	for (int32 i = 0; i < count; i++)
		size += std::strlen(texts[i] != NULL ? texts[i] : "") + 1;
	char* kept = static_cast<char*>(BPrivate::SmallBlocks::Allocate(size));
	char* at = kept;
	for (int32 i = 0; i < count; i++) {
		const char* text = texts[i] != NULL ? texts[i] : "";
		size_t length = std::strlen(text) + 1;
		std::memcpy(at, text, length);
		at += length;
	}

	// The old contents go after the copy, so texts may point into this row's own block.
	_FreeTexts();
	fData = kept;
	fFieldCount = (uint16)count;
	fTextsKept = true;
	if (BColumnListView* list = List())
		list->UpdateRow(this);
}


void BRow::SetOwnTexts(int32 count)
{
	// fData stays NULL in this form; the count and the flag are enough.
	_FreeTexts();
	fFieldCount = (uint16)std::min(count, kMostFields);
	fOwnTexts = true;
	if (BColumnListView* list = List())
		list->UpdateRow(this);
}


const char* BRow::OwnText(int32, TextScratch*) const
{
	return "";
}


const char* BRow::StringAt(int32 logicalFieldIndex, TextScratch* scratch) const
{
	if (logicalFieldIndex < 0 || logicalFieldIndex >= fFieldCount)
		return "";
	if (fOwnTexts)
		return OwnText(logicalFieldIndex, scratch);
	if (fTextsKept)
		return _KeptText(logicalFieldIndex);
	// The cast gives NULL for an empty slot as well as for another kind of field.
	const BStringField* field = dynamic_cast<const BStringField*>(
		static_cast<BField**>(fData)[logicalFieldIndex]);
	return field != NULL ? field->String() : "";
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
	// RowStore clears fChunk when it lets a row go, so NULL means no list.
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


// For either text form the answer is scratch itself, good until the next call with the same
// scratch.
BField* BRow::_FieldToRead(int32 index, BPrivate::BorrowedStringField* scratch) const
{
	if (index < 0 || index >= fFieldCount)
		return NULL;
	if (fOwnTexts)
		scratch->Show(OwnText(index, scratch->Scratch()));
	else if (fTextsKept)
		scratch->Show(_KeptText(index));
	else
		return static_cast<BField**>(fData)[index];
	return scratch;
}


void BRow::_MakeFields()
{
	if (!fTextsKept && !fOwnTexts)
		return;
	BField** fields = static_cast<BField**>(
		BPrivate::SmallBlocks::Allocate(fFieldCount * sizeof(BField*)));
	// StringAt reads through the flags and fData, so these must not change until the loop is done.
	TextScratch scratch;
	for (int32 i = 0; i < fFieldCount; i++)
		fields[i] = new BStringField(StringAt(i, &scratch));
	if (fTextsKept)
		_FreeKeptTexts();
	fData = fields;
	fTextsKept = false;
	fOwnTexts = false;
}


// Leaves fFieldCount as it was; SetStringFields and SetOwnTexts set it afterwards.
void BRow::_FreeTexts()
{
	if (fTextsKept)
		_FreeKeptTexts();
	else if (!fOwnTexts) {
		BField** fields = static_cast<BField**>(fData);
		for (int32 i = 0; i < fFieldCount; i++)
			delete fields[i];
		BPrivate::SmallBlocks::Free(fields, fFieldCount * sizeof(BField*));
	}
	fData = NULL;
	fOwnTexts = false;
}


// Finds the block's size by walking the texts, so fFieldCount must still be the count they were
// stored with.
void BRow::_FreeKeptTexts()
{
	size_t size = 0;
	for (int32 i = 0; i < fFieldCount; i++)
		size += std::strlen(static_cast<const char*>(fData) + size) + 1;
	BPrivate::SmallBlocks::Free(fData, size);
	fData = NULL;
	fTextsKept = false;
}


// Walks from the first text, so the cost grows with index, which must be below fFieldCount. In
// "ab", "", "c", index 2 skips 3 bytes and then 1.
const char* BRow::_KeptText(int32 index) const
{
	const char* text = static_cast<const char*>(fData);
	for (int32 i = 0; i < index; i++)
		text += std::strlen(text) + 1;
	return text;
}
