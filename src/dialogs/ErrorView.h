#ifndef _DIALOGS_ERROR_VIEW_H
#define _DIALOGS_ERROR_VIEW_H

#include <interface/View.h>

// The colour of an error box's signal strip. Values outside 1 to 6 draw
// the grey of SIGNAL_GREY.
enum signal_color {
	SIGNAL_RED = 1,		// something failed
	SIGNAL_ORANGE = 2,	// a question whose answer can lose data
	SIGNAL_YELLOW = 3,	// a warning: the program runs on, but not fully
	SIGNAL_GREY = 4,
	SIGNAL_BLUE = 5,
	SIGNAL_GREEN = 6
};

rgb_color signal_rgb(signal_color color);

// The background of an error box: panel grey with the signal strip, 33
// pixels wide, along its left edge.
class ErrorView : public BView {
public:
							ErrorView(BRect frame, const char* name, signal_color color);
	virtual					~ErrorView();

	virtual	void			Draw(BRect update);

private:
			signal_color	fColor;
};

#endif
