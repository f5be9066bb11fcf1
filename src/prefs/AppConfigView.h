#ifndef _PREFS_APPCONFIGVIEW_H
#define _PREFS_APPCONFIGVIEW_H

#include <prefs/ConfigView.h>

class BCheckBox;

// Message codes of the application preferences page.
enum {
	kMsgBubbleHelpToggled = 'ACV0',
	kMsgLanguagePicked = 'ACV1'
};

// The application preferences page. Its check boxes are the preference
// values "appCV_bubblehelpCB", "appCV_scrolltobottomCB" and
// "appCV_startminimizedCB"; they are off until the settings set them.
class AppConfigView : public ConfigView {
public:
							AppConfigView();
	virtual					~AppConfigView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();

private:
			BCheckBox*		fBubbleHelp;
};

#endif
