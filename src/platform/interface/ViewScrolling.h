#ifndef _INTERFACE_VIEW_SCROLLING_H
#define _INTERFACE_VIEW_SCROLLING_H

// Private to the kits: scrolling by copying pixels.

#include <support/SupportDefs.h>

class BView;

namespace BPrivate {

// Moves what view shows by (dx, dy) whole pixels, as scrolling its content
// by (-dx, -dy) would, and has only the uncovered part drawn by Draw: for
// a view that keeps its own scroll position (a long list), so that a
// scroll costs the rows that come into sight rather than the whole view.
// Without a copy to make (hidden, children in the way) it invalidates.
void ScrollViewPixels(BView* view, int32 dx, int32 dy);

}	// namespace BPrivate

#endif
