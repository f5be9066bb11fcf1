#ifndef _SYSLOG_UTF8_H
#define _SYSLOG_UTF8_H

#include <cstddef>

// Senders write UTF-8; a cut or a skipped character must never leave half
// of a multi-byte character behind, or the list shows replacement marks.

// The number of bytes of the sequence that lead starts: 1 for ASCII and
// for a byte that starts no valid sequence.
inline size_t
Utf8SequenceLength(unsigned char lead)
{
	if (lead >= 0xc2 && lead <= 0xdf)
		return 2;
	if (lead >= 0xe0 && lead <= 0xef)
		return 3;
	if (lead >= 0xf0 && lead <= 0xf4)
		return 4;
	return 1;
}


inline bool
IsUtf8Continuation(unsigned char c)
{
	return (c & 0xc0) == 0x80;
}


// Where a text cut at cut bytes should end so that no character is split:
// cut itself, or the start of the character that the cut runs through.
inline size_t
Utf8CharacterBoundary(const char* text, size_t cut)
{
	for (size_t back = 1; back <= 3 && back <= cut; back++) {
		unsigned char c = text[cut - back];
		if (!IsUtf8Continuation(c))
			return Utf8SequenceLength(c) > back ? cut - back : cut;
	}
	return cut;
}

#endif
