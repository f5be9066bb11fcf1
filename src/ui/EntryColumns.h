#ifndef _UI_ENTRY_COLUMNS_H
#define _UI_ENTRY_COLUMNS_H

class BColumnListView;
class StringsFile;

// Adds the six columns of an entry list (Timestamp, Facility, Severity,
// Origin, Process, Message, bound to the rows' fields 0 to 5) with their
// widths and titles in language; no strings file gives empty titles.
void AddEntryColumns(BColumnListView* list, const StringsFile* strings, const char* language);

#endif
