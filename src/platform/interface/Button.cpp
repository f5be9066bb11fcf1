/*
 * Runs a push button from press to invocation, with the control's value serving as the pressed
 * look that Draw shows. MouseDown starts tracking, MouseMoved switches the value as the pointer
 * leaves and returns, and MouseUp invokes only over the button. The default state lives both in
 * fDrawAsDefault and in the window's default button, and MakeDefault and the attach and detach
 * hooks keep the two in step.
 */
#include <interface/Button.h>

#include <interface/ControlLook.h>
#include <interface/Window.h>

#include <cmath>

namespace {

const float kMinimumWidth = 75;
const float kLabelMargin = 20;		// both sides together
const float kHeightMargin = 12;		// above and below the text together
const float kDefaultRing = 3;		// on each side
// How long a key press shows the button pressed before it is let go.
const bigtime_t kKeyPressShown = 50000;

}	// namespace


BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fDrawAsDefault(false)
{
}


BButton::~BButton()
{
}


void BButton::Draw(BRect updateRect)
{
	bool pressed = Value() != B_CONTROL_OFF;
	BRect face = ControlLook::DrawButtonFrame(this, Bounds(), pressed, fDrawAsDefault);
	BRect label = ControlLook::DrawLabel(this, Label(), face, B_ALIGN_CENTER);
	if (IsFocus() && IsEnabled() && !pressed && Label() != NULL && Label()[0] != '\0')
		ControlLook::DrawFocusMark(this, label);
	if (!IsEnabled())
		ControlLook::WashOut(this, Bounds());
}


void BButton::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	SetValue(B_CONTROL_ON);
	BeginTracking();
}


void BButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!IsTracking())
		return;
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}


void BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	// Enabled is asked again, since the button may have been disabled while the mouse was held
	// down.
	if (IsEnabled() && Bounds().Contains(where))
		Invoke();
	SetValue(B_CONTROL_OFF);
}


void BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || (bytes[0] != B_SPACE && bytes[0] != B_ENTER)) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	// A disabled button swallows Space and Enter here; they are not passed on to BControl.
	if (!IsEnabled())
		return;

	// Shown pressed for a moment, so that the press is seen.
	SetValue(B_CONTROL_ON);
	if (BWindow* window = Window()) {
		// Draws the pressed look now, as the snooze holds up this thread and the button would
		// otherwise be let go before it was seen.
		window->UpdateIfNeeded();
		snooze(kKeyPressShown);
	}
	Invoke();
	SetValue(B_CONTROL_OFF);
}


void BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// MakeDefault on an unattached button could only set the flag, so the window is told here.
	if (fDrawAsDefault)
		Window()->_SetDefaultButton(this, this);
}


void BButton::DetachedFromWindow()
{
	// The window must not go on pointing to a button that has left it. The flag stays set, so
	// attaching again makes it the default once more.
	if (Window() != NULL && Window()->DefaultButton() == this)
		Window()->_SetDefaultButton(NULL, NULL);
	BControl::DetachedFromWindow();
}


void BButton::MakeDefault(bool isDefault)
{
	BWindow* window = Window();
	if (window == NULL) {
		_SetDrawAsDefault(isDefault);
		return;
	}

	BButton* current = window->DefaultButton();
	if (isDefault) {
		if (current != NULL && current != this)
			current->_SetDrawAsDefault(false);
		window->_SetDefaultButton(this, this);
	} else if (current == this) {
		window->_SetDefaultButton(NULL, NULL);
	}
	_SetDrawAsDefault(isDefault);
}


bool BButton::IsDefault() const
{
	return fDrawAsDefault;
}


void BButton::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float labelWidth = Label() != NULL ? StringWidth(Label()) : 0;
	// A label 50 wide needs 70 and gets 75; one 80.3 wide gets 81 + 20 = 101, or 107 with the
	// default ring.
	float w = std::max(kMinimumWidth, std::ceil(labelWidth) + kLabelMargin);
	float h = std::ceil(fontHeight.ascent + fontHeight.descent) + kHeightMargin;
	if (fDrawAsDefault) {
		w += 2 * kDefaultRing;
		h += 2 * kDefaultRing;
	}
	if (width != NULL)
		*width = w;
	if (height != NULL)
		*height = h;
}


void BButton::_SetDrawAsDefault(bool isDefault)
{
	if (isDefault == fDrawAsDefault)
		return;
	fDrawAsDefault = isDefault;
	Invalidate();
}


// Defined here because it reaches into BButton.
void BWindow::SetDefaultButton(BButton* button)
{
	// This also covers NULL when there is no default button, so fDefaultButton is not NULL in the
	// else branch below.
	if (button == fDefaultButton)
		return;
	if (button != NULL)
		button->MakeDefault(true);
	else
		fDefaultButton->MakeDefault(false);
}
