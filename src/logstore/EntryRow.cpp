#include "EntryRow.h"

#include <syslog/StoredHead.h>

#include <algorithm>


namespace {

const float kRowHeight = 16;
const int32 kMessageField = 5;
// The head is kept behind the six texts, not as a copy of the whole text:
// the message is the text's tail, and the head is kept short.
const int32 kHeadField = EntryRow::kFieldCount;

}	// namespace


EntryRow::EntryRow(int32 severity, const char* const texts[kFieldCount], const char* head)
	:
	BRow(kRowHeight),
	fSeverity(static_cast<int8>(std::clamp<int32>(severity, -128, 127)))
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


const char*
EntryRow::Text(int32 field) const
{
	return field >= 0 && field < kFieldCount ? StringAt(field) : "";
}


std::string
EntryRow::StoredText() const
{
	if (CountFields() > kHeadField)
		return HeadOf(StringAt(kHeadField), StringAt(0), StringAt(3), StringAt(4))
			+ StringAt(kMessageField);

	std::string text;
	for (int32 field : { 0, 3, 4 }) {
		if (*StringAt(field) == '\0')
			continue;
		if (!text.empty())
			text += ' ';
		text += StringAt(field);
	}
	if (!text.empty())
		text += ": ";
	return text + StringAt(kMessageField);
}
