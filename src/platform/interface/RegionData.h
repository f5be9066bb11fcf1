#ifndef _INTERFACE_REGION_DATA_H
#define _INTERFACE_REGION_DATA_H

// Private to the interface kit: a BRegion is a QRegion of whole pixels.

#include <interface/Region.h>

#include <QRect>
#include <QRegion>

#include <cmath>

namespace BPrivate {

// Integer coordinates are pixel centres; a half goes up.
inline int32 PixelOf(float value)
{
	return (int32)std::floor(value + 0.5f);
}

// The pixels an inclusive float rectangle covers; empty when it is invalid.
inline QRect PixelRect(BRect rect)
{
	if (!rect.IsValid())
		return QRect();
	return QRect(QPoint(PixelOf(rect.left), PixelOf(rect.top)),
		QPoint(PixelOf(rect.right), PixelOf(rect.bottom)));
}

inline BRect RectOf(const QRect& rect)
{
	return BRect(rect.left(), rect.top(), rect.right(), rect.bottom());
}

inline QRect QRectOf(clipping_rect rect)
{
	if (rect.left > rect.right || rect.top > rect.bottom)
		return QRect();
	return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

// An empty rectangle becomes the platform's invalid one.
inline clipping_rect ClippingRectOf(const QRect& rect)
{
	if (rect.isEmpty())
		return clipping_rect{ 0, 0, -1, -1 };
	return clipping_rect{ rect.left(), rect.top(), rect.right(), rect.bottom() };
}

}	// namespace BPrivate

struct BRegion::Data {
	QRegion region;
};

#endif
