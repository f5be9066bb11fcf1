/*
 * Draws text with B_OP_OVER, which leaves the background between the glyphs alone, and recolours
 * it on request.
 */
#include "ZStringView.h"


ZStringView::ZStringView(BRect frame, const char* name, const char* text,
	uint32 resizingMode, uint32 flags)
	:
	BStringView(frame, name, text, resizingMode, flags)
{
	SetDrawingMode(B_OP_OVER);
}


void
ZStringView::SetEnabled(bool on)
{
	if (on)
		SetHighColor(0, 0, 0);
	else
		SetHighColor(128, 128, 128);
	SetLowColor(0, 0, 0);
	Invalidate();
}
