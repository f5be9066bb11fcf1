#ifndef _COLUMNLISTVIEW_ROW_VIEW_H
#define _COLUMNLISTVIEW_ROW_VIEW_H

#include <interface/View.h>

#include <string>
#include <vector>

class BColumn;
class BColumnListView;

namespace BPrivate {

// The rows part of a BColumnListView, under the title bar: it draws the
// rows in sight and turns the pointer and the keys into selection,
// scrolling, invoking and copying. The list keeps the scroll offsets.
class RowView : public BView {
public:
							RowView(BRect frame, BColumnListView* list);

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			FrameResized(float width, float height);
	virtual	void			MakeFocus(bool focus = true);

	static	rgb_color		SelectionColor();
	static	rgb_color		GridColor();

private:
	// A visible column that reaches into what is drawn, with its edges.
	struct Strip {
		BColumn*		column;
		float			left;
		float			right;
		alignment		align;

		bool operator==(const Strip& other) const
		{
			return column == other.column && left == other.left && right == other.right
				&& align == other.align;
		}
	};
	// What a cell showed when it was last drawn whole.
	struct ShownCell {
		std::string		text;
		rgb_color		color;
		bool			shown = false;
	};
	// A row of cells as last drawn, at its place in the view.
	struct ShownRow {
		float			top;
		float			bottom;
		bool			selected;
		bool			focused;
		std::vector<ShownCell> cells;	// a strip each
	};

			void			_DrawRows(BRect updateRect, int32 first, int32 last);
			void			_FillBackground(BRect rect);
			// The row index under where, or -1.
			int32			_RowIndexAt(BPoint where) const;
			int32			_PageRows() const;

			BColumnListView* fList;		// the parent
			bool			fTracking;	// a button went down over the rows
			// What the last drawing of rows showed, in these strips and font.
			std::vector<ShownRow> fShown;
			std::vector<Strip> fShownStrips;
			BFont			fShownFont;
};

}	// namespace BPrivate

#endif
