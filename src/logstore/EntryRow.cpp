#include "EntryRow.h"

#include <columnlistview/StringField.h>

#include <algorithm>


namespace {

const float kRowHeight = 16;

}	// namespace


EntryRow::EntryRow(int32 severity, const char* const texts[kFieldCount])
	:
	BRow(kRowHeight),
	fSeverity(static_cast<int8>(std::clamp<int32>(severity, -128, 127)))
{
	for (int32 field = 0; field < kFieldCount; field++)
		SetField(new BStringField(texts[field] != NULL ? texts[field] : ""), field);
}


const char*
EntryRow::Text(int32 field) const
{
	// Only string fields are ever set on these rows.
	const BStringField* text = static_cast<const BStringField*>(GetField(field));
	return text != NULL ? text->String() : "";
}
