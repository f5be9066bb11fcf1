#ifndef _ENTRY_LIST_H
#define _ENTRY_LIST_H

#include <support/SupportDefs.h>

class BEntry;
struct entry_ref;

// A list of entries walked one at a time; GetNextEntry and GetNextRef answer
// B_ENTRY_NOT_FOUND at the end.
class BEntryList {
public:
	virtual						~BEntryList() = default;

	virtual	status_t			GetNextEntry(BEntry* entry, bool traverse = false) = 0;
	virtual	status_t			GetNextRef(entry_ref* ref) = 0;
	virtual	status_t			Rewind() = 0;
	virtual	int32				CountEntries() = 0;
};

#endif
