/*
 * Turns a signal colour into RGB values and paints it as a strip down the left edge of a grey
 * view.
 */
#include "ErrorView.h"


rgb_color
signal_rgb(signal_color color)
{
	switch (color) {
		case SIGNAL_RED:
			return make_color(184, 94, 94);
		case SIGNAL_ORANGE:
			return make_color(184, 94, 24);
		case SIGNAL_YELLOW:
			return make_color(232, 232, 0);
		case SIGNAL_BLUE:
			return make_color(94, 94, 184);
		case SIGNAL_GREEN:
			return make_color(94, 184, 94);
		// SIGNAL_GREY has no case of its own and lands here together with values outside the enum.
		default:
			return make_color(184, 184, 184);
	}
}


ErrorView::ErrorView(BRect frame, const char* name, signal_color color)
	:
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fColor(color)
{
	SetViewColor(216, 216, 216);
}


ErrorView::~ErrorView()
{
}


void
ErrorView::Draw(BRect update)
{
	BRect strip(0, 0, 33, Bounds().Height());
	if (!update.Intersects(strip))
		return;
	SetDrawingMode(B_OP_OVER);
	SetHighColor(signal_rgb(fColor));
	FillRect(strip, B_SOLID_HIGH);
}
