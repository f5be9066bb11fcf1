#ifndef _COLUMNLISTVIEW_TITLED_COLUMN_H
#define _COLUMNLISTVIEW_TITLED_COLUMN_H

#include <columnlistview/Column.h>
#include <support/String.h>

// A column with a text in the title bar.
class BTitledColumn : public BColumn {
public:
							BTitledColumn(const char* title, float width, float minWidth,
								float maxWidth, alignment align = B_ALIGN_LEFT);
	virtual					~BTitledColumn();

			const char*		Title() const;
			void			SetTitle(const char* title);

	virtual	void			DrawTitle(BRect rect, BView* targetView);
	virtual	void			GetColumnName(BString* into) const;

	// Draws text in the view's high colour, aligned by the column's alignment
	// within rect less the cell margins, its baseline centred vertically.
			void			DrawString(const char* text, BView* targetView, BRect rect);

	// The room left and right of a cell's text.
	static	constexpr float	kTextMargin = 5.0f;

private:
			BString			fTitle;
};

#endif
