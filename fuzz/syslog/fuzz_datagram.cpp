// Arbitrary datagrams through normalization and field cutting: the result
// must always be a text the parser can cut at its fixed positions.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <syslog/DatagramFields.h>
#include <syslog/DatagramText.h>
#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>


namespace {

class FuzzHeaderSource : public HeaderSource {
public:
	explicit				FuzzHeaderSource(bool longHost) : fLongHost(longHost) {}

	virtual	void			LocalTime(struct tm* time) const
							{
								memset(time, 0, sizeof(*time));
								time->tm_mon = 11;
								time->tm_mday = fLongHost ? 31 : 5;
								time->tm_hour = 23;
								time->tm_min = 59;
								time->tm_sec = 59;
							}

	virtual	void			HostName(char* host, size_t size) const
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
	FuzzHeaderSource source(size > 0 && (data[0] & 1) != 0);

	// Stale bytes must make no difference.
	std::unique_ptr<char[]> text = Receive(data, size, '0');
	std::unique_ptr<char[]> other = Receive(data, size, ':');
	CheckDatagram(text.get(), source);
	CheckDatagram(other.get(), source);
	Check(strcmp(text.get(), other.get()) == 0);

	size_t length = strlen(text.get());
	Check(length <= kDatagramTextSize);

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
