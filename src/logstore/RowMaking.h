#ifndef _LOGSTORE_ROW_MAKING_H
#define _LOGSTORE_ROW_MAKING_H

#include <app/MessageBlocks.h>

class EntryRow;
class FieldNames;
class NameTable;

// The entry list's row of one message, its facility and severity named
// through names; NULL texts count as "". Throws std::bad_alloc.
EntryRow* MakeEntryRow(FieldNames* names, const char* timestamp, int facility, int severity,
	const char* origin, const char* process, const char* message, const char* head);

// The row of a stored text, cut as a received datagram is: the text ends
// at its first NUL, if any, and is cut to what a datagram can hold. The
// row shares the text's bytes where they are all it shows. Throws
// std::bad_alloc.
EntryRow* MakeEntryRow(NameTable* names, const BPrivate::SharedBytes& text);

#endif
