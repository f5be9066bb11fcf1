#ifndef _SYSLOG_STORED_HEAD_H
#define _SYSLOG_STORED_HEAD_H

#include <string>

#include <syslog/SyslogDefs.h>

// The head of a stored text (all of it before the message) as a row keeps
// it. Most of a head is the row's timestamp, origin and process once more,
// so only the rest is kept: the priority before the timestamp and the
// character that ended the process. A head those fields do not give back
// exactly is kept whole.

constexpr size_t kKeptHeadSize = kDatagramTextSize + 2;

// Writes what is to be kept of head to kept (kKeptHeadSize bytes).
void ShortenHead(const char* head, const char* timestamp, const char* origin,
	const char* process, char* kept);

// The head again, from what ShortenHead kept and the same fields.
std::string HeadOf(const char* kept, const char* timestamp, const char* origin,
	const char* process);

#endif
