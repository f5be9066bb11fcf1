#include <interface/CheckBox.h>

#include <interface/ControlLook.h>

#include <cmath>

namespace {

const float kBoxSize = 12;		// right - left of the box
const float kBoxLeft = 1;
const float kLabelGap = 6;		// between the box and the label

}	// namespace


BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPressed(false)
{
}


BCheckBox::~BCheckBox()
{
}


void BCheckBox::Draw(BRect updateRect)
{
	ControlLook::DrawCheckBox(this, BoxFrame(), Value() != B_CONTROL_OFF, fPressed);
	BRect label = ControlLook::DrawLabel(this, Label(), LabelFrame());
	if (IsFocus() && IsEnabled() && Label() != NULL && Label()[0] != '\0')
		ControlLook::DrawFocusMark(this, label);
	if (!IsEnabled())
		ControlLook::WashOut(this, Bounds());
}


void BCheckBox::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	fPressed = true;
	BeginTracking();
	Invalidate(BoxFrame());
}


void BCheckBox::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!IsTracking())
		return;
	bool inside = Bounds().Contains(where);
	if (inside == fPressed)
		return;
	fPressed = inside;
	Invalidate(BoxFrame());
}


void BCheckBox::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	fPressed = false;
	Invalidate(BoxFrame());
	if (!IsEnabled() || !Bounds().Contains(where))
		return;
	SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
	Invoke();
}


void BCheckBox::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float labelWidth = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
	float textHeight = std::ceil(fontHeight.ascent + fontHeight.descent);
	if (width != NULL)
		*width = kBoxLeft + kBoxSize + kLabelGap + labelWidth + 1;
	if (height != NULL)
		*height = std::max(kBoxSize + 2, textHeight + 2);
}


BRect BCheckBox::BoxFrame() const
{
	BRect bounds = Bounds();
	float top = bounds.top + std::floor((bounds.Height() - kBoxSize) / 2);
	return BRect(bounds.left + kBoxLeft, top, bounds.left + kBoxLeft + kBoxSize,
		top + kBoxSize);
}


BRect BCheckBox::LabelFrame() const
{
	BRect bounds = Bounds();
	bounds.left = BoxFrame().right + kLabelGap;
	return bounds;
}
