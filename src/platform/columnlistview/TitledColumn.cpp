/*
 * Draws a column's title and gives its cells the same text drawing, with _PlaceOf finding the
 * position for both. DrawTitle shortens the title and hands it to DrawString, which measures the
 * text when no width is given, while _DrawMeasuredString relies on the caller's width. The last
 * font and its height are kept between calls, so drawing changes the column's state.
 */
#include <columnlistview/TitledColumn.h>

#include <interface/ControlLook.h>
#include <interface/View.h>
#include <interface/ViewText.h>

#include <cmath>

BTitledColumn::BTitledColumn(const char* title, float width, float minWidth, float maxWidth,
	alignment align)
	:
	BColumn(width, minWidth, maxWidth, align),
	fTitle(title),
	fLastHeight{ 0, 0, 0 },
	fHasLastFont(false)
{
}


BTitledColumn::~BTitledColumn()
{
}


const char* BTitledColumn::Title() const
{
	return fTitle.String();
}


void BTitledColumn::SetTitle(const char* title)
{
	fTitle.SetTo(title);
}


void BTitledColumn::DrawTitle(BRect rect, BView* targetView)
{
	// Truncation works on a copy, so fTitle stays whole and shows again when the column is
	// widened.
	BString title(fTitle);
	BFont font;
	targetView->GetFont(&font);
	font.TruncateString(&title, B_TRUNCATE_END, rect.Width() - 2 * kTextMargin);
	targetView->SetHighColor(ControlLook::TextColor());
	DrawString(title.String(), targetView, rect);
}


void BTitledColumn::GetColumnName(BString* into) const
{
	if (into != NULL)
		into->SetTo(fTitle);
}


void BTitledColumn::DrawString(const char* text, BView* targetView, BRect rect, float width)
{
	const BFont& font = BPrivate::CurrentFont(targetView);
	if (width < 0)
		width = font.StringWidth(text);
	targetView->DrawString(text, _PlaceOf(rect, width, font));
}


void BTitledColumn::_DrawMeasuredString(const char* text, int32 length, BView* targetView,
	BRect rect, float width, const BFont& font)
{
	BPrivate::DrawMeasuredString(targetView, text, length, _PlaceOf(rect, width, font), width);
}


BPoint BTitledColumn::_PlaceOf(BRect rect, float width, const BFont& font)
{
	float x;
	switch (Alignment()) {
		case B_ALIGN_RIGHT:
			x = rect.right - kTextMargin - width;
			break;
		case B_ALIGN_CENTER:
			x = rect.left + (rect.Width() - width) / 2;
			break;
		default:
			x = rect.left + kTextMargin;
			break;
	}
	// The baseline that ControlLook::LabelBaseline gives, without asking
	// the view for its font's height for every cell.
	const font_height& height = _HeightOf(font);
	// The + 1 is there because a rect includes its last pixel row. With top 0, Height() 19, ascent
	// 10 and descent 3 this is floor(3.5 + 10 + 0.5) = 14.
	float baseline = std::floor(rect.top + (rect.Height() + 1 - height.ascent - height.descent)
		/ 2 + height.ascent + 0.5f);
	return BPoint(x, baseline);
}


const font_height& BTitledColumn::_HeightOf(const BFont& font)
{
	// The flag matters for the first call: a font equal to the default-made fLastFont would
	// otherwise get the zero height set by the constructor.
	if (!fHasLastFont || font != fLastFont) {
		fLastFont = font;
		font.GetHeight(&fLastHeight);
		fHasLastFont = true;
	}
	return fLastHeight;
}
