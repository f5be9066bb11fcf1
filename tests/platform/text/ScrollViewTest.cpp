// BScrollBar and BScrollView: values, ranges, input, and the frame a
// scroll view takes around its target.

#include "TextWindow.h"

#include <app/AppDefs.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>

using namespace testing_text;

namespace {

// A view with a tall content that only records where it is scrolled to.
BView* MakeTarget(BRect frame = BRect(10, 10, 150, 110))
{
	return new BView(frame, "target", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
}

// AddBar() has to run before ValueOf() or TargetTop(), since both read through the pointers it
// sets. The BScrollView tests do without it and leave them null.
class ScrollViewTest : public TextWindowTest {
protected:
	// A vertical bar beside a target, range 0..200, steps 5 and 50.
	void AddBar()
	{
		fTarget = Add(MakeTarget());
		// Bar and target are siblings here, tied by the pointer alone. The bar starts one column
		// right of the target's last, 150.
		fBar = Add(new BScrollBar(BRect(151, 10, 151 + B_V_SCROLL_BAR_WIDTH, 110), "bar",
			fTarget, 0, 200, B_VERTICAL));
		Locked(fWindow, [&] {
			fBar->SetSteps(5, 50);
			// The track has 71 rows, so 0.3 makes a thumb of 21 rows and leaves 50 rows of travel
			// for 200 values, or 4 a row. The drag test counts on this.
			fBar->SetProportion(0.3f);
		});
	}

	float ValueOf()
	{
		float value = -1;
		Locked(fWindow, [&] { value = fBar->Value(); });
		return value;
	}

	float TargetTop()
	{
		float top = -1;
		// Scrolling moves the origin of a view's bounds, so their top is the scroll position.
		Locked(fWindow, [&] { top = fTarget->Bounds().top; });
		return top;
	}

	BView* fTarget = NULL;
	BScrollBar* fBar = NULL;
};

}	// namespace


TEST_F(ScrollViewTest, ValueStaysInTheRangeAndScrollsTheTarget)
{
	struct Case {
		float set;
		float expected;
	};
	// The bar keeps its value from case to case: -10 has to pull it back from 50, and 200 finds it
	// at the end already, where 500 left it.
	const Case cases[] = { { 50, 50 }, { -10, 0 }, { 500, 200 }, { 200, 200 }, { 0, 0 } };
	AddBar();
	Show();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.set);
		Locked(fWindow, [&] { fBar->SetValue(test.set); });
		EXPECT_EQ(ValueOf(), test.expected);
		EXPECT_EQ(TargetTop(), test.expected);
	}

	// A smaller range brings value and target back.
	Locked(fWindow, [&] {
		// 150 fits 0..200 but lies past the new end, so it is the range change that has to cut it
		// to 80.
		fBar->SetValue(150);
		fBar->SetRange(0, 80);
	});
	EXPECT_EQ(ValueOf(), 80);
	EXPECT_EQ(TargetTop(), 80);
}


TEST_F(ScrollViewTest, ScrollingTheTargetMovesTheBar)
{
	AddBar();
	Show();
	Locked(fWindow, [&] {
		fTarget->ScrollTo(0, 30);
		// Read under the same lock as the scroll: the bar has to be right as soon as ScrollTo()
		// returns, without a Settle().
		EXPECT_EQ(fBar->Value(), 30);
		fTarget->ScrollBy(0, 15);
		EXPECT_EQ(fBar->Value(), 45);
		// Past the bar's range the target stops where the bar does.
		fTarget->ScrollTo(0, 1000);
		EXPECT_EQ(fBar->Value(), 200);
		EXPECT_EQ(fTarget->Bounds().top, 200);
		EXPECT_EQ(fTarget->ScrollBar(B_VERTICAL), fBar);
	});
}


TEST_F(ScrollViewTest, ArrowsTrackAndWheelStep)
{
	AddBar();
	Show();
	// The bar in window coordinates: arrows at its ends, the thumb at the top.
	const float x = 151 + B_V_SCROLL_BAR_WIDTH / 2;
	Click(BPoint(x, 104));
	Settle();
	EXPECT_EQ(ValueOf(), 5) << "the lower arrow adds a small step";
	Click(BPoint(x, 16));
	Settle();
	EXPECT_EQ(ValueOf(), 0) << "the upper arrow takes one away";
	// Row 95 is the track's last. At value 0 the thumb covers rows 25 to 45, so this click is
	// below it.
	Click(BPoint(x, 95));
	Settle();
	EXPECT_EQ(ValueOf(), 50) << "the track below the thumb adds a large step";

	BMessage wheel(B_MOUSE_WHEEL_CHANGED);
	wheel.AddFloat("be:wheel_delta_x", 0);
	wheel.AddFloat("be:wheel_delta_y", 2);
	// Handed straight to the bar, so no pointer position is involved. The value goes from 50 to 50
	// + 2 * 3 * 5 = 80.
	Locked(fWindow, [&] { fBar->MessageReceived(&wheel); });
	EXPECT_EQ(ValueOf(), 80) << "two notches of three small steps";
	EXPECT_EQ(TargetTop(), 80);
}


TEST_F(ScrollViewTest, DraggingTheThumbFollowsThePointer)
{
	AddBar();
	Show();
	const float x = 151 + B_V_SCROLL_BAR_WIDTH / 2;
	// The track spans rows 25 to 95 of the window, the thumb 21 of them.
	ASSERT_EQ(TestInterface::MouseDown(fWindow, BPoint(x, 30)), B_OK);
	// The press at row 30 is inside the thumb (rows 25 to 45). From 30 to 55 is 25 of the 50 rows
	// of travel, hence 100.
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, BPoint(x, 55), B_PRIMARY_MOUSE_BUTTON), B_OK);
	Settle();
	EXPECT_EQ(ValueOf(), 100) << "half of the travel is half of the range";
	// Far below the bar, which ends at row 110: the drag goes on outside it while the button is
	// down, and the value stops at 200.
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, BPoint(x, 300), B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(x, 300)), B_OK);
	Settle();
	EXPECT_EQ(ValueOf(), 200);
	EXPECT_EQ(TargetTop(), 200);
}


TEST_F(ScrollViewTest, EmptyRangeTakesNoInput)
{
	AddBar();
	Locked(fWindow, [&] { fBar->SetRange(0, 0); });
	Show();
	// Row 104 is in the lower arrow; with the range AddBar() sets, this click would add 5.
	Click(BPoint(151 + B_V_SCROLL_BAR_WIDTH / 2, 104));
	Settle();
	EXPECT_EQ(ValueOf(), 0);
}


TEST_F(ScrollViewTest, FrameGrowsAroundTheTarget)
{
	struct Case {
		border_style border;
		bool horizontal;
		bool vertical;
		float inset;
	};
	const Case cases[] = {
		{ B_NO_BORDER, false, true, 0 },
		{ B_PLAIN_BORDER, true, false, 1 },
		{ B_FANCY_BORDER, true, true, 2 },
		{ B_FANCY_BORDER, false, false, 2 },
	};
	const BRect targetFrame(10, 10, 150, 110);
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "border " << test.border << " h " << test.horizontal
			<< " v " << test.vertical);
		BView* target = MakeTarget(targetFrame);
		// The scroll view takes the target as its child and deletes it at the end of the scope, so
		// each case needs a new target.
		BScrollView scrollView("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0,
			test.horizontal, test.vertical, test.border);
		// A negative inset grows the rectangle: a border of 2 turns (10, 10, 150, 110) into (8, 8,
		// 152, 112) before the bars add their share.
		BRect expected = targetFrame.InsetByCopy(-test.inset, -test.inset);
		if (test.vertical)
			expected.right += B_V_SCROLL_BAR_WIDTH;
		if (test.horizontal)
			expected.bottom += B_H_SCROLL_BAR_HEIGHT;
		EXPECT_EQ(scrollView.Frame(), expected);
		EXPECT_EQ(scrollView.Border(), test.border);
		EXPECT_EQ(target->Parent(), &scrollView);
		EXPECT_EQ(target->Frame(), targetFrame.OffsetToCopy(test.inset, test.inset));

		BScrollBar* vertical = scrollView.ScrollBar(B_VERTICAL);
		BScrollBar* horizontal = scrollView.ScrollBar(B_HORIZONTAL);
		ASSERT_EQ(vertical != NULL, test.vertical);
		ASSERT_EQ(horizontal != NULL, test.horizontal);
		if (vertical != NULL) {
			EXPECT_EQ(vertical->Target(), target);
			EXPECT_EQ(target->ScrollBar(B_VERTICAL), vertical);
			// Frames include their last column, so + 1 means that the bar touches the target with
			// no gap and no overlap.
			EXPECT_EQ(vertical->Frame().left, target->Frame().right + 1);
			EXPECT_EQ(vertical->Frame().top, target->Frame().top);
			EXPECT_EQ(vertical->Frame().bottom, target->Frame().bottom);
		}
		if (horizontal != NULL) {
			EXPECT_EQ(horizontal->Target(), target);
			EXPECT_EQ(horizontal->Frame().top, target->Frame().bottom + 1);
			EXPECT_EQ(horizontal->Frame().right, target->Frame().right);
		}
	}
}


TEST_F(ScrollViewTest, BarsFollowAResizedScrollView)
{
	BView* target = MakeTarget();
	BScrollView* scrollView = Add(new BScrollView("scroll", target, B_FOLLOW_ALL_SIDES, 0, true,
		true, B_FANCY_BORDER));
	Show();
	Locked(fWindow, [&] {
		// The target follows all sides, so it grows along with the scroll view, and the bars have
		// to keep to its new edges.
		scrollView->ResizeBy(30, 20);
		BRect bounds = scrollView->Bounds();
		BScrollBar* vertical = scrollView->ScrollBar(B_VERTICAL);
		BScrollBar* horizontal = scrollView->ScrollBar(B_HORIZONTAL);
		// 2 is the width of B_FANCY_BORDER, as in FrameGrowsAroundTheTarget.
		EXPECT_EQ(vertical->Frame().right, bounds.right - 2);
		EXPECT_EQ(vertical->Frame().bottom, target->Frame().bottom);
		EXPECT_EQ(horizontal->Frame().bottom, bounds.bottom - 2);
		EXPECT_EQ(horizontal->Frame().right, target->Frame().right);
		EXPECT_EQ(target->Frame().right + 1, vertical->Frame().left);
	});
}
