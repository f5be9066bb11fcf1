#ifndef _UI_SEVERITY_COLUMN_H
#define _UI_SEVERITY_COLUMN_H

#include <columnlistview/StringColumn.h>

// The Severity column of the entry lists: its texts take the control
// look's colour for the severity of their row.
class SeverityColumn : public BStringColumn {
public:
							SeverityColumn(const char* title, float width, float minWidth,
								float maxWidth, uint32 truncate,
								alignment align = B_ALIGN_LEFT);

	virtual	rgb_color		TextColor(const BRow* row) const;
};

#endif
