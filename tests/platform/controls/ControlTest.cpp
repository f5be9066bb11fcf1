// Buttons, check boxes and radio buttons in a shown window on the offscreen
// server, worked through the server's input road as a user would.

#include "../interface/fixture/WindowTest.h"
#include "MessageLog.h"

#include <app/Looper.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/ControlLook.h>
#include <interface/RadioButton.h>

#include <functional>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// ControlWindow logs only messages with this code. A control given another code, such as 'cncl',
// or no message at all leaves no entry, so an empty log speaks only for controls built with
// kInvoked.
const uint32 kInvoked = 'ctl1';
// Tests compare pixels with this colour: the face of a released button must show it, and the
// washed-out outline of a disabled button is worked out from it. Changing it means changing those
// expected values too.
const rgb_color kPanel = make_color(216, 216, 216);

// A window on a grey panel that keeps every message its controls send it
// (controls without a target send to their window).
class ControlWindow : public BWindow, public MessageLog {
public:
	// The frame is in screen coordinates; Bounds() starts at (0, 0) and runs to (300, 200). The
	// panel fills it from the origin, so a control's frame in the panel is also its frame in
	// window coordinates, which lets tests aim clicks with the frames they built.
	ControlWindow()
		:
		BWindow(BRect(100, 100, 400, 300), "controls", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		fPanel = new BView(Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		fPanel->SetViewColor(kPanel);
		AddChild(fPanel);
	}

	BView* Panel() const { return fPanel; }

	// Runs in the window's thread, while the tests read the log from theirs. Messages with other
	// codes must go on to BWindow, which handles the window's own traffic.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != kInvoked) {
			BWindow::MessageReceived(message);
			return;
		}
		Add(*message);
	}

private:
	BView* fPanel;
};


// Each test gets a fresh window. It adds controls, shows the window, sends input and then
// synchronizes before reading anything, because the window works in its own thread. Where a
// message is expected, the log's WaitFor() does that; where none may come, Settle() does, since an
// absence cannot be waited for.
class ControlTest : public testing::Test {
protected:
	void SetUp() override { fWindow = new ControlWindow; }
	// The window is closed through the helper, not deleted: a looper ends by its own Quit(). The
	// controls go with it.
	void TearDown() override { Close(fWindow); }

	// Hands back the pointer with its own type, so a test can build, attach and keep a control in
	// one statement. The panel owns the control from then on, so tests must not delete it. No lock
	// is taken here: the tests add everything before Show().
	template<typename T>
	T* Add(T* control)
	{
		fWindow->Panel()->AddChild(control);
		return control;
	}

	void Show() { ShowAndWait(fWindow); }

	// Waits until what the window was sent so far has been handled, and
	// what that handling sent in turn as well.
	void Settle()
	{
		// A failed ASSERT returns from Settle() only. The test is marked as failed, but the
		// calling test carries on with its next line.
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	int32 ValueOf(BControl* control)
	{
		// Neither on nor off, so a value that was never read cannot pass for a real one.
		int32 value = -1;
		Locked(fWindow, [&] { value = control->Value(); });
		return value;
	}

	// Reads what has been drawn so far. After a change of state, call Settle() first, or the old
	// drawing may still be there.
	rgb_color Pixel(float x, float y) { return TestInterface::PixelAt(fWindow, BPoint(x, y)); }

	ControlWindow* fWindow;
};


// The middle of a control in window coordinates, and a point well outside it.
BPoint Middle(BRect frame)
{
	// For kButtonFrame this gives (60, 32.5).
	return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

// Still inside the 300 by 200 window, but below every control the tests add, the lowest of which
// ends at y = 95.
const BPoint kOutside(290, 190);
const BRect kButtonFrame(20, 20, 100, 45);

}	// namespace


TEST_F(ControlTest, ButtonIsOnOnlyWhileHeldOverIt)
{
	BButton* button = Add(new BButton(kButtonFrame, "button", "Press", new BMessage(kInvoked)));
	Show();

	ASSERT_EQ(TestInterface::MouseDown(fWindow, Middle(kButtonFrame)), B_OK);
	Settle();
	EXPECT_EQ(ValueOf(button), B_CONTROL_ON);
	// Drawn pressed: the face darkens.
	EXPECT_TRUE(SameRGB(Pixel(24, 24), ControlLook::PressedColor())) << Pixel(24, 24);

	// The button is passed as still held, so this is a drag off the control and not a plain move.
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, kOutside, B_PRIMARY_MOUSE_BUTTON), B_OK);
	Settle();
	EXPECT_EQ(ValueOf(button), B_CONTROL_OFF);
	EXPECT_TRUE(SameRGB(Pixel(24, 24), kPanel)) << Pixel(24, 24);

	ASSERT_EQ(TestInterface::MouseMoved(fWindow, Middle(kButtonFrame), B_PRIMARY_MOUSE_BUTTON),
		B_OK);
	Settle();
	EXPECT_EQ(ValueOf(button), B_CONTROL_ON);
}


TEST_F(ControlTest, ButtonReleasedOutsideSendsNothing)
{
	BButton* button = Add(new BButton(kButtonFrame, "button", "Press", new BMessage(kInvoked)));
	Show();

	ASSERT_EQ(TestInterface::MouseDown(fWindow, Middle(kButtonFrame)), B_OK);
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, kOutside, B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, kOutside), B_OK);
	// All three events must have been handled before the empty log below means anything.
	Settle();

	EXPECT_EQ(ValueOf(button), B_CONTROL_OFF);
	EXPECT_TRUE(fWindow->Messages().empty());
}


TEST_F(ControlTest, ButtonReleasedOverItInvokesWithWhenAndSource)
{
	BButton* button = Add(new BButton(kButtonFrame, "button", "Press", new BMessage(kInvoked)));
	Show();

	// Taken before the click, as a lower bound for the time the message carries.
	bigtime_t before = system_time();
	ASSERT_EQ(TestInterface::Click(fWindow, Middle(kButtonFrame)), B_OK);
	ASSERT_TRUE(fWindow->WaitFor(1));
	// WaitFor(1) is content with the first message. Settling as well lets a surplus one arrive, so
	// that the count of exactly one is a real check.
	Settle();

	std::vector<BMessage> sent = fWindow->Messages();
	ASSERT_EQ(sent.size(), 1u);
	void* source = NULL;
	int64 when = 0;
	EXPECT_EQ(sent[0].FindPointer("source", &source), B_OK);
	// The field holds a bare address, so it is compared with the address of the BControl part,
	// which need not be that of the whole button.
	EXPECT_EQ(source, static_cast<BControl*>(button));
	EXPECT_EQ(sent[0].FindInt64("when", &when), B_OK);
	EXPECT_GE(when, before);
	EXPECT_EQ(ValueOf(button), B_CONTROL_OFF);
	// The model message is not changed by sending.
	Locked(fWindow, [&] { EXPECT_FALSE(button->Message()->HasInt64("when")); });
}


TEST_F(ControlTest, DisabledButtonIgnoresMouseAndKeysAndIsWashedOut)
{
	BButton* button = Add(new BButton(kButtonFrame, "button", "Press", new BMessage(kInvoked)));
	Show();
	// Pixel (21, 20), on the top edge one to the right of the corner. It is read while the button
	// is enabled, as the base for the washed-out colour below.
	rgb_color outline = Pixel(kButtonFrame.left + 1, kButtonFrame.top);
	EXPECT_TRUE(SameRGB(outline, ControlLook::ShadowColor())) << outline;

	// Enter goes to the default button whatever has the focus.
	Locked(fWindow, [&] {
		button->MakeDefault(true);
		button->SetEnabled(false);
	});
	Settle();
	// Half-way from the outline colour towards the panel.
	rgb_color washed = Pixel(kButtonFrame.left + 1, kButtonFrame.top);
	// Half-way to the panel's 216: an outline of 96 gives (96 + 216) / 2 = 156.
	EXPECT_TRUE(SameRGB(washed, make_color(156, 156, 156))) << washed;

	ASSERT_EQ(TestInterface::MouseDown(fWindow, Middle(kButtonFrame)), B_OK);
	Settle();
	// Checked while the mouse is still down, as an enabled button would be on at this moment.
	EXPECT_EQ(ValueOf(button), B_CONTROL_OFF);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, Middle(kButtonFrame)), B_OK);
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
	Settle();
	EXPECT_TRUE(fWindow->Messages().empty());
}


TEST_F(ControlTest, SpaceAndEnterInvokeTheFocusedButton)
{
	BButton* button = Add(new BButton(kButtonFrame, "button", "Press", new BMessage(kInvoked)));
	Show();
	// The button has the focus but is not the default button, so Enter has to reach it by way of
	// the focus here.
	Locked(fWindow, [&] { button->MakeFocus(true); });

	ASSERT_EQ(TestInterface::TypeKey(fWindow, " "), B_OK);
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
	// One message for each key.
	ASSERT_TRUE(fWindow->WaitFor(2));
	EXPECT_EQ(ValueOf(button), B_CONTROL_OFF);
}


TEST_F(ControlTest, EnterInvokesTheDefaultButtonWhereverTheFocusIs)
{
	// Its code differs from kInvoked, so if Enter went to this button by mistake, the wait for a
	// logged message would fail.
	BButton* cancel = Add(new BButton(BRect(20, 20, 100, 45), "cancel", "Cancel",
		new BMessage('cncl')));
	BButton* ok = Add(new BButton(BRect(110, 20, 190, 45), "ok", "OK", new BMessage(kInvoked)));
	BCheckBox* box = Add(new BCheckBox(BRect(20, 60, 190, 80), "box", "Box", NULL));
	Locked(fWindow, [&] { ok->MakeDefault(true); });
	Show();
	Locked(fWindow, [&] {
		EXPECT_EQ(fWindow->DefaultButton(), ok);
		EXPECT_TRUE(ok->IsDefault());
		EXPECT_FALSE(cancel->IsDefault());
		box->MakeFocus(true);
	});

	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
	ASSERT_TRUE(fWindow->WaitFor(1));
	Settle();
	void* source = NULL;
	fWindow->Messages()[0].FindPointer("source", &source);
	EXPECT_EQ(source, static_cast<BControl*>(ok));
	// The check box had the focus, yet Enter must not have toggled it.
	EXPECT_EQ(ValueOf(box), B_CONTROL_OFF);
}


TEST_F(ControlTest, DefaultButtonMovesAndCanBeCleared)
{
	BButton* first = Add(new BButton(BRect(20, 20, 100, 45), "first", "First",
		new BMessage(kInvoked)));
	BButton* second = Add(new BButton(BRect(110, 20, 190, 45), "second", "Second",
		new BMessage(kInvoked)));
	Show();

	Locked(fWindow, [&] {
		first->MakeDefault(true);
		// The default can be set from the button or from the window. Either way both sides must
		// agree, and the former default button must lose its state.
		fWindow->SetDefaultButton(second);
		EXPECT_EQ(fWindow->DefaultButton(), second);
		EXPECT_FALSE(first->IsDefault());
		EXPECT_TRUE(second->IsDefault());

		fWindow->SetDefaultButton(NULL);
		EXPECT_EQ(fWindow->DefaultButton(), (BButton*)NULL);
		EXPECT_FALSE(second->IsDefault());
	});
	// With no default button and no control given the focus, Enter has nothing to invoke.
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\n"), B_OK);
	Settle();
	EXPECT_TRUE(fWindow->Messages().empty());
}


TEST_F(ControlTest, DefaultButtonPreferredSizeMakesRoomForItsRing)
{
	BButton* button = Add(new BButton(BRect(0, 0, 1, 1), "button", "OK", NULL));
	float width = 0, height = 0, defaultWidth = 0, defaultHeight = 0;
	Locked(fWindow, [&] {
		button->GetPreferredSize(&width, &height);
		button->MakeDefault(true);
		button->GetPreferredSize(&defaultWidth, &defaultHeight);
	});
	// The frame of 1 by 1 does not count. The width is an exact minimum, while the height is only
	// bounded from below. As default, the button asks for 6 more each way, so 75 becomes 81.
	EXPECT_EQ(width, 75);		// a short label still gets the least width
	EXPECT_GT(height, 12);
	EXPECT_EQ(defaultWidth, width + 6);
	EXPECT_EQ(defaultHeight, height + 6);
}


TEST_F(ControlTest, CheckBoxTogglesOnEachClickAndInvokes)
{
	const BRect frame(20, 20, 190, 40);
	BCheckBox* box = Add(new BCheckBox(frame, "box", "Check", new BMessage(kInvoked)));
	Show();

	const int32 kAfterClicks[] = { B_CONTROL_ON, B_CONTROL_OFF, B_CONTROL_ON };
	size_t clicks = 0;
	for (int32 expected : kAfterClicks) {
		ASSERT_EQ(TestInterface::Click(fWindow, Middle(frame)), B_OK);
		clicks++;
		// The log is not emptied between clicks, so the number to wait for is the running total:
		// the third click waits for three messages.
		ASSERT_TRUE(fWindow->WaitFor(clicks));
		EXPECT_EQ(ValueOf(box), expected) << "after click " << clicks;
	}
}


TEST_F(ControlTest, CheckBoxIsLeftAloneByAPressReleasedOutsideAndBySetValue)
{
	const BRect frame(20, 20, 190, 40);
	BCheckBox* box = Add(new BCheckBox(frame, "box", "Check", new BMessage(kInvoked)));
	Show();

	ASSERT_EQ(TestInterface::MouseDown(fWindow, Middle(frame)), B_OK);
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, kOutside, B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, kOutside), B_OK);
	Settle();
	EXPECT_EQ(ValueOf(box), B_CONTROL_OFF);

	// Setting the value from code changes it without invoking. The empty log at the end covers
	// both this and the abandoned press.
	Locked(fWindow, [&] { box->SetValue(B_CONTROL_ON); });
	Settle();
	EXPECT_EQ(ValueOf(box), B_CONTROL_ON);
	EXPECT_TRUE(fWindow->Messages().empty());
}


TEST_F(ControlTest, CheckBoxDrawsItsCrossOnlyWhenOn)
{
	// The 13 pixels run from x = 21 to 33, with 27 in the middle; y = 30 is half-way between 20
	// and 40.
	const BRect frame(20, 20, 190, 40);
	BCheckBox* box = Add(new BCheckBox(frame, "box", "Check", NULL));
	Show();
	// The box is 13 pixels from x = 21, centred vertically: the field's
	// centre is at (27, 30).
	EXPECT_TRUE(SameRGB(Pixel(27, 30), ControlLook::FieldColor())) << Pixel(27, 30);

	Locked(fWindow, [&] { box->SetValue(B_CONTROL_ON); });
	Settle();
	EXPECT_TRUE(SameRGB(Pixel(27, 30), ControlLook::TextColor())) << Pixel(27, 30);
}


TEST_F(ControlTest, SpaceTogglesTheFocusedCheckBox)
{
	BCheckBox* box = Add(new BCheckBox(BRect(20, 20, 190, 40), "box", "Check",
		new BMessage(kInvoked)));
	Show();
	Locked(fWindow, [&] { box->MakeFocus(true); });

	ASSERT_EQ(TestInterface::TypeKey(fWindow, " "), B_OK);
	ASSERT_TRUE(fWindow->WaitFor(1));
	EXPECT_EQ(ValueOf(box), B_CONTROL_ON);
}


TEST_F(ControlTest, ChoosingARadioButtonTurnsItsSiblingsOff)
{
	const BRect frames[] = {
		BRect(20, 20, 190, 40), BRect(20, 45, 190, 65), BRect(20, 70, 190, 90) };
	BRadioButton* radios[3];
	for (int i = 0; i < 3; i++) {
		radios[i] = Add(new BRadioButton(frames[i], "radio", "Choice",
			new BMessage(kInvoked)));
	}
	// A radio button of another parent is another group.
	BView* other = Add(new BView(BRect(200, 20, 290, 60), "other", B_FOLLOW_NONE, B_WILL_DRAW));
	BRadioButton* elsewhere = new BRadioButton(BRect(0, 0, 80, 20), "elsewhere", "Other", NULL);
	other->AddChild(elsewhere);
	// The first radio button and the one in the other view are both on at the start. The latter
	// must still be on after all the clicks.
	Locked(fWindow, [&] {
		radios[0]->SetValue(B_CONTROL_ON);
		elsewhere->SetValue(B_CONTROL_ON);
	});
	Show();

	struct Step { int click; int32 values[3]; };
	const Step kSteps[] = {
		{ 1, { B_CONTROL_OFF, B_CONTROL_ON, B_CONTROL_OFF } },
		{ 2, { B_CONTROL_OFF, B_CONTROL_OFF, B_CONTROL_ON } },
		// Clicking the one that is on keeps it on.
		{ 2, { B_CONTROL_OFF, B_CONTROL_OFF, B_CONTROL_ON } },
	};
	size_t clicks = 0;
	for (const Step& step : kSteps) {
		ASSERT_EQ(TestInterface::Click(fWindow, Middle(frames[step.click])), B_OK);
		clicks++;
		// The third step changes no value but still has to send a message, or this wait for three
		// would fail.
		ASSERT_TRUE(fWindow->WaitFor(clicks));
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(ValueOf(radios[i]), step.values[i]) << "click " << clicks << ", radio " << i;
	}
	EXPECT_EQ(ValueOf(elsewhere), B_CONTROL_ON);
}


TEST_F(ControlTest, SettingARadioButtonOnTurnsItsSiblingsOffWithoutInvoking)
{
	BRadioButton* first = Add(new BRadioButton(BRect(20, 20, 190, 40), "first", "First",
		new BMessage(kInvoked)));
	BRadioButton* second = Add(new BRadioButton(BRect(20, 45, 190, 65), "second", "Second",
		new BMessage(kInvoked)));
	Show();

	Locked(fWindow, [&] {
		// The second call must turn the first button off again. Turning the second off afterwards
		// leaves the group with none on, which is allowed from code.
		first->SetValue(B_CONTROL_ON);
		second->SetValue(B_CONTROL_ON);
		EXPECT_EQ(first->Value(), B_CONTROL_OFF);
		// Turning one off leaves the others as they are.
		second->SetValue(B_CONTROL_OFF);
		EXPECT_EQ(first->Value(), B_CONTROL_OFF);
	});
	Settle();
	EXPECT_TRUE(fWindow->Messages().empty());
}


TEST_F(ControlTest, DisabledCheckBoxAndRadioButtonIgnoreClicks)
{
	BCheckBox* box = Add(new BCheckBox(BRect(20, 20, 190, 40), "box", "Check",
		new BMessage(kInvoked)));
	BRadioButton* radio = Add(new BRadioButton(BRect(20, 45, 190, 65), "radio", "Radio",
		new BMessage(kInvoked)));
	// Disabled before the window is shown, so they never take input in an enabled state.
	Locked(fWindow, [&] {
		box->SetEnabled(false);
		radio->SetEnabled(false);
	});
	Show();

	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(100, 30)), B_OK);
	ASSERT_EQ(TestInterface::Click(fWindow, BPoint(100, 55)), B_OK);
	Settle();
	EXPECT_EQ(ValueOf(box), B_CONTROL_OFF);
	EXPECT_EQ(ValueOf(radio), B_CONTROL_OFF);
	EXPECT_TRUE(fWindow->Messages().empty());
}


TEST_F(ControlTest, TabSkipsDisabledControls)
{
	// Tab follows the order in which the controls were added, so from the first it would reach the
	// disabled one next and has to pass on to the last.
	BCheckBox* first = Add(new BCheckBox(BRect(20, 20, 190, 40), "first", "First", NULL));
	BCheckBox* disabled = Add(new BCheckBox(BRect(20, 45, 190, 65), "disabled", "Off", NULL));
	BButton* last = Add(new BButton(BRect(20, 70, 100, 95), "last", "Last", NULL));
	Locked(fWindow, [&] {
		disabled->SetEnabled(false);
		first->MakeFocus(true);
	});
	Show();

	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\t"), B_OK);
	Settle();
	Locked(fWindow, [&] { EXPECT_EQ(fWindow->CurrentFocus(), last); });

	// Enabled again, it is reached again.
	Locked(fWindow, [&] {
		// Tab has moved the focus to the last control, so it is put back on the first to repeat
		// the same step.
		disabled->SetEnabled(true);
		first->MakeFocus(true);
	});
	ASSERT_EQ(TestInterface::TypeKey(fWindow, "\t"), B_OK);
	Settle();
	Locked(fWindow, [&] { EXPECT_EQ(fWindow->CurrentFocus(), disabled); });
}


// A handler in a looper of its own, for controls with a target.
class TargetLooper : public BLooper, public MessageLog {
public:
	TargetLooper() : BLooper("control target") {}

	// Unlike ControlWindow it keeps every message, whatever its code, and passes none on.
	void MessageReceived(BMessage* message) override { Add(*message); }
};


TEST_F(ControlTest, ControlWithATargetSendsThereAndNotToItsWindow)
{
	TargetLooper* target = new TargetLooper;
	// The looper handles messages in its own thread, which has to run before the wait below can
	// succeed.
	target->Run();
	BButton* button = Add(new BButton(kButtonFrame, "button", "Press", new BMessage(kInvoked)));
	button->SetTarget(BMessenger(target));
	Show();

	ASSERT_EQ(TestInterface::Click(fWindow, Middle(kButtonFrame)), B_OK);
	// An EXPECT, so that a failed wait still gets to the Quit() at the end.
	EXPECT_TRUE(target->WaitFor(1));
	// This settles the window only; the target's message has been waited for separately.
	Settle();
	EXPECT_TRUE(fWindow->Messages().empty());

	// Quit() must be called with the looper locked. It also destroys the looper, so the pointer
	// must not be used or deleted afterwards.
	target->Lock();
	target->Quit();
}
