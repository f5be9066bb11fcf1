/*
 * Paints the whole button itself, from the outer frame inwards: bevel, face, icon and last the
 * wash of the disabled state. BButton's Value() decides between the raised and the sunken look,
 * and the button deletes the icon it was given.
 */
#include "IconButton.h"

#include <interface/Bitmap.h>


namespace {

const rgb_color kOuterFrame = { 96, 96, 96, 255 };
const rgb_color kLitEdge = { 255, 255, 255, 255 };
const rgb_color kDarkEdge = { 120, 120, 120, 255 };
const rgb_color kPressedFace = { 190, 190, 190, 255 };
const rgb_color kFace = { 216, 216, 216, 255 };

}	// namespace


IconButton::IconButton(BRect frame, const char* name, BBitmap* icon, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BButton(frame, name, NULL, message, resizingMode, flags),
	fIcon(icon)
{
}


IconButton::~IconButton()
{
	delete fIcon;
}


void
IconButton::Draw(BRect updateRect)
{
	DrawFrame(Value() != 0);
}


void
IconButton::DrawFrame(bool pressed)
{
	BRect bounds = Bounds();
	float r = bounds.right;
	float b = bounds.bottom;

	// An earlier call may have left the alpha or blend mode set.
	SetDrawingMode(B_OP_COPY);

	// The corner pixels stay as the bar drew them: a rounded look.
	SetHighColor(kOuterFrame);
	StrokeLine(BPoint(1, 0), BPoint(r - 1, 0), B_SOLID_HIGH);
	StrokeLine(BPoint(0, 1), BPoint(0, b - 1), B_SOLID_HIGH);
	StrokeLine(BPoint(r, 1), BPoint(r, b - 1), B_SOLID_HIGH);
	StrokeLine(BPoint(1, b), BPoint(r - 1, b), B_SOLID_HIGH);

	SetHighColor(pressed ? kDarkEdge : kLitEdge);
	StrokeLine(BPoint(1, 1), BPoint(r - 1, 1), B_SOLID_HIGH);
	StrokeLine(BPoint(1, 1), BPoint(1, b - 1), B_SOLID_HIGH);

	// Released, the dark lines cover the end pixels of the white ones; pressed, the lower lines
	// start a pixel later and leave them.
	float k = pressed ? 2 : 1;
	SetHighColor(pressed ? kPressedFace : kDarkEdge);
	StrokeLine(BPoint(r - 1, k), BPoint(r - 1, b - 1), B_SOLID_HIGH);
	StrokeLine(BPoint(k, b - 1), BPoint(r - 1, b - 1), B_SOLID_HIGH);

	SetHighColor(pressed || IsFocus() ? kPressedFace : kFace);
	FillRect(bounds.InsetByCopy(2, 2), B_SOLID_HIGH);

	if (fIcon != NULL) {
		SetDrawingMode(B_OP_ALPHA);
		BRect icon = fIcon->Bounds();
		// A 16 pixel icon in a 25 x 23 button lands at (3.5, 2.5): (22 - 15) / 2 and (20 - 15) /
		// 2.
		BPoint where(((r - 2) - icon.right) * 0.5f, ((b - 2) - icon.bottom) * 0.5f);
		if (pressed)
			where += BPoint(1, 1);
		DrawBitmap(fIcon, where);
	}

	// Comes last, so that frame and icon are blended with the grey alike.
	if (!IsEnabled()) {
		SetDrawingMode(B_OP_BLEND);
		SetHighColor(kFace);
		FillRect(bounds, B_SOLID_HIGH);
	}
}
