#ifndef _INTERFACE_VIEW_TEXT_H
#define _INTERFACE_VIEW_TEXT_H

// Private to the kits: text drawing for views that draw many short texts
// in one font (the cells of a list), without what the public calls repeat
// for each text.

#include <interface/Point.h>
#include <support/SupportDefs.h>

class BFont;
class BView;

namespace BPrivate {

// The view's font, without a copy; valid until the view's font or state
// changes.
const BFont& CurrentFont(const BView* view);

// Draws the length bytes of string (no NUL among them) at where as
// BView::DrawString does, for a caller that has measured them already:
// width is what StringWidth gives for them in the view's font, not an
// estimate, and the text is not measured again.
void DrawMeasuredString(BView* view, const char* string, int32 length, BPoint where,
	float width);

}	// namespace BPrivate

#endif
