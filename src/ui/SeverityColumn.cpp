/*
 * Picks the text colour row by row: an EntryRow gets the colour of its severity, and any other
 * row, NULL included, is left to the string column.
 */
#include "SeverityColumn.h"

#include <interface/ControlLook.h>
#include <logstore/EntryRow.h>


SeverityColumn::SeverityColumn(const char* title, float width, float minWidth, float maxWidth,
	uint32 truncate, alignment align)
	:
	BStringColumn(title, width, minWidth, maxWidth, truncate, align)
{
}


rgb_color
SeverityColumn::TextColor(const BRow* row) const
{
	const EntryRow* entry = dynamic_cast<const EntryRow*>(row);
	if (entry == NULL)
		return BStringColumn::TextColor(row);
	return ControlLook::SeverityTextColor(entry->Severity());
}
