#ifndef _INTERFACE_VIEW_UPDATES_H
#define _INTERFACE_VIEW_UPDATES_H

// Private to the kits: updates that cost what changed.

#include <support/SupportDefs.h>

#include <functional>

class BView;

namespace BPrivate {

// Moves what view shows by (dx, dy) whole pixels, as scrolling its content
// by (-dx, -dy) would, and has only the uncovered part drawn by Draw: for
// a view that keeps its own scroll position (a long list), so that a
// scroll costs the rows that come into sight rather than the whole view.
// Without a copy to make (hidden, children in the way) it invalidates.
void ScrollViewPixels(BView* view, int32 dx, int32 dy);

// Has the window call update, with its lock held, before its next update
// pass draws anything (replacing what was asked for view before): for
// state that only what is drawn shows, such as a list's scroll bars while
// rows stream in, so that it is brought up to date once a pass rather than
// once a change. The call asks for a pass itself. Without a window update
// is called at once; a view that leaves its window takes its call along.
void CallBeforeNextPass(BView* view, std::function<void()> update);

}	// namespace BPrivate

#endif
