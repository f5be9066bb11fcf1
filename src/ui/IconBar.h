#ifndef _UI_ICON_BAR_H
#define _UI_ICON_BAR_H

#include <interface/View.h>
#include <support/List.h>

class BBitmap;
class BMessage;

// A raised tool bar that lines its children up from left to right, each
// centred in the bar's height, with 5 pixels between them. A child is
// placed once, when it is added; afterwards it moves and stretches with
// the bar by its own resizing mode only.
//
// Icon buttons take their icons from the application's resources: 'MICN'
// (16 x 16) or 'ICON' (32 x 32) in B_CMAP8, or an archived bitmap in a
// 'MSGG' resource. Every call is made with the bar's window locked.
class IconBar : public BView {
public:
							IconBar(BRect frame, const char* name, uint32 resizingMode,
								uint32 flags);
	virtual					~IconBar();

	virtual	void			Draw(BRect updateRect);
	// Needs B_FRAME_EVENTS: the moved right and bottom edges are drawn again.
	virtual	void			FrameResized(float width, float height);

	// Add an icon button (taking over message) and answer its index in
	// the bar's list. small picks 16 x 16 icons and a 25 x 23 button.
			int32			AddButton(int32 resourceId, const char* viewName,
								BMessage* message, uint32 resizingMode, bool small);
			int32			AddButton(const char* resourceName, const char* viewName,
								BMessage* message, uint32 resizingMode, bool small);
			// The button is the archived bitmap's size plus 3 pixels on
			// every side; without such a resource it has no icon and no size.
			int32			AddButtonMSGG(const char* resourceName, const char* viewName,
								BMessage* message, uint32 resizingMode);
			// Any view, placed after the others; the bar's tree owns it.
			void			AddChildView(BView* view);

			// The view of that name anywhere below the bar, or NULL.
			BView*			ChildViewAt(const char* name);
			// The index-th view added through the bar, or NULL.
			BView*			ChildViewAt(int32 index);
			// Takes the first listed view of that name out of the list and
			// the tree and hands it to the caller; NULL when none is listed.
			BView*			RemoveChildView(const char* name);

private:
			int32			_AddIconButton(BBitmap* icon, BRect frame, const char* viewName,
								BMessage* message, uint32 resizingMode);
			void			_Place(BView* view);

			BList			fChildren;		// the views added, in order; not owned
};

#endif
