#ifndef _RESCOMP_ICON_TEXT_H
#define _RESCOMP_ICON_TEXT_H

#include <string>
#include <vector>

#include <support/SupportDefs.h>

namespace BPrivate {

// An icon written as text, one character a pixel:
//
//   # Vesperin, 16 x 16          comments start with '#' in column one
//   . none                       palette: a character, then its colour:
//   k #000000                    "none" (transparent), #rrggbb or a
//   g 216                        colour map index (0 to 255)
//   pixels
//   ....kkkk........             then one line a row, top to bottom
//
// The result is B_CMAP8 bytes, rows padded to 4 bytes with transparent
// pixels. A #rrggbb colour must be one of the system colour map's.
class IconText {
public:
	// False with *error set (and a line number) when the text is not an icon.
	static	bool			Compile(const std::string& text, std::vector<uint8>* bits,
								int32* width, int32* height, std::string* error);

	// The system colour map's index of a colour, the first that matches, or
	// -1 when the map has no such colour. Entry 255 is transparent.
	static	int32			ColorIndex(uint8 red, uint8 green, uint8 blue);
	// The colour of an index below 255 (the same map).
	static	void			IndexColor(uint8 index, uint8* red, uint8* green, uint8* blue);
};

}	// namespace BPrivate

#endif
