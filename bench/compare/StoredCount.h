#ifndef _BENCH_STORED_COUNT_H
#define _BENCH_STORED_COUNT_H

#include <support/SupportDefs.h>

// The traffic's datagrams carry kSequenceMark and their number; what a
// receiver stored is counted as the distinct numbers below count found in
// its output, so that its own messages and any repeats are not counted.
extern const char kSequenceMark[];

// Lines of a text file, as rsyslog and the recv() loop write them.
int64 StoredLines(const char* path, int64 count);

// "SysMsg" items of the program's numbered log files in folder, read as
// the program reads them back.
int64 StoredLogEntries(const char* folder, int64 count);

#endif
