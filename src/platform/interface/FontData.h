#ifndef _INTERFACE_FONT_DATA_H
#define _INTERFACE_FONT_DATA_H

// Private to the interface kit: the Qt font behind a BFont.

#include <interface/Font.h>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>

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
	float			KerningOf(int first, int second) const;

	// The glyphs of text and where each stands on the baseline, as the
	// layout would place them; false when TabledWidth has no width for it.
	bool			TabledGlyphs(const QString& text, QList<quint32>* glyphs,
						QList<QPointF>* positions) const;

	// Coverage masks (one byte a pixel) of short texts drawn before, from
	// the left and upper edge of their ink: list cells repeat their texts
	// (a host, a severity), so each is laid out and rasterized once.
	mutable QHash<QString, QImage> textMasks;
	// The hashes of texts drawn once and not kept yet, by the hash's slot:
	// a text gets a mask when it is drawn again, so that the many texts
	// drawn once (messages) cost no mask that is never used.
	static constexpr size_t kSeenSlots = 1024;
	mutable std::array<size_t, kSeenSlots> seenTexts{};

	// Each tabled character's glyph in raw.
	QRawFont		raw;
	quint32			glyphs[kTabled];

private:
	// Marks a pair not yet measured; no kerning is that large.
	static constexpr float kUnmeasured = 1e30f;
	mutable std::unique_ptr<float[]> fKernings[kTabled];	// rows made on first use
};

// The Qt font for font, from a cache of the calling thread (Qt's font
// objects are not shared between threads). NULL before the application
// has made Qt's GUI.
const QtFont* QtFontFor(const BFont& font);
// The QtFont of the calling thread's cache whose font is font itself (the
// same object), or NULL.
const QtFont* QtFontOf(const QFont& font);

}	// namespace BPrivate

#endif
