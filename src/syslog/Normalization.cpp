#include "Normalization.h"

#include <algorithm>
#include <cstring>

#include <syslog/DatagramText.h>
#include <syslog/HeaderRewrite.h>
#include <syslog/Stamp.h>
#include <syslog/SyslogDefs.h>
#include <syslog/Utf8.h>


namespace {

// Priority part, timestamp with its blank, a host name of up to 127
// characters, its blank and "0:" fit with room to spare.
const size_t kHeaderSize = 256;


bool
IsMonth(const DatagramText& text, size_t index)
{
	if (text.PieceEnd(index, 3) != index + 3)
		return false;
	for (const char* month : kMonthNames) {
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

	size_t hostLength = strlen(host);
	if (kStampLength + hostLength + 4 >= size)
		hostLength = size - kStampLength - 5;
	WriteStamp(header, now);
	char* end = header + kStampLength;
	*end++ = ' ';
	memcpy(end, host, hostLength);
	end += hostLength;
	memcpy(end, " 0:", 4);
	return end + 3 - header;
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
	if (total == kDatagramTextSize)
		total = std::max(Utf8CharacterBoundary(text, total), headerLength);
	text[total] = '\0';
}


// A text that fills the limit may have been cut there (by recvfrom, or by
// a header in front of it), so it ends at its last whole character; the
// same text normalized again then stays as it is.
void
CutToLimit(char* text)
{
	size_t length = strnlen(text, kReceiveBufferSize);
	if (length < kDatagramTextSize)
		return;
	text[Utf8CharacterBoundary(text, kDatagramTextSize)] = '\0';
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
	CutToLimit(text);

	DatagramText datagram(text);
	if (datagram.At(0) != '<'
		|| (datagram.At(2) != '>' && datagram.At(3) != '>' && datagram.At(4) != '>')) {
		InsertPRIandTIMESTAMP(text, source);
		return;
	}

	size_t m = datagram.TimestampIndex();
	if (HasTimestamp(datagram, m))
		return;
	if (RewriteRFC5424(text, source) || RewriteISOTimestamp(text, source))
		return;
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
