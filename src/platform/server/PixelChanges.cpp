/*
 * Records how an image changed as one scroll plus a region of drawn pixels, and holds the pixel
 * routines that repeat this on a copy. Scroll() folds a new move into the recorded one or gives it
 * up as changed area, passing drawn parts through Add(). Changed parts are copied from the
 * finished image, so marking too much costs time, not correctness.
 */
#include <server/PixelChanges.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

const int kMaxChangedRects = 32;

// Moves of one area the same way add up to one move; other moves do not.
bool SameWay(QPoint one, QPoint other)
{
	return one.x() * other.x() >= 0 && one.y() * other.y() >= 0;
}

}	// namespace

bool Covers(const QRegion& region, const QRect& rect)
{
	return std::any_of(region.begin(), region.end(),
		[&rect](const QRect& part) { return part.contains(rect); });
}

void MovePixels(QImage* image, const QRect& area, const QPoint& offset)
{
	QRect target = area & area.translated(offset);
	if (target.isEmpty())
		return;
	uchar* bits = image->bits();
	qsizetype stride = image->bytesPerLine();
	// Rows are taken so that none is overwritten before it is read: moving rows 0 to 9 down by 3
	// starts with row 9, read from row 6. Within one row, memmove copes with a sideways overlap.
	int step = offset.y() > 0 ? -1 : 1;
	int first = offset.y() > 0 ? target.bottom() : target.top();
	size_t bytes = (size_t)target.width() * 4;
	for (int y = first, count = 0; count < target.height(); y += step, count++) {
		const uchar* from = bits + (y - offset.y()) * stride + (target.left() - offset.x()) * 4;
		std::memmove(bits + y * stride + target.left() * 4, from, bytes);
	}
}

void CopyPixels(const QImage& image, const QRegion& parts, QImage* copy)
{
	const QRect imageRect = image.rect();
	for (const QRect& part : parts) {
		QRect rect = part & imageRect;
		if (rect.isEmpty())
			continue;
		const size_t rowBytes = (size_t)rect.width() * 4;
		for (int y = rect.top(); y <= rect.bottom(); y++) {
			std::memcpy(copy->scanLine(y) + rect.left() * 4,
				image.constScanLine(y) + rect.left() * 4, rowBytes);
		}
	}
}

void PixelChanges::Clear()
{
	scrollArea = QRect();
	scrollOffset = QPoint();
	changed = QRegion();
}

void PixelChanges::Add(const QRect& rect)
{
	if (rect.isEmpty() || Covers(changed, rect))
		return;
	changed += rect;
	if (changed.rectCount() > kMaxChangedRects)
		changed = QRegion(changed.boundingRect());
}

void PixelChanges::Add(const QRegion& region)
{
	for (const QRect& rect : region)
		Add(rect);
}

void PixelChanges::Scroll(const QRect& area, const QPoint& offset)
{
	if (area.isEmpty() || offset.isNull())
		return;
	bool joins = scrollArea.isEmpty()
		|| (scrollArea == area && SameWay(scrollOffset, offset));
	// One area and offset cannot describe both moves, so both areas become plain changes and no
	// move is left.
	if (!joins) {
		Add(scrollArea);
		Add(area);
		scrollArea = QRect();
		scrollOffset = QPoint();
		return;
	}
	// What was drawn inside moves along; keeping where it was too costs
	// a little copying, never a wrong pixel.
	QRegion inside = changed & area;
	if (!inside.isEmpty())
		Add(inside.translated(offset) & area);
	// The strip the move uncovers must be redrawn: 100 rows scrolled by -10 leave rows 90 to 99
	// changed.
	Add(QRegion(area).subtracted(area.translated(offset)));
	scrollArea = area;
	scrollOffset += offset;
	// Nothing of the old pixels is left inside once the sum reaches the area's size.
	if (std::abs(scrollOffset.x()) >= area.width() || std::abs(scrollOffset.y()) >= area.height()) {
		Add(area);
		scrollArea = QRect();
		scrollOffset = QPoint();
	}
}

}	// namespace BPrivate
