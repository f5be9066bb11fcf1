/*
 * Follows a press on a control with a mark and leaves the look and the next value to the subclass.
 * MouseDown() starts tracking, MouseMoved() switches fPressed as the pointer crosses the bounds,
 * and MouseUp() chooses only on a release inside. Mouse and keyboard both end in _Choose().
 */
#include <interface/MarkControl.h>

#include <interface/ControlLook.h>

#include <cmath>

namespace {

const float kMarkSize = 12;		// right - left of the mark
const float kMarkLeft = 1;
const float kLabelGap = 6;		// between the mark and the label

}	// namespace


namespace BPrivate {

MarkControl::MarkControl(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPressed(false)
{
}


MarkControl::~MarkControl()
{
}


void MarkControl::Draw(BRect updateRect)
{
	DrawMark(MarkFrame(), Value() != B_CONTROL_OFF, fPressed);
	BRect label = ControlLook::DrawLabel(this, Label(), LabelFrame());
	if (IsFocus() && IsEnabled() && Label() != NULL && Label()[0] != '\0')
		ControlLook::DrawFocusMark(this, label);
	// This comes last so that it covers the mark and the label already drawn.
	if (!IsEnabled())
		ControlLook::WashOut(this, Bounds());
}


void MarkControl::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	fPressed = true;
	BeginTracking();
	Invalidate(MarkFrame());
}


void MarkControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!IsTracking())
		return;
	bool inside = Bounds().Contains(where);
	if (inside == fPressed)
		return;
	fPressed = inside;
	Invalidate(MarkFrame());
}


void MarkControl::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	// The press is ended before the checks below, so a release outside, or on a control disabled
	// meanwhile, still clears the pressed look.
	SetTracking(false);
	fPressed = false;
	Invalidate(MarkFrame());
	if (!IsEnabled() || !Bounds().Contains(where))
		return;
	_Choose();
}


void MarkControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || (bytes[0] != B_SPACE && bytes[0] != B_ENTER)) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	// A disabled control swallows the key instead of passing it on.
	if (!IsEnabled())
		return;
	_Choose();
}


void MarkControl::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float labelWidth = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
	float textHeight = std::ceil(fontHeight.ascent + fontHeight.descent);
	if (width != NULL)
		*width = kMarkLeft + kMarkSize + kLabelGap + labelWidth + 1;
	if (height != NULL)
		*height = std::max(kMarkSize + 2, textHeight + 2);
}


BRect MarkControl::MarkFrame() const
{
	BRect bounds = Bounds();
	// Rounding down keeps the mark on whole pixels: a height of 17 gives floor(2.5) = 2.
	float top = bounds.top + std::floor((bounds.Height() - kMarkSize) / 2);
	return BRect(bounds.left + kMarkLeft, top, bounds.left + kMarkLeft + kMarkSize,
		top + kMarkSize);
}


BRect MarkControl::LabelFrame() const
{
	BRect bounds = Bounds();
	bounds.left = MarkFrame().right + kLabelGap;
	return bounds;
}


void MarkControl::_Choose()
{
	// The value is set first, so whoever handles the invocation finds the new one.
	SetValue(ClickedValue());
	Invoke();
}

}	// namespace BPrivate
