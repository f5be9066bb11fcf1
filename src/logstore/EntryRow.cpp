/*
 * Holds one message as a list row in one of two forms, told apart by fBlock. With a block, the row
 * owns a reference to the shared text, and OwnText cuts each field out of it on demand. Without
 * one, the row has its own copies of the texts, and of a shortened head if there was one. A row
 * made from a shared text falls back to copies when _TakePieces finds a field that is not a piece
 * of the text or does not fit the small members.
 */
#include "EntryRow.h"

#include <logstore/FieldNames.h>
#include <syslog/DatagramFields.h>
#include <syslog/StoredHead.h>

#include <algorithm>
#include <cstring>
#include <limits>


namespace {

const float kRowHeight = 16;
const int32 kMessageField = 5;
// The head is kept behind the six texts, not as a copy of the whole text:
// the message is the text's tail, and the head is kept short.
const int32 kHeadField = EntryRow::kFieldCount;
// Where a day of one digit has its filler blank in a stored timestamp.
const size_t kFillerAt = 4;

}	// namespace


EntryRow::EntryRow(int32 severity, const char* const texts[kFieldCount], const char* head)
	:
	BRow(kRowHeight),
	fSeverity(static_cast<int8>(std::clamp<int32>(severity, -128, 127))),
	fBlock(NULL),
	fNames(NULL)
{
	_KeepTexts(texts, head);
}


EntryRow::EntryRow(const BPrivate::SharedBytes& text, const DatagramFields& fields,
	const NameTable* names)
	:
	BRow(kRowHeight),
	fSeverity(static_cast<int8>(std::clamp<int32>(fields.severity, -128, 127))),
	fBlock(NULL),
	fNames(names)
{
	if (_TakePieces(text, fields)) {
		fBlock = text.Block();
		// The caller's reference may go at any time, so the row takes its own; the destructor
		// gives it back.
		BPrivate::SharedBytes::Acquire(fBlock);
		SetOwnTexts(kFieldCount);
		return;
	}
	// These names are copied into the row. A number outside the usual ones must have been learnt
	// before, or its name is copied as "".
	const char* texts[kFieldCount] = { fields.timestamp, names->Facility(fields.facility),
		names->Severity(fields.severity), fields.origin, fields.process, fields.message };
	_KeepTexts(texts, fields.head);
}


EntryRow::~EntryRow()
{
	BPrivate::SharedBytes::Release(fBlock);
}


const char*
EntryRow::Text(int32 field, TextScratch* scratch) const
{
	return field >= 0 && field < kFieldCount ? StringAt(field, scratch) : "";
}


std::string
EntryRow::Text(int32 field) const
{
	// The result is copied into the string before scratch goes out of scope.
	TextScratch scratch;
	return Text(field, &scratch);
}


std::string
EntryRow::StoredText() const
{
	if (fBlock != NULL)
		return std::string(BPrivate::SharedBytes::DataIn(fBlock, fTextOffset), fTextLength);

	// Four scratches, because HeadOf gets four texts at once and a shared one would be overwritten
	// by the next.
	TextScratch scratch[4];
	// A seventh field means that a shortened head was kept; HeadOf rebuilds the full one from it
	// and the timestamp, origin and process.
	if (CountFields() > kHeadField) {
		return HeadOf(StringAt(kHeadField, &scratch[0]), StringAt(0, &scratch[1]),
			StringAt(3, &scratch[2]), StringAt(4, &scratch[3])) + Text(kMessageField);
	}

	std::string text;
	// Empty pieces leave no blank behind: "Jan 5 10:00:00", "host" and no process give "Jan 5
	// 10:00:00 host: " before the message. With all three empty, the message stands alone.
	for (int32 field : { 0, 3, 4 }) {
		std::string piece = Text(field);
		if (piece.empty())
			continue;
		if (!text.empty())
			text += ' ';
		text += piece;
	}
	if (!text.empty())
		text += ": ";
	return text + Text(kMessageField);
}


const char*
EntryRow::OwnText(int32 index, TextScratch* scratch) const
{
	switch (index) {
		case 0:
			if (!fTimestampGap)
				return _Piece(fTimestampAt, fTimestampLength, scratch);
			// The stored "Jan  5 10:00:00" is shown as "Jan 5 10:00:00", of length 14. The 10
			// bytes after the filler go to the start of scratch, move up by 4 with their end mark,
			// and "Jan " is put before them. The tail must come first, as _Piece writes at the
			// start; the two ranges overlap, hence memmove.
			_Piece(fTimestampAt + kFillerAt + 1, fTimestampLength - kFillerAt, scratch);
			memmove(scratch->text + kFillerAt, scratch->text, fTimestampLength - kFillerAt + 1);
			memcpy(scratch->text, BPrivate::SharedBytes::DataIn(fBlock, fTextOffset)
				+ fTimestampAt, kFillerAt);
			return scratch->text;
		case 1:
			// Names come straight from the table and leave scratch untouched.
			return fNames->Facility(fFacility);
		case 2:
			return fNames->Severity(fSeverity);
		case 3:
			return _Piece(fOriginAt, fOriginLength, scratch);
		case 4:
			return _Piece(fProcessAt, fProcessLength, scratch);
		case kMessageField:
			// The message runs to the end of the text, so its length need not be stored: a text of
			// 60 bytes with the message at 25 gives 35.
			return _Piece(fMessageAt, fTextLength - fMessageAt, scratch);
	}
	return "";
}


void
EntryRow::_KeepTexts(const char* const texts[kFieldCount], const char* head)
{
	if (head == NULL) {
		SetStringFields(texts, kFieldCount);
		return;
	}
	auto text = [&](int32 field) { return texts[field] != NULL ? texts[field] : ""; };
	char shortHead[kKeptHeadSize];
	ShortenHead(head, text(0), text(3), text(4), shortHead);
	const char* kept[kFieldCount + 1];
	std::copy(texts, texts + kFieldCount, kept);
	kept[kHeadField] = shortHead;
	SetStringFields(kept, kFieldCount + 1);
}


bool
EntryRow::_TakePieces(const BPrivate::SharedBytes& text, const DatagramFields& fields)
{
	const char* bytes = text.Data();
	size_t length = text.Length();
	// A text longer than a scratch would overrun it in _Piece, and the facility has to fit its 16
	// bits.
	if (text.IsEmpty() || length > TextScratch::kLongest
		|| fields.facility < std::numeric_limits<int16>::min()
		|| fields.facility > std::numeric_limits<int16>::max()) {
		return false;
	}
	// Checking at first keeps the subtraction from wrapping: for a length of 60, a piece of 5
	// bytes at 58 fails because only 2 are left.
	auto isPiece = [&](size_t at, const char* piece, size_t pieceLength) {
		return at <= length && pieceLength <= length - at
			&& memcmp(bytes + at, piece, pieceLength) == 0;
	};

	size_t timestampLength = strlen(fields.timestamp);
	size_t originLength = strlen(fields.origin);
	size_t processLength = strlen(fields.process);
	size_t messageLength = strlen(fields.message);
	// Head and message must make up the whole text. A zero byte inside either makes strlen come
	// out short, and the row keeps copies instead.
	if (fields.messageAt + messageLength != length || strlen(fields.head) != fields.messageAt
		|| !isPiece(0, fields.head, fields.messageAt)
		|| !isPiece(fields.messageAt, fields.message, messageLength)
		|| !isPiece(fields.originAt, fields.origin, originLength)
		|| !isPiece(fields.processAt, fields.process, processLength)
		|| processLength > std::numeric_limits<uint8>::max()) {
		return false;
	}

	size_t at = fields.timestampAt;
	if (isPiece(at, fields.timestamp, timestampLength))
		fTimestampGap = false;
	else if (timestampLength > kFillerAt && isPiece(at, fields.timestamp, kFillerAt)
		&& isPiece(at + kFillerAt, " ", 1)
		&& isPiece(at + kFillerAt + 1, fields.timestamp + kFillerAt,
			timestampLength - kFillerAt)) {
		fTimestampGap = true;
	} else
		return false;
	if (timestampLength > std::numeric_limits<uint8>::max())
		return false;

	fTextOffset = text.Offset();
	fTextLength = static_cast<uint16>(length);
	fTimestampAt = static_cast<uint16>(at);
	fTimestampLength = static_cast<uint8>(timestampLength);
	fOriginAt = static_cast<uint16>(fields.originAt);
	fOriginLength = static_cast<uint16>(originLength);
	fProcessAt = static_cast<uint16>(fields.processAt);
	fProcessLength = static_cast<uint8>(processLength);
	fMessageAt = static_cast<uint16>(fields.messageAt);
	fFacility = static_cast<int16>(fields.facility);
	return true;
}


// Pieces are never longer than the scratch's room: the text is not.
const char*
EntryRow::_Piece(size_t at, size_t length, TextScratch* scratch) const
{
	// Pieces in the block have no end mark of their own, so one is added to the copy.
	memcpy(scratch->text, BPrivate::SharedBytes::DataIn(fBlock, fTextOffset) + at, length);
	scratch->text[length] = '\0';
	return scratch->text;
}
