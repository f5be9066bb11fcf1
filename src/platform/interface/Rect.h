#ifndef _INTERFACE_RECT_H
#define _INTERFACE_RECT_H

#include <interface/Point.h>

// A rectangle with inclusive edges: integer values are pixel centres, so
// (0, 0, 9, 9) covers 10 x 10 pixels while Width() is 9. A rectangle whose
// right is left of its left, or bottom above its top, is invalid (empty).
class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	// The default rectangle is invalid: (0, 0, -1, -1).
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left), top(top), right(right), bottom(bottom) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

	void Set(float newLeft, float newTop, float newRight, float newBottom)
	{
		left = newLeft; top = newTop; right = newRight; bottom = newBottom;
	}

	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Width() and Height() rounded up, as the platform has them; a rectangle
	// covers IntegerWidth() + 1 columns of pixels.
	int32 IntegerWidth() const;
	int32 IntegerHeight() const;
	bool IsValid() const { return left <= right && top <= bottom; }

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint point) { left = point.x; top = point.y; }
	void SetRightBottom(BPoint point) { right = point.x; bottom = point.y; }
	void SetLeftBottom(BPoint point) { left = point.x; bottom = point.y; }
	void SetRightTop(BPoint point) { right = point.x; top = point.y; }

	// Shrinks by dx on the left and the right, dy on the top and the bottom
	// (negative values grow the rectangle).
	BRect& InsetBy(float dx, float dy);
	BRect& InsetBy(BPoint delta) { return InsetBy(delta.x, delta.y); }
	BRect InsetByCopy(float dx, float dy) const;
	BRect& OffsetBy(float dx, float dy);
	BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
	BRect OffsetByCopy(float dx, float dy) const;
	BRect OffsetByCopy(BPoint delta) const { return OffsetByCopy(delta.x, delta.y); }
	// Moves the rectangle so that its left top is at (x, y), keeping its size.
	BRect& OffsetTo(float x, float y);
	BRect& OffsetTo(BPoint point) { return OffsetTo(point.x, point.y); }
	BRect OffsetToCopy(float x, float y) const;
	BRect OffsetToCopy(BPoint point) const { return OffsetToCopy(point.x, point.y); }

	bool Intersects(BRect other) const;
	bool Contains(BPoint point) const;
	bool Contains(BRect other) const;

	// Intersection and union; the intersection of disjoint rectangles is invalid.
	BRect operator&(BRect other) const;
	BRect operator|(BRect other) const;

	bool operator==(BRect other) const
	{
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
	bool operator!=(BRect other) const { return !(*this == other); }

	// Prints "BRect(l, t, r, b)" to standard output, for debugging.
	void PrintToStream() const;
};

#endif
