/*
 * Compiles a textual icon into 8-bit pixels of the system colour map, and converts between map
 * indices and RGB. The text gives palette lines, each tying one character to a colour, then the
 * line "pixels", then rows of those characters. Compile() checks everything while reading and
 * builds the bitmap only at the end, so a failure sets the error and leaves the other outputs
 * untouched. ParseColour() relies on ColorIndex(), which searches the colours that IndexColor()
 * computes.
 */
#include <rescomp/IconText.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace BPrivate {

namespace {

// The layout of the system colour map (interface/Screen.cpp builds the same
// one; a test holds the two together): a 32-step grey ramp, a 6 x 6 x 6
// colour cube, the greys of the panel look, and transparent 255.
const int32 kRampSize = 32;
// The cube takes 32 to 247 and the seven look greys 248 to 254, which leaves just 255 for
// transparent.
const int32 kCubeStart = 32;
const int32 kLookStart = kCubeStart + 216;
const uint8 kLookGreys[] = { 216, 184, 150, 190, 120, 96, 128 };
const uint8 kTransparent = 255;


std::string Trimmed(const std::string& line)
{
	size_t start = line.find_first_not_of(" \t\r");
	if (start == std::string::npos)
		return std::string();
	size_t end = line.find_last_not_of(" \t\r");
	return line.substr(start, end - start + 1);
}


bool ParseColour(const std::string& text, uint8* index, std::string* error)
{
	if (text == "none") {
		*index = kTransparent;
		return true;
	}
	char* end = NULL;
	if (text.size() == 7 && text[0] == '#') {
		unsigned long value = strtoul(text.c_str() + 1, &end, 16);
		if (*end != '\0') {
			*error = "bad colour " + text;
			return false;
		}
		int32 found = IconText::ColorIndex((value >> 16) & 0xff, (value >> 8) & 0xff,
			value & 0xff);
		if (found < 0) {
			*error = "colour " + text + " is not in the system colour map";
			return false;
		}
		*index = (uint8)found;
		return true;
	}
	long value = strtol(text.c_str(), &end, 10);
	// The empty text is tested on its own, because strtol() stops at the terminator there too and
	// would pass it as 0.
	if (text.empty() || *end != '\0' || value < 0 || value > 255) {
		*error = "bad colour " + text + " (none, #rrggbb or an index 0 to 255)";
		return false;
	}
	*index = (uint8)value;
	return true;
}

}	// namespace


void IconText::IndexColor(uint8 index, uint8* red, uint8* green, uint8* blue)
{
	// Adding 15, about half of 31, rounds to the nearest level: index 1 gives 270 / 31 = 8, and
	// index 31 gives 255.
	if (index < kRampSize) {
		*red = *green = *blue = (uint8)((index * 255 + 15) / 31);
		return;
	}
	if (index < kLookStart) {
		// Red changes slowest and blue fastest, in steps of 51. Index 100 is cube entry 68: red 1,
		// green 5, blue 2, so 51, 255, 102.
		int32 cube = index - kCubeStart;
		*red = (uint8)(cube / 36 * 51);
		*green = (uint8)(cube / 6 % 6 * 51);
		*blue = (uint8)(cube % 6 * 51);
		return;
	}
	uint8 grey = index - kLookStart < (int32)sizeof(kLookGreys) ? kLookGreys[index - kLookStart] : 0;
	*red = *green = *blue = grey;
}


// Only an exact match counts, and the lowest index wins: black is 0, though the cube has it again
// at 32. Transparent is left out of the search.
int32 IconText::ColorIndex(uint8 red, uint8 green, uint8 blue)
{
	for (int32 index = 0; index < kTransparent; index++) {
		uint8 r, g, b;
		IndexColor((uint8)index, &r, &g, &b);
		if (r == red && g == green && b == blue)
			return index;
	}
	return -1;
}


bool IconText::Compile(const std::string& text, std::vector<uint8>* bits, int32* width,
	int32* height, std::string* error)
{
	std::map<char, uint8> palette;
	std::vector<std::string> rows;
	bool inPixels = false;
	std::istringstream lines(text);
	std::string line;
	int32 lineNumber = 0;
	auto fail = [&](const std::string& what) {
		*error = "line " + std::to_string(lineNumber) + ": " + what;
		return false;
	};

	while (std::getline(lines, line)) {
		lineNumber++;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		// Tested on the untrimmed line, so this holds among the pixels too: a row that begins with
		// the character '#' must be indented.
		if (!line.empty() && line[0] == '#')
			continue;
		std::string trimmed = Trimmed(line);
		if (trimmed.empty())
			continue;
		if (!inPixels) {
			if (trimmed == "pixels") {
				inPixels = true;
				continue;
			}
			if (trimmed.size() < 3 || (trimmed[1] != ' ' && trimmed[1] != '\t'))
				return fail("a palette line is a character, a blank and a colour");
			uint8 index;
			std::string colourError;
			if (!ParseColour(Trimmed(trimmed.substr(2)), &index, &colourError))
				return fail(colourError);
			if (!palette.emplace(trimmed[0], index).second)
				return fail(std::string("'") + trimmed[0] + "' is in the palette twice");
			continue;
		}
		// The first row sets the width for the rest.
		if (!rows.empty() && trimmed.size() != rows.front().size())
			return fail("row of " + std::to_string(trimmed.size()) + " pixels, the first has "
				+ std::to_string(rows.front().size()));
		for (char pixel : trimmed) {
			if (palette.find(pixel) == palette.end())
				return fail(std::string("'") + pixel + "' is not in the palette");
		}
		rows.push_back(trimmed);
	}
	if (rows.empty()) {
		*error = "no pixels";
		return false;
	}

	*width = (int32)rows.front().size();
	*height = (int32)rows.size();
	// Rows are padded to a multiple of 4 bytes: a width of 5 takes 8, and the 3 spare bytes stay
	// transparent.
	int32 bytesPerRow = (*width + 3) / 4 * 4;
	bits->assign((size_t)bytesPerRow * *height, kTransparent);
	for (int32 y = 0; y < *height; y++) {
		for (int32 x = 0; x < *width; x++)
			(*bits)[(size_t)y * bytesPerRow + x] = palette[rows[y][x]];
	}
	return true;
}

}	// namespace BPrivate
