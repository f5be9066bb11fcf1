#ifndef _SYSLOG_HEADER_SOURCE_H
#define _SYSLOG_HEADER_SOURCE_H

#include <cstddef>
#include <ctime>

// Where an inserted header takes its time and host name from: the machine's
// clock and name, unless a subclass (a test) hands in fixed ones.
class HeaderSource {
public:
	virtual					~HeaderSource();

	// The current local time, with every field in its range.
	virtual	void			LocalTime(struct tm* time) const;
	// The local host name, NUL-terminated within size bytes; never empty.
	virtual	void			HostName(char* host, size_t size) const;
};

#endif
