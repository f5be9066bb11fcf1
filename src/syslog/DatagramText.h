#ifndef _SYSLOG_DATAGRAM_TEXT_H
#define _SYSLOG_DATAGRAM_TEXT_H

#include <cstring>

#include <syslog/SyslogDefs.h>

// Read access to a datagram text as the normalizer and the parser see it:
// a position at or behind the end of the text holds no character, so no
// test or cut ever looks at bytes that were not received. Texts longer
// than kDatagramTextSize are read as their first kDatagramTextSize
// characters.
class DatagramText {
public:
							DatagramText(const char* text)
								:
								fText(text),
								fLength(strnlen(text, kDatagramTextSize))
							{
							}

			const char*		Text() const { return fText; }
			size_t			Length() const { return fLength; }

			char			At(size_t index) const
								{ return index < fLength ? fText[index] : '\0'; }

			// The end of a piece of count characters from index, kept
			// inside the text.
			size_t			PieceEnd(size_t index, size_t count) const
							{
								if (index >= fLength)
									return index;
								return count < fLength - index ? index + count : fLength;
							}

			// The piece read as a decimal number the way strtol reads it:
			// leading white space, one sign, digits up to the first
			// non-digit; no digits read 0.
			long			NumberAt(size_t index, size_t count) const;

			// The index just behind the first '>' at index 1 or later, or
			// the length plus one when there is none.
			size_t			TimestampIndex() const
							{
								const void* close = fLength > 1
									? memchr(fText + 1, '>', fLength - 1) : NULL;
								if (close == NULL)
									return fLength + 1;
								return static_cast<const char*>(close) - fText + 1;
							}

private:
			const char*		fText;
			size_t			fLength;
};


inline long
DatagramText::NumberAt(size_t index, size_t count) const
{
	size_t end = PieceEnd(index, count);
	size_t i = index;
	while (i < end && (fText[i] == ' ' || (fText[i] >= '\t' && fText[i] <= '\r')))
		i++;

	bool negative = false;
	if (i < end && (fText[i] == '+' || fText[i] == '-')) {
		negative = fText[i] == '-';
		i++;
	}

	long value = 0;
	for (; i < end && fText[i] >= '0' && fText[i] <= '9'; i++)
		value = value * 10 + (fText[i] - '0');
	return negative ? -value : value;
}

#endif
