/*
 * Draws one line of text, placed afresh on each Draw from the current bounds, font and alignment,
 * so no measured width is kept and the setters only store and invalidate. An absent text and an
 * empty one draw alike but stay apart in fHasText.
 */
#include <interface/StringView.h>

#include <cmath>


BStringView::BStringView(BRect frame, const char* name, const char* text,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fText(text != NULL ? text : ""),
	fHasText(text != NULL),
	fAlign(B_ALIGN_LEFT)
{
}


BStringView::~BStringView()
{
}


void BStringView::AttachedToWindow()
{
	if (BView* parent = Parent()) {
		SetViewColor(parent->ViewColor());
		SetLowColor(parent->ViewColor());
	}
	BView::AttachedToWindow();
}


void BStringView::Draw(BRect updateRect)
{
	if (fText.empty())
		return;

	BRect bounds = Bounds();
	font_height height;
	GetFontHeight(&height);
	float width = StringWidth(fText.c_str());

	float x = bounds.left;
	// In bounds 100 wide a text of width 40 starts 30 from the left when centred and 60 when
	// right-aligned; a text wider than the bounds then starts left of them.
	if (fAlign == B_ALIGN_CENTER)
		x = bounds.left + (bounds.Width() - width) / 2;
	else if (fAlign == B_ALIGN_RIGHT)
		x = bounds.right - width;
	DrawString(fText.c_str(), BPoint(x, bounds.bottom - height.descent));
}


void BStringView::SetText(const char* text)
{
	fHasText = text != NULL;
	fText = text != NULL ? text : "";
	Invalidate();
}


const char* BStringView::Text() const
{
	return fHasText ? fText.c_str() : NULL;
}


void BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	fAlign = flag;
	Invalidate();
}


alignment BStringView::Alignment() const
{
	return fAlign;
}


void BStringView::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	if (width != NULL)
		*width = std::ceil(StringWidth(fText.c_str()));
	if (height != NULL)
		*height = std::ceil(fontHeight.ascent + fontHeight.descent + fontHeight.leading);
}
