#ifndef _INTERFACE_FONT_DATA_H
#define _INTERFACE_FONT_DATA_H

// Private to the interface kit: the Qt font behind a BFont.

#include <interface/Font.h>
#include <interface/TextCoverage.h>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <QRawFont>
#include <QString>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace BPrivate {

// The characters whose advances a QtFont keeps: printable ASCII, and the
// ellipsis that cut texts end in.
const char16_t kEllipsisCode = 0x2026;
const int kTabled = '~' - ' ' + 2;

// A character's place in a QtFont's tables, or -1.
inline int TabledIndexOf(char32_t code)
{
	if (code >= ' ' && code <= '~')
		return (int)(code - ' ');
	return code == kEllipsisCode ? kTabled - 1 : -1;
}

// A glyph's coverage as Qt draws it, one byte a pixel, and where it lies
// from the whole pixel its pen stands in on the baseline. Its rows are
// padded with at least seven bare bytes, so that they can be read eight
// bytes at a time from any of their pixels.
struct GlyphMask {
	QRect				bounds;
	int					stride = 0;
	std::vector<uint8>	coverage;	// stride bytes a row

	bool operator==(const GlyphMask& other) const
	{
		return bounds == other.bounds && stride == other.stride && coverage == other.coverage;
	}
};

struct QtFont {
							explicit QtFont(const QFont& font);

	QFont			font;
	QFontMetricsF	metrics;
	float			advances[kTabled];
	// How far any glyph's ink may reach beyond the text's advance box.
	int				inkLeft;
	int				inkRight;
	int				inkAbove;
	int				inkBelow;

	// The width of text when all its characters are tabled, else -1, without
	// laying it out: the sum of its advances and of what kerning adds to
	// each pair, which is what the layout gives (Latin kerning goes by pairs).
	float			TabledWidth(const char* text, int32 length) const;
	float			TabledWidth(const QString& text) const;
	// The width of any text, laid out only when it is not tabled.
	float			WidthOf(const QString& text) const;

	// What kerning adds between the characters of table indexes first and
	// second; NaN for a pair drawn as one glyph (a ligature), whose texts
	// must be laid out.
	float			KerningOf(int first, int second) const
					{
						const float* row = fKernings[first].get();
						return row != NULL && row[second] != kUnmeasured
							? row[second] : _MeasureKerning(first, second);
					}

	// Hands each character of text to place(index, x): its table index and
	// where its glyph stands on the baseline, as the layout would place it.
	// False, after handing some on, when a character is not tabled or a
	// pair is a ligature. Every measure of tabled text walks it so.
	template<typename Place>
	bool			PlaceTabled(const QString& text, Place place) const;
	// The same for UTF-8 text of length bytes.
	template<typename Place>
	bool			PlaceTabled(const char* text, int32 length, Place place) const;

	// Qt places glyphs in 64ths of a pixel.
	static constexpr int kFractions = 64;
	// The glyph of tabled character index as Qt draws it with its pen
	// fraction 64ths of a pixel right of a whole pixel. A glyph is measured
	// at every fraction the first time it is asked for, by drawing it
	// through Qt; its masks stay where they are for the font's life.
	const GlyphMask&	GlyphMaskOf(int index, int fraction) const
						{
							const GlyphMasks* masks = fGlyphMasks[index].get();
							return masks != NULL ? masks->distinct[masks->byFraction[fraction]]
								: _MeasureGlyph(index, fraction);
						}

	// The coverage of short tabled texts drawn before, from their pen: list
	// cells repeat their texts (a host, a severity, a message cut to its
	// column), so each is put together once.
	mutable QHash<QString, TextCoverage> keptTexts;
	// The hashes of texts drawn once and not kept yet, by the hash's slot:
	// a text is kept when it is drawn again, so that the many texts drawn
	// once (messages) cost nothing kept that is never used.
	static constexpr size_t kSeenSlots = 1024;
	mutable std::array<size_t, kSeenSlots> seenTexts{};

	// Each tabled character's glyph in raw.
	QRawFont		raw;
	quint32			glyphs[kTabled];

private:
	// Marks a pair not yet measured; no kerning is that large.
	static constexpr float kUnmeasured = 1e30f;
	mutable std::unique_ptr<float[]> fKernings[kTabled];	// rows made on first use
			float		_MeasureKerning(int first, int second) const;

	// A glyph's masks by fraction: the fractions come out as a few masks,
	// which are kept once.
	struct GlyphMasks {
		std::vector<GlyphMask>			distinct;
		std::array<uint8, kFractions>	byFraction;
	};
	mutable std::unique_ptr<GlyphMasks> fGlyphMasks[kTabled];	// made on first use
	const GlyphMask&	_MeasureGlyph(int index, int fraction) const;
};

// The walk of PlaceTabled over the codes that next gives (false at the end).
template<typename NextCode, typename Place>
bool PlaceTabledCodes(const QtFont& font, NextCode next, Place place)
{
	float x = 0;
	int previous = -1;
	char32_t code;
	while (next(&code)) {
		int index = TabledIndexOf(code);
		if (index < 0)
			return false;
		if (previous >= 0) {
			float kerning = font.KerningOf(previous, index);
			if (std::isnan(kerning))
				return false;
			x += kerning;
		}
		place(index, x);
		x += font.advances[index];
		previous = index;
	}
	return true;
}

template<typename Place>
bool QtFont::PlaceTabled(const QString& text, Place place) const
{
	qsizetype i = 0;
	return PlaceTabledCodes(*this, [&text, &i](char32_t* code) {
		if (i >= text.size())
			return false;
		*code = text[i++].unicode();
		return true;
	}, place);
}

template<typename Place>
bool QtFont::PlaceTabled(const char* text, int32 length, Place place) const
{
	const char* end = text + length;
	return PlaceTabledCodes(*this, [&text, end](char32_t* code) {
		if (text >= end)
			return false;
		// Of the characters beyond ASCII only the ellipsis is tabled.
		if (end - text >= 3 && std::memcmp(text, "\xe2\x80\xa6", 3) == 0) {
			*code = kEllipsisCode;
			text += 3;
		} else
			*code = (uint8)*text++;
		return true;
	}, place);
}

// The Qt font for font, from a cache of the calling thread (Qt's font
// objects are not shared between threads). NULL before the application
// has made Qt's GUI.
const QtFont* QtFontFor(const BFont& font);
// The QtFont of the calling thread's cache whose font is font itself (the
// same object), or NULL.
const QtFont* QtFontOf(const QFont& font);

}	// namespace BPrivate

#endif
