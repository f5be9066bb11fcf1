#include "HeaderSource.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <syslog/Stamp.h>


namespace {

// Interfaces come and go (a new lease, a VPN), so the list of this
// machine's addresses is read again after this many seconds; reading it
// costs a netlink round trip, too much for every datagram of a flood.
const time_t kAddressListLifetime = 5;

const time_t kQuarterHour = 15 * 60;


// An IPv4 or IPv6 address without port; an IPv4 address that a dual-stack
// socket reports mapped into IPv6 is taken as the IPv4 address it is.
struct HostAddress {
	int				family;
	unsigned char	bytes[16];

	bool operator==(const HostAddress& other) const
	{
		return family == other.family
			&& memcmp(bytes, other.bytes, family == AF_INET ? 4 : 16) == 0;
	}
};


bool
ToHostAddress(const struct sockaddr* address, HostAddress* host)
{
	memset(host, 0, sizeof(*host));
	if (address == NULL)
		return false;
	if (address->sa_family == AF_INET) {
		host->family = AF_INET;
		memcpy(host->bytes, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, 4);
		return true;
	}
	if (address->sa_family != AF_INET6)
		return false;

	const struct in6_addr& ip6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
	if (IN6_IS_ADDR_V4MAPPED(&ip6)) {
		host->family = AF_INET;
		memcpy(host->bytes, ip6.s6_addr + 12, 4);
	} else {
		host->family = AF_INET6;
		memcpy(host->bytes, ip6.s6_addr, 16);
	}
	return true;
}


bool
IsLoopback(const HostAddress& host)
{
	if (host.family == AF_INET)
		return host.bytes[0] == 127;
	static const unsigned char kLoopback6[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
	return memcmp(host.bytes, kLoopback6, 16) == 0;
}


time_t
MonotonicSeconds()
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
	return now.tv_sec;
}


// The addresses of this machine's interfaces, for the calling thread.
const std::vector<HostAddress>&
InterfaceAddresses()
{
	thread_local std::vector<HostAddress> addresses;
	thread_local time_t readAt = -1;

	time_t now = MonotonicSeconds();
	if (readAt >= 0 && now - readAt < kAddressListLifetime)
		return addresses;

	readAt = now;
	addresses.clear();
	struct ifaddrs* list;
	if (getifaddrs(&list) != 0)
		return addresses;
	for (struct ifaddrs* entry = list; entry != NULL; entry = entry->ifa_next) {
		HostAddress host;
		if (ToHostAddress(entry->ifa_addr, &host))
			addresses.push_back(host);
	}
	freeifaddrs(list);
	return addresses;
}

}	// namespace


HeaderSource::HeaderSource(const struct sockaddr* sender)
	:
	fSender(sender)
{
}


HeaderSource::~HeaderSource()
{
}


void
HeaderSource::LocalTime(struct tm* time) const
{
	LocalTimeAt(::time(NULL), time);
}


void
HeaderSource::LocalTimeAt(time_t when, struct tm* time) const
{
	// localtime_r takes a lock and searches the zone's transitions, a good
	// part of what a stamped datagram costs. The offset from UTC changes
	// only at a quarter hour of UTC (zone offsets and the local times of
	// their changes are whole quarter hours), so the offset found for one
	// quarter hour serves every datagram stamped within it.
	thread_local time_t cachedQuarter = -1;
	thread_local long cachedOffset = 0;
	thread_local int cachedDaylightSaving = 0;
	thread_local const char* cachedZone = NULL;

	time_t quarter = when >= 0 ? when / kQuarterHour : -1;
	if (quarter < 0 || quarter != cachedQuarter) {
		localtime_r(&when, time);
		if (quarter >= 0) {
			cachedQuarter = quarter;
			cachedOffset = time->tm_gmtoff;
			cachedDaylightSaving = time->tm_isdst;
			cachedZone = time->tm_zone;
		}
		return;
	}

	BreakDownUTC(when + cachedOffset, time);
	time->tm_gmtoff = cachedOffset;
	time->tm_isdst = cachedDaylightSaving;
	time->tm_zone = cachedZone;
}


void
HeaderSource::LocalHostName(char* host, size_t size) const
{
	if (size == 0)
		return;

	// gethostname need not terminate a name it had to cut.
	if (gethostname(host, size) != 0)
		host[0] = '\0';
	host[size - 1] = '\0';

	// An empty host part would shift the origin into the tag when parsed.
	if (host[0] == '\0')
		strncpy(host, "localhost", size - 1);
}


bool
HeaderSource::IsThisMachine(const struct sockaddr* address) const
{
	HostAddress host;
	if (!ToHostAddress(address, &host))
		return false;
	if (IsLoopback(host))
		return true;
	for (const HostAddress& own : InterfaceAddresses()) {
		if (own == host)
			return true;
	}
	return false;
}


void
HeaderSource::HostName(char* host, size_t size) const
{
	if (size == 0)
		return;

	HostAddress sender;
	if (!ToHostAddress(fSender, &sender) || IsThisMachine(fSender)) {
		LocalHostName(host, size);
		return;
	}
	if (inet_ntop(sender.family, sender.bytes, host, size) == NULL)
		LocalHostName(host, size);
}
