/*
 * Stores a polygon's points in one growing vector, from which its bounds are worked out anew on
 * each request and which mapping rewrites in place.
 */
#include <interface/Polygon.h>

#include <algorithm>
#include <cstdio>

BPolygon::BPolygon() = default;

BPolygon::BPolygon(const BPoint* points, int32 count)
{
	AddPoints(points, count);
}

void BPolygon::AddPoints(const BPoint* points, int32 count)
{
	if (points == NULL || count <= 0)
		return;
	fPoints.insert(fPoints.end(), points, points + count);
}

int32 BPolygon::CountPoints() const
{
	return (int32)fPoints.size();
}

// The polygon keeps ownership; a later AddPoints may reallocate the vector and leave this pointer
// dangling.
const BPoint* BPolygon::Points() const
{
	return fPoints.data();
}

BRect BPolygon::Frame() const
{
	if (fPoints.empty())
		return BRect();
	// Starting from the first point, not the default rectangle, keeps (0, 0) out of the bounds.
	BRect frame(fPoints[0], fPoints[0]);
	for (const BPoint& point : fPoints) {
		frame.left = std::min(frame.left, point.x);
		frame.top = std::min(frame.top, point.y);
		frame.right = std::max(frame.right, point.x);
		frame.bottom = std::max(frame.bottom, point.y);
	}
	return frame;
}

void BPolygon::MapTo(BRect source, BRect destination)
{
	// A flat source would divide by zero below, so the points stay as they are.
	if (source.Width() == 0 || source.Height() == 0)
		return;
	float scaleX = destination.Width() / source.Width();
	float scaleY = destination.Height() / source.Height();
	for (BPoint& point : fPoints) {
		// With source x from 0 to 10 and destination from 100 to 120, x = 5 becomes 100 + 5 * 2 =
		// 110.
		point.x = destination.left + (point.x - source.left) * scaleX;
		point.y = destination.top + (point.y - source.top) * scaleY;
	}
}

void BPolygon::PrintToStream() const
{
	for (const BPoint& point : fPoints)
		point.PrintToStream();
}
