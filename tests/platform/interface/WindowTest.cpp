// Windows on the offscreen display server: update passes, resizing, input
// through the server's test interface, modal windows.

#include "fixture/WindowTest.h"

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <kernel/OS.h>
#include <server/Server.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <atomic>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// Shows windows whose views record what they get, sends them input or changes through the test
// interface, and compares what was delivered and painted. A window works on its own thread, so
// tests mostly change it inside Locked and call WaitForUpdate before they read what its hooks have
// noted. Many tests share a fixture that shows a 301 by 201 pixel window with one 50 by 30 view in
// it; the others build their own windows, some of which are never shown.
const rgb_color kBlue = make_color(0, 0, 255);
const rgb_color kGrey = make_color(216, 216, 216);

// Records what the window delivers to it.
class ProbeView : public BView {
public:
	ProbeView(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_NONE,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE)
		: BView(frame, name, resizingMode, flags)
	{
	}

	// Marks just the 2 by 2 pixels in the view's top left corner, so one pixel there tells whether
	// Draw ran, while (2, 2) beside it still shows the view colour.
	void Draw(BRect update) override
	{
		draws++;
		SetHighColor(kBlue);
		FillRect(BRect(0, 0, 1, 1));
	}

	// Takes the click count and the buttons from the message being handled, as the hook itself is
	// given only the point. Both fields hold the latest press alone, while downs keeps every
	// point.
	void MouseDown(BPoint where) override
	{
		downs.push_back(where);
		int32 value = 0;
		Window()->CurrentMessage()->FindInt32("clicks", &value);
		clicks = value;
		Window()->CurrentMessage()->FindInt32("buttons", &value);
		buttons = value;
		if (captureOnDown)
			SetMouseEventMask(B_POINTER_EVENTS);
	}

	void MouseUp(BPoint where) override { ups.push_back(where); }

	// Keeps the bytes and still hands the key to BView, whose own handling of keys goes on as
	// usual. numBytes counts bytes, not characters: an e with an acute accent adds two.
	void KeyDown(const char* bytes, int32 numBytes) override
	{
		keys += std::string(bytes, numBytes);
		BView::KeyDown(bytes, numBytes);
	}

	void FrameResized(float width, float height) override { resizes++; }

	// Atomic because tests read it on their own thread while the window's thread may be drawing.
	std::atomic<int> draws{ 0 };
	std::vector<BPoint> downs;
	std::vector<BPoint> ups;
	int32 clicks = 0;
	int32 buttons = 0;
	bool captureOnDown = false;
	std::string keys;
	int resizes = 0;
};

// Counts the messages that reach it and answers QuitRequested as told.
class ProbeWindow : public BWindow {
public:
	ProbeWindow(BRect frame, window_feel feel = B_NORMAL_WINDOW_FEEL)
		: BWindow(frame, "probe", B_TITLED_WINDOW_LOOK, feel, B_ASYNCHRONOUS_CONTROLS)
	{
	}

	// Notes the message before the base class handles it, so received holds what came as far as
	// the window itself: keys that had no focus view, and the messages of shortcuts and buttons.
	void MessageReceived(BMessage* message) override
	{
		received.push_back(message->what);
		BWindow::MessageReceived(message);
	}

	// With allowQuit left false the window refuses to close, so a test can count the question and
	// go on using the window.
	bool QuitRequested() override
	{
		quitRequests++;
		return allowQuit;
	}

	std::vector<uint32> received;
	std::atomic<int> quitRequests{ 0 };
	bool allowQuit = false;
};

// Gives each test a new visible window. The view's corner lies at (10, 10), so view coordinates
// are window coordinates less 10 each way: a click at (20, 15) arrives as (10, 5).
class WindowFixture : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new ProbeWindow(BRect(100, 100, 400, 300));
		fView = new ProbeView(BRect(10, 10, 59, 39), "probe");
		// Added before the window is shown, so the first pass draws the view too; tests count on
		// one Draw having run by the end of SetUp.
		fWindow->AddChild(fView);
		ShowAndWait(fWindow);
	}

	void TearDown() override
	{
		// NULL after a test whose window has already ended; that object is gone and must not be
		// closed again.
		if (fWindow != NULL)
			Close(fWindow);
	}

	ProbeWindow* fWindow = NULL;
	ProbeView* fView = NULL;
};

}	// namespace

TEST_F(WindowFixture, UpdatePassFillsViewColourAndCallsDraw)
{
	EXPECT_EQ(fView->draws, 1);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(10, 10)), kBlue);
	// (2, 2) in the view, just past the blue mark, so this is the colour the pass filled in before
	// Draw.
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(12, 12)), make_color(255, 255, 255));
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(5, 5)), kGrey);
	// The frame runs from 100 to 400, so column 300 is the last one inside and 301 is already
	// outside.
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(300, 200)), kGrey);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(301, 200)).alpha, 0) << "outside";
	EXPECT_TRUE(TestInterface::IsOnScreen(fWindow));
}

TEST_F(WindowFixture, ManyInvalidationsBeforeAPassCostOnePass)
{
	// The lock is held through the whole loop, so the window's thread cannot start a pass halfway.
	// The 10000 rectangles fall on columns 0 to 39 and cost one Draw, which takes the count from 1
	// to 2.
	Locked(fWindow, [&] {
		for (int i = 0; i < 10000; i++)
			fView->Invalidate(BRect(i % 40, 0, i % 40, 0));
	});
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fView->draws, 2);
}

TEST_F(WindowFixture, HiddenViewIsNotDrawnAndShowsItsParent)
{
	Locked(fWindow, [&] { fView->Hide(); });
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	// This pixel was blue from the view's mark; grey means that the window's background was
	// painted over it.
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(10, 10)), kGrey);
	EXPECT_TRUE(fView->IsHidden());
	Locked(fWindow, [&] { fView->Show(); });
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(10, 10)), kBlue);
}

TEST_F(WindowFixture, DrawingOutsideAPassIsPresented)
{
	Locked(fWindow, [&] {
		// Draws without asking for a pass. A pass over the view would wipe out the red, which lies
		// at (15, 15) in the window, since Draw paints only the blue corner.
		fView->SetHighColor(255, 0, 0);
		fView->FillRect(BRect(5, 5, 6, 6));
	});
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	std::unique_ptr<BBitmap> shown(TestInterface::PresentedImage(fWindow));
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(PixelOf(shown.get(), 15, 15), make_color(255, 0, 0));
	EXPECT_EQ(PixelOf(shown.get(), 10, 10), kBlue);
}

TEST_F(WindowFixture, MouseGoesToTheViewUnderThePointerInItsCoordinates)
{
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(20, 15)), B_OK);
	ASSERT_EQ(TestInterface::MouseDown(fWindow, BPoint(21, 16), B_SECONDARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(21, 16)), B_OK);
	// Lies outside the view, which spans 10 to 59 and 10 to 39, so the counts below stay at two.
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(200, 150)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	ASSERT_EQ(fView->downs.size(), 2u);
	EXPECT_EQ(fView->downs[0], BPoint(10, 5));
	EXPECT_EQ(fView->downs[1], BPoint(11, 6));
	EXPECT_EQ(fView->buttons, (int32)B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(fView->ups.size(), 2u);
}

TEST_F(WindowFixture, QuickSecondClickCountsTwo)
{
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(20, 15)), B_OK);
	// One pixel beside the first click: so small a move must not start the count again.
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(21, 15)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fView->clicks, 2);
}

TEST_F(WindowFixture, ADoubleClickFromTheDisplayIsTwoClicks)
{
	// Qt gives the second press of a double click, then the double click
	// itself, to the native window.
	bool delivered = false;
	// Qt's windows belong to the thread that runs its application, so the events are sent from
	// there. The test reads delivered only once this call has returned.
	BPrivate::Server::Default().RunAndWait([&] {
		for (QWindow* native : QGuiApplication::topLevelWindows()) {
			if (native->title() != "probe")
				continue;
			// Away from where the other tests click, which could count on.
			QPointF where(50, 35);
			// Five events with two presses and a double click among them. The second press and the
			// double click must become one MouseDown, or downs would hold three points.
			for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
					QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
					QEvent::MouseButtonRelease }) {
				// Qt's buttons value is the state after the event, so a release of the only button
				// reports none.
				Qt::MouseButtons held = type == QEvent::MouseButtonRelease
					? Qt::NoButton : Qt::LeftButton;
				QMouseEvent event(type, where, native->mapToGlobal(where), Qt::LeftButton, held,
					Qt::NoModifier);
				QCoreApplication::sendEvent(native, &event);
			}
			delivered = true;
		}
	});
	ASSERT_TRUE(delivered);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fView->downs.size(), 2u);
	EXPECT_EQ(fView->ups.size(), 2u);
	EXPECT_EQ(fView->clicks, 2);
}

TEST_F(WindowFixture, MouseEventMaskKeepsTheMouseUpOutsideTheView)
{
	// Set ahead of the press, because MouseDown reads it to decide whether to ask for the pointer.
	fView->captureOnDown = true;
	ASSERT_EQ(TestInterface::MouseDown(fWindow, BPoint(20, 15)), B_OK);
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, BPoint(250, 150), B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(250, 150)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	ASSERT_EQ(fView->ups.size(), 1u);
	// Still in the view's coordinates although far outside its 50 by 30 pixels: 250 - 10 and 150 -
	// 10.
	EXPECT_EQ(fView->ups[0], BPoint(240, 140));

	// The mask ends with the release.
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(250, 150)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fView->ups.size(), 1u);
}

TEST_F(WindowFixture, GetMouseReportsThePointerInViewCoordinates)
{
	ASSERT_EQ(TestInterface::MouseDown(fWindow, BPoint(30, 20)), B_OK);
	BPoint where;
	uint32 buttons = 0;
	// The button is still down here, as the release is sent only after this first reading; 30 - 10
	// and 20 - 10 give the point.
	Locked(fWindow, [&] { fView->GetMouse(&where, &buttons); });
	EXPECT_EQ(where, BPoint(20, 10));
	EXPECT_EQ(buttons, (uint32)B_PRIMARY_MOUSE_BUTTON);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, BPoint(30, 20)), B_OK);
	Locked(fWindow, [&] { fView->GetMouse(&where, &buttons); });
	EXPECT_EQ(buttons, 0u);
}

TEST_F(WindowFixture, KeysGoToTheFocusViewOrElseToTheWindow)
{
	// No view has the focus yet, so this key must end up in the window's own MessageReceived.
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "a"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fView->keys, "");
	Locked(fWindow, [&] {
		EXPECT_NE(std::find(fWindow->received.begin(), fWindow->received.end(),
			(uint32)B_KEY_DOWN), fWindow->received.end());
		fView->MakeFocus(true);
	});
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "b"), B_OK);
	// One character of two UTF-8 bytes, which must reach the view whole and in order.
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\xc3\xa9"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fView->keys, "b\xc3\xa9");
	EXPECT_TRUE(fView->IsFocus());
}

TEST_F(WindowFixture, TabMovesTheFocusAlongNavigableViews)
{
	ProbeView* second = new ProbeView(BRect(100, 10, 120, 20), "second");
	ProbeView* passive = new ProbeView(BRect(130, 10, 150, 20), "passive", B_FOLLOW_NONE,
		B_WILL_DRAW);
	Locked(fWindow, [&] {
		// Added between the other two and without B_NAVIGABLE, so Tab has to step over it to get
		// from the first view to second.
		fWindow->AddChild(passive);
		fWindow->AddChild(second);
		fView->MakeFocus(true);
	});
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\t"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->CurrentFocus(), second);
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\t"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->CurrentFocus(), fView);
	// Shift goes backwards, and from the first view that wraps round to the last.
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\t", B_SHIFT_KEY), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->CurrentFocus(), second);
}

TEST_F(WindowFixture, CommandShortcutPostsItsMessage)
{
	// Given as a capital K without modifiers, yet a small k typed with the Command key matches:
	// case does not count and Command is implied.
	Locked(fWindow, [&] { fWindow->AddShortcut('K', 0, new BMessage('shrt')); });
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "k", B_COMMAND_KEY), B_OK);
	// Shift makes this a different shortcut, so it must add nothing to the count of one below.
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "k", B_COMMAND_KEY | B_SHIFT_KEY), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	// The key and the message it posts are handled one after the other, hence a second wait.
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	Locked(fWindow, [&] {
		EXPECT_EQ(std::count(fWindow->received.begin(), fWindow->received.end(), 'shrt'), 1);
		EXPECT_TRUE(fWindow->HasShortcut('k', 0));
	});
}

TEST_F(WindowFixture, EnterInvokesTheDefaultButton)
{
	BButton* button = new BButton(BRect(200, 150, 280, 175), "okB", "OK", new BMessage('okay'));
	Locked(fWindow, [&] {
		fWindow->AddChild(button);
		button->SetTarget(fWindow);
		button->MakeDefault(true);
		// The view gets the focus on purpose: if Enter went to it first, its keys would show the
		// line feed.
		fView->MakeFocus(true);
	});
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	Locked(fWindow, [&] {
		EXPECT_EQ(fWindow->DefaultButton(), button);
		EXPECT_EQ(std::count(fWindow->received.begin(), fWindow->received.end(), 'okay'), 1);
	});
	EXPECT_EQ(fView->keys, "") << "Enter goes past the focus view";
}

TEST_F(WindowFixture, CloseBoxAsksTheWindow)
{
	ASSERT_EQ(TestInterface::CloseBox(fWindow), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(fWindow->quitRequests, 1);
	EXPECT_FALSE(fWindow->IsHidden());
}

TEST_F(WindowFixture, ClosingAWindowThatAgreesEndsIt)
{
	int32 before = be_app->CountWindows();
	fWindow->allowQuit = true;
	// Taken while the window still exists. Once it agrees to quit its object goes away, and the
	// thread's id is what remains to wait on.
	thread_id thread = fWindow->Thread();
	ASSERT_EQ(TestInterface::CloseBox(fWindow), B_OK);
	status_t exitValue;
	// The list of windows is looked at only after the thread has ended, when the window has left
	// it.
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(be_app->CountWindows(), before - 1);
	fWindow = NULL;
}

TEST_F(WindowFixture, ResizingKeepsARightFollowingChildAtItsDistance)
{
	BView* right = new BView(BRect(250, 10, 290, 30), "right", B_FOLLOW_RIGHT | B_FOLLOW_TOP,
		B_WILL_DRAW);
	Locked(fWindow, [&] {
		fWindow->AddChild(right);
		// The width grows from 300 to 400, so the child moves by 100, from 250 to 350, and its
		// right edge stays 10 from the window's. The frames are checked under the same lock: they
		// change at once, not with the next pass.
		fWindow->ResizeTo(400, 250);
		EXPECT_EQ(right->Frame(), BRect(350, 10, 390, 30));
		EXPECT_EQ(fView->Frame(), BRect(10, 10, 59, 39));
		EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 400, 250));
	});
	// The user drags the window's edge.
	ASSERT_EQ(TestInterface::UserResize(fWindow, 350, 250), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	Locked(fWindow, [&] {
		EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 350, 250));
		EXPECT_EQ(right->Frame(), BRect(300, 10, 340, 30));
	});
	EXPECT_EQ(TestInterface::PixelAt(fWindow, BPoint(350, 250)), kGrey);
}

// Wider and taller than the screen the offscreen server reports: the whole
// window is still presented, up to its far corner.
TEST_F(WindowFixture, WindowResizedLargePresentsItsWholeImage)
{
	// Sits in the bottom right corner. The window grows by 969 and 799, which carries the view
	// from (291, 191) to (1260, 990).
	ProbeView* corner = new ProbeView(BRect(291, 191, 300, 200), "corner",
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	Locked(fWindow, [&] {
		fWindow->AddChild(corner);
		fWindow->ResizeTo(1269, 999);
	});
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	std::unique_ptr<BBitmap> shown(TestInterface::PresentedImage(fWindow));
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->Bounds(), BRect(0, 0, 1269, 999));
	Locked(fWindow, [&] { EXPECT_EQ(corner->Frame(), BRect(1260, 990, 1269, 999)); });
	EXPECT_EQ(PixelOf(shown.get(), 1260, 990), kBlue);
	EXPECT_EQ(PixelOf(shown.get(), 1261, 991), kBlue);
	EXPECT_EQ(PixelOf(shown.get(), 1000, 500), kGrey);
}

TEST_F(WindowFixture, SizeLimitsBoundResizing)
{
	Locked(fWindow, [&] {
		fWindow->SetSizeLimits(300, 10000, 150, 10000);
		// Both values lie below the minimums, so the width is raised to 300 and the height to 150.
		fWindow->ResizeTo(100, 100);
		EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 300, 150));
	});
}

TEST_F(WindowFixture, HiddenWindowLeavesTheScreenAndTakesNoInput)
{
	Locked(fWindow, [&] { fWindow->Hide(); });
	EXPECT_FALSE(TestInterface::IsOnScreen(fWindow));
	// Input for a hidden window is refused at the call itself, so there is nothing to wait for.
	EXPECT_EQ(TestInterface::Click(fWindow, BPoint(20, 15)), B_BAD_VALUE);
	Locked(fWindow, [&] { fWindow->Show(); });
	EXPECT_TRUE(TestInterface::IsOnScreen(fWindow));
}

TEST_F(WindowFixture, ViewsThatNeedPulsesGetThem)
{
	struct Pulsing : BView {
		Pulsing() : BView(BRect(0, 0, 5, 5), "pulse", B_FOLLOW_NONE, B_PULSE_NEEDED) {}
		void Pulse() override { pulses++; }
		std::atomic<int> pulses{ 0 };
	};
	Pulsing* view = new Pulsing;
	Locked(fWindow, [&] {
		// The rate is in microseconds, so three pulses take about 30 milliseconds, far less than
		// the two seconds allowed below.
		fWindow->SetPulseRate(10000);
		fWindow->AddChild(view);
	});
	// Ends as soon as three pulses have come; the deadline makes missing pulses fail the test and
	// not hang it.
	bigtime_t deadline = system_time() + 2000000;
	while (view->pulses < 3 && system_time() < deadline)
		snooze(5000);
	EXPECT_GE(view->pulses, 3);
}

TEST(Window, ModalAppWindowBlocksInputToTheOthersWhileShown)
{
	ProbeWindow* main = new ProbeWindow(BRect(50, 50, 250, 250));
	ProbeView* view = new ProbeView(BRect(0, 0, 100, 100), "mainV");
	main->AddChild(view);
	ShowAndWait(main);

	ProbeWindow* modal = new ProbeWindow(BRect(100, 100, 200, 160), B_MODAL_APP_WINDOW_FEEL);
	ProbeView* modalView = new ProbeView(BRect(0, 0, 100, 60), "modalV");
	modal->AddChild(modalView);
	ShowAndWait(modal);

	EXPECT_EQ(TestInterface::Click(main, BPoint(10, 10)), B_NOT_ALLOWED);
	EXPECT_EQ(TestInterface::TypeKey(main, "x"), B_NOT_ALLOWED);
	EXPECT_EQ(TestInterface::Click(modal, BPoint(10, 10)), B_OK);
	// Both windows catch up before the counts are read, so a click delivered to the wrong one
	// would be seen.
	ASSERT_EQ(TestInterface::WaitForUpdate(main), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(modal), B_OK);
	EXPECT_TRUE(view->downs.empty());
	EXPECT_EQ(modalView->downs.size(), 1u);

	Close(modal);
	EXPECT_EQ(TestInterface::Click(main, BPoint(10, 10)), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(main), B_OK);
	// One, not two: the click refused earlier was dropped and not kept until the modal window
	// closed.
	EXPECT_EQ(view->downs.size(), 1u);
	Close(main);
}

TEST(Window, StartsHiddenAndHideLevelsNest)
{
	BWindow* window = new BWindow(BRect(0, 0, 50, 50), "levels", B_TITLED_WINDOW, 0);
	EXPECT_TRUE(window->IsHidden());
	EXPECT_LT(window->Thread(), 0);
	// A new window is hidden one level deep and this makes it two. The first Show leaves one, so
	// the window stays off the screen though its thread already runs; the second brings it up.
	window->Hide();
	window->Show();
	EXPECT_TRUE(window->IsHidden());
	EXPECT_GE(window->Thread(), 0) << "the first Show starts the thread";
	EXPECT_FALSE(TestInterface::IsOnScreen(window));
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	EXPECT_TRUE(TestInterface::IsOnScreen(window));
	Close(window);
}

TEST(Window, ListedByTheApplicationUntilItQuits)
{
	int32 before = be_app->CountWindows();
	BWindow* window = new BWindow(BRect(0, 0, 50, 50), "listed", B_TITLED_WINDOW, 0);
	EXPECT_EQ(be_app->CountWindows(), before + 1);
	// Indexes start at 0, so the count from before is the place of a window added at the end.
	EXPECT_EQ(be_app->WindowAt(before), window);
	Close(window);
	EXPECT_EQ(be_app->CountWindows(), before);
}

TEST(Window, FindViewSearchesTheWholeTree)
{
	BWindow* window = new BWindow(BRect(0, 0, 100, 100), "tree", B_TITLED_WINDOW, 0);
	BView* outer = new BView(BRect(0, 0, 100, 100), "outer", B_FOLLOW_ALL_SIDES, 0);
	BView* inner = new BView(BRect(10, 10, 20, 20), "inner", B_FOLLOW_NONE, 0);
	outer->AddChild(inner);
	window->AddChild(outer);
	EXPECT_EQ(window->FindView("inner"), inner);
	EXPECT_EQ(window->FindView("missing"), nullptr);
	// The point lies in both views and the deeper one is found; (25, 15) is past inner's right
	// edge at 20, which leaves outer.
	EXPECT_EQ(window->FindView(BPoint(15, 15)), inner);
	EXPECT_EQ(window->FindView(BPoint(25, 15)), outer);
	EXPECT_EQ(inner->Window(), window);
	// A view added straight to the window has no parent view, though it does have a window.
	EXPECT_EQ(outer->Parent(), nullptr);
	EXPECT_EQ(inner->Parent(), outer);
	EXPECT_EQ(window->ChildAt(0), outer);
	EXPECT_TRUE(inner->RemoveSelf());
	EXPECT_EQ(inner->Window(), nullptr);
	// Once removed, the view is no longer the window's to delete, so the test has to do it.
	delete inner;
	Close(window);
}

TEST(Window, FrameIsTheContentAreaInScreenCoordinates)
{
	BWindow* window = new BWindow(BRect(100, 100, 400, 300), "frame", B_TITLED_WINDOW, 0);
	EXPECT_EQ(window->Frame(), BRect(100, 100, 400, 300));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 300, 200));
	EXPECT_EQ(window->ConvertToScreen(BPoint(5, 5)), BPoint(105, 105));
	window->MoveTo(10, 20);
	// Only the position changes: the width of 300 and height of 200 give 10 + 300 and 20 + 200.
	EXPECT_EQ(window->Frame(), BRect(10, 20, 310, 220));
	Close(window);
}

TEST(Window, BitmapWindowsAreNotListed)
{
	int32 before = be_app->CountWindows();
	// The last argument asks for a bitmap that takes views, which needs an offscreen window behind
	// it; the application's count must not include that one.
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32, true);
	EXPECT_EQ(be_app->CountWindows(), before);
}


// Without a screen the platform keeps windows clear of its top left edge;
// that is no move of the window's own.
TEST(WindowPlacement, AFramePartlyOffTheScreenStaysWhereItWasPut)
{
	BWindow* window = new BWindow(BRect(-200, -50, 150, 150), "off the edge", B_TITLED_WINDOW,
		0);
	ShowAndWait(window);
	// Lets a move made by the platform come through the server and then reach the window before
	// the frame is read; checked sooner, the frame could look right too early.
	ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
	Locked(window, [&] { EXPECT_EQ(window->Frame(), BRect(-200, -50, 150, 150)); });
	Close(window);
}
