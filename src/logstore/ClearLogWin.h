#ifndef _LOGSTORE_CLEAR_LOG_WIN_H
#define _LOGSTORE_CLEAR_LOG_WIN_H

#include <interface/Window.h>

class BRadioButton;
class BStringView;
class BTextControl;

// The modal window in which the user deletes numbered log files: all of
// them, the current one, or those not modified for a number of months.
// It closes itself after OK (having deleted) or on Cancel. Its texts are
// fixed English ones.
class ClearLogWin : public BWindow {
public:
							ClearLogWin(BRect frame);
	virtual					~ClearLogWin();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			MenusBeginning();

private:
			void			_UpdateAgeControls();
			void			_AttachTips();
			void			_Delete();
			void			_DeleteAll();
			void			_DeleteCurrent();
			void			_DeleteOlderThan(int32 months);

			BView*			fMainView;
			BRadioButton*	fEntireLog;
			BRadioButton*	fCurrentLog;
			BRadioButton*	fOlderLogs;
			BTextControl*	fMonths;
			BStringView*	fMonthsLabel;
			bool			fTipsAttached;
};

#endif
