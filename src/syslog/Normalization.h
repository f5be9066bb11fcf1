#ifndef _SYSLOG_NORMALIZATION_H
#define _SYSLOG_NORMALIZATION_H

#include <syslog/HeaderSource.h>

class DatagramText;

// Brings a datagram text into the BSD syslog header form, in place: a
// priority part, a 15-character timestamp, the host name. A header in RFC
// 5424 form, or with an ISO 8601 timestamp, is rewritten into it; one that
// is missing is inserted, naming the sender that source knows. The text
// lives in a buffer of at least kReceiveBufferSize bytes and never grows
// past kDatagramTextSize characters; the end of a long text is cut off
// instead, at a whole UTF-8 character.
void CheckDatagram(char* text, const HeaderSource& source = HeaderSource());

// Puts "<13>", a timestamp, the host name and the tag "0:" in front of the
// text.
void InsertPRIandTIMESTAMP(char* text, const HeaderSource& source = HeaderSource());

// Puts a timestamp, the host name and "0:" behind the text's priority part,
// so that the whole received text, priority part included, becomes the
// message. Only for a text that starts with '<' and has its first '>' at an
// index from 1 to 4; any other text gets the whole header as above.
void InsertTIMESTAMP(char* text, const HeaderSource& source = HeaderSource());

// True when a valid timestamp stands at index, as CheckDatagram tests it.
bool HasTimestamp(const DatagramText& text, size_t index);

#endif
