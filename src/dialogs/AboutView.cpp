/*
 * The constructor allocates the bitmap, SetIcon overwrites its pixels and asks for a redraw, and
 * Draw paints the band first and the bitmap over it.
 */
#include "AboutView.h"

#include <interface/Bitmap.h>


AboutView::AboutView(BRect frame, const char* name, BBitmap*)
	:
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fIcon(new BBitmap(BRect(0, 0, 31, 31), B_CMAP8))
{
	SetViewColor(216, 216, 216);
}


AboutView::~AboutView()
{
	delete fIcon;
}


void
AboutView::Draw(BRect update)
{
	float bottom = Bounds().Height();
	// The icon spans x 21 to 52, so this area covers both band and icon.
	if (!update.Intersects(BRect(0, 0, 54, bottom)))
		return;

	SetDrawingMode(B_OP_OVER);
	SetHighColor(184, 184, 184);
	FillRect(BRect(0, 0, 33, bottom), B_SOLID_HIGH);
	// Over the band's right edge; its transparent pixels let both show.
	DrawBitmap(fIcon, BPoint(21, 10));
}


void
AboutView::SetIcon(BBitmap* icon)
{
	fIcon->SetBits(icon->Bits(), icon->BitsLength(), 0, icon->ColorSpace());
	Invalidate();
}
