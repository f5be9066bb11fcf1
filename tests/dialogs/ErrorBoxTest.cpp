// The error box: what Go() answers for clicks, shortcut keys and a quit
// request, where its buttons stand, and the colours of its signal strip.

#include <dialogs/ErrorBox.h>
#include <dialogs/ErrorView.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <interface/Screen.h>
#include <interface/TextView.h>

#include "DialogDriving.h"
#include "WindowTest.h"

#include <future>

using namespace dialog_driving;
using namespace testing_window;

namespace {

// Tests that need an answer run Go() on a second thread, while the test thread finds the box by
// its title, drives it and reads the result from a future. Layout tests never call Go(), so they
// dispose of the box with Close(). The ErrorView tests need no window: they draw into a bitmap and
// read its pixels back. Boxes are found by title, so one must be gone before the next with the
// same title opens.
const char* kTitle = "Save the log?";


// Answers follow the order of the labels: 0 is "Yes" on the right, 1 "No" in the middle, 2
// "Cancel" on the left. Enter therefore answers 0 and Escape 2. No test deletes the box; it goes
// with Go() or Close().
ErrorBox*
QuestionBox()
{
	ErrorBox* box = new ErrorBox(SIGNAL_ORANGE, kTitle,
		"Do you want to save the current log first?", "Yes", "No", "Cancel");
	box->SetShortcut(0, B_ENTER);
	box->SetShortcut(2, B_ESCAPE);
	return box;
}


// Runs Go() on a thread of its own, as the application's thread would.
std::future<int32>
GoInBackground(ErrorBox* box)
{
	// A future from std::async waits in its destructor until Go() has returned, so the box has to
	// be answered or closed before a test lets go of it.
	return std::async(std::launch::async, [box] { return box->Go(); });
}

}	// namespace


TEST(ErrorBoxTest, GoAnswersThePressedButton)
{
	enum Action { kClick, kKey, kQuitRequest };
	const struct {
		const char* name;
		Action action;
		const char* what;		// a view name or the key's bytes
		int32 answer;
	} kCases[] = {
		{ "click on the middle button", kClick, "middleB", 1 },
		{ "click on the left button", kClick, "leftB", 2 },
		{ "click on the right button", kClick, "rightB", 0 },
		{ "Escape", kKey, "\x1b", 2 },
		{ "Enter", kKey, "\n", 0 },
		{ "the close box: as Cancel", kQuitRequest, NULL, 2 },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		ErrorBox* box = QuestionBox();
		std::future<int32> answer = GoInBackground(box);
		// Comparing the pointer proves that the window found is this case's box and not one left
		// by the case before.
		ASSERT_EQ(WaitForWindow(kTitle), box);

		switch (testCase.action) {
			case kClick:
				ASSERT_EQ(ClickView(box, testCase.what), B_OK);
				break;
			case kKey:
				// The box is gone before the key comes up.
				ASSERT_EQ(TestInterface::KeyDown(box, testCase.what), B_OK);
				break;
			case kQuitRequest:
				ASSERT_EQ(TestInterface::CloseBox(box), B_OK);
				break;
		}

		// get() waits without limit, so a limited wait comes first.
		ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
		EXPECT_EQ(answer.get(), testCase.answer);
		// The next case uses the same title and must not find this box.
		EXPECT_TRUE(WaitForNoWindow(kTitle));
	}
}


TEST(ErrorBoxTest, AQuitRequestWithoutACancelKeyAnswersZero)
{
	ErrorBox* box = new ErrorBox(SIGNAL_RED, "Two", "No key is Escape.", "Go on", "Stop");
	// The second button has a shortcut, but not Escape, so a quit request finds no cancel button
	// and the answer falls back to 0.
	box->SetShortcut(1, 's');
	std::future<int32> answer = GoInBackground(box);
	ASSERT_EQ(WaitForWindow("Two"), box);
	// While the test holds the lock, the window's thread can't handle the quit request, so the box
	// still exists when Unlock() is called.
	ASSERT_TRUE(box->Lock());
	box->PostMessage(B_QUIT_REQUESTED);
	box->Unlock();
	ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	EXPECT_EQ(answer.get(), 0);
}


// The application quitting closes every window, a box that Go() waits on
// included: Go() returns without reading the box.
TEST(ErrorBoxTest, ABoxClosedFromOutsideEndsGo)
{
	ErrorBox* box = QuestionBox();
	std::future<int32> answer = GoInBackground(box);
	ASSERT_EQ(WaitForWindow(kTitle), box);
	Close(box);
	ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	// The same number as for Cancel, though no button was pressed.
	EXPECT_EQ(answer.get(), 2);
}


TEST(ErrorBoxTest, OnlyShortcutKeysAnswer)
{
	ErrorBox* box = QuestionBox();
	std::future<int32> answer = GoInBackground(box);
	ASSERT_EQ(WaitForWindow(kTitle), box);
	// "y" begins the label "Yes" but was never set as a shortcut, so it must not answer.
	ASSERT_EQ(TestInterface::TypeKey(box, "y"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(box), B_OK);
	// Here a timeout is the wanted result: Go() is still waiting.
	EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
	EXPECT_TRUE(TestInterface::IsOnScreen(box));

	// A shortcut works also with the focus on a button.
	ASSERT_EQ(TestInterface::TypeKey(box, "\t"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(box), B_OK);
	// The cast gives null for a missing focus as well as for a view of another kind, so this also
	// proves that Tab moved the focus somewhere.
	Locked(box, [&] { EXPECT_NE(dynamic_cast<BButton*>(box->CurrentFocus()), nullptr); });
	ASSERT_EQ(TestInterface::KeyDown(box, "\x1b"), B_OK);
	EXPECT_EQ(answer.get(), 2);
}


TEST(ErrorBoxTest, ButtonsExistOnlyForLabelsInOrder)
{
	// An empty or NULL middle label ends the row: the left button is left out too, even though its
	// label is "Cancel".
	const struct {
		const char* middle;
		const char* left;
		bool hasMiddle;
		bool hasLeft;
	} kCases[] = {
		{ "No", "Cancel", true, true },
		{ "", "Cancel", false, false },
		{ NULL, "Cancel", false, false },
		{ "No", "", true, false },
	};

	for (const auto& testCase : kCases) {
		// A std::string can't be built from NULL, so the middle label is replaced by a word; no
		// left label in the table is NULL.
		SCOPED_TRACE(std::string("middle \"") + (testCase.middle ? testCase.middle : "NULL")
			+ "\" left \"" + testCase.left + "\"");
		ErrorBox* box = new ErrorBox(SIGNAL_BLUE, "t", "text", "Yes", testCase.middle,
			testCase.left);
		EXPECT_NE(box->FindView("rightB"), nullptr);
		EXPECT_EQ(box->FindView("middleB") != NULL, testCase.hasMiddle);
		EXPECT_EQ(box->FindView("leftB") != NULL, testCase.hasLeft);
		EXPECT_TRUE(static_cast<BButton*>(box->FindView("rightB"))->IsDefault());
		Close(box);
	}
}


TEST(ErrorBoxTest, ButtonsStandRightAlignedFivePixelsApart)
{
	ErrorBox* box = new ErrorBox(SIGNAL_GREEN, "Two buttons", "text", "Replace", "Keep");
	EXPECT_EQ(box->Bounds(), BRect(0, 0, 310, 170));

	BRect right = FrameOf(box, "rightB");
	BRect middle = FrameOf(box, "middleB");
	float width;
	float height;
	float middleWidth;
	float middleHeight;
	// The expected sizes come from the buttons themselves, so the checks hold for whatever font is
	// in use.
	Locked(box, [&] {
		static_cast<BButton*>(box->FindView("rightB"))->GetPreferredSize(&width, &height);
		static_cast<BButton*>(box->FindView("middleB"))->GetPreferredSize(&middleWidth,
			&middleHeight);
	});
	EXPECT_EQ(right.Width(), width);
	EXPECT_EQ(right.Height(), height);
	EXPECT_EQ(middle.Width(), middleWidth);
	EXPECT_EQ(right.right, 310 - 5);
	EXPECT_EQ(middle.right, right.left - 5);
	// Each centred in the bottom band by its own height (the default
	// button's ring makes it taller).
	EXPECT_EQ(right.top, (60 - height - 2) * 0.5f + 120);
	// A button 30 high would start at (60 - 30 - 2) * 0.5 + 120 = 134, one 36 high at 131; both
	// have their middle at 149.
	EXPECT_EQ(middle.top, (60 - middleHeight - 2) * 0.5f + 120);

	// The headline and the text keep clear of the strip.
	EXPECT_EQ(FrameOf(box, "errorSV"), BRect(45, 1, 310, 28));
	EXPECT_EQ(FrameOf(box, "textTV"), BRect(45, 38, 308, 120));
	Locked(box, [&] {
		// The text rectangle is in the view's own coordinates: the frame is 308 - 45 = 263 wide
		// and 120 - 38 = 82 high, and only the left and top edges are moved in by 1.
		EXPECT_EQ(static_cast<BTextView*>(box->FindView("textTV"))->TextRect(),
			BRect(1, 1, 263, 82));
	});
	Close(box);
}


TEST(ErrorBoxTest, TheBoxStandsInTheMiddleOfTheScreen)
{
	ErrorBox* box = new ErrorBox(SIGNAL_GREY, "Centred", "text", "OK");
	BRect screen = BScreen().Frame();
	// The casts drop half pixels. On a 1024 by 768 screen the frame measures 1023 by 767, so 356.5
	// and 298.5 become 356 and 298.
	EXPECT_EQ(box->Frame().LeftTop(),
		BPoint(static_cast<int32>((screen.Width() - 310) * 0.5),
			static_cast<int32>((screen.Height() - 170) * 0.5)));
	EXPECT_EQ(box->Look(), B_MODAL_WINDOW_LOOK);
	EXPECT_EQ(box->Feel(), B_MODAL_APP_WINDOW_FEEL);
	Close(box);
}


TEST(ErrorViewTest, TheStripHasTheSignalColour)
{
	// Values outside 1 to 6 fall back to the grey of value 4. The table holds plain ints so that
	// such values can be cast to the enum.
	const struct {
		int value;
		rgb_color colour;
	} kCases[] = {
		{ 1, make_color(184, 94, 94) },
		{ 2, make_color(184, 94, 24) },
		{ 3, make_color(232, 232, 0) },
		{ 4, make_color(184, 184, 184) },
		{ 5, make_color(94, 94, 184) },
		{ 6, make_color(94, 184, 94) },
		{ 0, make_color(184, 184, 184) },
		{ 7, make_color(184, 184, 184) },
		{ -1, make_color(184, 184, 184) },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.value);
		std::unique_ptr<BBitmap> canvas = Canvas(100, 60);
		ErrorView* view = new ErrorView(BRect(0, 0, 99, 59), "ErrorView",
			static_cast<signal_color>(testCase.value));
		canvas->AddChild(view);
		ASSERT_TRUE(canvas->Lock());
		view->Draw(view->Bounds());
		// Drawing is buffered; without Sync() the pixels could be read before the strip has
		// reached the bitmap.
		view->Sync();
		canvas->Unlock();

		// Column 33 is the last of the strip and row 59 the last of the view, so the points cover
		// its edges as well as its inside.
		for (BPoint inside : { BPoint(0, 0), BPoint(33, 30), BPoint(33, 59) })
			EXPECT_TRUE(SameRGB(PixelOf(canvas.get(), inside.x, inside.y), testCase.colour))
				<< PixelOf(canvas.get(), inside.x, inside.y);
		// 34 pixels wide, edges included, and nothing beyond.
		EXPECT_FALSE(SameRGB(PixelOf(canvas.get(), 34, 30), testCase.colour));
	}
}


// An update right of the strip leaves it alone.
TEST(ErrorViewTest, AnUpdateBesideTheStripDrawsNoStrip)
{
	std::unique_ptr<BBitmap> canvas = Canvas(100, 60);
	ErrorView* view = new ErrorView(BRect(0, 0, 99, 59), "ErrorView", SIGNAL_RED);
	canvas->AddChild(view);
	ASSERT_TRUE(canvas->Lock());
	// Called directly, Draw() isn't clipped to the rectangle it is given. The strip stays undrawn
	// only if Draw() itself compares that rectangle, which starts at 40, with the strip's columns
	// 0 to 33.
	view->Draw(BRect(40, 0, 99, 59));
	view->Sync();
	canvas->Unlock();
	EXPECT_FALSE(SameRGB(PixelOf(canvas.get(), 10, 10), make_color(184, 94, 94)));
}
