// Bitmaps, fonts, the screen and the view tree's resizing modes.

#include "fixture/WindowTest.h"

#include <app/Message.h>
#include <interface/Font.h>
#include <interface/Screen.h>
#include <support/String.h>

#include <interface/FontData.h>
#include <interface/TextCuts.h>

#include <QFontMetricsF>

#include <cstring>
#include <string>
#include <vector>

using namespace testing_window;

TEST(Bitmap, RowsArePaddedToFourBytes)
{
	struct Case {
		BRect bounds;
		color_space space;
		int32 bytesPerRow;
		int32 length;
	};
	// A row holds one pixel more than the bounds' width and is rounded up to a multiple of four
	// bytes. BRect(0, 0, 4, 1) is five pixels wide: 5 bytes become 8 in B_CMAP8, while 20 bytes in
	// B_RGB32 need no padding. The last case starts at (10, 10) to show that the size comes from
	// the extent, not the position.
	const Case kCases[] = {
		{ BRect(0, 0, 15, 15), B_CMAP8, 16, 256 },
		{ BRect(0, 0, 31, 31), B_CMAP8, 32, 1024 },
		{ BRect(0, 0, 4, 1), B_CMAP8, 8, 16 },
		{ BRect(0, 0, 4, 1), B_RGB32, 20, 40 },
		{ BRect(10, 10, 12, 12), B_RGBA32, 12, 36 },
	};
	for (const Case& test : kCases) {
		BBitmap bitmap(test.bounds, test.space);
		ASSERT_EQ(bitmap.InitCheck(), B_OK);
		EXPECT_EQ(bitmap.BytesPerRow(), test.bytesPerRow);
		EXPECT_EQ(bitmap.BitsLength(), test.length);
		EXPECT_EQ(bitmap.Bounds(), test.bounds);
		EXPECT_EQ(bitmap.ColorSpace(), test.space);
	}
}

TEST(Bitmap, NewBitmapIsTransparentUnlessClearedToWhite)
{
	BBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	const uint8* bits = (const uint8*)icon.Bits();
	for (int32 i = 0; i < icon.BitsLength(); i++)
		ASSERT_EQ(bits[i], B_TRANSPARENT_MAGIC_CMAP8) << i;

	BBitmap white(BRect(0, 0, 1, 1), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
	EXPECT_EQ(PixelOf(&white, 1, 1), make_color(255, 255, 255));
}

TEST(Bitmap, InvalidRequestsFailInitCheck)
{
	EXPECT_EQ(BBitmap(BRect(), B_RGB32).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BBitmap(BRect(0, 0, 3, 3), B_RGB16).InitCheck(), B_BAD_VALUE);
	// Views draw on 32-bit pixels only.
	BBitmap views(BRect(0, 0, 3, 3), B_CMAP8, true);
	EXPECT_EQ(views.InitCheck(), B_BAD_VALUE);
	EXPECT_FALSE(views.Lock());
	EXPECT_EQ(views.Bits(), nullptr);
}

TEST(Bitmap, SetBitsCopiesAtAnOffsetAndStopsAtTheEnd)
{
	BBitmap bitmap(BRect(0, 0, 3, 1), B_CMAP8);
	uint8 data[12];
	std::memset(data, 7, sizeof(data));
	// Twelve bytes from offset 4 would end at 16, but the bitmap has two rows of 4, so four bytes
	// are copied and the other eight dropped. The check of bits[3] shows that what lies before the
	// offset stays as it was.
	bitmap.SetBits(data, sizeof(data), 4, B_CMAP8);
	const uint8* bits = (const uint8*)bitmap.Bits();
	EXPECT_EQ(bits[3], B_TRANSPARENT_MAGIC_CMAP8);
	EXPECT_EQ(bits[4], 7);
	EXPECT_EQ(bits[7], 7);
}

TEST(Bitmap, SetBitsConvertsBetweenSpaces)
{
	BBitmap bitmap(BRect(0, 0, 1, 0), B_CMAP8);
	// Two B_RGB32 pixels: panel grey and pure red, in memory order.
	uint8 data[8] = { 216, 216, 216, 255, 0, 0, 255, 255 };
	bitmap.SetBits(data, sizeof(data), 0, B_RGB32);
	BScreen screen;
	const uint8* bits = (const uint8*)bitmap.Bits();
	// Comparing colours instead of index numbers keeps the test independent of where the palette
	// holds them, but equality still needs both colours to be exact entries.
	EXPECT_EQ(screen.ColorForIndex(bits[0]), make_color(216, 216, 216));
	EXPECT_EQ(screen.ColorForIndex(bits[1]), make_color(255, 0, 0));
}

TEST(Bitmap, ArchiveRoundTripKeepsPixelsAndLayout)
{
	BBitmap original(BRect(0, 0, 15, 15), B_CMAP8);
	uint8 data[256];
	for (int i = 0; i < 256; i++)
		data[i] = (uint8)i;
	original.SetBits(data, sizeof(data), 0, B_CMAP8);
	BMessage archive;
	ASSERT_EQ(original.Archive(&archive), B_OK);

	// The caller owns the new object, so the unique_ptr deletes it and copy only borrows it.
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* copy = dynamic_cast<BBitmap*>(object.get());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->Bounds(), original.Bounds());
	EXPECT_EQ(copy->ColorSpace(), B_CMAP8);
	ASSERT_EQ(copy->BitsLength(), 256);
	// Rows of 16 one-byte pixels have no padding, so the whole buffer can be compared at once; it
	// holds each byte value from 0 to 255.
	EXPECT_EQ(std::memcmp(copy->Bits(), data, 256), 0);

	BMessage empty;
	EXPECT_EQ(BBitmap::Instantiate(&empty), nullptr);
}

TEST(Bitmap, ImportBitsConvertsWholeBitmaps)
{
	BBitmap source(BRect(0, 0, 1, 1), B_BITMAP_CLEAR_TO_WHITE, B_CMAP8);
	BBitmap target(BRect(0, 0, 1, 1), B_RGB32);
	ASSERT_EQ(target.ImportBits(&source), B_OK);
	EXPECT_EQ(PixelOf(&target, 1, 1), make_color(255, 255, 255));
	// Three by three pixels against two by two: a source of another size is refused, not clipped.
	BBitmap other(BRect(0, 0, 2, 2), B_RGB32);
	EXPECT_EQ(other.ImportBits(&source), B_BAD_VALUE);
}

TEST(Screen, MainScreenHasAFrameAndTheSystemColourMap)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	ASSERT_TRUE(screen.IsValid());
	BRect frame = screen.Frame();
	EXPECT_EQ(frame.LeftTop(), BPoint(0, 0));
	EXPECT_GT(frame.Width(), 100);
	EXPECT_GT(frame.Height(), 100);

	const color_map* map = screen.ColorMap();
	EXPECT_EQ(map->color_list[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_COLOR);
	// These greys have to be exact entries of the palette, since a merely near match would come
	// back from ColorForIndex() as another colour.
	for (uint8 grey : { 0, 96, 120, 150, 184, 190, 216, 255 }) {
		uint8 index = screen.IndexForColor(grey, grey, grey);
		EXPECT_NE(index, B_TRANSPARENT_MAGIC_CMAP8);
		EXPECT_EQ(screen.ColorForIndex(index), make_color(grey, grey, grey)) << (int)grey;
	}
	EXPECT_EQ(screen.IndexForColor(B_TRANSPARENT_COLOR), B_TRANSPARENT_MAGIC_CMAP8);
	EXPECT_EQ(screen.ColorForIndex(screen.InvertIndex(screen.IndexForColor(0, 0, 0))),
		make_color(255, 255, 255));
}

// Every 15-bit colour maps to the nearest entry of the list, the first of
// equally near ones.
TEST(Screen, IndexMapHoldsTheNearestEntryOfEveryColour)
{
	const color_map* map = BScreen().ColorMap();
	auto distance = [](rgb_color a, rgb_color b) {
		return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green)
			+ (a.blue - b.blue) * (a.blue - b.blue);
	};
	for (int32 value = 0; value < 32768; value++) {
		// Widens five bits to eight by repeating the top bits at the bottom, so that the range
		// ends are reached: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132 and 0 stays 0. The
		// index holds red in its upper five bits, then green, then blue.
		auto expand = [](int32 bits) { return (uint8)((bits << 3) | (bits >> 2)); };
		rgb_color color = make_color(expand(value >> 10 & 31), expand(value >> 5 & 31),
			expand(value & 31));
		int32 nearest = 0;
		// Index 255 is no candidate, so the map is not expected to name it even for a colour equal
		// to that entry.
		for (int32 index = 1; index < 255; index++) {
			// The strict comparison keeps the lower index when two entries are equally near; with
			// <= the later one would win and the map would no longer match.
			if (distance(map->color_list[index], color)
					< distance(map->color_list[nearest], color)) {
				nearest = index;
			}
		}
		ASSERT_EQ(map->index_map[value], nearest) << value;
	}
}

TEST(Font, SystemFontsAreDejaVuAtThePlatformSizes)
{
	struct Case {
		const BFont* font;
		const char* family;
		const char* style;
		float size;
	};
	const Case kCases[] = {
		{ be_plain_font, "DejaVu Sans", "Book", 10 },
		{ be_bold_font, "DejaVu Sans", "Bold", 12 },
		{ be_fixed_font, "DejaVu Sans Mono", "Book", 12 },
	};
	for (const Case& test : kCases) {
		font_family family;
		font_style style;
		test.font->GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(family, test.family);
		EXPECT_STREQ(style, test.style);
		EXPECT_EQ(test.font->Size(), test.size);
		font_height height;
		test.font->GetHeight(&height);
		// The ascent depends on the font's metrics, so it is only held to a range around the size:
		// between 6 and 12 for size 10.
		EXPECT_GT(height.ascent, test.size * 0.6f);
		EXPECT_LT(height.ascent, test.size * 1.2f);
		EXPECT_GT(height.descent, 0);
	}
}

TEST(Font, WidthsGrowWithTextAndSize)
{
	BFont font(be_plain_font);
	float short_ = font.StringWidth("Mon");
	float long_ = font.StringWidth("Monday");
	EXPECT_GT(short_, 0);
	EXPECT_GT(long_, short_);
	// The second argument limits how much of the string is measured, here the first three bytes,
	// "Mon".
	EXPECT_EQ(font.StringWidth("Monday", 3), short_);
	EXPECT_EQ(font.StringWidth(""), 0);
	font.SetSize(20);
	// Going from size 10 to 20 should about double the width; the factor 1.5 leaves room for
	// advances that do not scale exactly.
	EXPECT_GT(font.StringWidth("Mon"), short_ * 1.5f);
	// The fixed font gives every character the same width.
	EXPECT_FLOAT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("MMMM"));
}

TEST(Font, TabledWidthsAreWhatTheLayoutGives)
{
	// Plain ASCII is measured from tables of advances and kerning pairs
	// instead of being laid out; kerned pairs, ligatures, the ellipsis and
	// texts that are not tabled must all measure as Qt lays them out.
	const char* kTexts[] = { "To Wa AV Ty Yo LT", "office ffi fl", "kern", "Jan  5 09:03:07",
		"Quillrec0042\xe2\x80\xa6", "caf\xc3\xa9 na\xc3\xafve", "A\tB", "" };
	for (const BFont* system : { be_plain_font, be_bold_font, be_fixed_font }) {
		for (float size : { 9.0f, 10.0f, 12.0f, 14.0f }) {
			BFont font(system);
			font.SetSize(size);
			const BPrivate::QtFont* qtFont = BPrivate::QtFontFor(font);
			ASSERT_NE(qtFont, nullptr);
			for (const char* text : kTexts) {
				// Qt's own layout of the same font is the reference. The small tolerance allows
				// for float rounding, but not for a missed kerning pair, which would shift the sum
				// by more.
				float laidOut = QFontMetricsF(qtFont->font).horizontalAdvance(QString::fromUtf8(text));
				EXPECT_NEAR(font.StringWidth(text), laidOut, 0.01f)
					<< text << " at " << size;
			}
		}
	}
}

TEST(Font, EndCutsMeasureAsEachCutDoes)
{
	// A list cell cut at its end reads every cut's width from one walk; each
	// must equal the cut's own StringWidth exactly, or the cell would cut
	// where the cut text does not fit. Texts with characters beyond the
	// tables have no such walk, nor have those with a ligature where the
	// font makes one.
	enum Walk { kWalked, kNotWalked, kByFont };
	// kByFont leaves the outcome open, as it depends on whether the font forms a ligature. Such a
	// text is then checked by whichever result EndCutWidths() returns: matching widths after a
	// walk, an empty vector otherwise.
	struct Case {
		const char* text;
		Walk walk;
	};
	const Case kCases[] = {
		{ "kernel: usb 1-1: new high-speed USB device number 2 using ehci-pci", kWalked },
		{ "To Wa AV Ty Yo LT. Vo", kWalked },
		{ "Quillrec0042\xe2\x80\xa6 more", kWalked },
		{ "x", kWalked },
		{ "", kWalked },
		{ "office ffi fl", kByFont },
		{ "caf\xc3\xa9 na\xc3\xafve", kNotWalked },
		{ "A\tB", kNotWalked },
	};
	for (const BFont* system : { be_plain_font, be_bold_font, be_fixed_font }) {
		for (float size : { 9.0f, 10.0f, 12.0f }) {
			BFont font(system);
			font.SetSize(size);
			for (const Case& c : kCases) {
				SCOPED_TRACE(testing::Message() << c.text << " at " << size);
				std::vector<float> widths;
				bool walked = BPrivate::EndCutWidths(font, c.text, &widths);
				if (c.walk != kByFont) {
					EXPECT_EQ(walked, c.walk == kWalked);
				}
				if (!walked) {
					EXPECT_TRUE(widths.empty());
					continue;
				}
				std::vector<std::string> cuts;
				// Builds the cuts the slow way, as a reference: one before each character, made of
				// the text up to there and an ellipsis. "ab" would give the bare ellipsis and "a"
				// with one; the uncut text is not among them, and an empty text has no cuts. Bytes
				// of the form 10xxxxxx continue a UTF-8 character, so no cut may fall before them.
				for (const char* at = c.text; *at != '\0'; at++) {
					if (((uint8)*at & 0xc0) != 0x80)
						cuts.push_back(std::string(c.text, at) + "\xe2\x80\xa6");
				}
				// The sizes must agree before the loop below, which indexes both vectors with the
				// same k.
				ASSERT_EQ(widths.size(), cuts.size());
				for (size_t k = 0; k < cuts.size(); k++)
					EXPECT_EQ(widths[k], font.StringWidth(cuts[k].c_str())) << cuts[k];
			}
		}
	}
}

TEST(Font, UnknownFaceLeavesTheFontUnchanged)
{
	BFont font(be_bold_font);
	EXPECT_EQ(font.SetFamilyAndStyle("No Such Family", "Book"), B_NAME_NOT_FOUND);
	EXPECT_EQ(font, *be_bold_font);
	// The same call with a known face succeeds, and the bold bit of Face() has to agree with the
	// new style.
	EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans Mono", "Bold"), B_OK);
	EXPECT_TRUE(font.Face() & B_BOLD_FACE);
	EXPECT_GT(count_font_families(), 0);
}

TEST(Font, TruncatedStringFitsItsWidth)
{
	BFont font(be_plain_font);
	const char* text = "Quillrec0042 is the current log file";
	// Half the full width forces a cut in each mode. The ellipsis has to fit within that width
	// too, because the result is measured with it.
	float width = font.StringWidth(text) / 2;
	for (uint32 mode : { B_TRUNCATE_END, B_TRUNCATE_BEGINNING, B_TRUNCATE_MIDDLE }) {
		BString truncated(text);
		font.TruncateString(&truncated, mode, width);
		EXPECT_LE(font.StringWidth(truncated.String()), width) << mode;
		EXPECT_NE(std::strstr(truncated.String(), "\xe2\x80\xa6"), nullptr) << mode;
	}
	BString fits("log");
	font.TruncateString(&fits, B_TRUNCATE_END, 1000);
	EXPECT_STREQ(fits.String(), "log");
}

TEST(Font, ViewTakesOnlyTheMaskedAttributes)
{
	BView view(BRect(0, 0, 10, 10), "v", B_FOLLOW_NONE, 0);
	BFont font(be_bold_font);
	font.SetSize(17);
	// With the mask B_FONT_SIZE the view takes 17 from the bold font but keeps its own style, so
	// "Book" is still expected. The later call without a mask takes over the whole font.
	view.SetFont(&font, B_FONT_SIZE);
	BFont result;
	view.GetFont(&result);
	EXPECT_EQ(result.Size(), 17);
	font_style style;
	result.GetFamilyAndStyle(NULL, &style);
	EXPECT_STREQ(style, "Book");
	view.SetFont(&font);
	view.GetFont(&result);
	EXPECT_EQ(result, font);
	EXPECT_EQ(view.StringWidth("abc"), font.StringWidth("abc"));
}

// One resizing mode and the frame it should give a child at (20, 20, 60, 40) in a parent that
// starts 200 wide and 100 high.
struct FollowCase {
	const char* name;
	uint32 mode;
	BRect expected;		// after the parent grows by 100 x 50
};

// An edge tied to the right or bottom moves by the full growth, a centred child by half of it.
// Right: 20 + 100 = 120 and 60 + 100 = 160. Horizontal centre: 20 + 50 = 70. Vertical centre: 20 +
// 25 = 45. When both opposite sides are followed, only the far edge moves and the child grows.
const FollowCase kFollowCases[] = {
	{ "none stays", B_FOLLOW_NONE, BRect(20, 20, 60, 40) },
	{ "left top stays", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(20, 20, 60, 40) },
	{ "right moves", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(120, 20, 160, 40) },
	{ "left right stretches", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(20, 20, 160, 40) },
	{ "h centre moves half", B_FOLLOW_H_CENTER | B_FOLLOW_TOP, BRect(70, 20, 110, 40) },
	{ "bottom moves", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(20, 70, 60, 90) },
	{ "top bottom stretches", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(20, 20, 60, 90) },
	{ "v centre moves half", B_FOLLOW_LEFT | B_FOLLOW_V_CENTER, BRect(20, 45, 60, 65) },
	{ "all sides", B_FOLLOW_ALL_SIDES, BRect(20, 20, 160, 90) },
	{ "right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(120, 70, 160, 90) },
};

TEST(ResizingMode, ChildFollowsItsParentByItsMode)
{
	for (const FollowCase& test : kFollowCases) {
		BView parent(BRect(0, 0, 200, 100), "parent", B_FOLLOW_NONE, 0);
		// The parent deletes its children when it goes out of scope, so the child must be on the
		// heap and is not deleted here.
		BView* child = new BView(BRect(20, 20, 60, 40), "child", test.mode, 0);
		parent.AddChild(child);
		parent.ResizeBy(100, 50);
		EXPECT_EQ(child->Frame(), test.expected) << test.name;
	}
}

TEST(ResizingMode, GrandchildrenFollowTheirOwnParents)
{
	BView top(BRect(0, 0, 300, 30), "bar", B_FOLLOW_NONE, 0);
	BView* field = new BView(BRect(69, 4.5, 230, 25.5), "field", B_FOLLOW_LEFT_RIGHT, 0);
	BView* inside = new BView(BRect(100, 2, 150, 10), "inside", B_FOLLOW_RIGHT, 0);
	top.AddChild(field);
	field->AddChild(inside);
	// The growth is passed down level by level: field stretches from 230 to 270, and that change
	// of 40 in its own width is what moves inside from 100 to 140. The fractional edges 4.5 and
	// 25.5 must come through unrounded.
	top.ResizeBy(40, 0);
	EXPECT_EQ(field->Frame(), BRect(69, 4.5, 270, 25.5));
	EXPECT_EQ(inside->Frame(), BRect(140, 2, 190, 10));
}

TEST(ResizingMode, FrameEventsReachOnlyViewsThatAskForThem)
{
	// Records the frame hooks. resized starts at (-1, -1), a size neither view is given, so an
	// untouched value proves that FrameResized() was not called.
	struct Counting : BView {
		Counting(uint32 flags) : BView(BRect(0, 0, 10, 10), "c", B_FOLLOW_ALL_SIDES, flags) {}
		void FrameResized(float width, float height) override { resized = BPoint(width, height); }
		void FrameMoved(BPoint where) override { moved++; }
		BPoint resized{ -1, -1 };
		int moved = 0;
	};
	auto bitmap = Canvas(20, 20);
	auto* asking = new Counting(B_FRAME_EVENTS);
	auto* silent = new Counting(0);
	bitmap->AddChild(asking);
	bitmap->AddChild(silent);
	// Both views now belong to the bitmap's window, which must be locked while they are resized
	// and moved.
	ASSERT_TRUE(bitmap->Lock());
	asking->ResizeTo(15, 12);
	silent->ResizeTo(15, 12);
	asking->MoveTo(2, 2);
	bitmap->Unlock();
	EXPECT_EQ(asking->resized, BPoint(15, 12));
	EXPECT_EQ(asking->moved, 1);
	EXPECT_EQ(silent->resized, BPoint(-1, -1));
}

TEST(ViewTree, HooksRunInThePlatformsOrder)
{
	std::vector<std::string> calls;
	struct Hooked : BView {
		Hooked(const char* name, std::vector<std::string>* calls)
			: BView(BRect(0, 0, 5, 5), name, B_FOLLOW_NONE, 0), fCalls(calls) {}
		void AttachedToWindow() override { fCalls->push_back(std::string("attached ") + Name()); }
		void AllAttached() override { fCalls->push_back(std::string("all ") + Name()); }
		void DetachedFromWindow() override { fCalls->push_back(std::string("detached ") + Name()); }
		std::vector<std::string>* fCalls;
	};
	auto bitmap = Canvas(10, 10);
	auto* parent = new Hooked("parent", &calls);
	// The child joins while the parent is still detached, so no hook runs yet; adding the parent
	// to the bitmap then sets off the hooks for both. AttachedToWindow() goes from the parent
	// down, AllAttached() from the child up.
	parent->AddChild(new Hooked("child", &calls));
	bitmap->AddChild(parent);
	EXPECT_EQ(calls, (std::vector<std::string>{ "attached parent", "attached child", "all child",
		"all parent" }));
	calls.clear();
	EXPECT_TRUE(bitmap->RemoveChild(parent));
	EXPECT_EQ(calls, (std::vector<std::string>{ "detached parent", "detached child" }));
	EXPECT_EQ(parent->Window(), nullptr);
	// Removing a view hands it back to the caller, so it has to be deleted here; that deletes its
	// child as well.
	delete parent;
}

TEST(ViewTree, CoordinatesConvertThroughParentsAndScrolling)
{
	BView parent(BRect(10, 20, 110, 120), "parent", B_FOLLOW_NONE, 0);
	BView* child = new BView(BRect(5, 5, 25, 25), "child", B_FOLLOW_NONE, 0);
	parent.AddChild(child);
	EXPECT_EQ(child->ConvertToParent(BPoint(1, 2)), BPoint(6, 7));
	EXPECT_EQ(child->ConvertFromParent(BPoint(6, 7)), BPoint(1, 2));
	EXPECT_EQ(child->Bounds(), BRect(0, 0, 20, 20));
	// Scrolling moves the origin of Bounds() but leaves the frame where it is. The point (3, 4)
	// now lies at the view's left top corner, which sits at (5, 5) in the parent: 3 - 3 + 5 and 4
	// - 4 + 5.
	child->ScrollTo(3, 4);
	EXPECT_EQ(child->Bounds(), BRect(3, 4, 23, 24));
	EXPECT_EQ(child->ConvertToParent(BPoint(3, 4)), BPoint(5, 5));
	EXPECT_EQ(parent.FindView("child"), child);
	EXPECT_EQ(parent.CountChildren(), 1);
	EXPECT_EQ(child->NextSibling(), nullptr);
}

TEST(ViewTree, PreferredSizeIsTheBoundsByDefault)
{
	BView view(BRect(0, 0, 24, 22), "button", B_FOLLOW_NONE, 0);
	float width = 0;
	float height = 0;
	view.GetPreferredSize(&width, &height);
	EXPECT_EQ(width, 24);
	EXPECT_EQ(height, 22);
}

TEST(ViewTree, ArchiveKeepsFrameModeFlagsColourAndChildren)
{
	BView view(BRect(0, 0, 15, 15), "DBView", B_FOLLOW_NONE, B_WILL_DRAW);
	view.SetViewColor(20, 20, 20);
	// The inner view has a mode unlike its parent's, so the last check would notice a child
	// restored with the wrong one.
	view.AddChild(new BView(BRect(1, 1, 2, 2), "inner", B_FOLLOW_ALL_SIDES, 0));
	BMessage archive;
	ASSERT_EQ(view.Archive(&archive), B_OK);
	std::unique_ptr<BView> copy(dynamic_cast<BView*>(instantiate_object(&archive)));
	ASSERT_NE(copy, nullptr);
	EXPECT_STREQ(copy->Name(), "DBView");
	EXPECT_EQ(copy->Frame(), BRect(0, 0, 15, 15));
	EXPECT_EQ(copy->Flags(), (uint32)B_WILL_DRAW);
	EXPECT_EQ(copy->ViewColor(), make_color(20, 20, 20));
	ASSERT_NE(copy->FindView("inner"), nullptr);
	EXPECT_EQ(copy->FindView("inner")->ResizingMode(), (uint32)B_FOLLOW_ALL_SIDES);
}
