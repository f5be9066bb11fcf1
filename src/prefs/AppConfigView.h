#ifndef _PREFS_APPCONFIGVIEW_H
#define _PREFS_APPCONFIGVIEW_H

#include <prefs/ConfigView.h>

class BMenuField;
class BPopUpMenu;
class StringsFile;

// Message codes of the application preferences page.
enum {
	kMsgBubbleHelpToggled = 'ACV0',
	kMsgLanguagePicked = 'ACV1'
};

// The application preferences page. Its check boxes are the preference
// values "appCV_bubblehelpCB", "appCV_scrolltobottomCB" and
// "appCV_startminimizedCB"; they are off until the settings set them. The
// language menu "appCV_languageMF" lists the strings file's languages; a
// pick becomes the strings file's current language at once, so every text
// looked up afterwards comes in it, while what was built before (this
// page's own menu title and label included) keeps its language until the
// next start.
class AppConfigView : public ConfigView {
public:
							AppConfigView();
	virtual					~AppConfigView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();

			// One menu item a language section [LANG00] to [LANG19], in
			// number order; each sends 'ACV1' with the section's name in
			// "Language".
			void			FindLanguages();

private:
			BPopUpMenu*		fLanguageMenu;		// owned by fLanguageField
			BMenuField*		fLanguageField;
			// The application's; it holds the current language section name too.
			StringsFile*	fStrings;
};

#endif
