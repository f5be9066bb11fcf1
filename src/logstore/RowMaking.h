#ifndef _LOGSTORE_ROW_MAKING_H
#define _LOGSTORE_ROW_MAKING_H

#include <cstddef>

class EntryRow;
class FieldNames;

// The entry list's row of one message, its facility and severity named
// through names; NULL texts count as "". Throws std::bad_alloc.
EntryRow* MakeEntryRow(FieldNames* names, const char* timestamp, int facility, int severity,
	const char* origin, const char* process, const char* message, const char* head);

// The row of a stored text, cut as a received datagram is: text ends at
// its first NUL or after length bytes, whichever comes first, and is cut
// to what a datagram can hold. Throws std::bad_alloc.
EntryRow* MakeEntryRow(FieldNames* names, const char* text, size_t length);

#endif
