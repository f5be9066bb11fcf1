#include "DatagramFields.h"

#include <algorithm>
#include <cstring>

#include <syslog/DatagramText.h>
#include <syslog/Utf8.h>


namespace {

// Copies up to count characters from index, as far as the text reaches, to
// target and answers the position behind them.
char*
AppendPiece(char* target, const DatagramText& text, size_t index, size_t count)
{
	size_t end = text.PieceEnd(index, count);
	if (end <= index)
		return target;
	memcpy(target, text.Text() + index, end - index);
	return target + (end - index);
}


void
CopyRange(char* target, const DatagramText& text, size_t from, size_t to)
{
	if (from >= to) {
		target[0] = '\0';
		return;
	}
	memcpy(target, text.Text() + from, to - from);
	target[to - from] = '\0';
}


bool
IsLetterOrDigit(char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}


// "%s %s %s:%s:%s" of month, day (without its filler blank), hour, minute
// and second, each piece as received.
void
CutTimestamp(const DatagramText& text, size_t m, char* timestamp)
{
	char* end = AppendPiece(timestamp, text, m, 3);
	*end++ = ' ';
	if (text.At(m + 4) == ' ')
		end = AppendPiece(end, text, m + 5, 1);
	else
		end = AppendPiece(end, text, m + 4, 2);
	*end++ = ' ';
	end = AppendPiece(end, text, m + 7, 2);
	*end++ = ':';
	end = AppendPiece(end, text, m + 10, 2);
	*end++ = ':';
	end = AppendPiece(end, text, m + 13, 2);
	*end = '\0';
}


// The number between '<' and the first '>', of at most five characters.
long
PriorityNumber(const DatagramText& text)
{
	size_t end = 1;
	while (end < 6 && end < text.Length() && text.At(end) != '>')
		end++;
	return end > 1 ? text.NumberAt(1, end - 1) : 0;
}

}	// namespace


void
CutDatagram(const char* source, DatagramFields* fields)
{
	DatagramText text(source);
	size_t length = text.Length();

	long priority = PriorityNumber(text);
	fields->facility = priority / 8;
	fields->severity = priority % 8;

	size_t m = text.TimestampIndex();
	CutTimestamp(text, m, fields->timestamp);
	fields->timestampAt = m;

	// The origin runs from behind the timestamp's blank to the next blank.
	size_t k = m + 16;
	fields->originAt = std::min(k, length);
	if (k < length) {
		const void* blank = memchr(source + k, ' ', length - k);
		size_t end = blank != NULL ? static_cast<const char*>(blank) - source : length;
		CopyRange(fields->origin, text, k, end);
		k = end;
	} else
		fields->origin[0] = '\0';

	// The process is the tag's letters and digits; the character that ends
	// it (usually ':' or '[') belongs to no field.
	size_t j = k + 1;
	size_t processStart = j;
	fields->processAt = std::min(processStart, length);
	while (j < length && j - processStart < DatagramFields::kProcessLength
		&& IsLetterOrDigit(source[j])) {
		j++;
	}
	CopyRange(fields->process, text, processStart, j < length ? j : length);

	// A multi-byte character that ends the process goes whole, so that the
	// message never starts inside a character.
	size_t messageStart = j + 1;
	if (j < length) {
		size_t characterEnd = j + Utf8SequenceLength(source[j]);
		while (messageStart < characterEnd && messageStart < length
			&& IsUtf8Continuation(source[messageStart])) {
			messageStart++;
		}
	}
	fields->messageAt = std::min(messageStart, length);
	CopyRange(fields->message, text, messageStart, length);
	CopyRange(fields->head, text, 0, std::min(messageStart, length));
}


void
CutStoredText(const char* data, size_t size, DatagramFields* fields)
{
	char text[kReceiveBufferSize];
	size_t length = std::min(strnlen(data, size), kDatagramTextSize);
	memcpy(text, data, length);
	text[length] = '\0';
	CutDatagram(text, fields);
}
