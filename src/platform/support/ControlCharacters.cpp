/*
 * Finds control characters in text and replaces each with a visible three-byte UTF-8 symbol. Both
 * functions leave the choice to IsShown, so the check and the replacement agree.
 */
#include <support/ControlCharacters.h>

#include <cstring>

namespace {

bool IsShown(uint8 c, control_characters_layout layout)
{
	if (c == 0x7f)
		return true;
	// Bytes of multibyte UTF-8 characters are 0x80 or above, so they pass unchanged.
	if (c >= 0x20)
		return false;
	return layout == B_CONTROL_CHARACTERS_ALL || (c != '\n' && c != '\t');
}

}	// namespace


bool HasControlCharacters(const char* text, int32 length, control_characters_layout layout)
{
	if (length < 0)
		length = (int32)std::strlen(text);
	for (int32 i = 0; i < length; i++) {
		if (IsShown((uint8)text[i], layout))
			return true;
	}
	return false;
}


void ShowControlCharacters(const char* text, int32 length, control_characters_layout layout,
	BString* shown)
{
	if (length < 0)
		length = (int32)std::strlen(text);
	// Emptied before text is copied, so text must not point into shown's own buffer.
	shown->SetTo("");
	int32 start = 0;
	for (int32 i = 0; i < length; i++) {
		uint8 c = (uint8)text[i];
		if (!IsShown(c, layout))
			continue;
		shown->Append(text + start, i - start);
		// U+2400 + c, and U+2421 for DEL, in UTF-8.
		uint32 picture = c == 0x7f ? 0x2421 : 0x2400 + c;
		// Escape, 0x1b, gives U+241B and the bytes e2 90 9b.
		char bytes[3] = { (char)(0xe0 | (picture >> 12)), (char)(0x80 | ((picture >> 6) & 0x3f)),
			(char)(0x80 | (picture & 0x3f)) };
		shown->Append(bytes, 3);
		// start is the first byte not yet copied; unchanged runs are appended whole.
		start = i + 1;
	}
	shown->Append(text + start, length - start);
}
