/*
 * Makes list rows either from fields already separated or by cutting a stored text; both ways
 * return a new row to the caller.
 */
#include <logstore/RowMaking.h>

#include <logstore/EntryRow.h>
#include <logstore/FieldNames.h>
#include <syslog/DatagramFields.h>



namespace {

const char*
TextOrEmpty(const char* text)
{
	return text != NULL ? text : "";
}

}	// namespace


EntryRow*
MakeEntryRow(FieldNames* names, const char* timestamp, int facility, int severity,
	const char* origin, const char* process, const char* message, const char* head)
{
	// The order here must match the row's field order.
	const char* texts[EntryRow::kFieldCount] = { TextOrEmpty(timestamp),
		names->Facility(facility), names->Severity(severity), TextOrEmpty(origin),
		TextOrEmpty(process), TextOrEmpty(message) };
	return new EntryRow(severity, texts, head);
}


EntryRow*
MakeEntryRow(NameTable* names, const BPrivate::SharedBytes& text)
{
	// Large, but on the stack: nothing is allocated but the row.
	DatagramFields fields;
	CutStoredText(text.Data(), text.Length(), &fields);
	// The table learns this facility and severity before the row that is given the table is made.
	names->Learn(fields.facility, fields.severity);
	return new EntryRow(text, fields, names);
}
