#ifndef _PREFS_LOGCONFIGVIEW_H
#define _PREFS_LOGCONFIGVIEW_H

#include <prefs/ConfigView.h>

class BCheckBox;
class BRadioButton;
class BTextControl;
class ZStringView;

// Message codes of the log preferences page.
enum {
	kMsgLogLimitToggled = 'LCV0'
};

// The log preferences page. Its controls are the preference values, found
// by name: "logCV_loglimitCB", "logCV_maxfilesizeTC" and the policy radio
// buttons "logCV_oldentriesfirstRB", "logCV_createnewfileRB" and
// "logCV_overwritelogfileRB"; the settings store them through GetSettings
// and SetSettings.
class LogConfigView : public ConfigView {
public:
							LogConfigView();
	virtual					~LogConfigView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();

			// Adds "LogLimit", "MaxFileSize", "Radio01", "Radio02" and
			// "Radio03", in that order, to a message that holds none of them.
			void			GetSettings(BMessage* settings);
			// Sets the controls whose fields the message holds.
			void			SetSettings(BMessage* settings);
			// The size and the policy can be changed only while the limit
			// is on; their values stay as they are.
			void			UpdateRadioButtons();

private:
			BCheckBox*		_LogLimit() const;
			BTextControl*	_MaxFileSize() const;
			ZStringView*	_PolicyLabel() const;
			BRadioButton*	_Policy(int32 index) const;
};

#endif
