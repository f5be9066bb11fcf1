#ifndef _LOGSTORE_NOTICEWINDOW_H
#define _LOGSTORE_NOTICEWINDOW_H

#include <interface/Window.h>

// A small window that tells the user what happened to the stored logs (a
// log set aside, memory run out) and goes away with its button. It is made
// for one notice, shown at once without waiting for the user, and deletes
// itself when closed.
class NoticeWindow : public BWindow {
public:
							NoticeWindow(const char* title, const char* text);

	virtual	void			MessageReceived(BMessage* message);
};

#endif
