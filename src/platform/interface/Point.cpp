/*
 * Holds the origin constant and the BPoint operations that need the full BRect or stdio.
 */
#include <interface/Point.h>

#include <interface/Rect.h>

#include <algorithm>
#include <cstdio>

const BPoint B_ORIGIN(0, 0);

void BPoint::ConstrainTo(BRect rect)
{
	// The inner max keeps the clamp bounds in order: on an axis where rect is inverted, the point
	// lands on left or top.
	x = std::clamp(x, rect.left, std::max(rect.left, rect.right));
	y = std::clamp(y, rect.top, std::max(rect.top, rect.bottom));
}

void BPoint::PrintToStream() const
{
	std::printf("BPoint(x:%.1f, y:%.1f)\n", x, y);
}
