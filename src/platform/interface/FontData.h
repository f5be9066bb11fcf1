#ifndef _INTERFACE_FONT_DATA_H
#define _INTERFACE_FONT_DATA_H

// Private to the interface kit: the Qt font behind a BFont.

#include <interface/Font.h>

#include <QFont>
#include <QFontMetricsF>

namespace BPrivate {

// Printable ASCII, the characters whose advances a QtFont keeps.
const int kFirstTabled = ' ';
const int kLastTabled = '~';

struct QtFont {
	QFont			font;
	QFontMetricsF	metrics;
	float			advances[kLastTabled - kFirstTabled + 1];
	// How far any glyph's ink may reach beyond the text's advance box.
	int				inkLeft;
	int				inkRight;
	int				inkAbove;
	int				inkBelow;

	// The width of text when it is all printable ASCII, else -1. Texts are
	// laid out without shaping, so such a width is the sum of its advances.
	float			TabledWidth(const char* text, int32 length) const;
	float			TabledWidth(const QString& text) const;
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
