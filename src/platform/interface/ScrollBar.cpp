/*
 * Implements a scroll bar that scrolls a target view along one axis. Clicks, thumb drags and wheel
 * turns all end in SetValue, which limits the value, redraws the thumb's old and new places and
 * calls ValueChanged to scroll the target. The part under the pointer and the drawing come from
 * the same geometry helpers, so what is seen is what is hit. Bar and target point at each other,
 * and SetTarget keeps both links in step. A bar whose maximum does not exceed its minimum is
 * disabled: it ignores input and shows no thumb.
 */
#include <interface/ScrollBar.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/ControlLook.h>
#include <interface/Window.h>

#include <algorithm>
#include <cmath>

namespace {

// A thumb never gets shorter than this, so that it stays easy to grab.
constexpr float kMinThumbLength = 12;
// The thumb's length when nobody set a proportion.
constexpr float kDefaultThumbLength = 20;
// Small steps per wheel notch.
constexpr float kWheelSteps = 3;

}	// namespace


BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	orientation direction)
	:
	BView(frame, name,
		direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
			: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
		B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(NULL),
	fOrientation(direction),
	fMin(min),
	fMax(max),
	fValue(min),
	fProportion(0),
	fSmallStep(1),
	fLargeStep(10),
	fPressed(kNoPart),
	fDragOffset(0)
{
	// Draw paints the bar itself, so no background needs to be filled in first.
	SetViewColor(B_TRANSPARENT_COLOR);
	// Must follow the initialisers: SetTarget reads the old target and picks the view's slot by
	// orientation.
	SetTarget(target);
}


BScrollBar::~BScrollBar()
{
	// Clears the target's pointer to this bar, which would otherwise dangle.
	SetTarget(NULL);
}


// #pragma mark - Value


void BScrollBar::SetValue(float value)
{
	// An empty or inverted range collapses to fMin; std::clamp must not be given a minimum above
	// its maximum.
	value = fMax > fMin ? std::clamp(value, fMin, fMax) : fMin;
	// An unchanged value ends here, with no redraw and no ValueChanged.
	if (value == fValue)
		return;
	// Measured before fValue changes, since the thumb's place is computed from it and the old
	// place must be redrawn too.
	BRect before = _ThumbFrame();
	fValue = value;
	_ThumbMoved(before);
	ValueChanged(value);
}


float BScrollBar::Value() const
{
	return fValue;
}


void BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == NULL)
		return;
	// Starts from the current scroll position so that the other axis stays where it is.
	BPoint where = fTarget->Bounds().LeftTop();
	if (fOrientation == B_HORIZONTAL)
		where.x = newValue;
	else
		where.y = newValue;
	fTarget->ScrollTo(where);
}


void BScrollBar::SetProportion(float proportion)
{
	// The proportion is the share of the track the thumb fills; 0 selects the default length.
	proportion = std::clamp(proportion, 0.0f, 1.0f);
	if (proportion == fProportion)
		return;
	BRect before = _ThumbFrame();
	fProportion = proportion;
	_ThumbMoved(before);
}


float BScrollBar::Proportion() const
{
	return fProportion;
}


void BScrollBar::SetRange(float min, float max)
{
	if (min == fMin && max == fMax)
		return;
	// The arrows change only when the bar is switched on or off; a list
	// that grows moves the thumb alone.
	bool wasEnabled = _IsEnabled();
	// Both the enabled state and the thumb must be taken from the old range, before the fields
	// change.
	BRect before = _ThumbFrame();
	fMin = min;
	fMax = max;
	if (_IsEnabled() != wasEnabled)
		Invalidate();
	else
		_ThumbMoved(before);
	// Brings the old value into the new range: 80 in a range cut to 0 to 50 becomes 50 and scrolls
	// the target. A value that still fits does nothing here.
	SetValue(fValue);
}


void BScrollBar::GetRange(float* min, float* max) const
{
	if (min != NULL)
		*min = fMin;
	if (max != NULL)
		*max = fMax;
}


void BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = smallStep;
	fLargeStep = largeStep;
}


void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != NULL)
		*smallStep = fSmallStep;
	if (largeStep != NULL)
		*largeStep = fLargeStep;
}


void BScrollBar::SetTarget(BView* target)
{
	// The reference picks the view's pointer for this bar's axis, and it is cleared only while it
	// still names this bar, so another bar's registration survives.
	if (fTarget != NULL) {
		BScrollBar*& slot = fOrientation == B_HORIZONTAL ? fTarget->fHorizontalScrollBar
			: fTarget->fVerticalScrollBar;
		if (slot == this)
			slot = NULL;
	}
	fTarget = target;
	if (target == NULL)
		return;
	BScrollBar*& slot = fOrientation == B_HORIZONTAL ? target->fHorizontalScrollBar
		: target->fVerticalScrollBar;
	// A view has one bar per axis. The displaced bar forgets the view, so it no longer scrolls it.
	if (slot != NULL && slot != this)
		slot->fTarget = NULL;
	slot = this;
}


BView* BScrollBar::Target() const
{
	return fTarget;
}


orientation BScrollBar::Orientation() const
{
	return fOrientation;
}


void BScrollBar::ScrollByWheel(float notches)
{
	// With a small step of 4, two notches move 2 * 4 * 3 = 24 units; SetValue stops at the ends of
	// the range.
	if (_IsEnabled())
		SetValue(fValue + notches * fSmallStep * kWheelSteps);
}


// #pragma mark - Input


void BScrollBar::MouseDown(BPoint where)
{
	if (!_IsEnabled())
		return;
	// Kept until MouseUp: it decides whether moves drag the thumb and which part is drawn pressed.
	fPressed = _PartAt(where);
	switch (fPressed) {
		case kDecrementArrow:
			SetValue(fValue - fSmallStep);
			break;
		case kIncrementArrow:
			SetValue(fValue + fSmallStep);
			break;
		case kTrackBefore:
			SetValue(fValue - fLargeStep);
			break;
		case kTrackAfter:
			SetValue(fValue + fLargeStep);
			break;
		case kThumb: {
			BRect thumb = _ThumbFrame();
			// Remembers how far into the thumb it was grabbed, so the first move does not make it
			// jump to the pointer.
			fDragOffset = _Along(where)
				- (fOrientation == B_VERTICAL ? thumb.top : thumb.left);
			break;
		}
		case kNoPart:
			return;
	}
	// Keeps pointer events coming to this view while the button is held, so a drag goes on outside
	// the bar and the release is still seen.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	Invalidate();
}


void BScrollBar::MouseUp(BPoint)
{
	if (fPressed == kNoPart)
		return;
	fPressed = kNoPart;
	Invalidate();
}


void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	// Arrows and track act once, on the press; only the thumb follows the pointer.
	if (fPressed != kThumb)
		return;
	BRect track = _TrackFrame();
	BRect thumb = _ThumbFrame();
	float trackStart = fOrientation == B_VERTICAL ? track.top : track.left;
	// Both heights are one less than their pixel counts, so the difference equals the free length
	// that _ThumbFrame shares out.
	float travel = fOrientation == B_VERTICAL ? track.Height() - thumb.Height()
		: track.Width() - thumb.Width();
	// A thumb that fills the track has nowhere to go, and travel is a divisor below.
	if (travel <= 0)
		return;
	float start = _Along(where) - fDragOffset - trackStart;
	// Undoes _ThumbFrame's mapping, rounded to whole units: 10 pixels into a travel of 50 over 0
	// to 200 gives 40. Positions past either end are cut off by SetValue.
	SetValue(std::round(fMin + start / travel * (fMax - fMin)));
}


void BScrollBar::MessageReceived(BMessage* message)
{
	if (message->what != B_MOUSE_WHEEL_CHANGED) {
		BView::MessageReceived(message);
		return;
	}
	float delta = 0;
	message->FindFloat(fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x",
		&delta);
	// Lets an ordinary vertical wheel move a horizontal bar when there is no sideways movement.
	if (delta == 0 && fOrientation == B_HORIZONTAL)
		message->FindFloat("be:wheel_delta_y", &delta);
	ScrollByWheel(delta);
}


// #pragma mark - Geometry


bool BScrollBar::_IsEnabled() const
{
	return fMax > fMin;
}


float BScrollBar::_Along(BPoint point) const
{
	return fOrientation == B_VERTICAL ? point.y : point.x;
}


float BScrollBar::_ArrowLength() const
{
	BRect bounds = Bounds();
	// Square arrows, but never more than half of a short bar each.
	float thickness = fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height();
	float length = fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width();
	// A bar 14 wide and 20 high gets min(14, floor(19 / 2)) = 9; the outer max keeps a tiny bar
	// from going negative.
	return std::max(0.0f, std::min(thickness, std::floor((length - 1) / 2)));
}


BRect BScrollBar::_TrackFrame() const
{
	BRect bounds = Bounds();
	float arrow = _ArrowLength();
	if (fOrientation == B_VERTICAL) {
		// An arrow covers its first pixel plus _ArrowLength() more, so the track starts one past
		// that. For a bar of height 199 and arrow length 14, it runs from 15 to 184.
		bounds.top += arrow + 1;
		bounds.bottom -= arrow + 1;
	} else {
		bounds.left += arrow + 1;
		bounds.right -= arrow + 1;
	}
	return bounds;
}


BRect BScrollBar::_ThumbFrame() const
{
	BRect track = _TrackFrame();
	// The edges are inclusive, so the pixel count is one more than the height: 15 to 184 is 170
	// pixels.
	float trackLength = (fOrientation == B_VERTICAL ? track.Height() : track.Width()) + 1;
	float length = fProportion > 0 ? trackLength * fProportion : kDefaultThumbLength;
	// A proportion of 0.25 on 170 pixels gives 42.5, rounded to 43; 0.01 would give 2 and is
	// raised to 12. The outer min comes last, so a track shorter than the minimum still holds its
	// thumb.
	length = std::min(trackLength, std::max(kMinThumbLength, std::round(length)));
	float share = fMax > fMin ? (fValue - fMin) / (fMax - fMin) : 0;
	// Only the space the thumb leaves free is shared out, so the maximum value puts its end on the
	// track's end. Halfway, (170 - 43) * 0.5 = 63.5 rounds to 64, and the thumb covers 79 to 121
	// on a track starting at 15.
	float start = std::round((trackLength - length) * share);
	if (fOrientation == B_VERTICAL) {
		track.top += start;
		track.bottom = track.top + length - 1;
	} else {
		track.left += start;
		track.right = track.left + length - 1;
	}
	return track;
}


// The track is plain: where the thumb was and is now is all that changes.
void BScrollBar::_ThumbMoved(BRect before)
{
	Invalidate(before | _ThumbFrame());
}


// Narrows down from the outside: first the bar, then the arrows beyond the track, then the track
// on each side of the thumb. The thumb is what remains, so the order of the tests matters.
BScrollBar::Part BScrollBar::_PartAt(BPoint where) const
{
	if (!Bounds().Contains(where))
		return kNoPart;
	BRect track = _TrackFrame();
	float along = _Along(where);
	float trackStart = fOrientation == B_VERTICAL ? track.top : track.left;
	float trackEnd = fOrientation == B_VERTICAL ? track.bottom : track.right;
	if (along < trackStart)
		return kDecrementArrow;
	if (along > trackEnd)
		return kIncrementArrow;
	BRect thumb = _ThumbFrame();
	float thumbStart = fOrientation == B_VERTICAL ? thumb.top : thumb.left;
	float thumbEnd = fOrientation == B_VERTICAL ? thumb.bottom : thumb.right;
	if (along < thumbStart)
		return kTrackBefore;
	if (along > thumbEnd)
		return kTrackAfter;
	return kThumb;
}


// #pragma mark - Drawing


void BScrollBar::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	BRect track = _TrackFrame();
	SetDrawingMode(B_OP_COPY);
	SetHighColor(tint_color(ControlLook::PanelColor(), B_DARKEN_2_TINT));
	FillRect(track);
	SetHighColor(ControlLook::DarkEdgeColor());
	StrokeRect(track);

	float arrow = _ArrowLength();
	BRect decrement = bounds;
	BRect increment = bounds;
	if (fOrientation == B_VERTICAL) {
		// Ends one pixel short of the track, matching _TrackFrame; the two must change together.
		decrement.bottom = decrement.top + arrow;
		increment.top = increment.bottom - arrow;
	} else {
		decrement.right = decrement.left + arrow;
		increment.left = increment.right - arrow;
	}
	// A moving thumb redraws the track alone.
	if (updateRect.Intersects(decrement))
		_DrawArrow(decrement, false, fPressed == kDecrementArrow);
	if (updateRect.Intersects(increment))
		_DrawArrow(increment, true, fPressed == kIncrementArrow);

	// A disabled bar keeps its arrows and empty track but gets no thumb.
	if (!_IsEnabled())
		return;
	BRect thumb = _ThumbFrame();
	SetHighColor(fPressed == kThumb ? ControlLook::PressedColor() : ControlLook::PanelColor());
	FillRect(thumb);
	// Inset by one pixel to leave room for the outline drawn along the frame.
	ControlLook::DrawRaisedBevel(this, thumb.InsetByCopy(1, 1));
	ControlLook::DrawOutline(this, thumb, ControlLook::ShadowColor());
}


void BScrollBar::_DrawArrow(BRect frame, bool increment, bool pressed)
{
	if (!frame.IsValid())
		return;
	SetHighColor(pressed ? ControlLook::PressedColor() : ControlLook::PanelColor());
	FillRect(frame);
	if (pressed)
		ControlLook::DrawSunkenBevel(this, frame.InsetByCopy(1, 1));
	else
		ControlLook::DrawRaisedBevel(this, frame.InsetByCopy(1, 1));
	ControlLook::DrawOutline(this, frame, ControlLook::ShadowColor());

	BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	// Whole coordinates are pixel centres, so flooring puts the arrow's axis on a pixel, not
	// between two.
	center.x = std::floor(center.x);
	center.y = std::floor(center.y);
	float size = std::max(1.0f, std::floor(frame.Width() / 4));
	SetHighColor(_IsEnabled() ? ControlLook::TextColor() : ControlLook::DarkEdgeColor());
	// The sign turns the triangle round: with size 4 an increment arrow has its base 2 before the
	// centre and its tip 2 after, pointing down or right; a negative tip swaps them.
	float tip = increment ? size : -size;
	if (fOrientation == B_VERTICAL) {
		FillTriangle(BPoint(center.x - size, center.y - tip / 2),
			BPoint(center.x + size, center.y - tip / 2), BPoint(center.x, center.y + tip / 2));
	} else {
		FillTriangle(BPoint(center.x - tip / 2, center.y - size),
			BPoint(center.x - tip / 2, center.y + size), BPoint(center.x + tip / 2, center.y));
	}
}
