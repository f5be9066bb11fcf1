#ifndef _TESTS_SYSLOG_FIXED_HEADER_SOURCE_H
#define _TESTS_SYSLOG_FIXED_HEADER_SOURCE_H

#include <cstring>

#include <syslog/HeaderSource.h>

// A clock standing at 5 January 2024, 09:03:07 (or what a test sets) on
// the host "alpha", in a time zone one hour east of UTC; the datagram came
// from sender (NULL: from this machine).
class FixedHeaderSource : public HeaderSource {
public:
	static constexpr long	kZoneOffset = 3600;

							FixedHeaderSource(int day = 5, int second = 7,
								const char* host = "alpha",
								const struct sockaddr* sender = NULL)
								:
								HeaderSource(sender),
								fDay(day),
								fSecond(second),
								fHost(host)
							{
							}

	explicit				FixedHeaderSource(const struct sockaddr* sender)
								:
								FixedHeaderSource(5, 7, "alpha", sender)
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

	virtual	void			LocalTimeAt(time_t when, struct tm* time) const
							{
								when += kZoneOffset;
								gmtime_r(&when, time);
							}

	virtual	void			LocalHostName(char* host, size_t size) const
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
