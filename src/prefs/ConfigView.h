#ifndef _PREFS_CONFIGVIEW_H
#define _PREFS_CONFIGVIEW_H

#include <interface/View.h>

// The base of the preferences window's pages: a grey panel that takes the
// size of the window's page area when it is shown there.
class ConfigView : public BView {
public:
							ConfigView();
	virtual					~ConfigView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();

			using BView::Invalidate;
			// Redraws the controls, not the page itself.
			void			Invalidate();
};

#endif
