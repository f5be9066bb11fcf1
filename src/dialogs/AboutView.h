#ifndef _DIALOGS_ABOUT_VIEW_H
#define _DIALOGS_ABOUT_VIEW_H

#include <interface/View.h>

class BBitmap;

// The about window's background: panel grey with a darker band along the
// left edge and the program's 32 x 32 icon standing over the band's edge.
class AboutView : public BView {
public:
							// icon is not used; SetIcon gives the view its icon.
							AboutView(BRect frame, const char* name, BBitmap* icon);
	virtual					~AboutView();

	virtual	void			Draw(BRect update);

			// Copies the pixels of a 32 x 32 bitmap; the caller keeps it.
			void			SetIcon(BBitmap* icon);

private:
			BBitmap*		fIcon;		// owned
};

#endif
