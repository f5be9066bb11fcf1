#ifndef _UI_ICON_BAR_SEPARATOR_H
#define _UI_ICON_BAR_SEPARATOR_H

#include <interface/View.h>

// An etched vertical line between groups of an icon bar.
class IconBarSeparator : public BView {
public:
							IconBarSeparator(BRect frame, const char* name,
								uint32 resizingMode, uint32 flags);
	virtual					~IconBarSeparator();

	virtual	void			Draw(BRect updateRect);
};

#endif
