#ifndef _INTERFACE_TEXT_COVERAGE_H
#define _INTERFACE_TEXT_COVERAGE_H

// Private to the interface kit: the coverage of a tabled text, put
// together from its glyphs' masks instead of drawn by Qt's painter.

#include <support/SupportDefs.h>

#include <QRect>
#include <QString>

#include <vector>

namespace BPrivate {

struct QtFont;

// One byte a pixel over ink, stride bytes a row.
struct TextCoverage {
	QRect				ink;
	qsizetype			stride = 0;
	std::vector<uint8>	bytes;

	// For a kept text: what its pixels come out as laid in color (with the
	// alpha opaque) over a background of one colour, ink.width() a row.
	uint32				background = 0;
	uint32				color = 0;
	uint32				opaque = 0;
	std::vector<uint32>	over;
};

// The coverage within box of text with its pen at pen (a pixel of the
// target, on the baseline's lower edge): the alpha Qt's drawing the text's
// glyph run there with an opaque pen over transparent pixels gives, which
// each glyph's mask gives where it lies alone and Qt's source over where
// glyphs meet. ink is empty when none of the text lies in box; false when
// the text is not tabled.
bool ComposeTabledText(const QtFont& font, const QString& text, QPoint pen, const QRect& box,
	TextCoverage* coverage);

// The coverage of a short tabled text drawn before, as ComposeTabledText
// gives it with the pen at (0, 0) and ink (where the text's ink may lie
// from its pen) for the box; NULL for a text not kept (yet).
TextCoverage* KeptTextCoverage(const QtFont& font, const QString& text, const QRect& ink);

}	// namespace BPrivate

#endif
