// An image in a ring of rows must come out of every move exactly as a plain
// image moved with MovePixels, whatever the area, the offset and the drawing
// between moves, also after going round the ring many times; and what was
// handed out before a move keeps its pixels.

#include <server/PixelChanges.h>
#include <server/RingImage.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

using BPrivate::MovePixels;
using BPrivate::RingImage;

namespace {

const QRgb kFill = 0xffd8d8d8;

struct RingCase {
	const char*			name;
	QSize				size;
	QRect				area;
	std::vector<int>	offsets;	// vertical moves, done in turn
	int					rounds;		// times the offsets are done
	bool				inRing;		// whether the ring should move at least once
};

const RingCase kCases[] = {
	{ "full width, one row at a time", QSize(90, 80), QRect(0, 10, 90, 60), { -1 }, 300, true },
	{ "full width, 17 rows up", QSize(90, 80), QRect(0, 10, 90, 60), { -17 }, 60, true },
	{ "full width, down and up", QSize(90, 80), QRect(0, 10, 90, 60), { 17, -1, 1, -17, 5 },
		40, true },
	{ "the whole image", QSize(64, 48), QRect(0, 0, 64, 48), { -7, -1, 3, 11, -20 }, 50, true },
	{ "inset, columns beside", QSize(90, 80), QRect(7, 12, 70, 55), { -3, -17, 2, 17 }, 40,
		true },
	{ "touching the top", QSize(90, 80), QRect(0, 0, 83, 70), { -5, 1, -17 }, 40, true },
	{ "touching the bottom", QSize(90, 80), QRect(4, 16, 86, 64), { 5, -1, 17, -9 }, 40, true },
	{ "a large window's list", QSize(1270, 1000), QRect(0, 40, 1256, 926), { -48, -16, -3 }, 40,
		true },
	{ "near the area's height", QSize(90, 80), QRect(0, 10, 90, 60), { -59, 59, -40, 40 }, 10,
		false },
	{ "a small area", QSize(90, 80), QRect(20, 20, 10, 10), { -1, 3 }, 10, false },
};

// Every pixel different, so that a pixel from the wrong place shows.
void Paint(QImage* image, QRect part, int shade)
{
	for (int y = part.top(); y <= part.bottom(); y++) {
		for (int x = part.left(); x <= part.right(); x++)
			image->setPixel(x, y, qRgb((x * 2 + shade) & 0xff, (y * 3 + shade) & 0xff,
				(x * 7 + y * 13) & 0xff));
	}
}

// The bytes of the pixels, alpha byte too, not the padding after them.
int DifferingRows(const QImage& one, const QImage& other)
{
	if (one.size() != other.size())
		return one.height() + other.height();
	int differing = 0;
	for (int y = 0; y < one.height(); y++) {
		differing += std::memcmp(one.constScanLine(y), other.constScanLine(y),
			(size_t)one.width() * 4) != 0;
	}
	return differing;
}

}	// namespace

TEST(RingImage, MovesLikeMovePixels)
{
	for (const RingCase& test : kCases) {
		SCOPED_TRACE(test.name);
		RingImage ring;
		QImage image = ring.New(test.size, kFill);
		QImage plain(test.size, QImage::Format_RGB32);
		plain.fill(kFill);
		ASSERT_EQ(DifferingRows(image, plain), 0);
		Paint(&image, image.rect(), 0);
		Paint(&plain, plain.rect(), 0);

		int ringMoves = 0;
		int step = 0;
		for (int round = 0; round < test.rounds; round++) {
			for (int dy : test.offsets) {
				SCOPED_TRACE("step " + std::to_string(step) + ", offset " + std::to_string(dy));
				const uchar* before = image.constBits();
				ring.Move(&image, test.area, QPoint(0, dy));
				MovePixels(&plain, test.area, QPoint(0, dy));
				ringMoves += image.constBits() != before;
				ASSERT_EQ(DifferingRows(image, plain), 0);

				// New rows drawn where the move uncovered them, as a list does,
				// and now and then something across the area's edge.
				QRect drawn = dy < 0 ? QRect(test.area.left(), test.area.bottom() + dy + 1,
					test.area.width(), -dy) : QRect(test.area.left(), test.area.top(),
					test.area.width(), dy);
				if (step % 3 == 0)
					drawn = QRect(0, test.area.top() - 2, test.size.width() / 2, 5);
				Paint(&image, drawn & image.rect(), ++step * 37);
				Paint(&plain, drawn & plain.rect(), step * 37);
				ASSERT_EQ(DifferingRows(image, plain), 0);
			}
		}
		EXPECT_EQ(ringMoves > 0, test.inRing);
	}
}

// A sideways move, or an area not inside the image, is left to MovePixels.
TEST(RingImage, SidewaysMovesLikeMovePixels)
{
	RingImage ring;
	QImage image = ring.New(QSize(90, 80), kFill);
	QImage plain = image.copy();
	Paint(&image, image.rect(), 0);
	Paint(&plain, plain.rect(), 0);
	for (QPoint offset : { QPoint(5, 0), QPoint(-3, -4), QPoint(2, 9) }) {
		ring.Move(&image, QRect(0, 10, 90, 60), offset);
		MovePixels(&plain, QRect(0, 10, 90, 60), offset);
		EXPECT_EQ(DifferingRows(image, plain), 0);
	}
}

// A copy taken before a move keeps its pixels while the image moves, and
// its memory outlives the ring and the image.
TEST(RingImage, CopiesKeepTheirPixels)
{
	const QRect area(0, 10, 90, 60);
	QImage kept;
	QImage keptPlain;
	{
		RingImage ring;
		QImage image = ring.New(QSize(90, 80), kFill);
		QImage plain = image.copy();
		Paint(&image, image.rect(), 0);
		Paint(&plain, plain.rect(), 0);
		ring.Move(&image, area, QPoint(0, -4));
		MovePixels(&plain, area, QPoint(0, -4));

		kept = image;
		keptPlain = plain.copy();
		for (int dy : { -4, -17, 6, -1 }) {
			ring.Move(&image, area, QPoint(0, dy));
			MovePixels(&plain, area, QPoint(0, dy));
			Paint(&image, QRect(0, 60, 90, 10), dy);
			Paint(&plain, QRect(0, 60, 90, 10), dy);
			EXPECT_EQ(DifferingRows(image, plain), 0);
			EXPECT_EQ(DifferingRows(kept, keptPlain), 0);
		}
		image = ring.New(QSize(40, 30), kFill);
	}
	EXPECT_EQ(DifferingRows(kept, keptPlain), 0);
}
