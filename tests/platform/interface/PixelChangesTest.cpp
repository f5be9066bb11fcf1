// A copy of an image brought up to date by the moves and drawn parts
// recorded since it was taken must equal the image, whatever the order of
// scrolls and drawing between two presents: the copy a backing store keeps
// by moving its pixels and painting the changed parts, and the server's
// presented image once the window refreshed what it lacks.

#include <server/PixelChanges.h>
#include <server/WindowLink.h>

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

using BPrivate::CopyPixels;
using BPrivate::MovePixels;
using BPrivate::PixelChanges;
using BPrivate::WindowLink;

namespace {

struct Step {
	QRect	rect;		// the area moved, or the part drawn
	QPoint	offset;		// null for drawing
};

struct ChangesCase {
	const char*				name;
	std::vector<std::vector<Step>> presents;	// steps between two presents
};

const QRect kList(10, 20, 60, 50);

Step Scroll(int dx, int dy, QRect area = kList) { return Step{ area, QPoint(dx, dy) }; }
Step Draw(QRect part) { return Step{ part, QPoint() }; }

const ChangesCase kCases[] = {
	{ "one scroll and its new rows", { { Scroll(0, -7), Draw(QRect(10, 63, 60, 7)) } } },
	{ "scrolls the same way add up", { { Scroll(0, -3), Scroll(0, -4), Scroll(0, -5) } } },
	{ "drawn rows move with a later scroll",
		{ { Draw(QRect(10, 60, 60, 10)), Scroll(0, -6), Draw(QRect(10, 30, 20, 4)),
			Scroll(0, -2) } } },
	{ "opposite scrolls", { { Scroll(0, -9), Scroll(0, 4), Draw(QRect(12, 22, 5, 5)) } } },
	{ "sideways and down", { { Scroll(5, 0), Scroll(3, 6) } } },
	{ "two areas", { { Scroll(0, -3), Scroll(0, -2, QRect(0, 0, 80, 15)) } } },
	{ "drawing across the area's edge",
		{ { Draw(QRect(0, 15, 90, 10)), Scroll(0, -4), Draw(QRect(60, 60, 30, 30)) } } },
	{ "a scroll past the area's height", { { Scroll(0, -30), Scroll(0, -30) } } },
	{ "presents one after the other",
		{ { Scroll(0, -4), Draw(QRect(10, 66, 60, 4)) }, { Scroll(0, -4) },
			{ Draw(QRect(40, 40, 10, 10)), Scroll(0, 3) } } },
};

// Every pixel different, so that a pixel from the wrong place shows.
void Paint(QImage* image, QRect part, int shade)
{
	for (int y = part.top(); y <= part.bottom(); y++) {
		for (int x = part.left(); x <= part.right(); x++)
			image->setPixel(x, y, qRgb(x * 2, (y * 3 + shade) & 0xff, (x * 7 + y * 13) & 0xff));
	}
}

int Differing(const QImage& one, const QImage& other)
{
	int differing = 0;
	for (int y = 0; y < one.height(); y++) {
		for (int x = 0; x < one.width(); x++)
			differing += one.pixel(x, y) != other.pixel(x, y);
	}
	return differing;
}

QImage Pattern()
{
	QImage image(90, 80, QImage::Format_RGB32);
	Paint(&image, image.rect(), 0);
	return image;
}

}	// namespace

TEST(PixelChanges, CopyBroughtUpToDateEqualsTheImage)
{
	for (const ChangesCase& test : kCases) {
		// The server takes each present before the next, or all at the end.
		for (bool paintEach : { true, false }) {
			SCOPED_TRACE(std::string(test.name) + (paintEach ? ", each painted" : ", painted at the end"));
			QImage image = Pattern();
			QImage copy = image.copy();
			WindowLink link(NULL);
			link.Present(image, PixelChanges());
			link.PaintInto(NULL, false);
			int shade = 0;
			for (const std::vector<Step>& steps : test.presents) {
				PixelChanges changes;
				for (const Step& step : steps) {
					if (step.offset.isNull()) {
						Paint(&image, step.rect & image.rect(), shade += 50);
						changes.Add(step.rect);
						continue;
					}
					MovePixels(&image, step.rect, step.offset);
					changes.Scroll(step.rect, step.offset);
				}
				// As a backing store does.
				if (!changes.scrollArea.isEmpty())
					MovePixels(&copy, changes.scrollArea, changes.scrollOffset);
				CopyPixels(image, changes.changed, &copy);
				EXPECT_EQ(Differing(image, copy), 0);
				link.Present(image, changes);
				if (paintEach)
					link.PaintInto(NULL, false);
			}
			link.Refresh(image);
			EXPECT_EQ(Differing(image, link.PresentedImage()), 0);
		}
	}
}
