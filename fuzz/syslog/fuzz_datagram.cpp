// Arbitrary datagrams, from this machine or a remote sender, through
// normalization and field cutting: the result must always be a text the
// parser can cut at its fixed positions.

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <netinet/in.h>

#include <syslog/DatagramFields.h>
#include <syslog/DatagramText.h>
#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>
#include <syslog/Utf8.h>


namespace {

class FuzzHeaderSource : public HeaderSource {
public:
							FuzzHeaderSource(bool longHost, const struct sockaddr* sender)
								:
								HeaderSource(sender),
								fLongHost(longHost)
							{
							}

	virtual	void			LocalTime(struct tm* time) const
							{
								memset(time, 0, sizeof(*time));
								time->tm_mon = 11;
								time->tm_mday = fLongHost ? 31 : 5;
								time->tm_hour = 23;
								time->tm_min = 59;
								time->tm_sec = 59;
							}

	virtual	void			LocalTimeAt(time_t when, struct tm* time) const
							{
								gmtime_r(&when, time);
							}

	virtual	void			LocalHostName(char* host, size_t size) const
							{
								size_t length = fLongHost ? size - 1 : 5;
								memset(host, 'h', length);
								host[length] = '\0';
							}

private:
			bool			fLongHost;
};


void
Check(bool condition)
{
	if (!condition)
		abort();
}


// The receive buffer as the listener has it: exactly kReceiveBufferSize
// bytes, so that any write past it is caught, with stale bytes behind the
// received ones.
std::unique_ptr<char[]>
Receive(const uint8_t* data, size_t size, char stale)
{
	std::unique_ptr<char[]> buffer(new char[kReceiveBufferSize]);
	memset(buffer.get(), stale, kReceiveBufferSize);
	memcpy(buffer.get(), data, size);
	buffer[size] = '\0';
	return buffer;
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > kDatagramTextSize)
		size = kDatagramTextSize;
	// A remote IPv6 sender has the longest address text in its place.
	struct sockaddr_in6 remote = {};
	remote.sin6_family = AF_INET6;
	inet_pton(AF_INET6, "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", &remote.sin6_addr);
	bool fromRemote = size > 0 && (data[0] & 2) != 0;
	FuzzHeaderSource source(size > 0 && (data[0] & 1) != 0,
		fromRemote ? reinterpret_cast<const struct sockaddr*>(&remote) : NULL);

	// Stale bytes must make no difference.
	std::unique_ptr<char[]> text = Receive(data, size, '0');
	std::unique_ptr<char[]> other = Receive(data, size, ':');
	CheckDatagram(text.get(), source);
	CheckDatagram(other.get(), source);
	Check(strcmp(text.get(), other.get()) == 0);

	size_t length = strlen(text.get());
	Check(length <= kDatagramTextSize);
	// A text cut at the limit ends at a whole character.
	if (length == kDatagramTextSize)
		Check(Utf8CharacterBoundary(text.get(), length) == length);

	// A priority part, and a valid timestamp behind it.
	DatagramText normalized(text.get());
	size_t m = normalized.TimestampIndex();
	Check(text[0] == '<' && m >= 2 && m <= 5 && m <= length);
	Check(HasTimestamp(normalized, m));

	// A normalized text with a priority number stays as it is.
	if (m > 2) {
		CheckDatagram(other.get(), source);
		Check(strcmp(text.get(), other.get()) == 0);
	}

	DatagramFields fields;
	CutDatagram(text.get(), &fields);
	Check(strncmp(fields.timestamp, text.get() + m, 3) == 0);
	Check(strlen(fields.timestamp) < DatagramFields::kTimestampSize);
	Check(strlen(fields.origin) + strlen(fields.process) + strlen(fields.message) <= length);

	// Stored log files may hold anything; the parser copes with raw input too.
	std::unique_ptr<char[]> raw = Receive(data, size, 'x');
	CutDatagram(raw.get(), &fields);
	return 0;
}
