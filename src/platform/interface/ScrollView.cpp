/*
 * Wraps a target view in a border and optional scroll bars. The constructor computes the outer
 * frame from the target's old place, then moves the target inside the border and puts the bars
 * beside it, all as children. The bars work on the target directly, so scrolling passes through
 * this class only for wheel messages, which it hands to one bar. Draw paints the border and the
 * corner between two bars and leaves the rest to the children.
 */
#include <interface/ScrollView.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/ControlLook.h>
#include <interface/ScrollBar.h>

namespace {

float BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		case B_NO_BORDER:
			break;
	}
	return 0;
}

// With a plain border and a vertical bar, a target at (10, 10, 109, 59) gives (9, 9, 124, 60): one
// pixel outwards on every side, then 14 more on the right.
BRect FrameAround(const BView* target, bool horizontal, bool vertical, border_style border)
{
	if (target == NULL)
		return BRect(0, 0, -1, -1);
	float size = BorderSize(border);
	BRect frame = target->Frame().InsetByCopy(-size, -size);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	return frame;
}

}	// namespace


BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	bool horizontal, bool vertical, border_style border)
	:
	BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
		flags | B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fHorizontalBar(NULL),
	fVerticalBar(NULL),
	fBorder(border)
{
	if (target == NULL)
		return;
	float size = BorderSize(border);
	BRect inside = target->Bounds().OffsetToCopy(size, size);
	// The target keeps its size; its origin moves from its place in the future parent to the
	// inside of the border. FrameAround has already read the old place, in the base initializer.
	target->MoveTo(size, size);
	AddChild(target);

	if (vertical) {
		// Coordinates are inclusive: starting one past the target and ending 14 past it makes the
		// bar 14 pixels wide.
		BRect frame(inside.right + 1, inside.top, inside.right + B_V_SCROLL_BAR_WIDTH,
			inside.bottom);
		fVerticalBar = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
		AddChild(fVerticalBar);
	}
	if (horizontal) {
		BRect frame(inside.left, inside.bottom + 1, inside.right,
			inside.bottom + B_H_SCROLL_BAR_HEIGHT);
		fHorizontalBar = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontalBar);
	}
	target->TargetedByScrollView(this);
}


BScrollView::~BScrollView()
{
	// The children go in any order; none may reach a deleted partner.
	if (fVerticalBar != NULL)
		fVerticalBar->SetTarget(NULL);
	if (fHorizontalBar != NULL)
		fHorizontalBar->SetTarget(NULL);
}


BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}


BView* BScrollView::Target() const
{
	return fTarget;
}


border_style BScrollView::Border() const
{
	return fBorder;
}


void BScrollView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		BScrollBar* bar = fVerticalBar != NULL ? fVerticalBar : fHorizontalBar;
		if (bar != NULL) {
			bar->MessageReceived(message);
			return;
		}
	}
	BView::MessageReceived(message);
}


void BScrollView::Draw(BRect)
{
	BRect bounds = Bounds();
	if (fVerticalBar != NULL && fHorizontalBar != NULL) {
		// The square where the two bars meet.
		BRect corner(fVerticalBar->Frame().left, fHorizontalBar->Frame().top,
			fVerticalBar->Frame().right, fHorizontalBar->Frame().bottom);
		SetHighColor(ControlLook::PanelColor());
		FillRect(corner);
	}
	switch (fBorder) {
		case B_FANCY_BORDER: {
			ControlLook::DrawSunkenBevel(this, bounds);
			bool focused = fTarget != NULL && fTarget->IsFocus();
			SetHighColor(focused ? ControlLook::FocusColor() : ControlLook::ShadowColor());
			StrokeRect(bounds.InsetByCopy(1, 1));
			break;
		}
		case B_PLAIN_BORDER:
			SetHighColor(ControlLook::ShadowColor());
			StrokeRect(bounds);
			break;
		case B_NO_BORDER:
			break;
	}
}
