#ifndef _PREFS_CONFIGHEADLINE_H
#define _PREFS_CONFIGHEADLINE_H

#include <interface/View.h>
#include <support/String.h>

// The headline above the preferences window's page: the name of the
// selected topic on a darker band.
class ConfigHeadLine : public BView {
public:
							ConfigHeadLine(BRect frame, const char* name,
								uint32 resizingMode, uint32 flags);
	virtual					~ConfigHeadLine();

	virtual	void			Draw(BRect updateRect);

			const char*		Text() const;
			// Copies text (NULL: the empty text) and redraws at once.
			void			SetText(const char* text);

private:
			BString			fText;
};

#endif
