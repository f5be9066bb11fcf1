#ifndef _DIALOGS_ABOUT_WINDOW_H
#define _DIALOGS_ABOUT_WINDOW_H

#include <interface/Window.h>

class AboutView;
class BBitmap;
class BScrollView;
class BStringView;
class BTextView;

// A small about box, centred on the screen and modal to the application:
// the program's icon on a grey band, its name in bold with the version on
// the same baseline, a copyright line, and a scrolling read-only text.
// Built hidden; fill it with the setters before Show(). Closing it
// destroys it.
class AboutWindow : public BWindow {
public:
							AboutWindow(BRect frame, const char* title);
	virtual					~AboutWindow();

	virtual	bool			QuitRequested();

			// Moves the version behind the name, on its baseline.
			void			SetApplicationName(const char* name);
			void			SetVersionNumber(const char* text);
			void			SetCopyrightString(const char* text);
			void			SetText(const char* text);
			// Copies a 32 x 32 bitmap; the caller keeps it.
			void			SetIcon(BBitmap* icon);

private:
			void			_LoadProgramIcon();

			AboutView*		fBackground;
			BStringView*	fName;
			BStringView*	fVersion;
			BStringView*	fCopyright;
			BTextView*		fText;
			BScrollView*	fScrollView;
};

#endif
