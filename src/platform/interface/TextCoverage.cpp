#include <interface/TextCoverage.h>

#include <interface/FontData.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace BPrivate {

namespace {

// What Qt's source over of an opaque pen of coverage gives over below.
inline uint8 Over(uint32 below, uint32 coverage)
{
	uint32 t = below * (255 - coverage);
	return (uint8)(coverage + ((t + (t >> 8) + 0x80) >> 8));
}

struct PlacedGlyph {
	const GlyphMask*	mask;
	QPoint				at;		// the mask's top left in the target
	QRect				area;	// what of it lies in the box
};

}	// namespace

bool ComposeTabledText(const QtFont& font, const QString& text, QPoint pen, const QRect& box,
	TextCoverage* coverage)
{
	thread_local std::vector<PlacedGlyph> placed;
	placed.clear();
	int left = INT_MAX;
	int top = INT_MAX;
	int right = INT_MIN;
	int bottom = INT_MIN;
	bool tabled = font.PlaceTabled(text, [&](int index, float x) {
		// Qt rounds a glyph's place to a 64th; the glyph's look depends on
		// that fraction only, its whole pixels move it.
		int place = qRound(x * QtFont::kFractions);
		static_assert(QtFont::kFractions == 64);
		int whole = place >> 6;
		const GlyphMask& mask = font.GlyphMaskOf(index, place & 63);
		QPoint at = mask.bounds.topLeft() + pen + QPoint(whole, 0);
		QRect area(QPoint(std::max(at.x(), box.left()), std::max(at.y(), box.top())),
			QPoint(std::min(at.x() + mask.bounds.width(), box.right() + 1) - 1,
				std::min(at.y() + mask.bounds.height(), box.bottom() + 1) - 1));
		if (area.isEmpty())
			return;
		placed.push_back(PlacedGlyph{ &mask, at, area });
		left = std::min(left, area.left());
		top = std::min(top, area.top());
		right = std::max(right, area.right());
		bottom = std::max(bottom, area.bottom());
	});
	if (!tabled)
		return false;
	QRect ink = placed.empty() ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
	coverage->ink = ink;
	if (ink.isEmpty())
		return true;
	// Rows are written eight bytes at a time, up to seven past the ink.
	coverage->stride = (ink.width() + 7 + 7) & ~7;
	coverage->bytes.assign((size_t)coverage->stride * ink.height(), 0);
	// Right of all glyphs before it, a glyph lies on bare pixels and is
	// copied, with its bare padding; where those glyphs lie Qt composes it
	// over them.
	// Strides and places in locals: the byte stores may alias anything in
	// memory, which would be read again for every row.
	const qsizetype stride = coverage->stride;
	uint8* const bytes = coverage->bytes.data();
	int bareFrom = INT_MIN;
	for (const PlacedGlyph& glyph : placed) {
		const QRect& area = glyph.area;
		const GlyphMask& mask = *glyph.mask;
		const qsizetype maskStride = mask.stride;
		const int width = area.width();
		const int over = std::clamp(bareFrom, area.left(), area.right() + 1) - area.left();
		const uint8* from = mask.coverage.data()
			+ (size_t)(area.top() - glyph.at.y()) * maskStride + (area.left() - glyph.at.x());
		uint8* to = bytes + (size_t)(area.top() - ink.top()) * stride + (area.left() - ink.left());
		for (int rows = area.height(); rows > 0; rows--, from += maskStride, to += stride) {
			for (int x = 0; x < over; x++)
				to[x] = Over(to[x], from[x]);
			for (int x = over; x < width; x += 8)
				std::memcpy(to + x, from + x, 8);
		}
		bareFrom = std::max(bareFrom, area.right() + 1);
	}
	return true;
}

TextCoverage* KeptTextCoverage(const QtFont& font, const QString& text, const QRect& ink)
{
	const qsizetype kLongestKept = 48;
	const qsizetype kMostKept = 512;
	if (text.size() > kLongestKept)
		return NULL;
	auto found = font.keptTexts.find(text);
	if (found != font.keptTexts.end())
		return &found.value();
	size_t hash = qHash(text);
	size_t& seen = font.seenTexts[hash % QtFont::kSeenSlots];
	if (seen != hash) {
		seen = hash;
		return NULL;
	}
	TextCoverage coverage;
	if (!ComposeTabledText(font, text, QPoint(0, 0), ink, &coverage))
		return NULL;
	if (font.keptTexts.size() >= kMostKept)
		font.keptTexts.clear();
	return &font.keptTexts.insert(text, std::move(coverage)).value();
}

}	// namespace BPrivate
