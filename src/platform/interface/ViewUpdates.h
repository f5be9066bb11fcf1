#ifndef _INTERFACE_VIEW_UPDATES_H
#define _INTERFACE_VIEW_UPDATES_H

// Private to the kits: updates that cost what changed.

#include <support/SupportDefs.h>

#include <functional>

class BRect;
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

// What anything but view's own drawing has written over view's pixels since
// the last call (other views' drawing, pixels moved, the window's pixels made
// anew), as a rectangle in view's coordinates, invalid where nothing was: for
// a view that leaves what it would draw the same as it is. The first call,
// and a call after view has moved in its window, answer all of view.
BRect TakeWrittenOver(BView* view);

// What view's own drawing has written since the last call, as a rectangle
// in view's coordinates, invalid where nothing was.
BRect TakeOwnDrawing(BView* view);

}	// namespace BPrivate

#endif
