#include "ConfigHeadLine.h"


namespace {

const float kTextLeft = 17;
// The baseline's distance from the bottom: 14 in a 19-pixel band.
const float kBaselineAboveBottom = 5;

}	// namespace


ConfigHeadLine::ConfigHeadLine(BRect frame, const char* name, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
}


ConfigHeadLine::~ConfigHeadLine()
{
}


void
ConfigHeadLine::Draw(BRect updateRect)
{
	// The band is painted here too, since SetText draws outside an update pass.
	rgb_color high = HighColor();
	SetHighColor(ViewColor());
	FillRect(Bounds());
	SetHighColor(high);

	DrawString(fText.String(), BPoint(kTextLeft, Bounds().Height() - kBaselineAboveBottom));

	BView::Draw(updateRect);
}


const char*
ConfigHeadLine::Text() const
{
	return fText.String();
}


void
ConfigHeadLine::SetText(const char* text)
{
	fText = text != NULL ? text : "";
	Draw(Bounds());
}
