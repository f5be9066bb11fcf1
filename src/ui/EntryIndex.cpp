/*
 * Packs the texts of rows into blocks of a megabyte and hands out entries that point into them.
 * Add measures a row's texts, takes room for them in one piece from _Room and copies them there;
 * Text finds a field again by stepping over NULs. A block never moves once made, so earlier
 * entries stay good until MakeEmpty drops entries and blocks together.
 */
#include "EntryIndex.h"

#include <logstore/EntryRow.h>

#include <cstring>


namespace {

// An entry is at most six texts of a datagram's length and their NULs.
const size_t kBlockSize = 1 << 20;

}	// namespace


// Counting as full while there is no block makes the first _Room call allocate one.
EntryIndex::EntryIndex()
	:
	fBlockUsed(kBlockSize)
{
}


EntryIndex::~EntryIndex()
{
}


void
EntryIndex::Add(const EntryRow* row)
{
	BRow::TextScratch scratch[EntryRow::kFieldCount];
	const char* fieldTexts[EntryRow::kFieldCount];
	size_t lengths[EntryRow::kFieldCount];
	size_t length = 0;
	for (int32 field = 0; field < EntryRow::kFieldCount; field++) {
		fieldTexts[field] = row->Text(field, &scratch[field]);
		lengths[field] = strlen(fieldTexts[field]) + 1;
		length += lengths[field];
	}
	char* texts = _Room(length);
	char* at = texts;
	for (int32 field = 0; field < EntryRow::kFieldCount; field++) {
		memcpy(at, fieldTexts[field], lengths[field]);
		at += lengths[field];
	}
	fEntries.push_back({ texts, static_cast<uint32>(length), row->Severity(), row });
}


void
EntryIndex::MakeEmpty()
{
	fEntries.clear();
	fBlocks.clear();
	fBlockUsed = kBlockSize;
}


const char*
EntryIndex::Text(const Entry& entry, int32 field)
{
	const char* text = entry.texts;
	for (int32 i = 0; i < field; i++)
		text += strlen(text) + 1;
	return text;
}


char*
EntryIndex::_Room(size_t length)
{
	if (length > kBlockSize) {
		// Longer than any datagram's fields: a block of its own, which
		// counts as full.
		fBlocks.emplace_back(new char[length]);
		fBlockUsed = kBlockSize;
		return fBlocks.back().get();
	}
	// A row is not split over blocks: with 1,048,000 bytes used, one of 1,000 would end past
	// 1,048,576 and starts a new block.
	if (fBlockUsed + length > kBlockSize) {
		fBlocks.emplace_back(new char[kBlockSize]);
		fBlockUsed = 0;
	}
	char* room = fBlocks.back().get() + fBlockUsed;
	fBlockUsed += length;
	return room;
}
