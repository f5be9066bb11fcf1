#ifndef _COLUMNLISTVIEW_TITLE_VIEW_H
#define _COLUMNLISTVIEW_TITLE_VIEW_H

#include <interface/View.h>

class BColumn;
class BColumnListView;

namespace BPrivate {

// The title bar of a BColumnListView: a title cell per visible column,
// scrolled sideways with the rows. Dragging a cell's right edge resizes
// its column (a double click there fits it to its widest field), dragging
// a cell moves the column, a click sorts while sorting is enabled and the
// secondary button opens the menu that shows and hides columns.
class TitleView : public BView {
public:
							TitleView(BRect frame, BColumnListView* list);

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			WindowActivated(bool active);

	// The height a title bar needs for font.
	static	float			PreferredHeight(const BFont& font);

private:
	enum Mode {
		kIdle,
		kPressed,		// down on a title, not moved far yet
		kResizing,
		kMoving
	};

			// The visible column whose cell holds x, with the cell's left edge.
			BColumn*		_ColumnAt(float x, float* left) const;
			// The visible column whose right edge lies within reach of x.
			BColumn*		_EdgeAt(float x) const;
			void			_DrawSortMark(BColumn* column, BRect cell);
			void			_Clicked(BColumn* column, uint32 held);
			void			_MoveTo(float x);
			void			_OpenColumnMenu(BPoint where);

			BColumnListView* fList;		// the parent
			Mode			fMode;
			BColumn*		fColumn;		// the one pressed, resized or moved
			float			fStartX;
			float			fStartWidth;
			uint32			fModifiers;
};

}	// namespace BPrivate

#endif
