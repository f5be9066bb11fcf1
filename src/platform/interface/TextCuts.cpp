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
	// Each cut as StringWidth sums it: the kept characters up to where the
	// last of them ends, then the pair the ellipsis makes with it and the
	// ellipsis's own advance.
	int previous = -1;
	float end = 0;
	bool ligature = false;
	bool tabled = known->PlaceTabled(text, (int32)std::strlen(text), [&](int index, float x) {
		float cut = end;
		if (previous >= 0) {
			float kerning = known->KerningOf(previous, ellipsis);
			ligature |= std::isnan(kerning);
			cut += kerning;
		}
		widths->push_back(cut + known->advances[ellipsis]);
		end = x + known->advances[index];
		previous = index;
	});
	if (!tabled || ligature) {
		widths->clear();
		return false;
	}
	return true;
}

}	// namespace BPrivate
