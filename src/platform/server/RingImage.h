#ifndef _SERVER_RING_IMAGE_H
#define _SERVER_RING_IMAGE_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace BPrivate {

// A window's pixels in a ring of rows whose memory is mapped twice, back to
// back, so that an image starting at any row of it is contiguous. Moving an
// area up or down then starts the image further on or back and copies only
// what must stay where it is: for a list that scrolls inside a large
// window, the rows around the list and the few it uncovers, not the list.
//
// The images it makes share its memory, which stays mapped while any of
// them is alive. It writes into the memory itself only while the image it
// made last is held by the caller alone; otherwise it moves as MovePixels
// does, which gives the caller a copy of its own.
class RingImage {
public:
	// An opaque image of size, filled with fill, in a new ring; a plain
	// image where the memory cannot be mapped.
			QImage			New(QSize size, QRgb fill);
	// The same as MovePixels(image, area, offset), byte for byte.
			void			Move(QImage* image, QRect area, QPoint offset);

private:
	struct Memory;

			bool			_Holds(const QImage& image) const;
			QImage			_ImageAt(int row) const;
	static	void			_Release(void* holder);

	std::shared_ptr<Memory>	fMemory;	// NULL without a ring
			QSize			fSize;
			int				fStart = 0;	// the ring's row that is the image's first
};

}	// namespace BPrivate

#endif
