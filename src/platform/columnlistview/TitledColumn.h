#ifndef _COLUMNLISTVIEW_TITLED_COLUMN_H
#define _COLUMNLISTVIEW_TITLED_COLUMN_H

#include <columnlistview/Column.h>
#include <interface/Font.h>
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
	// width is the text's width in the view's font, when the caller knows it.
			void			DrawString(const char* text, BView* targetView, BRect rect,
								float width = -1);

	// The room left and right of a cell's text.
	static	constexpr float	kTextMargin = 5.0f;

protected:
			// The same for the length bytes of text, whose width in font,
			// the view's, the caller has measured (not estimated): the
			// view does not measure it again.
			void			_DrawMeasuredString(const char* text, int32 length,
								BView* targetView, BRect rect, float width,
								const BFont& font);

private:
			// Where a text of width in font starts on its baseline in rect.
			BPoint			_PlaceOf(BRect rect, float width, const BFont& font);
			// The font the last cell was drawn in, and its height: a list
			// draws many cells of one font.
			const font_height& _HeightOf(const BFont& font);

			BString			fTitle;
			BFont			fLastFont;
			font_height		fLastHeight;
			bool			fHasLastFont;
};

#endif
