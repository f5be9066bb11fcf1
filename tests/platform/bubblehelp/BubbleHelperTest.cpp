#include <bubblehelp/BubbleHelper.h>

#include <app/Application.h>
#include <interface/View.h>
#include <interface/Window.h>

#include "../interface/fixture/WindowTest.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace testing_window;

namespace {

// Longer than the rest delay plus two ticks of the watcher.
const bigtime_t kTipTimeout = 3000000;
const bigtime_t kBeyondDelay = BubbleHelper::kRestDelay + 600000;
const char* kTipTitle = "bubble help";


// A window with two views side by side, the right one holding a child.
class BubbleHelperTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fHelper = std::make_unique<BubbleHelper>();
		fWindow = new BWindow(BRect(100, 100, 399, 199), "tips", B_TITLED_WINDOW, 0);
		fLeft = new BView(BRect(10, 10, 100, 60), "left", B_FOLLOW_NONE, B_WILL_DRAW);
		fRight = new BView(BRect(150, 10, 280, 90), "right", B_FOLLOW_NONE, B_WILL_DRAW);
		fInner = new BView(BRect(10, 10, 60, 40), "inner", B_FOLLOW_NONE, B_WILL_DRAW);
		fRight->AddChild(fInner);
		fWindow->AddChild(fLeft);
		fWindow->AddChild(fRight);
		ShowAndWait(fWindow);
		// Tips show in the active window only.
		Locked(fWindow, [this] { fWindow->Activate(); });
		WaitUntil([this] { return LockedIsActive(); }, kTipTimeout);
	}

	void TearDown() override
	{
		Close(fWindow);
		fHelper.reset();
	}

	bool LockedIsActive()
	{
		if (!fWindow->Lock())
			return false;
		bool active = fWindow->IsActive();
		fWindow->Unlock();
		return active;
	}

	static bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
	{
		bigtime_t end = system_time() + timeout;
		while (system_time() < end) {
			if (condition())
				return true;
			snooze(20000);
		}
		return condition();
	}

	// The tip window while it is shown, else NULL.
	static BWindow* ShownTip()
	{
		for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
			if (!window->Lock())
				continue;
			bool shown = strcmp(window->Title(), kTipTitle) == 0 && !window->IsHidden();
			window->Unlock();
			if (shown)
				return window;
		}
		return NULL;
	}

	static bool TipAppears()
	{
		return WaitUntil([] { return ShownTip() != NULL; }, kTipTimeout);
	}

	static bool TipGoes()
	{
		return WaitUntil([] { return ShownTip() == NULL; }, kTipTimeout);
	}

	// No tip for longer than a rest takes.
	static bool NoTipAfterRest()
	{
		bigtime_t end = system_time() + kBeyondDelay;
		while (system_time() < end) {
			if (ShownTip() != NULL)
				return false;
			snooze(50000);
		}
		return true;
	}

	// The width a tip needs for text, in the plain font.
	float TipWidthFor(const char* text)
	{
		float width = 0;
		Locked(fWindow, [&] { width = ceilf(fLeft->StringWidth(text)) + 8; });
		return width;
	}

	static float TipWidth()
	{
		BWindow* tip = ShownTip();
		if (tip == NULL || !tip->Lock())
			return -1;
		float width = tip->Bounds().Width();
		tip->Unlock();
		return width;
	}

	void Rest(BPoint where)
	{
		ASSERT_EQ(TestInterface::MouseMoved(fWindow, where), B_OK);
	}

	std::unique_ptr<BubbleHelper> fHelper;
	BWindow* fWindow;
	BView* fLeft;
	BView* fRight;
	BView* fInner;
};

}	// namespace


TEST_F(BubbleHelperTest, TipShowsAfterThePointerRestsNearIt)
{
	fHelper->SetHelp(fLeft, "Open a log file");
	bigtime_t start = system_time();
	Rest(BPoint(40, 30));
	ASSERT_TRUE(TipAppears());
	EXPECT_GE(system_time() - start, BubbleHelper::kRestDelay - 150000);
	EXPECT_EQ(TipWidth(), TipWidthFor("Open a log file"));

	BWindow* tip = ShownTip();
	ASSERT_NE(tip, nullptr);
	ASSERT_TRUE(tip->Lock());
	BPoint tipCorner = tip->Frame().LeftTop();
	tip->Unlock();
	BPoint pointer = BPoint(40, 30);
	Locked(fWindow, [&] { pointer = fWindow->ConvertToScreen(pointer); });
	EXPECT_GT(tipCorner.y, pointer.y);
	EXPECT_LT(tipCorner.y - pointer.y, 40);
	EXPECT_NEAR(tipCorner.x, pointer.x, 40);
}


TEST_F(BubbleHelperTest, MovingThePointerOrPressingAButtonTakesTheTipAway)
{
	fHelper->SetHelp(fLeft, "Save the log");
	Rest(BPoint(40, 30));
	ASSERT_TRUE(TipAppears());
	Rest(BPoint(42, 31));
	EXPECT_TRUE(TipGoes());
	// Resting at the new place brings it back.
	EXPECT_TRUE(TipAppears());

	ASSERT_EQ(TestInterface::MouseDown(fWindow, BPoint(42, 31)), B_OK);
	EXPECT_TRUE(TipGoes());
	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(42, 31)), B_OK);
	// After a click it stays away until the pointer has moved and rested.
	EXPECT_TRUE(NoTipAfterRest());
	Rest(BPoint(50, 30));
	EXPECT_TRUE(TipAppears());
}


TEST_F(BubbleHelperTest, NoTipWhileHelpIsDisabled)
{
	fHelper->SetHelp(fLeft, "Resume");
	fHelper->EnableHelp(false);
	EXPECT_FALSE(fHelper->IsEnabled());
	Rest(BPoint(40, 30));
	EXPECT_TRUE(NoTipAfterRest());

	// The texts stay: switched on again, the tip comes.
	fHelper->EnableHelp(true);
	EXPECT_TRUE(TipAppears());
	// Switched off, the tip on screen goes at once.
	fHelper->EnableHelp(false);
	EXPECT_EQ(ShownTip(), nullptr);
	EXPECT_TRUE(NoTipAfterRest());
}


TEST_F(BubbleHelperTest, HelpRemovedOrOverAViewWithoutHelpShowsNothing)
{
	struct Case {
		const char* name;
		BPoint where;
		bool removeFirst;
	};
	const Case kCases[] = {
		{ "help removed with NULL", BPoint(40, 30), true },
		{ "view without help", BPoint(200, 80), false },
		{ "outside every view", BPoint(5, 95), false },
	};
	for (const Case& test : kCases) {
		SCOPED_TRACE(test.name);
		fHelper->SetHelp(fLeft, "Suspend");
		if (test.removeFirst)
			fHelper->SetHelp(fLeft, NULL);
		Rest(test.where);
		EXPECT_TRUE(NoTipAfterRest());
	}
}


TEST_F(BubbleHelperTest, ABusyWindowDoesNotTakeTheTipAway)
{
	fHelper->SetHelp(fLeft, "Suspend");
	Rest(BPoint(40, 30));
	ASSERT_TRUE(TipAppears());

	// Locked for several ticks of the watcher, as a window that is busy
	// drawing or taking rows is; the pointer stays where it was.
	Locked(fWindow, [] { snooze(500000); });
	EXPECT_NE(ShownTip(), nullptr);
	EXPECT_EQ(TipWidth(), TipWidthFor("Suspend"));
}


TEST_F(BubbleHelperTest, InnermostViewWithHelpWins)
{
	fHelper->SetHelp(fRight, "outer help");
	fHelper->SetHelp(fInner, "the inner view's much longer help");
	fHelper->SetHelp(NULL, "ignored");

	Rest(BPoint(180, 30));
	ASSERT_TRUE(TipAppears());
	EXPECT_EQ(TipWidth(), TipWidthFor("the inner view's much longer help"));

	Rest(BPoint(260, 80));
	ASSERT_TRUE(TipGoes());
	ASSERT_TRUE(TipAppears());
	EXPECT_EQ(TipWidth(), TipWidthFor("outer help"));
}


TEST_F(BubbleHelperTest, SetHelpKeepsItsOwnCopyAndReplaces)
{
	char text[32] = "first text";
	fHelper->SetHelp(fLeft, text);
	strcpy(text, "XXXXXXXXXXXXXXXXXXXXXXXX");
	fHelper->SetHelp(fLeft, "second, and longer, text");
	fHelper->SetHelp(fLeft, "third");
	Rest(BPoint(40, 30));
	ASSERT_TRUE(TipAppears());
	EXPECT_EQ(TipWidth(), TipWidthFor("third"));
}


TEST_F(BubbleHelperTest, DeletedViewLosesItsHelp)
{
	fHelper->SetHelp(fLeft, "gone soon");
	Locked(fWindow, [this] {
		fWindow->RemoveChild(fLeft);
		delete fLeft;
		// Often at the same address; it must not inherit the old help.
		fLeft = new BView(BRect(10, 10, 100, 60), "left again", B_FOLLOW_NONE, B_WILL_DRAW);
		fWindow->AddChild(fLeft);
	});
	Rest(BPoint(40, 30));
	EXPECT_TRUE(NoTipAfterRest());
}


TEST_F(BubbleHelperTest, HelpGivenBeforeTheViewIsAttached)
{
	BView* late = new BView(BRect(10, 70, 100, 95), "late", B_FOLLOW_NONE, B_WILL_DRAW);
	fHelper->SetHelp(late, "attached later");
	Locked(fWindow, [&] { fWindow->AddChild(late); });
	Rest(BPoint(40, 80));
	ASSERT_TRUE(TipAppears());
	EXPECT_EQ(TipWidth(), TipWidthFor("attached later"));
}
