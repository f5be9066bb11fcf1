#include "StoredHead.h"

#include <cstring>

#include <syslog/DatagramFields.h>


namespace {

// The first byte of a short head; a whole head starting with one of these
// is kept behind kWhole.
const char kShort = '\x01';
const char kWhole = '\x02';


// The timestamp as a text holds it: a day of one digit gets its filler
// blank back. raw holds DatagramFields::kTimestampSize + 1 bytes.
void
RawTimestamp(const char* timestamp, char* raw)
{
	size_t length = strnlen(timestamp, DatagramFields::kTimestampSize - 1);
	if (length >= 6 && timestamp[3] == ' ' && timestamp[5] == ' ') {
		memcpy(raw, timestamp, 4);
		raw[4] = ' ';
		memcpy(raw + 5, timestamp + 4, length - 4);
		raw[length + 1] = '\0';
	} else {
		memcpy(raw, timestamp, length);
		raw[length] = '\0';
	}
}


bool
Follows(const char*& at, const char* piece)
{
	size_t length = strlen(piece);
	if (strncmp(at, piece, length) != 0)
		return false;
	at += length;
	return true;
}

}	// namespace


void
ShortenHead(const char* head, const char* timestamp, const char* origin,
	const char* process, char* kept)
{
	const char* close = head[0] != '\0' ? strchr(head + 1, '>') : NULL;
	if (close != NULL && head[0] != kShort && head[0] != kWhole
		&& memchr(head, kShort, close - head) == NULL) {
		char raw[DatagramFields::kTimestampSize + 1];
		RawTimestamp(timestamp, raw);
		const char* at = close + 1;
		if (Follows(at, raw) && Follows(at, " ") && Follows(at, origin) && Follows(at, " ")
			&& Follows(at, process)) {
			size_t prefix = close + 1 - head;
			kept[0] = kShort;
			memcpy(kept + 1, head, prefix);
			kept[prefix + 1] = kShort;
			strcpy(kept + prefix + 2, at);
			return;
		}
	}

	size_t length = strnlen(head, kDatagramTextSize);
	char* to = kept;
	if (head[0] == kShort || head[0] == kWhole)
		*to++ = kWhole;
	memcpy(to, head, length);
	to[length] = '\0';
}


std::string
HeadOf(const char* kept, const char* timestamp, const char* origin, const char* process)
{
	if (kept[0] == kWhole)
		return kept + 1;
	if (kept[0] != kShort)
		return kept;

	const char* prefixEnd = strchr(kept + 1, kShort);
	char raw[DatagramFields::kTimestampSize + 1];
	RawTimestamp(timestamp, raw);
	std::string head(kept + 1, prefixEnd - kept - 1);
	head.append(raw).append(" ").append(origin).append(" ").append(process);
	return head.append(prefixEnd + 1);
}
