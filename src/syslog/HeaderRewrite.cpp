#include "HeaderRewrite.h"

#include <algorithm>
#include <cstring>

#include <syslog/DatagramText.h>
#include <syslog/Stamp.h>
#include <syslog/SyslogDefs.h>
#include <syslog/Utf8.h>


namespace {

// A field of the header: a run of printable ASCII characters; "-" is the
// nil value, which stands for a field the sender did not know.
struct Field {
	size_t	start;
	size_t	length;
	bool	nil;
};


bool
IsDigit(char c)
{
	return c >= '0' && c <= '9';
}


bool
ReadDigits(const DatagramText& text, size_t index, size_t count, int* value)
{
	*value = 0;
	for (size_t i = index; i < index + count; i++) {
		char c = text.At(i);
		if (!IsDigit(c))
			return false;
		*value = *value * 10 + (c - '0');
	}
	return true;
}


// Reads "YYYY-MM-DDThh:mm:ss[.fraction](Z|+hh:mm|-hh:mm)" at index into
// the moment it names; end is the index behind it.
bool
ReadTimestamp(const DatagramText& text, size_t index, time_t* when, size_t* end)
{
	int year, month, day, hour, minute, second;
	char separator = text.At(index + 10);
	if (!ReadDigits(text, index, 4, &year) || text.At(index + 4) != '-'
		|| !ReadDigits(text, index + 5, 2, &month) || text.At(index + 7) != '-'
		|| !ReadDigits(text, index + 8, 2, &day) || (separator != 'T' && separator != 't')
		|| !ReadDigits(text, index + 11, 2, &hour) || text.At(index + 13) != ':'
		|| !ReadDigits(text, index + 14, 2, &minute) || text.At(index + 16) != ':'
		|| !ReadDigits(text, index + 17, 2, &second)) {
		return false;
	}
	if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
		|| second > 60) {
		return false;
	}

	size_t i = index + 19;
	if (text.At(i) == '.') {
		size_t digits = i + 1;
		while (IsDigit(text.At(digits)))
			digits++;
		if (digits == i + 1)
			return false;
		i = digits;
	}

	long offset = 0;
	char zone = text.At(i);
	if (zone == 'Z' || zone == 'z')
		i++;
	else if (zone == '+' || zone == '-') {
		int offsetHour, offsetMinute;
		if (!ReadDigits(text, i + 1, 2, &offsetHour) || text.At(i + 3) != ':'
			|| !ReadDigits(text, i + 4, 2, &offsetMinute) || offsetHour > 23
			|| offsetMinute > 59) {
			return false;
		}
		offset = (offsetHour * 60L + offsetMinute) * 60;
		if (zone == '-')
			offset = -offset;
		i += 6;
	} else
		return false;

	// A leap second counts as the second before it.
	*when = DaysFromCivil(year, month, day) * 86400 + hour * 3600L + minute * 60L
		+ std::min(second, 59) - offset;
	*end = i;
	return true;
}


// The index behind a priority part of one to three digits, or 0.
size_t
PriorityEnd(const DatagramText& text)
{
	if (text.At(0) != '<')
		return 0;
	size_t i = 1;
	while (i < 4 && IsDigit(text.At(i)))
		i++;
	return i > 1 && text.At(i) == '>' ? i + 1 : 0;
}


// A header field and the blank behind it.
bool
ReadField(const DatagramText& text, size_t* index, Field* field)
{
	size_t i = *index;
	while (text.At(i) > ' ' && text.At(i) <= '~')
		i++;
	if (i == *index || text.At(i) != ' ')
		return false;
	field->start = *index;
	field->length = i - *index;
	field->nil = field->length == 1 && text.At(*index) == '-';
	*index = i + 1;
	return true;
}


// The index behind one "[name param=\"value\" ...]" element; the length
// of the text when it was cut inside the element.
size_t
SkipDataElement(const DatagramText& text, size_t index)
{
	bool quoted = false;
	for (size_t i = index + 1; i < text.Length(); i++) {
		char c = text.Text()[i];
		if (quoted && c == '\\')
			i++;
		else if (c == '"')
			quoted = !quoted;
		else if (!quoted && c == ']')
			return i + 1;
	}
	return text.Length();
}


// "-" or one or more elements.
bool
ReadStructuredData(const DatagramText& text, size_t* index, Field* data)
{
	size_t i = *index;
	data->start = i;
	if (text.At(i) == '-')
		i++;
	else if (text.At(i) == '[') {
		while (text.At(i) == '[')
			i = SkipDataElement(text, i);
	} else
		return false;

	data->length = i - data->start;
	data->nil = text.At(data->start) == '-';
	*index = i;
	return true;
}


// The rewritten text, built apart from the received one and cut at
// kDatagramTextSize characters, at a whole character.
class TextWriter {
public:
	explicit				TextWriter(char* buffer) : fBuffer(buffer), fLength(0) {}

			void			Append(const char* data, size_t length)
							{
								size_t room = kDatagramTextSize - fLength;
								if (length > room)
									length = room;
								memcpy(fBuffer + fLength, data, length);
								fLength += length;
							}

			void			Append(char c) { Append(&c, 1); }

			size_t			Finish()
							{
								// A full text may have been cut inside a
								// character, as in CheckDatagram.
								if (fLength == kDatagramTextSize)
									fLength = Utf8CharacterBoundary(fBuffer, fLength);
								fBuffer[fLength] = '\0';
								return fLength;
							}

private:
			char*			fBuffer;
			size_t			fLength;
};


void
AppendStamp(TextWriter& writer, const struct tm& time)
{
	char stamp[kStampLength];
	WriteStamp(stamp, time);
	writer.Append(stamp, sizeof(stamp));
}


bool
HasByteOrderMark(const DatagramText& text, size_t index)
{
	return text.At(index) == '\xef' && text.At(index + 1) == '\xbb'
		&& text.At(index + 2) == '\xbf';
}

}	// namespace


bool
RewriteRFC5424(char* text, const HeaderSource& source)
{
	DatagramText datagram(text);
	size_t m = PriorityEnd(datagram);
	if (m == 0 || datagram.At(m) != '1' || datagram.At(m + 1) != ' ')
		return false;

	size_t i = m + 2;
	struct tm time;
	if (datagram.At(i) == '-') {
		source.LocalTime(&time);
		i++;
	} else {
		time_t when;
		if (!ReadTimestamp(datagram, i, &when, &i))
			return false;
		source.LocalTimeAt(when, &time);
	}
	if (datagram.At(i) != ' ')
		return false;
	i++;

	Field host, application, process, messageId, data;
	if (!ReadField(datagram, &i, &host) || !ReadField(datagram, &i, &application)
		|| !ReadField(datagram, &i, &process) || !ReadField(datagram, &i, &messageId)
		|| !ReadStructuredData(datagram, &i, &data)) {
		return false;
	}

	size_t length = datagram.Length();
	size_t messageStart = length;
	if (i < length) {
		if (datagram.At(i) != ' ')
			return false;
		messageStart = i + 1;
	}
	if (HasByteOrderMark(datagram, messageStart))
		messageStart += 3;

	char rewritten[kReceiveBufferSize];
	TextWriter writer(rewritten);
	writer.Append(text, m);
	AppendStamp(writer, time);
	writer.Append(' ');
	if (host.nil) {
		char name[kHostNameSize];
		source.HostName(name, sizeof(name));
		writer.Append(name, strlen(name));
	} else
		writer.Append(text + host.start, host.length);
	writer.Append(' ');

	// Without an application name the tag is left out, so that the
	// parser finds no process instead of taking the "-" for one.
	if (!application.nil)
		writer.Append(text + application.start, application.length);
	if (!process.nil) {
		writer.Append('[');
		writer.Append(text + process.start, process.length);
		writer.Append(']');
	}
	writer.Append(':');

	// Some senders end the line as in a file (rsyslog's RFC 5424 template
	// does); the row has no use for it.
	size_t messageLength = messageStart < length ? length - messageStart : 0;
	while (messageLength > 0 && (text[messageStart + messageLength - 1] == '\n'
			|| text[messageStart + messageLength - 1] == '\r')) {
		messageLength--;
	}
	if (!data.nil || messageLength > 0)
		writer.Append(' ');
	if (!data.nil) {
		writer.Append(text + data.start, data.length);
		if (messageLength > 0)
			writer.Append(' ');
	}
	writer.Append(text + messageStart, messageLength);

	size_t rewrittenLength = writer.Finish();
	memcpy(text, rewritten, rewrittenLength + 1);
	return true;
}


bool
RewriteISOTimestamp(char* text, const HeaderSource& source)
{
	DatagramText datagram(text);
	size_t m = PriorityEnd(datagram);
	time_t when;
	size_t end;
	if (m == 0 || !ReadTimestamp(datagram, m, &when, &end))
		return false;
	if (end < datagram.Length() && text[end] != ' ')
		return false;

	struct tm time;
	source.LocalTimeAt(when, &time);
	// The shortest such timestamp has 20 characters, so the stamp fits in
	// its place and the rest moves toward the front.
	WriteStamp(text + m, time);
	memmove(text + m + kStampLength, text + end, datagram.Length() - end + 1);
	return true;
}
