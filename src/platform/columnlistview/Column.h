#ifndef _COLUMNLISTVIEW_COLUMN_H
#define _COLUMNLISTVIEW_COLUMN_H

#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>
#include <support/SupportDefs.h>

class BColumnListView;
class BField;
class BRow;
class BString;
class BView;

// A column of a BColumnListView: it is bound to one logical field index of
// the rows, and draws, measures and compares the fields of that index. The
// width stays within [minimum, maximum].
class BColumn {
public:
							BColumn(float width, float minWidth, float maxWidth,
								alignment align = B_ALIGN_LEFT);
	virtual					~BColumn();

			float			Width() const;
			// Clamped into [MinWidth(), MaxWidth()].
			void			SetWidth(float width);
			float			MinWidth() const;
			float			MaxWidth() const;
			alignment		Alignment() const;
			void			SetAlignment(alignment align);

			bool			IsVisible() const;
			// Shows or hides the column in its list (BColumnListView::SetColumnVisible).
			void			SetVisible(bool visible);

			// The index of the rows' fields this column shows; -1 until added.
			int32			LogicalFieldNum() const;
			BColumnListView* List() const;

			bool			SortAscending() const;

	// Hooks. rect is the cell (or the title) in targetView's coordinates;
	// the background is drawn already and the view's state is restored after.
	virtual	void			DrawTitle(BRect rect, BView* targetView);
	virtual	void			DrawField(BField* field, BRect rect, BView* targetView);
	// Negative, 0 or positive as field1 sorts before, with or after field2.
	// Either may be NULL for a row without a field at this index.
	virtual	int				CompareFields(BField* field1, BField* field2);
	// The width the field needs to show fully, or 0 when unknown.
	virtual	float			GetPreferredWidth(BField* field, BView* parent) const;
	virtual	void			GetColumnName(BString* into) const;
	// Whether this column can show that kind of field.
	virtual	bool			AcceptsField(const BField* field) const;
	// The colour DrawField starts with for the row's field, on every
	// background; the default is the control look's text colour.
	virtual	rgb_color		TextColor(const BRow* row) const;
	// The text that DrawField draws of field and nothing else, so that the
	// same text in the same cell, colour and font is drawn the same, and a
	// list leaves a cell that would show the same as it is; NULL (the
	// default) for a column that draws anything else.
	virtual	const char*		DrawnText(BField* field) const;

private:
	friend class BColumnListView;

							BColumn(const BColumn&) = delete;
			BColumn&		operator=(const BColumn&) = delete;

			float			fWidth;
			float			fMinWidth;
			float			fMaxWidth;
			alignment		fAlignment;
			bool			fVisible;
			bool			fSortAscending;
			int32			fFieldID;
			BColumnListView* fList;		// not owned; the list owns the column
};

#endif
