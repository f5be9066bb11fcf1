// Rectangles, points and regions: plain values, no application needed.

#include <interface/Point.h>
#include <interface/Rect.h>
#include <interface/Region.h>

#include <gtest/gtest.h>

// Width() is right minus left, so it counts the steps between the edges, not the pixels covered:
// from 2 to 22 gives 20. Both edges belong to the rectangle, hence x = 22 is inside and 22.5 is
// outside.
TEST(Rect, InclusiveEdgesGiveWidthAndRoundedWidth)
{
	BRect rect(2, 2, 22, 20);
	EXPECT_EQ(rect.Width(), 20);
	EXPECT_EQ(rect.Height(), 18);
	EXPECT_EQ(rect.IntegerWidth(), 20);
	EXPECT_EQ(rect.IntegerHeight(), 18);
	EXPECT_TRUE(rect.Contains(BPoint(22, 20)));
	EXPECT_FALSE(rect.Contains(BPoint(22.5, 20)));
}

TEST(Rect, DefaultIsInvalidAndDisjointIntersectionIsInvalid)
{
	EXPECT_FALSE(BRect().IsValid());
	BRect a(0, 0, 10, 10);
	// The overlap takes the larger left and the smaller right, here 11 and 10; a right edge below
	// the left one makes the result invalid.
	EXPECT_FALSE((a & BRect(11, 0, 20, 10)).IsValid());
	EXPECT_FALSE(a.Intersects(BRect(11, 0, 20, 10)));
	// Sharing the single point (10, 10) is enough to intersect.
	EXPECT_TRUE(a.Intersects(BRect(10, 10, 20, 20)));
	EXPECT_EQ(a & BRect(5, -5, 20, 5), BRect(5, 0, 10, 5));
	EXPECT_EQ(a | BRect(5, -5, 20, 5), BRect(0, -5, 20, 10));
}

TEST(Rect, MovingAndInsettingKeepOrChangeTheSize)
{
	BRect rect(10, 10, 30, 20);
	EXPECT_EQ(rect.OffsetToCopy(0, 0), BRect(0, 0, 20, 10));
	EXPECT_EQ(rect.OffsetByCopy(1, -1), BRect(11, 9, 31, 19));
	EXPECT_EQ(rect.InsetByCopy(2, 3), BRect(12, 13, 28, 17));
	EXPECT_EQ(rect.InsetByCopy(-3, -3), BRect(7, 7, 33, 23));
}

TEST(Point, ConstrainToMovesOntoTheNearestEdge)
{
	BPoint point(-5, 50);
	point.ConstrainTo(BRect(0, 0, 10, 10));
	EXPECT_EQ(point, BPoint(0, 10));
}

TEST(Region, IncludeExcludeAndIntersectWorkOnWholePixels)
{
	BRegion region(BRect(0, 0, 9, 9));
	region.Exclude(BRect(0, 0, 4, 9));
	EXPECT_EQ(region.Frame(), BRect(5, 0, 9, 9));
	EXPECT_FALSE(region.Contains(BPoint(4, 4)));
	EXPECT_TRUE(region.Contains(BPoint(5, 4)));

	region.Include(BRect(20, 20, 21, 21));
	EXPECT_EQ(region.CountRects(), 2);
	EXPECT_EQ(region.Frame(), BRect(5, 0, 21, 21));

	BRegion limit(BRect(0, 0, 6, 6));
	// Columns 5 to 6 and rows 0 to 6 survive, and the rectangle at 20 drops out; moving by (1, 2)
	// then gives (6, 2, 7, 8).
	region.IntersectWith(&limit);
	EXPECT_EQ(region.Frame(), BRect(5, 0, 6, 6));
	region.OffsetBy(1, 2);
	EXPECT_EQ(region.Frame(), BRect(6, 2, 7, 8));
}

TEST(Region, HalfPixelEdgesRoundUp)
{
	// 0.5 and 2.5 go up to 1 and 3, while 0.4 and 2.4 go down to 0 and 2.
	BRegion region(BRect(0.5, 0.4, 2.5, 2.4));
	EXPECT_EQ(region.Frame(), BRect(1, 0, 3, 2));
}

TEST(Region, EmptyRegionHasAnInvalidFrame)
{
	BRegion region;
	EXPECT_FALSE(region.Frame().IsValid());
	EXPECT_EQ(region.CountRects(), 0);
	EXPECT_FALSE(region.RectAt(0).IsValid());
}
