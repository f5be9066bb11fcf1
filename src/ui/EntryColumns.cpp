/*
 * Builds the columns of an entry list from one table, so that the lists it fills get the same
 * order, widths and title keys. Titles are looked up when the columns are made, in the language
 * passed in, and the severity field gets its own column class.
 */
#include "EntryColumns.h"

#include <columnlistview/ColumnListView.h>
#include <columnlistview/StringColumn.h>
#include <config/StringsFile.h>
#include <ui/SeverityColumn.h>


namespace {

struct ColumnSpec {
	int32		fieldIndex;
	const char*	titleKey;
	float		width;
	float		maxWidth;
	alignment	align;
};

// The field indexes are those under which each message's fields are stored.
const ColumnSpec kColumns[] = {
	{ 0, "Timestamp", 100, 300, B_ALIGN_LEFT },
	{ 1, "Facility", 150, 300, B_ALIGN_LEFT },
	{ 2, "Severity", 150, 300, B_ALIGN_LEFT },
	{ 3, "Origin", 150, 300, B_ALIGN_LEFT },
	{ 4, "Process", 150, 300, B_ALIGN_RIGHT },
	{ 5, "Message", 250, 4200, B_ALIGN_LEFT },
};
// Compared with a spec's fieldIndex, not with its place in the table, so moving the rows of the
// table about leaves the severity column on its field.
const int32 kSeverityField = 2;
const float kColumnMinWidth = 40;

}	// namespace


void
AddEntryColumns(BColumnListView* list, const StringsFile* strings, const char* language)
{
	for (const ColumnSpec& spec : kColumns) {
		BString title;
		if (strings != NULL)
			title = strings->GetString(language, spec.titleKey);
		BStringColumn* column;
		if (spec.fieldIndex == kSeverityField) {
			column = new SeverityColumn(title.String(), spec.width, kColumnMinWidth,
				spec.maxWidth, B_TRUNCATE_END, spec.align);
		} else {
			column = new BStringColumn(title.String(), spec.width, kColumnMinWidth,
				spec.maxWidth, B_TRUNCATE_END, spec.align);
		}
		list->AddColumn(column, spec.fieldIndex);
	}
}
