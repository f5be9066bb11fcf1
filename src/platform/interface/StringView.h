#ifndef _INTERFACE_STRING_VIEW_H
#define _INTERFACE_STRING_VIEW_H

#include <interface/View.h>

#include <string>

// One line of text in the view's font and high colour, in the view's
// drawing mode. The baseline lies the font's descent above the bottom of
// the bounds; the alignment places the text left, centred or right.
class BStringView : public BView {
public:
							BStringView(BRect frame, const char* name, const char* text,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW);
	virtual					~BStringView();

	// Takes the parent's view colour as view and low colour.
	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);

	// The text is copied (NULL: none) and redrawn.
			void			SetText(const char* text);
			const char*		Text() const;
			void			SetAlignment(alignment flag);
			alignment		Alignment() const;

	// The text's width and the font's height.
	virtual	void			GetPreferredSize(float* width, float* height);

private:
			std::string		fText;
			bool			fHasText;
			alignment		fAlign;
};

#endif
