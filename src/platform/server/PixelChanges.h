#ifndef _SERVER_PIXEL_CHANGES_H
#define _SERVER_PIXEL_CHANGES_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace BPrivate {

// Whether one rectangle of region holds rect whole (QRegion::contains(QRect)
// answers whether they overlap).
bool Covers(const QRegion& region, const QRect& rect);
// Moves the pixels of area by offset within it; what the move uncovers
// keeps its old pixels.
void MovePixels(QImage* image, const QRect& area, const QPoint& offset);
// Copies the pixels of parts from image into copy, an image of its size.
void CopyPixels(const QImage& image, const QRegion& parts, QImage* copy);

// What became of an image since a copy of it was last brought up to date:
// the pixels of scrollArea moved by scrollOffset (as MovePixels does), then
// those of changed were drawn. Bringing the copy up to date is the same
// move and copying changed, so a list that scrolls by a row costs the row,
// not the list. Changes past what one move can say mark the area changed.
struct PixelChanges {
	QRect			scrollArea;		// empty when nothing moved
	QPoint			scrollOffset;
	QRegion			changed;

			bool	IsEmpty() const { return scrollArea.isEmpty() && changed.isEmpty(); }
			void	Clear();
	// A part already changed costs a lookup; a region that splinters
	// into many rectangles is merged into its bounds.
			void	Add(const QRect& rect);
			void	Add(const QRegion& region);
			void	Scroll(const QRect& area, const QPoint& offset);
};

}	// namespace BPrivate

#endif
