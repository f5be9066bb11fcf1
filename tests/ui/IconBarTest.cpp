// The icon bar, its buttons and separators: layout, the child list,
// icons from the application's resources, and the pixels they draw.

#include "RecordingApplication.h"

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Screen.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <storage/Resources.h>
#include <support/DataIO.h>
#include <ui/IconBar.h>
#include <ui/IconBarSeparator.h>
#include <ui/IconButton.h>

#include <WindowTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// Tests the bar at three levels, each with its own setup. Layout and child-list tests add views to
// a bar in a window that is not shown and check frames and lookups. Drawing tests put a single
// view into a bitmap through Paint, often by way of Render, and compare chosen pixels with the
// colours below. The last group presses a button in a shown window and reads which commands
// reached the application. Icons come from a resource set built in memory once, before the first
// test, and registered as the program's own.
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBarGrey = make_color(216, 216, 216);
const rgb_color kShade = make_color(150, 150, 150);
const rgb_color kPressedFace = make_color(190, 190, 190);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);

// The application's resources for these tests: icons whose first and last
// pixels are marked, archived bitmaps good and bad.
std::vector<uint8> sResources;

// Appends the lowest byte first, whatever the machine's own order: 258 gives the bytes 2, 1, 0, 0.
void Put32(std::vector<uint8>* out, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out->push_back((uint8)(value >> shift));
}

// Appends one record: type, id, name length and data length as 32-bit numbers, then the name
// without a terminating zero, then the data, with no padding. The small "Open" icon takes 16 + 4 +
// 256 = 276 bytes.
void AddResource(std::vector<uint8>* out, uint32 type, int32 id, const std::string& name,
	const std::vector<uint8>& data)
{
	Put32(out, type);
	Put32(out, (uint32)id);
	Put32(out, (uint32)name.size());
	Put32(out, (uint32)data.size());
	out->insert(out->end(), name.begin(), name.end());
	out->insert(out->end(), data.begin(), data.end());
}

std::vector<uint8> MarkedIcon(int size, rgb_color first, rgb_color last)
{
	// One byte per pixel and no row padding. For sizes 16 and 32 a row already ends on a four-byte
	// boundary, so the data has the same length as a B_CMAP8 bitmap's bits.
	std::vector<uint8> bits(size * size, B_TRANSPARENT_MAGIC_CMAP8);
	BScreen screen;
	bits.front() = screen.IndexForColor(first);
	bits.back() = screen.IndexForColor(last);
	return bits;
}

// The bytes are copied out because the stream frees its buffer when this function returns.
std::vector<uint8> Flattened(BMessage* message)
{
	BMallocIO stream;
	message->Flatten(&stream);
	const uint8* data = (const uint8*)stream.Buffer();
	return std::vector<uint8>(data, data + stream.BufferLength());
}

// gtest runs this once, after main has begun and before the first test. Doing the same work in a
// static initialiser would be too early, since a BBitmap needs the application object.
class ResourcesEnvironment : public testing::Environment {
public:
	virtual void SetUp()
	{
		std::vector<std::pair<std::string, std::vector<uint8>>> archives;

		// Both edges of a rectangle count, so this is 10 by 8 pixels, or 320 bytes at four bytes
		// each.
		BBitmap bitmap(BRect(0, 0, 9, 7), B_RGBA32);
		std::vector<uint8> red(bitmap.BitsLength());
		for (size_t i = 0; i < red.size(); i += 4) {
			// The bytes of a pixel lie in the order blue, green, red, alpha, so offsets 2 and 3
			// make it opaque red.
			red[i + 2] = 255;
			red[i + 3] = 255;
		}
		bitmap.SetBits(red.data(), (int32)red.size(), 0, B_RGBA32);
		BMessage archive;
		bitmap.Archive(&archive);
		std::vector<uint8> good = Flattened(&archive);
		// Half of a valid archive, so that reading it back fails part-way. The message after it is
		// whole but names a class that is no bitmap.
		std::vector<uint8> truncated(good.begin(), good.begin() + good.size() / 2);
		BMessage plain('none');
		plain.AddString("class", "NoSuchClass");

		// The items are gathered first because the header in front of them carries their count.
		std::vector<uint8> items;
		int32 count = 0;
		auto add = [&](uint32 type, int32 id, const char* name, const std::vector<uint8>& data) {
			AddResource(&items, type, id, name, data);
			count++;
		};
		// Both icons share id and name, so only the type tells small from large. Their corner
		// colours are swapped, so loading the wrong one shows.
		add('MICN', 102, "Open", MarkedIcon(16, kRed, kBlue));
		add('ICON', 102, "Open", MarkedIcon(32, kBlue, kRed));
		add('MSGG', 1, "Archived", good);
		add('MSGG', 2, "Truncated", truncated);
		add('MSGG', 3, "NotABitmap", Flattened(&plain));

		sResources = { 'V', 'R', 'E', 'S' };
		Put32(&sResources, 1);
		Put32(&sResources, (uint32)count);
		sResources.insert(sResources.end(), items.begin(), items.end());
		BPrivate::register_program_resources(sResources.data(), sResources.size());
	}
};

// The static initialiser registers the environment before the tests run; gtest then owns the
// object and deletes it.
testing::Environment* const kResources
	= testing::AddGlobalTestEnvironment(new ResourcesEnvironment);

// A hidden window holding a bar of frame (0, 0, 300, 30), as the main
// window's bar is; the window goes with the fixture.
class IconBarTest : public testing::Test {
protected:
	virtual void SetUp()
	{
		fWindow = new BWindow(BRect(100, 100, 400, 200), "bar", B_TITLED_WINDOW, 0);
		fBar = new IconBar(BRect(0, 0, 300, 30), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_FRAME_EVENTS);
		fWindow->AddChild(fBar);
	}

	virtual void TearDown()
	{
		Close(fWindow);
	}

	// The sizes are the right and bottom coordinates, so a width of 10 covers 11 pixels.
	BView* Plain(float width, float height, const char* name = "plain")
	{
		return new BView(BRect(0, 0, width, height), name, B_FOLLOW_NONE, 0);
	}

	BWindow* fWindow;
	IconBar* fBar;
};

// Runs body on view in a canvas of its size, then hands back the canvas.
std::unique_ptr<BBitmap> Paint(BView* view, const std::function<void(BView*)>& body)
{
	BRect bounds = view->Bounds();
	// Bounds give the last coordinate, not the number of pixels: a view 40 wide needs 41 columns.
	auto bitmap = Canvas(bounds.Width() + 1, bounds.Height() + 1);
	view->MoveTo(0, 0);
	bitmap->AddChild(view);
	EXPECT_TRUE(bitmap->Lock());
	body(view);
	// Drawing commands are queued, so without this the caller could read pixels that are not drawn
	// yet.
	view->Sync();
	// The bitmap would delete the view along with itself. Taking it out leaves it to the caller,
	// who may render it again and deletes it in the end.
	bitmap->RemoveChild(view);
	bitmap->Unlock();
	return bitmap;
}

// Draws view as it stands over background.
std::unique_ptr<BBitmap> Render(BView* view, rgb_color background,
	const std::function<void(BView*)>& prepare = {})
{
	return Paint(view, [&](BView* target) {
		// Runs while the view is attached, so that focus and value can be set. Anything this draws
		// is covered by the background fill that follows.
		if (prepare)
			prepare(target);
		target->SetDrawingMode(B_OP_COPY);
		target->SetHighColor(background);
		target->FillRect(target->Bounds());
		// Draw is called directly, with no update pass to paint the view colour first. Pixels the
		// view leaves alone therefore keep the background, which is how undrawn corners are seen.
		target->Draw(target->Bounds());
	});
}

// The size is the one AddButton gives a small button, so pixel positions found here also hold for
// buttons in a bar.
IconButton* SmallButton(BBitmap* icon)
{
	return new IconButton(BRect(0, 0, 24, 22), "button", icon, new BMessage('ap01'),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
}

// Only the first byte is written. The other pixels rely on a new B_CMAP8 bitmap starting out
// transparent.
BBitmap* RedCornerIcon()
{
	BBitmap* icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
	uint8 red = BScreen().IndexForColor(kRed);
	icon->SetBits(&red, 1, 0, B_CMAP8);
	return icon;
}

bool AllTransparent(const BBitmap* icon)
{
	const uint8* bits = (const uint8*)icon->Bits();
	for (int32 i = 0; i < icon->BitsLength(); i++) {
		if (bits[i] != B_TRANSPARENT_MAGIC_CMAP8)
			return false;
	}
	return true;
}

}	// namespace


TEST_F(IconBarTest, LayoutStartsAtFiveAndLeavesFivePixelsAfterEachChild)
{
	struct Case {
		BRect frame;
		float x;
		float y;
	};
	// Each child starts 5 after the previous right edge, measured as right
	// minus left; a 1-wide separator advances x by 6. The bar is 30 high.
	const Case kCases[] = {
		{ BRect(0, 0, 24, 22), 5, 4 },
		{ BRect(0, 0, 24, 22), 34, 4 },
		{ BRect(0, 0, 1, 22), 63, 4 },
		{ BRect(0, 0, 161, 21), 69, 4.5 },
		{ BRect(0, 0, 1, 22), 235, 4 },
		{ BRect(10, 10, 20, 50), 241, -5 },		// higher than the bar
		{ BRect(0, 0, 0, 30), 256, 0 },
	};
	// The cases build on each other, so their order matters: 5 + 24 + 5 = 34, then 34 + 24 + 5 =
	// 63, then 63 + 1 + 5 = 69. Heights are centred: (30 - 22) / 2 = 4, and (30 - 40) / 2 = -5 for
	// the view higher than the bar. The frame's own origin plays no part, as the child given at
	// (10, 10) shows.
	for (const Case& test : kCases) {
		BView* view = new BView(test.frame, "child", B_FOLLOW_NONE, 0);
		fBar->AddChildView(view);
		EXPECT_EQ(view->Frame().LeftTop(), BPoint(test.x, test.y))
			<< "child at " << test.x;
		EXPECT_EQ(view->Parent(), fBar);
	}
}

TEST_F(IconBarTest, AddButtonAnswersTheIndexAndSizesTheButton)
{
	struct Case {
		bool small;
		int32 index;
		BRect frame;
		BRect iconBounds;
	};
	const Case kCases[] = {
		{ true, 0, BRect(5, 4, 29, 26), BRect(0, 0, 15, 15) },
		{ false, 1, BRect(34, -4, 72, 34), BRect(0, 0, 31, 31) },
		{ true, 2, BRect(77, 4, 101, 26), BRect(0, 0, 15, 15) },
	};
	// A large button is 38 by 38, so it sits at (30 - 38) / 2 = -4 and the next one starts at 34 +
	// 38 + 5 = 77.
	for (const Case& test : kCases) {
		std::string name = "button" + std::to_string(test.index);
		EXPECT_EQ(fBar->AddButton(102, name.c_str(), new BMessage('ap01'),
			B_FOLLOW_LEFT | B_FOLLOW_TOP, test.small), test.index);
		IconButton* button = dynamic_cast<IconButton*>(fBar->ChildViewAt(name.c_str()));
		ASSERT_NE(button, nullptr);
		EXPECT_EQ(button->Frame(), test.frame);
		ASSERT_NE(button->Icon(), nullptr);
		EXPECT_EQ(button->Icon()->Bounds(), test.iconBounds);
		EXPECT_EQ(button->Icon()->ColorSpace(), B_CMAP8);
		EXPECT_TRUE(button->Flags() & B_WILL_DRAW);
		EXPECT_TRUE(button->Flags() & B_NAVIGABLE);
		EXPECT_EQ(button->Label(), nullptr);
		EXPECT_EQ(button->Command(), 'ap01');
	}
}

TEST_F(IconBarTest, ButtonIconsComeFromTheResourceOfTheirSizeByIdOrName)
{
	struct Case {
		int32 id;				// 0: by name
		const char* name;
		bool small;
		bool loaded;
	};
	const Case kCases[] = {
		{ 102, NULL, true, true },
		{ 102, NULL, false, true },
		{ 0, "Open", true, true },
		{ 0, "Open", false, true },
		{ 103, NULL, true, false },
		{ 0, "Missing", true, false },
		{ 0, NULL, false, false },
	};
	for (const Case& test : kCases) {
		// A zero id selects the overload that takes a name; the last case passes a NULL name
		// through it.
		int32 index = test.id != 0
			? fBar->AddButton(test.id, "button", NULL, B_FOLLOW_LEFT, test.small)
			: fBar->AddButton(test.name, "button", NULL, B_FOLLOW_LEFT, test.small);
		// Each button here has the same name, so a lookup by name would keep giving the first one.
		// The index names the one just added.
		IconButton* button = dynamic_cast<IconButton*>(fBar->ChildViewAt(index));
		ASSERT_NE(button, nullptr);
		const BBitmap* icon = button->Icon();
		ASSERT_NE(icon, nullptr);
		if (!test.loaded) {
			// Still made, sized and placed, with a blank icon.
			EXPECT_TRUE(AllTransparent(icon));
			EXPECT_EQ(button->Bounds().Width(), test.small ? 24 : 38);
			continue;
		}
		size_t size = 0;
		const void* data = test.id != 0
			? BApplication::AppResources()->LoadResource(test.small ? 'MICN' : 'ICON', test.id,
				&size)
			: BApplication::AppResources()->LoadResource(test.small ? 'MICN' : 'ICON',
				test.name, &size);
		ASSERT_NE(data, nullptr);
		// The sizes must agree before the comparison, or memcmp could read past the end of the
		// icon's bits.
		ASSERT_EQ((size_t)icon->BitsLength(), size);
		EXPECT_EQ(std::memcmp(icon->Bits(), data, size), 0) << test.id << test.small;
	}
}

TEST_F(IconBarTest, ArchivedBitmapButtonsAreTheBitmapsSizePlusThree)
{
	struct Case {
		const char* resource;
		bool hasIcon;
		BRect bounds;
	};
	// The bitmap's bounds are 9 by 7 and the button's 15 by 13, which is three more on each side.
	// A resource that is missing or cannot be read still gives a listed button, with an empty
	// frame and no icon.
	const Case kCases[] = {
		{ "Archived", true, BRect(0, 0, 15, 13) },
		{ "Missing", false, BRect(0, 0, -1, -1) },
		{ "Truncated", false, BRect(0, 0, -1, -1) },
		{ "NotABitmap", false, BRect(0, 0, -1, -1) },
	};
	for (const Case& test : kCases) {
		int32 index = fBar->AddButtonMSGG(test.resource, test.resource, new BMessage('ap02'),
			B_FOLLOW_LEFT | B_FOLLOW_TOP);
		IconButton* button = dynamic_cast<IconButton*>(fBar->ChildViewAt(index));
		ASSERT_NE(button, nullptr) << test.resource;
		EXPECT_EQ(button->Bounds(), test.bounds) << test.resource;
		EXPECT_EQ(button->Icon() != NULL, test.hasIcon) << test.resource;
		EXPECT_TRUE(button->Flags() & B_NAVIGABLE);
		if (test.hasIcon) {
			EXPECT_EQ(button->Icon()->Bounds(), BRect(0, 0, 9, 7));
			// Byte 2 of the first pixel is red and byte 1 green, so this checks the colour as well
			// as the size.
			const uint8* pixel = (const uint8*)button->Icon()->Bits();
			EXPECT_EQ(pixel[2], 255);
			EXPECT_EQ(pixel[1], 0);
		}
	}
}

TEST_F(IconBarTest, ChildViewAtCountsOnlyListedViewsButFindsNestedNames)
{
	BView* group = Plain(40, 20, "group");
	BView* inner = Plain(10, 10, "inner");
	group->AddChild(inner);
	fBar->AddChildView(group);
	fBar->AddButton(102, "open", NULL, B_FOLLOW_LEFT, true);
	// A view added around the bar's operations is found by name, not by index.
	BView* extra = Plain(5, 5, "extra");
	fBar->AddChild(extra);

	struct IndexCase {
		int32 index;
		const char* name;
	};
	// Index 2 gives nothing although the bar has three children, because "extra" was added with
	// plain AddChild and is not in the bar's own list.
	const IndexCase kIndexes[] = {
		{ -1, NULL }, { 0, "group" }, { 1, "open" }, { 2, NULL }, { 100, NULL },
	};
	for (const IndexCase& test : kIndexes) {
		BView* view = fBar->ChildViewAt(test.index);
		if (test.name == NULL)
			EXPECT_EQ(view, nullptr) << test.index;
		else {
			ASSERT_NE(view, nullptr) << test.index;
			EXPECT_STREQ(view->Name(), test.name);
		}
	}

	EXPECT_EQ(fBar->ChildViewAt("inner"), inner);
	EXPECT_EQ(fBar->ChildViewAt("extra"), extra);
	EXPECT_EQ(fBar->ChildViewAt("group"), group);
	EXPECT_EQ(fBar->ChildViewAt("nothing"), nullptr);
	// The cast picks the overload that takes a name; a bare NULL could also be meant as an index.
	EXPECT_EQ(fBar->ChildViewAt((const char*)NULL), nullptr);
}

TEST_F(IconBarTest, RemoveChildViewHandsOverTheFirstOfThatExactName)
{
	BView* first = Plain(24, 22, "separator");
	BView* middle = Plain(24, 22, "field");
	BView* second = Plain(24, 22, "separator");
	fBar->AddChildView(first);
	fBar->AddChildView(middle);
	fBar->AddChildView(second);

	// The name must match in case and in full, and a NULL or unknown name removes nothing.
	EXPECT_EQ(fBar->RemoveChildView("Separator"), nullptr);
	EXPECT_EQ(fBar->RemoveChildView("sep"), nullptr);
	EXPECT_EQ(fBar->RemoveChildView(NULL), nullptr);
	EXPECT_EQ(fBar->RemoveChildView("inner"), nullptr);

	BView* removed = fBar->RemoveChildView("separator");
	ASSERT_EQ(removed, first);
	EXPECT_EQ(removed->Parent(), nullptr);
	EXPECT_EQ(removed->Window(), nullptr);
	// A removed view belongs to the caller, so the test has to delete it.
	delete removed;

	// The others keep their places and their order.
	EXPECT_EQ(fBar->ChildViewAt(0), middle);
	EXPECT_EQ(fBar->ChildViewAt(1), second);
	EXPECT_EQ(fBar->ChildViewAt(2), nullptr);
	EXPECT_EQ(middle->Frame().left, 34);
	EXPECT_EQ(second->Frame().left, 63);

	// The next view goes after the listed views only: 5 + 29 + 29.
	BView* next = Plain(10, 22, "next");
	fBar->AddChildView(next);
	EXPECT_EQ(next->Frame().left, 63);
	EXPECT_EQ(fBar->ChildViewAt(2), next);

	// With the first one gone, the same name now finds the second.
	EXPECT_EQ(fBar->RemoveChildView("separator"), second);
	delete second;
	EXPECT_EQ(fBar->RemoveChildView("separator"), nullptr);
}

TEST_F(IconBarTest, AddChildViewIgnoresNull)
{
	// The null must neither take up an index nor move the next position: the view added after it
	// still starts at 5.
	fBar->AddChildView(NULL);
	EXPECT_EQ(fBar->ChildViewAt(0), nullptr);
	BView* view = Plain(10, 10);
	fBar->AddChildView(view);
	EXPECT_EQ(view->Frame().left, 5);
}

TEST(IconBarDrawing, BarIsARaisedGreyStrip)
{
	IconBar* bar = new IconBar(BRect(0, 0, 40, 30), "bar", B_FOLLOW_NONE, B_WILL_DRAW);
	auto bitmap = Render(bar, kBlack);
	struct Case {
		int x;
		int y;
		rgb_color color;
	};
	// The shade also takes the corners (40, 0) and (0, 30), where a light and a dark edge meet.
	const Case kCases[] = {
		{ 0, 0, kWhite }, { 39, 0, kWhite }, { 0, 29, kWhite }, { 0, 15, kWhite },
		{ 40, 0, kShade }, { 40, 30, kShade }, { 0, 30, kShade }, { 20, 30, kShade },
		{ 40, 15, kShade },
		{ 1, 1, kBarGrey }, { 39, 29, kBarGrey }, { 20, 15, kBarGrey },
	};
	for (const Case& test : kCases)
		EXPECT_EQ(PixelOf(bitmap.get(), test.x, test.y), test.color) << test.x << "," << test.y;
	delete bar;
}

TEST(IconBarDrawing, FrameResizedRedrawsTheWholeBarAtOnce)
{
	IconBar* bar = new IconBar(BRect(0, 0, 40, 30), "bar", B_FOLLOW_NONE,
		B_WILL_DRAW | B_FRAME_EVENTS);
	auto bitmap = Paint(bar, [](BView* view) {
		// Drawn over, then told of a new size, with no update pass between.
		view->SetHighColor(kRed);
		view->FillRect(view->Bounds());
		// Paint runs no update pass, so the red goes away only if FrameResized draws the bar
		// itself.
		view->FrameResized(40, 30);
	});
	EXPECT_EQ(PixelOf(bitmap.get(), 0, 0), kWhite);
	EXPECT_EQ(PixelOf(bitmap.get(), 40, 30), kShade);
	EXPECT_EQ(PixelOf(bitmap.get(), 20, 15), kBarGrey);
	delete bar;
}

TEST(IconBarDrawing, SeparatorIsAnEtchedLine)
{
	IconBarSeparator* separator = new IconBarSeparator(BRect(0, 0, 1, 22), "separator",
		B_FOLLOW_NONE, B_WILL_DRAW);
	EXPECT_EQ(separator->ViewColor(), kBarGrey);
	// Render does not paint the view colour, so black remains wherever the separator draws
	// nothing.
	auto bitmap = Render(separator, kBlack);
	// h = 22: grey from (0, 2) to (0, 19), white from (1, 3) to (1, 20).
	for (int y = 0; y <= 22; y++) {
		rgb_color left = y >= 2 && y <= 19 ? kShade : kBlack;
		rgb_color right = y >= 3 && y <= 20 ? kWhite : kBlack;
		EXPECT_EQ(PixelOf(bitmap.get(), 0, y), left) << y;
		EXPECT_EQ(PixelOf(bitmap.get(), 1, y), right) << y;
	}
	delete separator;
}

TEST(IconButtonDrawing, FrameEdgesFaceAndIconByState)
{
	struct Case {
		const char* state;
		bool pressed;
		bool focused;
		rgb_color innerTop;		// (5, 1) and (1, 5)
		rgb_color innerRight;	// (23, 5) and (5, 21)
		rgb_color face;			// (12, 12)
		int iconX;
		int iconY;
	};
	const rgb_color kDark = make_color(120, 120, 120);
	// The icon is centred, at (24 - 16) / 2 = 4 and (22 - 16) / 2 = 3, and moves one pixel right
	// and down while pressed.
	const Case kCases[] = {
		{ "normal", false, false, kWhite, kDark, kBarGrey, 4, 3 },
		{ "pressed", true, false, kDark, kPressedFace, kPressedFace, 5, 4 },
		// Focused: the darker face, but the raised edges.
		{ "focused", false, true, kWhite, kDark, kPressedFace, 4, 3 },
	};
	for (const Case& test : kCases) {
		// Each state gets a new button, so focus or value cannot carry over from the case before.
		IconButton* button = SmallButton(RedCornerIcon());
		auto bitmap = Render(button, kBlack, [&](BView* view) {
			if (test.focused)
				view->MakeFocus(true);
			button->SetValue(test.pressed ? B_CONTROL_ON : B_CONTROL_OFF);
		});
		const BBitmap* image = bitmap.get();
		SCOPED_TRACE(test.state);
		// The corners stay undrawn.
		for (BPoint corner : { BPoint(0, 0), BPoint(24, 0), BPoint(0, 22), BPoint(24, 22) })
			EXPECT_EQ(PixelOf(image, corner.x, corner.y), kBlack);
		rgb_color outer = make_color(96, 96, 96);
		for (BPoint edge : { BPoint(1, 0), BPoint(23, 0), BPoint(0, 1), BPoint(0, 21),
				BPoint(24, 1), BPoint(24, 21), BPoint(1, 22), BPoint(23, 22) })
			EXPECT_EQ(PixelOf(image, edge.x, edge.y), outer) << edge.x << "," << edge.y;
		EXPECT_EQ(PixelOf(image, 5, 1), test.innerTop);
		EXPECT_EQ(PixelOf(image, 1, 5), test.innerTop);
		EXPECT_EQ(PixelOf(image, 23, 5), test.innerRight);
		EXPECT_EQ(PixelOf(image, 5, 21), test.innerRight);
		// Raised, the dark edges reach the top and left lines; pressed, they
		// start one pixel later (k = 2) and the dark top and left lines stay.
		EXPECT_EQ(PixelOf(image, 23, 1), kDark);
		EXPECT_EQ(PixelOf(image, 1, 21), kDark);
		EXPECT_EQ(PixelOf(image, 2, 21), test.pressed ? kPressedFace : kDark);
		EXPECT_EQ(PixelOf(image, 12, 12), test.face);
		EXPECT_EQ(PixelOf(image, test.iconX, test.iconY), kRed);
		// The rest of the icon is transparent and shows the face.
		EXPECT_EQ(PixelOf(image, test.iconX + 1, test.iconY), test.face);
		EXPECT_EQ(PixelOf(image, test.iconX, test.iconY + 1), test.face);
		delete button;
	}
}

TEST(IconButtonDrawing, DisabledButtonIsBlendedHalfWayToTheBarGrey)
{
	for (bool pressed : { false, true }) {
		IconButton* button = SmallButton(RedCornerIcon());
		auto prepare = [&](BView*) {
			button->SetValue(pressed ? B_CONTROL_ON : B_CONTROL_OFF);
		};
		auto enabled = Render(button, kBlack, prepare);
		button->SetEnabled(false);
		auto disabled = Render(button, kBlack, prepare);
		// The whole area is compared, undrawn corners included: black there becomes (0 + 216) / 2
		// = 108. The tolerance of 1 allows for rounding either way.
		for (int y = 0; y <= 22; y++) {
			for (int x = 0; x <= 24; x++) {
				rgb_color drawn = PixelOf(enabled.get(), x, y);
				rgb_color washed = PixelOf(disabled.get(), x, y);
				for (auto [from, to] : { std::pair(drawn.red, washed.red),
						std::pair(drawn.green, washed.green), std::pair(drawn.blue, washed.blue) })
					ASSERT_NEAR(to, (from + 216) / 2.0, 1.0) << x << "," << y << " " << pressed;
			}
		}
		delete button;
	}
}

TEST(IconButtonDrawing, ButtonWithoutIconDrawsItsFrame)
{
	IconButton* button = SmallButton(NULL);
	auto bitmap = Render(button, kBlack);
	EXPECT_EQ(PixelOf(bitmap.get(), 1, 0), make_color(96, 96, 96));
	// This is where the icon's red pixel would be; without an icon the face shows.
	EXPECT_EQ(PixelOf(bitmap.get(), 4, 3), kBarGrey);
	delete button;
}

// A shown window with a bar and one button whose icon has a red first pixel.
class IconButtonWindowTest : public testing::Test {
protected:
	virtual void SetUp()
	{
		recording::Reset();
		fWindow = new BWindow(BRect(100, 100, 400, 160), "buttons", B_TITLED_WINDOW,
			B_ASYNCHRONOUS_CONTROLS);
		fBar = new IconBar(BRect(0, 0, 300, 30), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_FRAME_EVENTS);
		fWindow->AddChild(fBar);
		fBar->AddChildView(SmallButton(RedCornerIcon()));
		fButton = dynamic_cast<IconButton*>(fBar->ChildViewAt("button"));
		// A control sends to its own window unless given a target. The recorder listens at the
		// application, so the button is pointed there.
		fButton->SetTarget(be_app_messenger);
		ShowAndWait(fWindow);
	}

	virtual void TearDown()
	{
		Close(fWindow);
	}

	BWindow* fWindow;
	IconBar* fBar;
	IconButton* fButton;
};

TEST_F(IconButtonWindowTest, PressingShiftsTheIconAndReleasingSends)
{
	// The button lies at (5, 4); its icon's red pixel at (4, 3) inside it.
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(9, 7)), kRed);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(17, 16)), kBarGrey);

	// Press and release are sent apart, so that the pressed look can be checked before anything is
	// sent.
	ASSERT_EQ(TestInterface::MouseDown(fWindow, BPoint(15, 15)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(10, 8)), kRed);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(9, 7)), kPressedFace);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(17, 16)), kPressedFace);
	// Syncing first gives a message sent too early the time to arrive; without it an empty list
	// would prove little.
	recording::Sync();
	EXPECT_TRUE(recording::Received().empty());

	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(15, 15)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(recording::WaitForReceived(1), std::vector<uint32>{ 'ap01' });
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(9, 7)), kRed);
}

TEST_F(IconButtonWindowTest, DisabledButtonSendsNothing)
{
	Locked(fWindow, [&] { fButton->SetEnabled(false); });
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(15, 15)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	recording::Sync();
	EXPECT_TRUE(recording::Received().empty());
	// Washed out: the red icon pixel half-way to the grey.
	rgb_color pixel = TestInterface::PixelAt(fWindow, BPoint(9, 7));
	// The red channel becomes (255 + 216) / 2 = 235.5 and the green (0 + 216) / 2 = 108.
	EXPECT_NEAR(pixel.red, 235, 1);
	EXPECT_NEAR(pixel.green, 108, 1);
}

TEST_F(IconButtonWindowTest, WideningRedrawsTheBarsRightEdge)
{
	ASSERT_EQ(TestInterface::PixelAt(fWindow, BPoint(300, 10)), kShade);
	ASSERT_EQ(TestInterface::UserResize(fWindow, 400, 60), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	// The bar follows both sides of the window, so its dark right edge moves from 300 to 400. The
	// old edge must turn into face, and its top corner into part of the white line.
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(400, 10)), kShade);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(300, 10)), kBarGrey);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(300, 0)), kWhite);
}
