#ifndef _SERVER_RING_IMAGE_H
#define _SERVER_RING_IMAGE_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

namespace BPrivate {

// Where the rows of an image in a ring lie in the ring's file, for a reader
// that maps the file itself (the X server): the image's row r is the file's
// row (start + r) % rows.
struct RingPlace {
	int				file = -1;	// -1 for an image in no ring; open while the image lives
	uint64_t		ring = 0;	// tells rings apart; never used again
	qsizetype		stride = 0;
	int				rows = 0;
	int				start = 0;
};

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
	// Where image lies in the ring's file, when it is the image made last.
			RingPlace		PlaceOf(const QImage& image) const;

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
