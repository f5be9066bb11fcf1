#ifndef _INTERFACE_SCROLL_VIEW_H
#define _INTERFACE_SCROLL_VIEW_H

#include <interface/View.h>

class BScrollBar;

// A frame around a target view with scroll bars on its right and bottom.
// The scroll view takes the target's place: its frame is the target's
// frame grown by the border (2 pixels fancy, 1 plain, 0 none) on every
// side and by the bars' thickness on the right (vertical bar) and bottom
// (horizontal bar); the target becomes its child, at the border's inside.
// The bars target the target view and follow the scroll view's size.
class BScrollView : public BView {
public:
							// target must not be in a view tree yet.
							BScrollView(const char* name, BView* target,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = 0, bool horizontal = false,
								bool vertical = false, border_style border = B_FANCY_BORDER);
	virtual					~BScrollView();

	virtual	void			Draw(BRect updateRect);
	// Passes the wheel to the vertical bar (or the horizontal one).
	virtual	void			MessageReceived(BMessage* message);

			BScrollBar*		ScrollBar(orientation direction) const;
			BView*			Target() const;

			border_style	Border() const;

private:
			BView*			fTarget;			// a child, owned through the tree
			BScrollBar*		fHorizontalBar;		// a child, or NULL
			BScrollBar*		fVerticalBar;		// a child, or NULL
			border_style	fBorder;
};

#endif
