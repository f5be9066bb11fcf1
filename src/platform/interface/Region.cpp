/*
 * Implements a pixel set on top of Qt's QRegion, held in a Data object that each BRegion owns
 * alone. Incoming rectangles pass through the helpers of RegionData.h, which round float edges to
 * pixels and turn invalid rectangles into empty ones. Results go back as inclusive rectangles,
 * with (0, 0, -1, -1) standing for nothing.
 */
#include <interface/Region.h>

#include <interface/RegionData.h>

#include <cstdio>

using BPrivate::ClippingRectOf;
using BPrivate::PixelRect;
using BPrivate::QRectOf;
using BPrivate::RectOf;

BRegion::BRegion()
	: fData(std::make_unique<Data>())
{
}

// Allocates a separate Data, so later changes to either region do not show in the other.
BRegion::BRegion(const BRegion& other)
	: fData(std::make_unique<Data>(*other.fData))
{
}

BRegion::BRegion(BRect rect)
	: fData(std::make_unique<Data>())
{
	Set(rect);
}

// Defined here because unique_ptr needs the complete Data type to delete it, and the public header
// only declares it.
BRegion::~BRegion() = default;

BRegion& BRegion::operator=(const BRegion& other)
{
	if (this != &other)
		fData->region = other.fData->region;
	return *this;
}

bool BRegion::operator==(const BRegion& other) const
{
	return fData->region == other.fData->region;
}

void BRegion::Set(BRect rect)
{
	// Edges 0.4 and 9.5 become pixels 0 and 10; an invalid rectangle leaves the region empty.
	fData->region = QRegion(PixelRect(rect));
}

void BRegion::Set(clipping_rect rect)
{
	fData->region = QRegion(QRectOf(rect));
}

void BRegion::MakeEmpty()
{
	fData->region = QRegion();
}

BRect BRegion::Frame() const
{
	// RectOf does not test for emptiness, so the empty case is answered here; FrameInt leaves that
	// to ClippingRectOf.
	if (fData->region.isEmpty())
		return BRect();
	return RectOf(fData->region.boundingRect());
}

clipping_rect BRegion::FrameInt() const
{
	return ClippingRectOf(fData->region.boundingRect());
}

int32 BRegion::CountRects() const
{
	return fData->region.rectCount();
}

BRect BRegion::RectAt(int32 index) const
{
	if (index < 0 || index >= CountRects())
		return BRect();
	// QRegion's iterator is a plain pointer to its rectangles, so the index check above is what
	// keeps this access in bounds.
	return RectOf(*(fData->region.begin() + index));
}

clipping_rect BRegion::RectAtInt(int32 index) const
{
	if (index < 0 || index >= CountRects())
		return clipping_rect{ 0, 0, -1, -1 };
	return ClippingRectOf(*(fData->region.begin() + index));
}

bool BRegion::Intersects(BRect rect) const
{
	return fData->region.intersects(PixelRect(rect));
}

bool BRegion::Contains(BPoint point) const
{
	// The point is rounded as rectangle edges are, a half going up: x = 2.5 asks about pixel 3.
	return fData->region.contains(QPoint(BPrivate::PixelOf(point.x), BPrivate::PixelOf(point.y)));
}

bool BRegion::Contains(int32 x, int32 y) const
{
	return fData->region.contains(QPoint(x, y));
}

void BRegion::OffsetBy(int32 dx, int32 dy)
{
	fData->region.translate(dx, dy);
}

void BRegion::Include(BRect rect)
{
	fData->region += PixelRect(rect);
}

void BRegion::Include(clipping_rect rect)
{
	fData->region += QRectOf(rect);
}

void BRegion::Include(const BRegion* region)
{
	// A NULL region counts as empty: Include and Exclude then change nothing, while IntersectWith
	// empties this region.
	if (region != NULL)
		fData->region += region->fData->region;
}

void BRegion::Exclude(BRect rect)
{
	fData->region -= PixelRect(rect);
}

void BRegion::Exclude(clipping_rect rect)
{
	fData->region -= QRectOf(rect);
}

void BRegion::Exclude(const BRegion* region)
{
	if (region != NULL)
		fData->region -= region->fData->region;
}

void BRegion::IntersectWith(const BRegion* region)
{
	if (region == NULL)
		fData->region = QRegion();
	else
		fData->region &= region->fData->region;
}

void BRegion::PrintToStream() const
{
	BRect frame = Frame();
	std::printf("BRegion(frame l:%.0f t:%.0f r:%.0f b:%.0f, %d rects)\n", frame.left,
		frame.top, frame.right, frame.bottom, (int)CountRects());
	// QRect's right() and bottom() are the last pixels covered, so the printed edges are
	// inclusive.
	for (const QRect& rect : fData->region)
		std::printf("  (%d, %d, %d, %d)\n", rect.left(), rect.top(), rect.right(), rect.bottom());
}
