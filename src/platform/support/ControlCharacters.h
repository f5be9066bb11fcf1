#ifndef _SUPPORT_CONTROL_CHARACTERS_H
#define _SUPPORT_CONTROL_CHARACTERS_H

#include <support/String.h>
#include <support/SupportDefs.h>

// Text from the network made safe to show: every C0 control character and
// DEL becomes its picture from Unicode's Control Pictures block (U+2400 to
// U+241F, U+2421), so that an escape or a carriage return shows as a mark
// instead of moving or hiding what follows. With keepLayout, line feeds and
// tabs stay as they are, for views that show several lines.

enum control_characters_layout {
	B_CONTROL_CHARACTERS_ALL,			// one line: line feeds and tabs shown too
	B_CONTROL_CHARACTERS_KEEP_LAYOUT	// line feeds and tabs kept
};

// Whether ShowControlCharacters would change text.
bool HasControlCharacters(const char* text, int32 length, control_characters_layout layout);

// Sets shown to text (length bytes, or up to its NUL when negative) with
// the control characters replaced.
void ShowControlCharacters(const char* text, int32 length, control_characters_layout layout,
	BString* shown);

#endif
