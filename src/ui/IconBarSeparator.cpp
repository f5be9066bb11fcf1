/*
 * Paints a grey vertical line and, one pixel right and down, a white one; at a height of 22 they
 * run from 2 to 19 and from 3 to 20.
 */
#include "IconBarSeparator.h"


IconBarSeparator::IconBarSeparator(BRect frame, const char* name, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	SetViewColor(216, 216, 216);
}


IconBarSeparator::~IconBarSeparator()
{
}


void
IconBarSeparator::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	float h = bounds.bottom - bounds.top;

	SetHighColor(150, 150, 150);
	StrokeLine(BPoint(0, 2), BPoint(0, h - 3));
	SetHighColor(255, 255, 255);
	StrokeLine(BPoint(1, 3), BPoint(1, h - 2));
}
