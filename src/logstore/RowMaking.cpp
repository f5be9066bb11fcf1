#include <logstore/RowMaking.h>

#include <logstore/EntryRow.h>
#include <logstore/FieldNames.h>
#include <syslog/DatagramFields.h>

#include <algorithm>
#include <cstring>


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
	const char* texts[EntryRow::kFieldCount] = { TextOrEmpty(timestamp),
		names->Facility(facility), names->Severity(severity), TextOrEmpty(origin),
		TextOrEmpty(process), TextOrEmpty(message) };
	return new EntryRow(severity, texts, head);
}


EntryRow*
MakeEntryRow(FieldNames* names, const char* text, size_t length)
{
	char copy[kReceiveBufferSize];
	length = std::min(strnlen(text, length), kDatagramTextSize);
	memcpy(copy, text, length);
	copy[length] = '\0';
	// Large, but on the stack: nothing is allocated but the row.
	DatagramFields fields;
	CutDatagram(copy, &fields);
	return MakeEntryRow(names, fields.timestamp, fields.facility, fields.severity,
		fields.origin, fields.process, fields.message, fields.head);
}
