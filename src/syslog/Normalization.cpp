#include "Normalization.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <syslog/DatagramText.h>
#include <syslog/SyslogDefs.h>


namespace {

const char* const kMonths[12] = {
	"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"
};

// Priority part, timestamp with its blank, a host name of up to 127
// characters, its blank and "0:" fit with room to spare.
const size_t kHeaderSize = 256;
const size_t kHostNameSize = 128;


bool
IsMonth(const DatagramText& text, size_t index)
{
	if (text.PieceEnd(index, 3) != index + 3)
		return false;
	for (const char* month : kMonths) {
		if (memcmp(text.Text() + index, month, 3) == 0)
			return true;
	}
	return false;
}


bool
InRange(long value, long low, long high)
{
	return value >= low && value <= high;
}


// Writes the timestamp, its blank, the host name, a blank and the tag "0:"
// to header; answers the length written.
size_t
FormatStamp(char* header, size_t size, const HeaderSource& source)
{
	struct tm now;
	source.LocalTime(&now);
	char host[kHostNameSize];
	source.HostName(host, sizeof(host));

	// A leap second would give a header that fails its own test.
	int second = std::min(now.tm_sec, 59);
	int written = snprintf(header, size, "%s %s%d %2.2d:%2.2d:%2.2d %s 0:",
		kMonths[now.tm_mon], now.tm_mday < 10 ? " " : "", now.tm_mday,
		now.tm_hour, now.tm_min, second, host);
	return std::min(static_cast<size_t>(std::max(written, 0)), size - 1);
}


// Puts the header in front of the text and cuts the end of the text where
// the whole would pass kDatagramTextSize characters. The text is moved in
// place, so nothing is copied twice and nothing is written past the buffer.
void
PrependHeader(char* text, const char* header, size_t headerLength)
{
	size_t length = strnlen(text, kDatagramTextSize);
	size_t total = std::min(headerLength + length, kDatagramTextSize);
	memmove(text + headerLength, text, total - headerLength);
	memcpy(text, header, headerLength);
	text[total] = '\0';
}

}	// namespace


bool
HasTimestamp(const DatagramText& text, size_t m)
{
	if (!IsMonth(text, m) || text.At(m + 3) != ' ')
		return false;

	long day = text.At(m + 4) == ' ' ? text.NumberAt(m + 5, 1) : text.NumberAt(m + 4, 2);
	if (!InRange(day, 1, 31))
		return false;

	if (text.At(m + 9) != ':' || text.At(m + 12) != ':')
		return false;

	return InRange(text.NumberAt(m + 7, 2), 0, 23)
		&& InRange(text.NumberAt(m + 10, 2), 0, 59)
		&& InRange(text.NumberAt(m + 13, 2), 0, 59);
}


void
CheckDatagram(char* text, const HeaderSource& source)
{
	if (strnlen(text, kReceiveBufferSize) > kDatagramTextSize)
		text[kDatagramTextSize] = '\0';

	DatagramText datagram(text);
	if (datagram.At(0) != '<'
		|| (datagram.At(2) != '>' && datagram.At(3) != '>' && datagram.At(4) != '>')) {
		InsertPRIandTIMESTAMP(text, source);
		return;
	}

	if (!HasTimestamp(datagram, datagram.TimestampIndex()))
		InsertTIMESTAMP(text, source);
}


void
InsertPRIandTIMESTAMP(char* text, const HeaderSource& source)
{
	char header[kHeaderSize] = "<13>";
	size_t length = 4;
	length += FormatStamp(header + length, sizeof(header) - length, source);
	PrependHeader(text, header, length);
}


void
InsertTIMESTAMP(char* text, const HeaderSource& source)
{
	// The priority part is everything up to and including the first '>'.
	DatagramText datagram(text);
	size_t priorityLength = datagram.TimestampIndex();
	if (datagram.At(0) != '<' || priorityLength > datagram.Length() || priorityLength > 5) {
		InsertPRIandTIMESTAMP(text, source);
		return;
	}

	char header[kHeaderSize];
	memcpy(header, text, priorityLength);
	size_t length = priorityLength;
	length += FormatStamp(header + length, sizeof(header) - length, source);
	PrependHeader(text, header, length);
}
