// BStringView: its text, and where the text is drawn for each alignment.

#include "../interface/fixture/WindowTest.h"

#include <interface/StringView.h>

#include <cmath>

using namespace testing_window;

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const char* const kText = "HIH";	// no descenders: the ink ends on the baseline

// Paints its background itself, since tests call Draw directly.
class PaintedStringView : public BStringView {
public:
	PaintedStringView(BRect frame, const char* text) : BStringView(frame, "text", text) {}

	void Draw(BRect updateRect) override
	{
		PushState();
		SetHighColor(kWhite);
		FillRect(Bounds());
		PopState();
		BStringView::Draw(updateRect);
	}
};

struct Ink {
	int left = 1000;
	int right = -1;
	int bottom = -1;
	float baseline = 0;
};

// Draws kText with align into a 120 x 20 bitmap and finds its ink.
Ink InkOf(alignment align)
{
	auto bitmap = Canvas(120, 20);
	PaintedStringView* view = new PaintedStringView(bitmap->Bounds(), kText);
	view->SetAlignment(align);
	view->SetHighColor(0, 0, 0);
	view->SetLowColor(kWhite);
	bitmap->AddChild(view);

	Ink ink;
	EXPECT_TRUE(bitmap->Lock());
	view->Draw(view->Bounds());
	view->Sync();
	font_height height;
	view->GetFontHeight(&height);
	ink.baseline = view->Bounds().bottom - height.descent;
	bitmap->Unlock();

	for (int y = 0; y < 20; y++) {
		for (int x = 0; x < 120; x++) {
			if (PixelOf(bitmap.get(), x, y).red > 128)
				continue;
			ink.left = std::min(ink.left, x);
			ink.right = std::max(ink.right, x);
			ink.bottom = std::max(ink.bottom, y);
		}
	}
	return ink;
}

}	// namespace


TEST(StringView, TextIsKeptAndNullMeansNone)
{
	BStringView view(BRect(0, 0, 50, 15), "text", "first");
	EXPECT_STREQ(view.Text(), "first");
	view.SetText("second");
	EXPECT_STREQ(view.Text(), "second");
	view.SetText(NULL);
	EXPECT_EQ(view.Text(), (const char*)NULL);
	EXPECT_EQ(view.Alignment(), B_ALIGN_LEFT);
}


TEST(StringView, AlignmentPlacesTheTextInTheBounds)
{
	struct Case { alignment align; const char* name; };
	const Case kCases[] = {
		{ B_ALIGN_LEFT, "left" }, { B_ALIGN_CENTER, "center" }, { B_ALIGN_RIGHT, "right" } };

	for (const Case& c : kCases) {
		SCOPED_TRACE(c.name);
		Ink ink = InkOf(c.align);
		ASSERT_GE(ink.right, 0) << "nothing drawn";
		// Glyphs keep a pixel or two of side bearing inside their advance.
		if (c.align == B_ALIGN_LEFT) {
			EXPECT_LE(ink.left, 2);
		} else if (c.align == B_ALIGN_RIGHT) {
			EXPECT_GE(ink.right, 117);
		} else {
			EXPECT_NEAR((ink.left + ink.right) / 2.0, 59.5, 1.5);
			EXPECT_GT(ink.left, 20);
		}
		// The baseline lies the font's descent above the bottom.
		EXPECT_NEAR(ink.bottom, ink.baseline, 1.0);
	}
}


TEST(StringView, PreferredSizeFitsTheText)
{
	auto bitmap = Canvas(100, 20);
	BStringView* view = new BStringView(BRect(0, 0, 10, 10), "text", "Months");
	bitmap->AddChild(view);
	ASSERT_TRUE(bitmap->Lock());
	float width = 0, height = 0;
	view->GetPreferredSize(&width, &height);
	EXPECT_EQ(width, std::ceil(view->StringWidth("Months")));
	font_height fontHeight;
	view->GetFontHeight(&fontHeight);
	EXPECT_GE(height, fontHeight.ascent + fontHeight.descent);
	bitmap->Unlock();
}
