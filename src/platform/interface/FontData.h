#ifndef _INTERFACE_FONT_DATA_H
#define _INTERFACE_FONT_DATA_H

// Private to the interface kit: the Qt font behind a BFont.

#include <interface/Font.h>

#include <QFont>
#include <QFontMetricsF>

namespace BPrivate {

struct QtFont {
	QFont			font;
	QFontMetricsF	metrics;
};

// The Qt font for font, from a cache of the calling thread (Qt's font
// objects are not shared between threads). NULL before the application
// has made Qt's GUI.
const QtFont* QtFontFor(const BFont& font);

}	// namespace BPrivate

#endif
