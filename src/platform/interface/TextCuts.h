#ifndef _INTERFACE_TEXT_CUTS_H
#define _INTERFACE_TEXT_CUTS_H

#include <support/SupportDefs.h>

#include <vector>

class BFont;

namespace BPrivate {

// The width in font of text's first k characters followed by an ellipsis,
// for every k from 0 to its character count less one, each exactly as
// BFont::StringWidth measures that cut: one walk over text instead of one
// measurement of every cut tried. False, with widths left empty, for a text
// whose cuts must be laid out one by one (characters or pairs the font's
// tables do not hold).
bool EndCutWidths(const BFont& font, const char* text, std::vector<float>* widths);

}	// namespace BPrivate

#endif
