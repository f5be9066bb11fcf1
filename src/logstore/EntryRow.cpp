#include "EntryRow.h"

#include <algorithm>


namespace {

const float kRowHeight = 16;

}	// namespace


EntryRow::EntryRow(int32 severity, const char* const texts[kFieldCount])
	:
	BRow(kRowHeight),
	fSeverity(static_cast<int8>(std::clamp<int32>(severity, -128, 127)))
{
	SetStringFields(texts, kFieldCount);
}


const char*
EntryRow::Text(int32 field) const
{
	return StringAt(field);
}
