/*
 * Holds the size, selection, enabled and outline state of a list row, and draws the row that shows
 * a line of text. The setters only store their value; none redraws or tells a list, so the caller
 * must do that. Update() has to run before DrawItem(), which places the text on the baseline that
 * Update() stored.
 */
#include <interface/ListItem.h>

#include <interface/Font.h>
#include <interface/View.h>

#include <cmath>

namespace {

const float kTextInset = 4;
const float kVerticalPadding = 4;

}	// namespace


BListItem::BListItem(uint32 outlineLevel, bool expanded)
	:
	fWidth(0),
	fHeight(0),
	fLevel(outlineLevel),
	fSelected(false),
	fEnabled(true),
	fExpanded(expanded),
	fHasSubitems(false)
{
}


BListItem::~BListItem()
{
}


float BListItem::Height() const
{
	return fHeight;
}


float BListItem::Width() const
{
	return fWidth;
}


void BListItem::SetHeight(float height)
{
	fHeight = height;
}


void BListItem::SetWidth(float width)
{
	fWidth = width;
}


bool BListItem::IsSelected() const
{
	return fSelected;
}


void BListItem::Select()
{
	fSelected = true;
}


void BListItem::Deselect()
{
	fSelected = false;
}


void BListItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}


bool BListItem::IsEnabled() const
{
	return fEnabled;
}


bool BListItem::IsExpanded() const
{
	return fExpanded;
}


void BListItem::SetExpanded(bool expanded)
{
	fExpanded = expanded;
}


uint32 BListItem::OutlineLevel() const
{
	return fLevel;
}


void BListItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	// Rounding up keeps the row a whole number high: ascent 9.3, descent 2.4 and leading 0.5 give
	// 13 + 4 = 17.
	fHeight = std::ceil(height.ascent + height.descent + height.leading) + kVerticalPadding;
	fWidth = owner != NULL ? owner->Bounds().Width() + 1 : 0;
}


// #pragma mark - BStringItem


BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
	:
	BListItem(outlineLevel, expanded),
	fText(text != NULL ? text : ""),
	fHasText(text != NULL),
	fBaselineOffset(0)
{
}


BStringItem::~BStringItem()
{
}


void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	owner->PushState();
	rgb_color background = owner->ViewColor();
	if (IsSelected())
		background = tint_color(background, B_HIGHLIGHT_BACKGROUND_TINT);
	// An unselected row is filled only when complete asks for it; otherwise the background must
	// already be there.
	if (IsSelected() || complete) {
		owner->SetHighColor(background);
		owner->FillRect(frame);
	}
	owner->SetLowColor(background);
	rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	if (!IsEnabled())
		text = tint_color(background, B_DISABLED_LABEL_TINT);
	owner->SetHighColor(text);
	if (fHasText)
		owner->DrawString(fText.c_str(), BPoint(frame.left + kTextInset,
			frame.top + fBaselineOffset));
	owner->PopState();
}


void BStringItem::SetText(const char* text)
{
	// The string cannot hold NULL, so the flag lets Text() tell NULL from "". The width stays as
	// it was until the next Update().
	fHasText = text != NULL;
	fText = text != NULL ? text : "";
}


const char* BStringItem::Text() const
{
	return fHasText ? fText.c_str() : NULL;
}


void BStringItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	font_height height;
	font->GetHeight(&height);
	// Half the padding goes above the text: with ascent 9.3 and leading 0.5 this is floor(2 + 9.3
	// + 0.25) = 11.
	fBaselineOffset = std::floor(kVerticalPadding / 2 + height.ascent + height.leading / 2);
	SetWidth(font->StringWidth(fText.c_str()) + 2 * kTextInset);
}
