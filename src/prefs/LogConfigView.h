#ifndef _PREFS_LOGCONFIGVIEW_H
#define _PREFS_LOGCONFIGVIEW_H

#include <prefs/ConfigView.h>

class BCheckBox;
class BRadioButton;
class BTextControl;

// Message codes of the log preferences page.
enum {
	kMsgLogLimitToggled = 'LCV0'
};

// The log preferences page. Its controls are the preference values
// "logCV_loglimitCB", "logCV_maxfilesizeTC" and the three policy radio
// buttons; the settings store them through GetSettings and SetSettings.
class LogConfigView : public ConfigView {
public:
							LogConfigView();
	virtual					~LogConfigView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();

			// Adds "LogLimit", "MaxFileSize", "Radio01", "Radio02" and "Radio03".
			void			GetSettings(BMessage* settings);
			// Sets the controls whose fields the message holds.
			void			SetSettings(BMessage* settings);
			// The size and the policy can be changed only while the limit is on.
			void			UpdateRadioButtons();

private:
			BCheckBox*		fLogLimit;
			BTextControl*	fMaxFileSize;
			BRadioButton*	fOldEntriesFirst;
			BRadioButton*	fCreateNewFile;
			BRadioButton*	fOverwriteLogFile;
};

#endif
