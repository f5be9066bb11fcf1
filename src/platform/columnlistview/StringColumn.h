#ifndef _COLUMNLISTVIEW_STRING_COLUMN_H
#define _COLUMNLISTVIEW_STRING_COLUMN_H

#include <columnlistview/TitledColumn.h>

#include <string>

// A column of BStringFields. A text wider than the cell is shortened by the
// truncation mode (B_TRUNCATE_END, B_TRUNCATE_MIDDLE, B_TRUNCATE_BEGINNING)
// with an ellipsis where it was cut; texts compare case-insensitively.
class BStringColumn : public BTitledColumn {
public:
							BStringColumn(const char* title, float width, float minWidth,
								float maxWidth, uint32 truncate,
								alignment align = B_ALIGN_LEFT);
	virtual					~BStringColumn();

			uint32			Truncation() const;

	virtual	void			DrawField(BField* field, BRect rect, BView* targetView);
	virtual	int				CompareFields(BField* field1, BField* field2);
	virtual	float			GetPreferredWidth(BField* field, BView* parent) const;
	virtual	bool			AcceptsField(const BField* field) const;
	virtual	const char*		DrawnText(BField* field) const;

private:
			// Answers the width of what it leaves in shortened.
			float			Shorten(const BFont& font, const char* text, float fullWidth,
								float room, std::string* shortened) const;

			uint32			fTruncate;
};

#endif
