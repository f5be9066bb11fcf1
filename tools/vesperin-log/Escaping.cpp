/*
 * Rewrites stored bytes as text for a terminal, a JSON line or a CSV field. The terminal and JSON
 * loops share DecodeUtf8() and advance by the length it answers, or by one byte when it answers 0,
 * so a broken sequence costs one byte at a time and decoding resumes right after it. CSV fields
 * are built from the terminal form.
 */
#include "Escaping.h"

#include <cstdio>


namespace {

// The length of the UTF-8 sequence at text[at] and its code point; 0 when
// the bytes there are not one (overlong forms and surrogates included).
size_t
DecodeUtf8(const std::string& text, size_t at, unsigned long* codePoint)
{
	unsigned char first = text[at];
	size_t length;
	unsigned long value;
	if (first < 0x80) {
		*codePoint = first;
		return 1;
	} else if ((first & 0xe0) == 0xc0) {
		length = 2;
		value = first & 0x1f;
	} else if ((first & 0xf0) == 0xe0) {
		length = 3;
		value = first & 0x0f;
	} else if ((first & 0xf8) == 0xf0) {
		length = 4;
		value = first & 0x07;
	} else
		return 0;
	// Checked before the loop, which then cannot read past the end of the text.
	if (at + length > text.size())
		return 0;
	for (size_t i = 1; i < length; i++) {
		unsigned char next = text[at + i];
		if ((next & 0xc0) != 0x80)
			return 0;
		// Each following byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac.
		value = (value << 6) | (next & 0x3f);
	}
	// Indexed by length: the smallest value that needs so many bytes. The pair c0 80 decodes to 0,
	// below 0x80, and is refused as overlong.
	const unsigned long kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
	if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
		return 0;
	*codePoint = value;
	return length;
}


// Printable code points that still change how a terminal shows the text.
bool
IsHidden(unsigned long codePoint)
{
	return (codePoint >= 0x80 && codePoint <= 0x9f)
		|| (codePoint >= 0x202a && codePoint <= 0x202e)
		|| (codePoint >= 0x2066 && codePoint <= 0x2069);
}


// The format has to hold exactly one conversion for an unsigned long.
void
AppendFormatted(std::string& out, const char* format, unsigned long value)
{
	char escape[32];
	snprintf(escape, sizeof(escape), format, value);
	out += escape;
}

}	// namespace


std::string
TerminalText(const std::string& text)
{
	std::string out;
	out.reserve(text.size());
	for (size_t at = 0; at < text.size();) {
		unsigned long codePoint;
		size_t length = DecodeUtf8(text, at, &codePoint);
		if (length == 0) {
			// The cast keeps a byte such as 0xff from being sign-extended where char is signed.
			AppendFormatted(out, "\\x%02lx", static_cast<unsigned char>(text[at]));
			at++;
			continue;
		}
		// Doubled so that a backslash in the text cannot be mistaken for the start of an escape
		// made here.
		if (codePoint == '\\')
			out += "\\\\";
		else if (codePoint == '\t')
			out += "\\t";
		else if (codePoint == '\n')
			out += "\\n";
		else if (codePoint == '\r')
			out += "\\r";
		else if (codePoint < 0x20 || codePoint == 0x7f)
			AppendFormatted(out, "\\x%02lx", codePoint);
		else if (IsHidden(codePoint))
			AppendFormatted(out, "\\u%04lx", codePoint);
		else
			out.append(text, at, length);
		at += length;
	}
	return out;
}


std::string
JsonString(const std::string& text)
{
	std::string out = "\"";
	for (size_t at = 0; at < text.size();) {
		unsigned long codePoint;
		size_t length = DecodeUtf8(text, at, &codePoint);
		if (length == 0) {
			out += "\\ufffd";
			at++;
			continue;
		}
		if (codePoint == '"')
			out += "\\\"";
		else if (codePoint == '\\')
			out += "\\\\";
		else if (codePoint == '\n')
			out += "\\n";
		else if (codePoint == '\t')
			out += "\\t";
		else if (codePoint == '\r')
			out += "\\r";
		else if (codePoint < 0x20 || codePoint == 0x7f || IsHidden(codePoint))
			AppendFormatted(out, "\\u%04lx", codePoint);
		else
			out.append(text, at, length);
		at += length;
	}
	return out + "\"";
}


std::string
CsvField(const std::string& text)
{
	std::string out = "\"";
	// Line breaks are already escaped at this point, so only quotes are left to double: say "hi"
	// becomes "say ""hi""".
	for (char c : TerminalText(text)) {
		if (c == '"')
			out += '"';
		out += c;
	}
	return out + "\"";
}
