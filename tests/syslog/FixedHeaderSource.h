#ifndef _TESTS_SYSLOG_FIXED_HEADER_SOURCE_H
#define _TESTS_SYSLOG_FIXED_HEADER_SOURCE_H

#include <cstring>

#include <syslog/HeaderSource.h>

// A clock standing at 5 January, 09:03:07 (or what a test sets) on the
// host "alpha".
class FixedHeaderSource : public HeaderSource {
public:
							FixedHeaderSource(int day = 5, int second = 7,
								const char* host = "alpha")
								:
								fDay(day),
								fSecond(second),
								fHost(host)
							{
							}

	virtual	void			LocalTime(struct tm* time) const
							{
								memset(time, 0, sizeof(*time));
								time->tm_year = 2024 - 1900;
								time->tm_mon = 0;
								time->tm_mday = fDay;
								time->tm_hour = 9;
								time->tm_min = 3;
								time->tm_sec = fSecond;
							}

	virtual	void			HostName(char* host, size_t size) const
							{
								strncpy(host, fHost, size - 1);
								host[size - 1] = '\0';
							}

private:
			int				fDay;
			int				fSecond;
			const char*		fHost;
};

#endif
