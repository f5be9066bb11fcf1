#include <interface/TextCuts.h>

#include <interface/Font.h>
#include <interface/FontData.h>

#include <cmath>
#include <cstring>

namespace BPrivate {

bool EndCutWidths(const BFont& font, const char* text, std::vector<float>* widths)
{
	widths->clear();
	const QtFont* known = QtFontFor(font);
	if (known == NULL)
		return false;
	const int ellipsis = TabledIndexOf(kEllipsisCode);
	// The same sums, in the same order, as StringWidth's of each cut: the
	// kept characters' advances and kernings, then the pair the ellipsis
	// makes with the last of them and its own advance.
	float width = 0;
	int previous = -1;
	for (const char* c = text; *c != '\0';) {
		char32_t code = (uint8)*c;
		int bytes = 1;
		if (std::strncmp(c, "\xe2\x80\xa6", 3) == 0) {
			code = kEllipsisCode;
			bytes = 3;
		}
		int index = TabledIndexOf(code);
		if (index < 0) {
			widths->clear();
			return false;
		}
		float cut = width;
		if (previous >= 0) {
			float kerning = known->KerningOf(previous, ellipsis);
			if (std::isnan(kerning)) {
				widths->clear();
				return false;
			}
			cut += kerning;
		}
		widths->push_back(cut + known->advances[ellipsis]);
		if (previous >= 0) {
			float kerning = known->KerningOf(previous, index);
			if (std::isnan(kerning)) {
				widths->clear();
				return false;
			}
			width += kerning;
		}
		width += known->advances[index];
		previous = index;
		c += bytes;
	}
	return true;
}

}	// namespace BPrivate
