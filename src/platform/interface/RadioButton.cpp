#include <interface/RadioButton.h>

#include <interface/ControlLook.h>

#include <cmath>

namespace {

const float kKnobSize = 12;		// right - left of the knob
const float kKnobLeft = 1;
const float kLabelGap = 6;		// between the knob and the label

}	// namespace


BRadioButton::BRadioButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPressed(false)
{
}


BRadioButton::~BRadioButton()
{
}


void BRadioButton::Draw(BRect updateRect)
{
	ControlLook::DrawRadioButton(this, KnobFrame(), Value() != B_CONTROL_OFF, fPressed);
	BRect label = ControlLook::DrawLabel(this, Label(), LabelFrame());
	if (IsFocus() && IsEnabled() && Label() != NULL && Label()[0] != '\0')
		ControlLook::DrawFocusMark(this, label);
	if (!IsEnabled())
		ControlLook::WashOut(this, Bounds());
}


void BRadioButton::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	fPressed = true;
	BeginTracking();
	Invalidate(KnobFrame());
}


void BRadioButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!IsTracking())
		return;
	bool inside = Bounds().Contains(where);
	if (inside == fPressed)
		return;
	fPressed = inside;
	Invalidate(KnobFrame());
}


void BRadioButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	fPressed = false;
	Invalidate(KnobFrame());
	if (!IsEnabled() || !Bounds().Contains(where))
		return;
	SetValue(B_CONTROL_ON);
	Invoke();
}


void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || (bytes[0] != B_SPACE && bytes[0] != B_ENTER)) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	if (!IsEnabled())
		return;
	SetValue(B_CONTROL_ON);
	Invoke();
}


void BRadioButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// A button turned on before it joined its group wins over the group.
	if (Value() != B_CONTROL_OFF)
		_TurnOffSiblings();
}


void BRadioButton::SetValue(int32 value)
{
	BControl::SetValue(value);
	if (value != B_CONTROL_OFF)
		_TurnOffSiblings();
}


void BRadioButton::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float labelWidth = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
	float textHeight = std::ceil(fontHeight.ascent + fontHeight.descent);
	if (width != NULL)
		*width = kKnobLeft + kKnobSize + kLabelGap + labelWidth + 1;
	if (height != NULL)
		*height = std::max(kKnobSize + 2, textHeight + 2);
}


BRect BRadioButton::KnobFrame() const
{
	BRect bounds = Bounds();
	float top = bounds.top + std::floor((bounds.Height() - kKnobSize) / 2);
	return BRect(bounds.left + kKnobLeft, top, bounds.left + kKnobLeft + kKnobSize,
		top + kKnobSize);
}


BRect BRadioButton::LabelFrame() const
{
	BRect bounds = Bounds();
	bounds.left = KnobFrame().right + kLabelGap;
	return bounds;
}


void BRadioButton::_TurnOffSiblings()
{
	BView* parent = Parent();
	if (parent == NULL)
		return;
	for (int32 i = 0; i < parent->CountChildren(); i++) {
		BRadioButton* sibling = dynamic_cast<BRadioButton*>(parent->ChildAt(i));
		if (sibling != NULL && sibling != this && sibling->Value() != B_CONTROL_OFF)
			sibling->BControl::SetValue(B_CONTROL_OFF);
	}
}
