// The pixel model and the drawing modes, read back from bitmaps that accept views.

#include "fixture/WindowTest.h"

#include <interface/Polygon.h>
#include <interface/Region.h>
#include <interface/Screen.h>
#include <interface/Window.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace testing_window;

namespace {

// Draws through BView calls into small bitmaps and compares the resulting pixels with values
// worked out by hand. Most tests pass a drawing function to Render, which lays a background first,
// and then read single pixels or collect the coordinates of one colour with PixelsOfColor. Tests
// that need nested views build them on a Canvas and hold the bitmap's lock while drawing, and the
// update pass is tested on a real window. Rectangles include their right and bottom edges
// throughout, so a width in pixels is right - left + 1.
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kGrey = make_color(216, 216, 216);

// Fills the bitmap with background, then runs draw on a view over it.
std::unique_ptr<BBitmap> Render(float width, float height, rgb_color background,
	std::function<void(BView*)> draw)
{
	// The background goes down in the high colour, which is then put back to black. A draw
	// function that sets no colour therefore draws black, which many tests count on.
	return Drawn(width, height, B_RGB32, [&](BView* target) {
		target->SetHighColor(background);
		target->FillRect(target->Bounds());
		target->SetHighColor(kBlack);
		draw(target);
	});
}

std::set<std::pair<int, int>> PixelsOfColor(const BBitmap* bitmap, rgb_color color)
{
	std::set<std::pair<int, int>> pixels;
	BRect bounds = bitmap->Bounds();
	// IntegerHeight() is bottom - top, one less than the number of rows, hence <=. A bitmap of 4
	// rows has bounds from 0 to 3.
	for (int y = 0; y <= bounds.IntegerHeight(); y++) {
		for (int x = 0; x <= bounds.IntegerWidth(); x++) {
			if (SameRGB(PixelOf(bitmap, x, y), color))
				pixels.insert({ x, y });
		}
	}
	return pixels;
}

}	// namespace

TEST(PixelModel, LineColoursExactlyItsPixelsBothEndsIncluded)
{
	auto bitmap = Render(30, 5, kWhite, [](BView* view) {
		view->StrokeLine(BPoint(1, 0), BPoint(23, 0));
	});
	std::set<std::pair<int, int>> expected;
	for (int x = 1; x <= 23; x++)
		expected.insert({ x, 0 });
	// Comparing whole sets also catches black pixels beside the line or past its ends, which
	// checking the 23 expected ones would not.
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kBlack), expected);
}

TEST(PixelModel, DiagonalAndVerticalLinesIncludeBothEnds)
{
	auto bitmap = Render(12, 12, kWhite, [](BView* view) {
		view->StrokeLine(BPoint(0, 0), BPoint(5, 5));
		view->StrokeLine(BPoint(9, 2), BPoint(9, 8));
	});
	auto black = PixelsOfColor(bitmap.get(), kBlack);
	// The diagonal ends at column 5 and the vertical stands in column 9, so they share no pixel
	// and their counts simply add up.
	EXPECT_EQ(black.size(), 6u + 7u);
	for (int i = 0; i <= 5; i++)
		EXPECT_TRUE(black.count({ i, i })) << i;
	for (int y = 2; y <= 8; y++)
		EXPECT_TRUE(black.count({ 9, y })) << y;
}

TEST(PixelModel, FillRectCoversInclusiveEdges)
{
	auto bitmap = Render(30, 30, kWhite, [](BView* view) {
		view->FillRect(BRect(2, 2, 22, 20));
	});
	auto black = PixelsOfColor(bitmap.get(), kBlack);
	// Both edges count: columns 2 to 22 are 21 pixels and rows 2 to 20 are 19.
	EXPECT_EQ(black.size(), 21u * 19u);
	EXPECT_TRUE(black.count({ 2, 2 }));
	EXPECT_TRUE(black.count({ 22, 20 }));
	EXPECT_FALSE(black.count({ 23, 20 }));
	EXPECT_FALSE(black.count({ 22, 21 }));
}

TEST(PixelModel, StrokeRectIsTheOutlineOfTheFilledPixels)
{
	auto bitmap = Render(20, 20, kWhite, [](BView* view) {
		view->StrokeRect(BRect(2, 3, 10, 8));
	});
	auto black = PixelsOfColor(bitmap.get(), kBlack);
	// Two rows of 9 and two columns of 4 between them.
	EXPECT_EQ(black.size(), 9u * 2 + 4u * 2);
	EXPECT_TRUE(black.count({ 2, 3 }));
	EXPECT_TRUE(black.count({ 10, 8 }));
	EXPECT_FALSE(black.count({ 5, 5 }));
}

TEST(PixelModel, HalfPixelOriginIsRoundedUpWhenDrawn)
{
	auto bitmap = Canvas(10, 10);
	BView* parent = new BView(bitmap->Bounds(), "parent", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	// The child starts at row 4.5 of its parent, so its own row 0 has to choose between pixel rows
	// 4 and 5.
	BView* child = new BView(BRect(2, 4.5, 6, 8.5), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap->AddChild(parent);
	parent->AddChild(child);
	ASSERT_TRUE(bitmap->Lock());
	parent->SetHighColor(kWhite);
	parent->FillRect(parent->Bounds());
	child->SetHighColor(kBlack);
	child->FillRect(BRect(0, 0, 0, 0));
	bitmap->Unlock();
	// Only drawing rounds; the frame must still hold the exact halves it was given.
	EXPECT_EQ(child->Frame(), BRect(2, 4.5, 6, 8.5));
	auto black = PixelsOfColor(bitmap.get(), kBlack);
	EXPECT_EQ(black, (std::set<std::pair<int, int>>{ { 2, 5 } }));
}

// One source colour filled over one destination colour. The low colour is white in each case,
// which matters only to the modes that use it.
struct ModeCase {
	const char* name;
	drawing_mode mode;
	rgb_color source;
	rgb_color destination;
	rgb_color expected;
};

// The expected values are worked per channel. Blend halves the sum and drops the remainder, so
// white over black is 255 / 2 = 127. Add caps 200 + 100 at 255. Subtract takes the source from the
// destination: 100 - 200 stops at 0 and 30 - 10 leaves 20. An alpha of 128 over black gives 255 *
// 128 / 255 = 128.
const ModeCase kModeCases[] = {
	{ "blend of panel grey over black", B_OP_BLEND, kGrey, kBlack, make_color(108, 108, 108) },
	{ "blend of white over black", B_OP_BLEND, kWhite, kBlack, make_color(127, 127, 127) },
	{ "copy", B_OP_COPY, kRed, kGrey, kRed },
	{ "over", B_OP_OVER, kRed, kGrey, kRed },
	{ "erase draws the low colour", B_OP_ERASE, kRed, kGrey, kWhite },
	{ "invert", B_OP_INVERT, kRed, make_color(10, 20, 30), make_color(245, 235, 225) },
	{ "add saturates", B_OP_ADD, make_color(200, 10, 0), make_color(100, 10, 5),
		make_color(255, 20, 5) },
	{ "subtract stops at zero", B_OP_SUBTRACT, make_color(200, 10, 0), make_color(100, 30, 5),
		make_color(0, 20, 5) },
	{ "min takes the darker", B_OP_MIN, kBlack, kGrey, kBlack },
	{ "max takes the lighter", B_OP_MAX, kBlack, kGrey, kGrey },
	{ "alpha by the high colour's alpha", B_OP_ALPHA, make_color(255, 255, 255, 128), kBlack,
		make_color(128, 128, 128) },
	{ "alpha of an opaque colour covers", B_OP_ALPHA, kRed, kGrey, kRed },
};

TEST(DrawingModes, FillRectComposesByMode)
{
	for (const ModeCase& test : kModeCases) {
		auto bitmap = Render(4, 4, test.destination, [&](BView* view) {
			view->SetLowColor(kWhite);
			view->SetHighColor(test.source);
			view->SetDrawingMode(test.mode);
			// The fill leaves a border of one pixel, so (3, 3) can show that the mode did not
			// reach past the rectangle.
			view->FillRect(BRect(1, 1, 2, 2));
		});
		EXPECT_EQ(PixelOf(bitmap.get(), 1, 1), test.expected) << test.name;
		EXPECT_EQ(PixelOf(bitmap.get(), 3, 3), test.destination) << test.name << " outside";
	}
}

TEST(DrawingModes, SolidLowPatternInOverModeDrawsNothing)
{
	auto bitmap = Render(4, 4, kGrey, [](BView* view) {
		view->SetLowColor(kRed);
		view->SetDrawingMode(B_OP_OVER);
		// B_SOLID_LOW selects the low colour for each pixel, and B_OP_OVER skips the pixels where
		// the pattern selects it. All 4 x 4 = 16 pixels keep the grey.
		view->FillRect(view->Bounds(), B_SOLID_LOW);
	});
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kGrey).size(), 16u);
}

TEST(DrawingModes, MixedColorsAlternateHighAndLow)
{
	auto bitmap = Render(4, 2, kGrey, [](BView* view) {
		view->SetHighColor(kBlack);
		view->SetLowColor(kWhite);
		view->FillRect(view->Bounds(), B_MIXED_COLORS);
	});
	// Two rows are read because a pattern of plain vertical stripes would pass on the first alone;
	// the second has to be shifted by one pixel.
	EXPECT_EQ(PixelOf(bitmap.get(), 0, 0), kBlack);
	EXPECT_EQ(PixelOf(bitmap.get(), 1, 0), kWhite);
	EXPECT_EQ(PixelOf(bitmap.get(), 0, 1), kWhite);
	EXPECT_EQ(PixelOf(bitmap.get(), 1, 1), kBlack);
}

TEST(DrawingModes, InvertingTwiceRestoresAndEachOutlinePixelIsHitOnce)
{
	auto bitmap = Render(12, 12, kGrey, [](BView* view) {
		view->SetDrawingMode(B_OP_INVERT);
		view->StrokeRect(BRect(1, 1, 9, 9));
		view->InvertRect(BRect(3, 3, 5, 5));
		view->InvertRect(BRect(3, 3, 5, 5));
	});
	// Inverting the grey gives 255 - 216 = 39 in each channel.
	rgb_color inverted = make_color(39, 39, 39);
	// Four sides of 9 pixels share 4 corners, which makes 32. A corner drawn by two sides would be
	// inverted back to grey and be missing from the count.
	EXPECT_EQ(PixelsOfColor(bitmap.get(), inverted).size(), 9u * 4 - 4);
	EXPECT_EQ(PixelOf(bitmap.get(), 4, 4), kGrey);
}

// An 4 x 1 icon: opaque red, transparent, the map's white, transparent.
std::unique_ptr<BBitmap> SmallIcon()
{
	auto icon = std::make_unique<BBitmap>(BRect(0, 0, 3, 0), B_CMAP8);
	BScreen screen;
	// The bytes are indexes into the screen's colour map, so the colours are looked up instead of
	// written as fixed numbers. The magic index marks a pixel as transparent.
	uint8 bits[4] = { screen.IndexForColor(kRed), B_TRANSPARENT_MAGIC_CMAP8,
		screen.IndexForColor(kWhite), B_TRANSPARENT_MAGIC_CMAP8 };
	icon->SetBits(bits, sizeof(bits), 0, B_CMAP8);
	return icon;
}

TEST(Bitmaps, Cmap8IndexTransparentLeavesTheViewInAlphaAndOverModes)
{
	for (drawing_mode mode : { B_OP_ALPHA, B_OP_OVER }) {
		auto icon = SmallIcon();
		auto bitmap = Render(6, 3, kGrey, [&](BView* view) {
			view->SetDrawingMode(mode);
			// Drawn at (1, 1), the icon's pixel n lands in column n + 1, so its transparent pixels
			// fall on columns 2 and 4.
			view->DrawBitmap(icon.get(), BPoint(1, 1));
		});
		EXPECT_EQ(PixelOf(bitmap.get(), 1, 1), kRed) << mode;
		EXPECT_EQ(PixelOf(bitmap.get(), 2, 1), kGrey) << mode;
		EXPECT_EQ(PixelOf(bitmap.get(), 3, 1), kWhite) << mode;
		EXPECT_EQ(PixelOf(bitmap.get(), 4, 1), kGrey) << mode;
	}
}

TEST(Bitmaps, BlendedBitmapAveragesOnlyItsOpaquePixels)
{
	auto icon = SmallIcon();
	auto bitmap = Render(6, 3, kBlack, [&](BView* view) {
		view->SetDrawingMode(B_OP_BLEND);
		view->DrawBitmap(icon.get(), BPoint(1, 1));
	});
	// Red over black averages to 255 / 2 = 127, rounded down. The transparent neighbour must not
	// take part in the average at all.
	EXPECT_EQ(PixelOf(bitmap.get(), 1, 1), make_color(127, 0, 0));
	EXPECT_EQ(PixelOf(bitmap.get(), 2, 1), kBlack);
}

TEST(Bitmaps, DrawingIntoARectScales)
{
	auto icon = SmallIcon();
	auto bitmap = Render(10, 4, kGrey, [&](BView* view) {
		view->SetDrawingMode(B_OP_OVER);
		// The 4 x 1 icon is stretched to 8 x 2, so its pixel n covers columns 2n and 2n + 1 in
		// both rows. Column 2 shows the transparent pixel 1, and column 5 the white pixel 2.
		view->DrawBitmap(icon.get(), BRect(0, 0, 7, 1));
	});
	EXPECT_EQ(PixelOf(bitmap.get(), 0, 0), kRed);
	EXPECT_EQ(PixelOf(bitmap.get(), 1, 1), kRed);
	EXPECT_EQ(PixelOf(bitmap.get(), 2, 0), kGrey);
	EXPECT_EQ(PixelOf(bitmap.get(), 5, 1), kWhite);
}

TEST(Shapes, EllipseStaysInsideItsRectAndIsSymmetric)
{
	auto bitmap = Render(20, 20, kWhite, [](BView* view) {
		view->FillEllipse(BRect(2, 2, 12, 12));
	});
	auto black = PixelsOfColor(bitmap.get(), kBlack);
	// Without this an empty drawing would pass, because the loop below would have nothing to
	// check.
	ASSERT_FALSE(black.empty());
	for (auto [x, y] : black) {
		EXPECT_TRUE(x >= 2 && x <= 12 && y >= 2 && y <= 12) << x << "," << y;
		// The rectangle runs from 2 to 12 with its middle at 7, so the mirror image of x is 14 -
		// x: column 2 answers to column 12. The same holds for the rows.
		EXPECT_TRUE(black.count({ 14 - x, y })) << x << "," << y;
		EXPECT_TRUE(black.count({ x, 14 - y })) << x << "," << y;
	}
	EXPECT_TRUE(black.count({ 7, 2 }));
	EXPECT_TRUE(black.count({ 2, 7 }));
	EXPECT_FALSE(black.count({ 2, 2 }));
}

TEST(Shapes, FilledTriangleIncludesItsCorners)
{
	auto bitmap = Render(12, 12, kWhite, [](BView* view) {
		view->FillTriangle(BPoint(1, 1), BPoint(9, 1), BPoint(1, 9));
	});
	auto black = PixelsOfColor(bitmap.get(), kBlack);
	for (auto corner : { std::pair{ 1, 1 }, std::pair{ 9, 1 }, std::pair{ 1, 9 } })
		EXPECT_TRUE(black.count(corner)) << corner.first << "," << corner.second;
	// (9, 9) lies beyond the slanted side and (10, 1) one pixel past a corner, so both must stay
	// white.
	EXPECT_FALSE(black.count({ 9, 9 }));
	EXPECT_FALSE(black.count({ 10, 1 }));
}

TEST(Shapes, ThickLinesCoverThePenWidth)
{
	auto bitmap = Render(20, 20, kWhite, [](BView* view) {
		// A pen of 3 is centred on the line, covering rows 9 to 11 around row 10. Rows 8 and 12
		// are not checked; the white checks start one row further out.
		view->SetPenSize(3);
		view->StrokeLine(BPoint(5, 10), BPoint(15, 10));
	});
	for (int y = 9; y <= 11; y++)
		EXPECT_EQ(PixelOf(bitmap.get(), 10, y), kBlack) << y;
	EXPECT_EQ(PixelOf(bitmap.get(), 10, 7), kWhite);
	EXPECT_EQ(PixelOf(bitmap.get(), 10, 13), kWhite);
}

TEST(Text, StringSitsOnItsBaselineInTheHighColour)
{
	const float baseline = 20;
	font_height height;
	be_plain_font->GetHeight(&height);
	auto bitmap = Render(80, 30, kWhite, [&](BView* view) {
		view->SetLowColor(kWhite);
		view->DrawString("Hxg", BPoint(5, baseline));
		// Drawing a string moves the pen along by the string's width, so text drawn next would
		// continue from there.
		EXPECT_FLOAT_EQ(view->PenLocation().x, 5 + view->StringWidth("Hxg"));
	});
	// The starting values lie outside the 80 x 30 bitmap, so the first inked pixel replaces them.
	// If nothing is drawn they stay, and the checks below fail.
	int top = 100;
	int bottom = -1;
	int left = 100;
	for (int y = 0; y < 30; y++) {
		for (int x = 0; x < 80; x++) {
			// Anything not white counts as ink, which takes in the partly covered pixels at the
			// edges of the glyphs.
			if (!SameRGB(PixelOf(bitmap.get(), x, y), kWhite)) {
				top = std::min(top, y);
				bottom = std::max(bottom, y);
				left = std::min(left, x);
			}
		}
	}
	// "H" reaches up about the ascent, "g" hangs below the baseline.
	EXPECT_GE(top, baseline - height.ascent - 1);
	EXPECT_LE(top, baseline - height.ascent * 0.5f);
	EXPECT_GT(bottom, baseline);
	EXPECT_LE(bottom, baseline + height.descent + 1);
	EXPECT_GE(left, 5);
	// The two pixels of slack leave room for the blank space a glyph may have on its left.
	EXPECT_LE(left, 7);
	// The stem of "H" is solid black.
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kBlack).empty(), false);
}

TEST(Text, LaidOverByCoverageTheSameInWideAndNarrowClips)
{
	// Text over what is there blends long runs of its coverage many pixels
	// at a time, and a clip a pixel wide pixel by pixel: both must give
	// every pixel the same colour, on every background and in every colour,
	// with and without an alpha channel of the target, for a text put
	// together from its glyphs and one Qt lays out.
	struct Case {
		const char* name;
		color_space space;
		rgb_color background;
		rgb_color color;
	};
	const Case kCases[] = {
		{ "black on white", B_RGB32, kWhite, kBlack },
		{ "red on grey", B_RGB32, kGrey, kRed },
		{ "green on dark", B_RGB32, make_color(30, 40, 90), make_color(10, 200, 30) },
		{ "black on half-transparent", B_RGBA32, make_color(200, 100, 50, 128), kBlack },
		{ "translucent on white", B_RGBA32, kWhite, make_color(20, 60, 220, 100) },
	};
	const char* kTexts[] = {
		"kernel: usb 1-1: new high-speed USB device number 2 AVAWToTy",
		"Gr\xc3\xbc\xc3\x9f aus dem Caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve AVAWToTy",
	};
	const float kWidth = 400;
	const float kHeight = 24;
	// Draws the whole text once per clip and lets the clip choose which pixels are touched. The
	// clips of one call must not overlap: a pixel in two of them would be blended twice and come
	// out heavier.
	auto draw = [&](const Case& c, const char* text, std::vector<BRegion> clips) {
		return Drawn(kWidth, kHeight, c.space, [&](BView* target) {
			// Copy mode stores the background with its alpha as given; the text then goes over it
			// in B_OP_OVER, which leaves the pixels between the glyphs alone.
			target->SetDrawingMode(B_OP_COPY);
			target->SetHighColor(c.background);
			target->FillRect(target->Bounds());
			target->SetDrawingMode(B_OP_OVER);
			target->SetHighColor(c.color);
			for (BRegion& clip : clips) {
				target->ConstrainClippingRegion(&clip);
				target->DrawString(text, BPoint(3, 17));
			}
			target->ConstrainClippingRegion(NULL);
		});
	};
	// Every other column of pixels, so that no two rectangles of a clip
	// join into a wider one.
	BRegion even;
	BRegion odd;
	// Sorts the 400 columns into two regions of 200 strips, each one pixel wide. Together they
	// cover the bitmap exactly once.
	for (int x = 0; x < kWidth; x++)
		(x % 2 == 0 ? even : odd).Include(BRect(x, 0, x, kHeight - 1));
	for (const char* text : kTexts) {
		for (const Case& c : kCases) {
			SCOPED_TRACE(std::string(c.name) + ": " + text);
			auto wide = draw(c, text, { BRegion(BRect(0, 0, kWidth - 1, kHeight - 1)) });
			auto narrow = draw(c, text, { even, odd });
			int inked = 0;
			for (int y = 0; y < kHeight; y++) {
				for (int x = 0; x < kWidth; x++) {
					rgb_color got = PixelOf(narrow.get(), x, y);
					rgb_color expected = PixelOf(wide.get(), x, y);
					ASSERT_TRUE(got == expected) << x << "," << y;
					// The corner pixel stands for the bare background, since the text starts at
					// column 3 with its baseline on row 17.
					inked += !(got == PixelOf(wide.get(), 0, 0));
				}
			}
			// Two blank images would agree as well, so a fair amount of ink is required.
			EXPECT_GT(inked, 500);
		}
	}
}

TEST(Clipping, ParentNeverPaintsOverItsChildren)
{
	auto bitmap = Canvas(20, 20);
	BView* parent = new BView(bitmap->Bounds(), "parent", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	BView* child = new BView(BRect(5, 5, 9, 9), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap->AddChild(parent);
	parent->AddChild(child);
	ASSERT_TRUE(bitmap->Lock());
	child->SetHighColor(kRed);
	child->FillRect(child->Bounds());
	parent->SetHighColor(kBlack);
	// The parent fills after the child on purpose. The 25 red pixels survive only if the child's
	// frame is cut out of the parent's clip.
	parent->FillRect(parent->Bounds());
	bitmap->Unlock();
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kRed).size(), 25u);
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kBlack).size(), 400u - 25u);
}

TEST(Clipping, ChildDrawsOnlyInsideItsFrame)
{
	auto bitmap = Canvas(20, 20);
	BView* child = new BView(BRect(5, 5, 9, 9), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap->AddChild(child);
	ASSERT_TRUE(bitmap->Lock());
	child->SetHighColor(kRed);
	child->FillRect(BRect(-10, -10, 30, 30));
	// Row 2 of the child is row 7 of the bitmap. The line runs out on both sides, and the part
	// inside falls on pixels that are already red, so the count stays 5 x 5 = 25.
	child->StrokeLine(BPoint(-5, 2), BPoint(30, 2));
	bitmap->Unlock();
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kRed).size(), 25u);
}

TEST(Clipping, ConstrainedRegionLimitsDrawingUntilLifted)
{
	auto bitmap = Render(10, 10, kWhite, [](BView* view) {
		BRegion region(BRect(0, 0, 4, 9));
		view->ConstrainClippingRegion(&region);
		view->FillRect(view->Bounds());
		view->ConstrainClippingRegion(NULL);
		view->SetHighColor(kRed);
		view->FillRect(BRect(9, 9, 9, 9));
	});
	// The region spans columns 0 to 4 and 10 rows, which makes 50 pixels. The red pixel at (9, 9)
	// lies outside it and can appear only once the constraint is lifted.
	EXPECT_EQ(PixelsOfColor(bitmap.get(), kBlack).size(), 50u);
	EXPECT_EQ(PixelOf(bitmap.get(), 9, 9), kRed);
}

TEST(Clipping, EveryCallDrawsInTheClipOfItsMoment)
{
	// A view keeps the clips it drew in lately, made of its visible part,
	// its place and its constrained region: any of them changed between
	// two calls must show in the second.
	struct Case {
		const char* name;
		std::function<void(BView* view)> draw;
		// What is left in each colour at the end. Red is filled second, so black lists only the
		// pixels that red did not cover.
		std::vector<BRect> black;
		std::vector<BRect> red;
	};
	auto constrain = [](BView* view, BRect rect) {
		BRegion region(rect);
		view->ConstrainClippingRegion(&region);
	};
	auto fill = [](BView* view, rgb_color color) {
		view->SetHighColor(color);
		view->FillRect(view->Bounds());
	};
	const BRect kLeft(0, 0, 4, 19);
	const BRect kRight(10, 0, 14, 19);
	const Case kCases[] = {
		{ "another region", [&](BView* view) {
			constrain(view, kLeft);
			fill(view, kBlack);
			constrain(view, kRight);
			fill(view, kRed);
		}, { kLeft }, { kRight } },
		{ "the view moved", [&](BView* view) {
			constrain(view, kLeft);
			fill(view, kBlack);
			// The region is held in the view's own coordinates and travels with it: columns 0 to 4
			// of the view are now columns 5 to 9 of the parent. The black already drawn stays
			// where it was.
			view->MoveTo(5, 0);
			fill(view, kRed);
		}, { kLeft }, { BRect(5, 0, 9, 19) } },
		{ "the view scrolled", [&](BView* view) {
			constrain(view, kLeft);
			fill(view, kBlack);
			// Scrolling to -5 shows the view's column 0 five pixels further right, so the same
			// region again lands on columns 5 to 9 although the frame has not moved.
			view->ScrollTo(BPoint(-5, 0));
			fill(view, kRed);
		}, { kLeft }, { BRect(5, 0, 9, 19) } },
		{ "a state popped", [&](BView* view) {
			constrain(view, kLeft);
			view->PushState();
			// The inner region replaces the saved one instead of being intersected with it. The
			// two share no column, so an intersection would leave nothing to draw.
			constrain(view, kRight);
			fill(view, kBlack);
			view->PopState();
			fill(view, kRed);
		}, { kRight }, { kLeft } },
		{ "a child came over it", [&](BView* view) {
			constrain(view, BRect(0, 0, 9, 19));
			fill(view, kBlack);
			// The new child covers columns 0 to 4 and draws nothing itself, so the black stays
			// visible there and the red fill reaches only columns 5 to 9.
			view->AddChild(new BView(kLeft, "over", B_FOLLOW_NONE, 0));
			fill(view, kRed);
		}, { kLeft }, { BRect(5, 0, 9, 19) } },
		{ "more regions than it keeps", [&](BView* view) {
			for (int band = 0; band < 10; band++) {
				constrain(view, BRect(2 * band, 0, 2 * band + 1, 19));
				fill(view, kBlack);
			}
			// Returns to bands 1, 3, 5, 7 and 9 after the others have been used. Whether their
			// clips were kept or have to be made again, red must land on exactly those bands: band
			// 3 is columns 6 and 7.
			for (int band = 1; band < 10; band += 2) {
				constrain(view, BRect(2 * band, 0, 2 * band + 1, 19));
				fill(view, kRed);
			}
		}, { BRect(0, 0, 1, 19), BRect(4, 0, 5, 19), BRect(8, 0, 9, 19), BRect(12, 0, 13, 19),
			BRect(16, 0, 17, 19) },
		{ BRect(2, 0, 3, 19), BRect(6, 0, 7, 19), BRect(10, 0, 11, 19), BRect(14, 0, 15, 19),
			BRect(18, 0, 19, 19) } },
	};
	// Lists the pixels of the rectangles with both edges included, in the form PixelsOfColor
	// returns, so that the two sets can be compared directly.
	auto pixelsIn = [](const std::vector<BRect>& rects) {
		std::set<std::pair<int, int>> pixels;
		for (BRect rect : rects) {
			for (int y = (int)rect.top; y <= (int)rect.bottom; y++) {
				for (int x = (int)rect.left; x <= (int)rect.right; x++)
					pixels.insert({ x, y });
			}
		}
		return pixels;
	};
	for (const Case& c : kCases) {
		SCOPED_TRACE(c.name);
		auto bitmap = Canvas(20, 20);
		BView* parent = new BView(bitmap->Bounds(), "parent", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		BView* view = new BView(bitmap->Bounds(), "view", B_FOLLOW_NONE, B_WILL_DRAW);
		bitmap->AddChild(parent);
		parent->AddChild(view);
		ASSERT_TRUE(bitmap->Lock());
		fill(parent, kWhite);
		c.draw(view);
		// Makes sure the drawing has been carried out before the pixels are read.
		view->Sync();
		bitmap->Unlock();
		EXPECT_EQ(PixelsOfColor(bitmap.get(), kBlack), pixelsIn(c.black));
		EXPECT_EQ(PixelsOfColor(bitmap.get(), kRed), pixelsIn(c.red));
	}
}

TEST(Clipping, AnUpdatePassDrawsOnlyWhatItRepairsWithinTheSameConstrainedRegion)
{
	// Each pass fills the view in a colour of its own within one region;
	// only the part a pass repairs takes its colour.
	class ConstrainedView : public BView {
	public:
		ConstrainedView(BRect frame)
			: BView(frame, "constrained", B_FOLLOW_NONE, B_WILL_DRAW)
		{
			// With a transparent view colour no background is painted before Draw(), so the
			// colours found in the image come from the fill alone.
			SetViewColor(B_TRANSPARENT_COLOR);
		}

		void Draw(BRect) override
		{
			BRegion region(BRect(0, 0, 49, 49));
			ConstrainClippingRegion(&region);
			SetHighColor(color);
			// Asks for the whole view each time. The constrained region and the area under repair
			// have to narrow it down together.
			FillRect(Bounds());
			ConstrainClippingRegion(NULL);
		}

		rgb_color color = kBlack;
	};
	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "passes", B_TITLED_WINDOW, 0);
	ConstrainedView* view = new ConstrainedView(window->Bounds());
	window->AddChild(view);
	ASSERT_TRUE(window->Lock());
	// Uses up the update that the new window starts with, which leaves the region black. The lock
	// is held from here until Quit(), so the window's own thread cannot draw in between and mix up
	// the colours.
	window->UpdateIfNeeded();
	// The repaired areas do not overlap, so a pixel takes its colour from one pass at most. The
	// last area crosses the edge of the region at column 50: columns 40 to 49 turn blue, columns
	// 50 to 69 must not.
	const struct { BRect repaired; rgb_color color; } kPasses[] = {
		{ BRect(0, 0, 9, 9), kRed },
		{ BRect(20, 20, 29, 29), kWhite },
		{ BRect(40, 0, 69, 9), make_color(0, 0, 255) },
	};
	for (const auto& pass : kPasses) {
		view->color = pass.color;
		view->Invalidate(pass.repaired);
		window->UpdateIfNeeded();
	}
	// The image has to be taken before Quit(), which destroys the window. The null check waits
	// until afterwards, so that a failure does not leave the window behind.
	std::unique_ptr<BBitmap> image(TestInterface::WindowImage(window));
	window->Quit();
	ASSERT_NE(image, nullptr);
	for (int y = 0; y < 50; y++) {
		for (int x = 0; x < 50; x++) {
			rgb_color expected = kBlack;
			for (const auto& pass : kPasses) {
				if (pass.repaired.Contains(BPoint(x, y)))
					expected = pass.color;
			}
			ASSERT_TRUE(SameRGB(PixelOf(image.get(), x, y), expected)) << x << "," << y;
		}
	}
	// (60, 5) was invalidated by the last pass but lies outside the constrained region.
	EXPECT_FALSE(SameRGB(PixelOf(image.get(), 60, 5), make_color(0, 0, 255)));
}

TEST(DrawingState, PopStateRestoresWhatPushStateSaved)
{
	auto bitmap = Canvas(4, 4);
	BView* view = new BView(bitmap->Bounds(), "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	bitmap->AddChild(view);
	ASSERT_TRUE(bitmap->Lock());
	view->SetHighColor(kRed);
	view->SetDrawingMode(B_OP_BLEND);
	view->SetPenSize(2);
	view->PushState();
	// Each of the three saved settings is changed, so one that PopState() forgot would show up
	// below.
	view->SetHighColor(kBlack);
	view->SetDrawingMode(B_OP_COPY);
	view->SetPenSize(5);
	view->PopState();
	EXPECT_EQ(view->HighColor(), kRed);
	EXPECT_EQ(view->DrawingMode(), B_OP_BLEND);
	EXPECT_EQ(view->PenSize(), 2);
	bitmap->Unlock();
}

// The icon bar's button frame, step by step as the icon bar draws it, on a
// 25 x 23 button with a 16 x 16 icon whose first pixel is red.
void DrawIconButtonFrame(BView* view, const BBitmap* icon, bool pressed, bool disabled)
{
	BRect bounds = view->Bounds();
	float r = bounds.right;
	float b = bounds.bottom;
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(96, 96, 96);
	// The four lines stop one pixel short of the corners, which therefore keep the background and
	// make the button look rounded.
	view->StrokeLine(BPoint(1, 0), BPoint(r - 1, 0));
	view->StrokeLine(BPoint(0, 1), BPoint(0, b - 1));
	view->StrokeLine(BPoint(r, 1), BPoint(r, b - 1));
	view->StrokeLine(BPoint(1, b), BPoint(r - 1, b));
	view->SetHighColor(pressed ? make_color(120, 120, 120) : make_color(255, 255, 255));
	view->StrokeLine(BPoint(1, 1), BPoint(r - 1, 1));
	view->StrokeLine(BPoint(1, 1), BPoint(1, b - 1));
	view->SetHighColor(pressed ? make_color(190, 190, 190) : make_color(120, 120, 120));
	// The right and bottom inner lines are drawn over the ends of the top and left ones. A pressed
	// button starts them one pixel later, so (r - 1, 1) and (1, b - 1) keep the darker colour.
	float k = pressed ? 2 : 1;
	view->StrokeLine(BPoint(r - 1, k), BPoint(r - 1, b - 1));
	view->StrokeLine(BPoint(k, b - 1), BPoint(r - 1, b - 1));
	view->SetHighColor(pressed ? make_color(190, 190, 190) : kGrey);
	view->FillRect(bounds.InsetByCopy(2, 2));
	view->SetDrawingMode(B_OP_ALPHA);
	float shift = pressed ? 1 : 0;
	// On the 25 x 23 button r is 24 and the icon's right edge is 15, so x is (22 - 15) * 0.5 = 3.5
	// and y is (20 - 15) * 0.5 = 2.5. Drawing rounds halves up to (4, 3), and the shift of a
	// pressed button makes that (5, 4).
	view->DrawBitmap(icon, BPoint(((r - 2) - icon->Bounds().right) * 0.5f + shift,
		((b - 2) - icon->Bounds().bottom) * 0.5f + shift));
	if (disabled) {
		view->SetDrawingMode(B_OP_BLEND);
		view->SetHighColor(kGrey);
		// Averages the finished button, corners and icon included, with the panel grey, so this
		// has to come last.
		view->FillRect(bounds);
	}
}

TEST(IconButtonFrame, ComesOutAsTheIconBarDrawsIt)
{
	struct Case {
		bool pressed;
		bool disabled;
		rgb_color topEdge;		// (1, 0)
		rgb_color innerTop;		// (5, 1)
		rgb_color innerRight;	// (23, 5)
		rgb_color face;			// (12, 20)
		int iconX;
		int iconY;
	};
	// The disabled values are the normal ones averaged with 216 and rounded down: 96 becomes 156,
	// 255 becomes 235 and 120 becomes 168, while the grey face stays as it is.
	const Case kCases[] = {
		{ false, false, make_color(96, 96, 96), kWhite, make_color(120, 120, 120), kGrey, 4, 3 },
		{ true, false, make_color(96, 96, 96), make_color(120, 120, 120),
			make_color(190, 190, 190), make_color(190, 190, 190), 5, 4 },
		{ false, true, make_color(156, 156, 156), make_color(235, 235, 235),
			make_color(168, 168, 168), kGrey, 4, 3 },
	};
	BBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	uint8 red = BScreen().IndexForColor(kRed);
	// Sets only the first byte, the top left pixel. The rest keeps the content of a new bitmap,
	// which the last check below expects to draw as transparent.
	icon.SetBits(&red, 1, 0, B_CMAP8);
	for (const Case& test : kCases) {
		auto bitmap = Render(25, 23, kBlack, [&](BView* view) {
			DrawIconButtonFrame(view, &icon, test.pressed, test.disabled);
		});
		// The frame never paints the corners, so they show the black background, or (0 + 216) / 2
		// = 108 after the disabled blend.
		rgb_color corner = test.disabled ? make_color(108, 108, 108) : kBlack;
		EXPECT_EQ(PixelOf(bitmap.get(), 0, 0), corner) << test.pressed << test.disabled;
		EXPECT_EQ(PixelOf(bitmap.get(), 24, 22), corner);
		EXPECT_EQ(PixelOf(bitmap.get(), 1, 0), test.topEdge);
		EXPECT_EQ(PixelOf(bitmap.get(), 5, 1), test.innerTop);
		EXPECT_EQ(PixelOf(bitmap.get(), 23, 5), test.innerRight);
		EXPECT_EQ(PixelOf(bitmap.get(), 12, 20), test.face);
		// Blending red with the grey gives (255 + 216) / 2 = 235 for red and 216 / 2 = 108 for the
		// other two channels.
		rgb_color iconColor = test.disabled ? make_color(235, 108, 108) : kRed;
		EXPECT_EQ(PixelOf(bitmap.get(), test.iconX, test.iconY), iconColor);
		// The transparent rest of the icon shows the face.
		EXPECT_EQ(PixelOf(bitmap.get(), test.iconX + 1, test.iconY), test.face);
	}
}
