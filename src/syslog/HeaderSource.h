#ifndef _SYSLOG_HEADER_SOURCE_H
#define _SYSLOG_HEADER_SOURCE_H

#include <cstddef>
#include <ctime>

struct sockaddr;

// Room for a host name in a header: a local name of up to 127 characters
// (what gethostname gives into 128 bytes) or the longest address text.
constexpr size_t kHostNameSize = 128;

// Where a header that normalization writes takes its time and host name
// from: the machine's clock and name and the datagram's sender, unless a
// subclass (a test) hands in fixed ones.
class HeaderSource {
public:
	// sender: the address the datagram came from, as recvfrom gave it;
	// NULL when it is not known, which counts as this machine.
	explicit				HeaderSource(const struct sockaddr* sender = NULL);
	virtual					~HeaderSource();

	// The current local time, with every field in its range.
	virtual	void			LocalTime(struct tm* time) const;
	// The local time at a moment a sender named.
	virtual	void			LocalTimeAt(time_t when, struct tm* time) const;
	// The local host name, NUL-terminated within size bytes; never empty.
	virtual	void			LocalHostName(char* host, size_t size) const;
	// Whether an address is one of this machine's: loopback or the address
	// of one of its interfaces.
	virtual	bool			IsThisMachine(const struct sockaddr* address) const;

	// The name of the host that sent the datagram, as a relay that adds a
	// header gives it: the local host name for this machine, otherwise the
	// sender's IP address as text. NUL-terminated within size bytes.
			void			HostName(char* host, size_t size) const;

private:
			const struct sockaddr* fSender;
};

#endif
