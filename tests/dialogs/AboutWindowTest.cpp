// The about window: its views for the frame the program uses, the version
// on the name's baseline, the wrapped and scrolling text, the band and
// the icon, and that closing it destroys it.

#include <dialogs/AboutView.h>
#include <dialogs/AboutWindow.h>
#include <interface/Bitmap.h>
#include <interface/Screen.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/TextView.h>

#include "DialogDriving.h"
#include "WindowTest.h"

#include <string>

using namespace dialog_driving;
using namespace testing_window;

namespace {

// The edges of a BRect are inclusive: a width of 300 and a height of 180 cover 301 by 181 pixels.
const BRect kProgramFrame(100, 100, 400, 280);

// It holds no newline, so more than one line can only come from wrapping.
const char* kLongText =
	"Vesperin receives syslog messages from the network and shows them as they "
	"arrive, one message a row. Every message is also kept in numbered log files "
	"in the settings folder, which can be opened again or deleted. This text goes "
	"on long enough to need more lines than the window shows, so that it must "
	"scroll: it wraps at the width of the text rectangle and never beyond it, "
	"whatever the length of its words and sentences may be.";


// The lowest row in which a dark pixel stands between two columns.
int
LowestDarkRow(BBitmap* image, int left, int right, int top, int bottom)
{
	// Stays -1 when no pixel is dark enough. Rows are scanned downwards without an early exit, so
	// the last match is the lowest.
	int lowest = -1;
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++) {
			rgb_color pixel = PixelOf(image, x, y);
			// All three channels must be below 100, which leaves out the grey of the panel (216)
			// and of the band (184).
			if (pixel.red < 100 && pixel.green < 100 && pixel.blue < 100)
				lowest = y;
		}
	}
	return lowest;
}

}	// namespace


TEST(AboutWindowTest, ViewsStandAtTheirFrames)
{
	AboutWindow* about = new AboutWindow(kProgramFrame, "About");
	EXPECT_EQ(about->Bounds(), BRect(0, 0, 300, 180));
	EXPECT_EQ(about->Look(), B_FLOATING_WINDOW_LOOK);
	EXPECT_EQ(about->Feel(), B_MODAL_APP_WINDOW_FEEL);
	// The window centres itself and ignores the position in the frame it was given. Halves are cut
	// off: on a screen 1023 wide, (1023 - 300) * 0.5 = 361.5 gives 361.
	BRect screen = BScreen().Frame();
	EXPECT_EQ(about->Frame().LeftTop(),
		BPoint(static_cast<int32>((screen.Width() - 300) * 0.5),
			static_cast<int32>((screen.Height() - 180) * 0.5)));

	EXPECT_EQ(FrameOf(about, "AboutView"), BRect(0, 0, 300, 180));
	EXPECT_EQ(FrameOf(about, "applicationNameSV"), BRect(60, 1, 240, 27));
	EXPECT_EQ(FrameOf(about, "versionNumberSV"), BRect(65, 1, 295, 27));
	EXPECT_EQ(FrameOf(about, "copyrightStringSV"), BRect(60, 27, 240, 41));

	// The text view sits at the scroll view's inside, with no border.
	BRect scroll = FrameOf(about, "AboutBox:textSV");
	BRect text = FrameOf(about, "textTV");
	EXPECT_EQ(scroll.LeftTop(), BPoint(60, 55));
	// The text view's frame is relative to the scroll view, so it is shifted by (60, 55) before
	// the comparison; on its own it is (0, 0, 218, 118).
	EXPECT_EQ(text.OffsetByCopy(scroll.LeftTop()), BRect(60, 55, 278, 173));
	Locked(about, [&] {
		auto* textView = static_cast<BTextView*>(about->FindView("textTV"));
		// The text rectangle is 217 - 1 = 216 wide, the limit that the wrapping test measures
		// lines against.
		EXPECT_EQ(textView->TextRect(), BRect(1, 1, 217, 400));
		EXPECT_FALSE(textView->IsEditable());
		EXPECT_FALSE(textView->IsSelectable());
		auto* scrollView = static_cast<BScrollView*>(about->FindView("AboutBox:textSV"));
		EXPECT_NE(scrollView->ScrollBar(B_VERTICAL), nullptr);
		EXPECT_EQ(scrollView->ScrollBar(B_HORIZONTAL), nullptr);
	});

	// Children of the background in the order built: the scroll view last.
	Locked(about, [&] {
		BView* background = about->FindView("AboutView");
		// A failed ASSERT returns from the lambda only, which guards the ChildAt() calls below
		// while the window is still closed afterwards.
		ASSERT_EQ(background->CountChildren(), 4);
		EXPECT_STREQ(background->ChildAt(0)->Name(), "applicationNameSV");
		EXPECT_STREQ(background->ChildAt(3)->Name(), "AboutBox:textSV");
	});
	Close(about);
}


TEST(AboutWindowTest, TheVersionStandsBehindTheNameOnItsBaseline)
{
	AboutWindow* about = new AboutWindow(kProgramFrame, "About");
	// No descenders, so that both texts end on their baseline.
	about->SetApplicationName("Collector");
	about->SetVersionNumber("1.0");

	float nameWidth = 0;
	Locked(about, [&] {
		nameWidth = about->FindView("applicationNameSV")->StringWidth("Collector");
	});
	BRect version = FrameOf(about, "versionNumberSV");
	// The name starts at 60 and a gap of 5 follows its measured width. With no name set this gives
	// the 65 seen in the layout test. Only the left edge moves; the right one stays at 295.
	EXPECT_EQ(version.left, nameWidth + 65);
	EXPECT_EQ(version.right, 295);
	EXPECT_EQ(version.Height(), 26);

	ShowAndWait(about);
	std::unique_ptr<BBitmap> image(TestInterface::WindowImage(about));
	ASSERT_NE(image, nullptr);
	// The column ranges keep the two texts apart: the name is searched up to its own width, the
	// version from its view's left edge.
	int nameBaseline = LowestDarkRow(image.get(), 60, 60 + nameWidth, 0, 40);
	int versionBaseline = LowestDarkRow(image.get(), version.left, 295, 0, 40);
	// Without this check two searches that found nothing would agree at -1 and pass as a shared
	// baseline.
	EXPECT_GT(nameBaseline, 10);
	EXPECT_EQ(versionBaseline, nameBaseline);
	Close(about);
}


TEST(AboutWindowTest, ANameTooWideLeavesTheVersionNoRoom)
{
	AboutWindow* about = new AboutWindow(kProgramFrame, "About");
	about->SetApplicationName("An Application Name Far Too Wide For This Box");
	// The left edge is the name's width + 65 and the right edge stays at 295, so a name 230 or
	// more wide uses up the room. One of 250 would give 295 - 315 = -20.
	EXPECT_LE(FrameOf(about, "versionNumberSV").Width(), 0);
	Close(about);
}


TEST(AboutWindowTest, ALongTextWrapsAtTheTextRectAndScrolls)
{
	AboutWindow* about = new AboutWindow(kProgramFrame, "About");
	about->SetText(kLongText);
	ShowAndWait(about);

	Locked(about, [&] {
		auto* text = static_cast<BTextView*>(about->FindView("textTV"));
		EXPECT_STREQ(text->Text(), kLongText);
		ASSERT_GT(text->CountLines(), 4);
		// Lines are measured in the view's own font, so the test holds for whatever font is
		// installed, as long as the text needs more than four lines.
		for (int32 line = 0; line < text->CountLines(); line++)
			EXPECT_LE(text->LineWidth(line), 216) << "line " << line;
		// Wrapped, not cut: the longest line comes close to the width.
		float widest = 0;
		for (int32 line = 0; line < text->CountLines(); line++)
			widest = std::max(widest, text->LineWidth(line));
		// The longest line must be wider than 156. A text wrapped at some much narrower width
		// would pass the upper limit above but fail here.
		EXPECT_GT(widest, 216 - 60);

		BScrollBar* bar = static_cast<BScrollView*>(about->FindView("AboutBox:textSV"))
			->ScrollBar(B_VERTICAL);
		float minimum;
		float maximum;
		bar->GetRange(&minimum, &maximum);
		// A maximum above zero means that the text is taller than the view, so there is something
		// to scroll to.
		EXPECT_GT(maximum, 0);
	});
	Close(about);
}


TEST(AboutWindowTest, TheBandAndTheIconStandAtTheLeft)
{
	AboutWindow* about = new AboutWindow(kProgramFrame, "About");
	// A red icon with a transparent top row, as the program's icons come.
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	// B_CMAP8 pixels are palette indices, not colours, so red has to be looked up first.
	uint8 red = BScreen().IndexForColor(255, 0, 0);
	// One byte a pixel and 32 pixels a row: the row length is already a multiple of four, so the
	// bitmap has no padding to allow for.
	std::vector<uint8> pixels(32 * 32, red);
	std::fill(pixels.begin(), pixels.begin() + 32, B_TRANSPARENT_MAGIC_CMAP8);
	icon.SetBits(pixels.data(), pixels.size(), 0, B_CMAP8);
	about->SetIcon(&icon);
	ShowAndWait(about);

	const rgb_color kBand = make_color(184, 184, 184);
	const rgb_color kPanel = make_color(216, 216, 216);
	// Translated back from the index, because the palette's nearest red need not be exactly (255,
	// 0, 0).
	const rgb_color kRed = BScreen().ColorForIndex(red);
	std::unique_ptr<BBitmap> image(TestInterface::WindowImage(about));
	ASSERT_NE(image, nullptr);
	// The band covers columns 0 to 33 down to the last row, 180; column 34 is already panel.
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 0, 0), kBand));
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 33, 180), kBand));
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 34, 5), kPanel));
	// The icon at (21, 10), over the band's edge; its transparent row shows both.
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 21, 11), kRed));
	// Starting at (21, 10), 32 pixels each way end at (52, 41), the last red pixel; column 53 is
	// outside the icon. In the transparent row 10, x = 25 shows the band and x = 40 the panel.
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 52, 41), kRed));
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 25, 10), kBand));
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 40, 10), kPanel));
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 53, 20), kPanel));
	Close(about);
}


TEST(AboutWindowTest, AnUpdateRightOfTheBandDrawsNeitherBandNorIcon)
{
	std::unique_ptr<BBitmap> canvas = Canvas(301, 181);
	AboutView* view = new AboutView(BRect(0, 0, 300, 180), "AboutView", NULL);
	canvas->AddChild(view);
	ASSERT_TRUE(canvas->Lock());
	// Draw() is called directly so that the update rectangle is exact. A left edge of 55 must skip
	// the band, while 54 below must paint it, even at x = 10 outside that rectangle. The skipping
	// case has to come first, since both draw on the same canvas and a painted band would stay.
	view->Draw(BRect(55, 0, 300, 180));
	// Waits until the drawing has reached the bitmap, before its pixels are read.
	view->Sync();
	canvas->Unlock();
	EXPECT_FALSE(SameRGB(PixelOf(canvas.get(), 10, 10), make_color(184, 184, 184)));

	ASSERT_TRUE(canvas->Lock());
	view->Draw(BRect(54, 0, 300, 180));
	view->Sync();
	canvas->Unlock();
	EXPECT_TRUE(SameRGB(PixelOf(canvas.get(), 10, 10), make_color(184, 184, 184)));
}


TEST(AboutWindowTest, ClosingTheWindowDestroysIt)
{
	// The title differs from the other tests' "About", because the wait below finds windows by
	// title alone.
	AboutWindow* about = new AboutWindow(kProgramFrame, "Closing about");
	ShowAndWait(about);
	// Taken while the window exists: once it is closed the pointer must not be used, but a
	// messenger can still be asked whether its target lives.
	BMessenger messenger(about);
	ASSERT_EQ(TestInterface::CloseBox(about), B_OK);
	EXPECT_TRUE(WaitForNoWindow("Closing about"));
	// A window can leave the screen before its looper has ended, so this polls for up to 500 * 10
	// ms = 5 seconds more.
	for (int i = 0; i < 500 && messenger.IsValid(); i++)
		snooze(10000);
	EXPECT_FALSE(messenger.IsValid());
}
