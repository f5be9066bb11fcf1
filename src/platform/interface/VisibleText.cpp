/*
 * Turns untrusted text into text that can be drawn. MakeVisibleText scans for the first byte that
 * is not plain printable ASCII and returns at once if it reaches the end. Otherwise it builds a
 * copy, in which SequenceAt checks each multi-byte sequence and AppendCodePoint writes the
 * pictures. The copy reaches the caller only if something was replaced.
 */
#include <interface/VisibleText.h>

#include <cstdint>

namespace BPrivate {

namespace {

const char* const kReplacement = "\xef\xbf\xbd";


void
AppendCodePoint(uint32_t code, std::string* out)
{
	if (code < 0x80) {
		out->push_back((char)code);
	} else if (code < 0x800) {
		out->push_back((char)(0xc0 | (code >> 6)));
		out->push_back((char)(0x80 | (code & 0x3f)));
	} else {
		// Three bytes are the longest form written here; the callers pass nothing above U+2421,
		// which becomes e2 90 a1.
		out->push_back((char)(0xe0 | (code >> 12)));
		out->push_back((char)(0x80 | ((code >> 6) & 0x3f)));
		out->push_back((char)(0x80 | (code & 0x3f)));
	}
}


// The length of the well-formed UTF-8 sequence at text, with its code
// point; or 0 with the length of the maximal invalid part in *skip.
int
SequenceAt(const unsigned char* text, uint32_t* code, int* skip)
{
	unsigned char lead = text[0];
	int length;
	unsigned char low = 0x80;
	unsigned char high = 0xbf;
	if (lead >= 0xc2 && lead <= 0xdf)
		length = 2;
	else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3;
		if (lead == 0xe0)
			low = 0xa0;
		else if (lead == 0xed)
			high = 0x9f;	// no surrogates
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		if (lead == 0xf0)
			low = 0x90;
		else if (lead == 0xf4)
			high = 0x8f;	// nothing past U+10FFFF
	} else {
		*skip = 1;
		return 0;
	}

	// Strips the length marker from the lead byte: the mask is 0x1f for two bytes, 0x0f for three
	// and 0x07 for four.
	uint32_t value = lead & (0xff >> (length + 1));
	for (int i = 1; i < length; i++) {
		unsigned char next = text[i];
		// The terminating NUL is below low too, so a sequence cut off by the end of the text stops
		// here and nothing past the end is read.
		if (next < low || next > high) {
			*skip = i;
			return 0;
		}
		value = (value << 6) | (next & 0x3f);
		// The narrowed range holds for the second byte only.
		low = 0x80;
		high = 0xbf;
	}
	*code = value;
	return length;
}


bool
IsLayout(unsigned char byte, bool keepLayout)
{
	return keepLayout && (byte == '\n' || byte == '\t');
}

}	// namespace


bool
MakeVisibleText(const char* text, std::string* visible, bool keepLayout)
{
	const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
	const unsigned char* start = at;
	while ((*at >= 0x20 && *at < 0x7f) || IsLayout(*at, keepLayout))
		at++;
	if (*at == '\0')
		return false;

	std::string shown(text, at - start);
	bool changed = false;
	while (*at != '\0') {
		unsigned char byte = *at;
		if ((byte < 0x20 || byte == 0x7f) && !IsLayout(byte, keepLayout)) {
			AppendCodePoint(byte == 0x7f ? 0x2421 : 0x2400 + byte, &shown);
			changed = true;
			at++;
			continue;
		}
		if (byte < 0x80 || IsLayout(byte, keepLayout)) {
			shown.push_back((char)byte);
			at++;
			continue;
		}
		uint32_t code = 0;
		int skip = 0;
		int length = SequenceAt(at, &code, &skip);
		// C1 controls are well-formed two-byte sequences (c2 80 to c2 9f), so both bytes give way
		// to one replacement.
		if (length == 0 || code <= 0x9f) {
			shown.append(kReplacement);
			changed = true;
			at += length == 0 ? skip : length;
			continue;
		}
		shown.append(reinterpret_cast<const char*>(at), length);
		at += length;
	}
	if (!changed)
		return false;
	visible->swap(shown);
	return true;
}

}	// namespace BPrivate
