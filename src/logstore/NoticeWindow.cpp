/*
 * Builds a titled window of fixed size holding a read-only text and a default OK button, whose
 * message comes back to the window and closes it.
 */
#include "NoticeWindow.h"

#include <app/Message.h>
#include <interface/Button.h>
#include <interface/TextView.h>
#include <interface/View.h>


namespace {

const uint32 kMsgNoticeRead = 'NWok';
const BRect kFrame(200, 200, 620, 330);

}	// namespace


NoticeWindow::NoticeWindow(const char* title, const char* text)
	:
	BWindow(kFrame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BRect bounds = Bounds();
	BView* panel = new BView(bounds, "noticeV", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(216, 216, 216);
	AddChild(panel);

	// The bounds are 420 by 130, so the text ends at 84 and the button spans 94 to 118: a gap of
	// 10.
	BRect textFrame(12, 12, bounds.right - 12, bounds.bottom - 46);
	BTextView* textView = new BTextView(textFrame, "noticeTV",
		textFrame.OffsetToCopy(0, 0), B_FOLLOW_ALL, B_WILL_DRAW);
	textView->SetViewColor(216, 216, 216);
	textView->SetWordWrap(true);
	textView->MakeEditable(false);
	textView->SetText(text);
	panel->AddChild(textView);

	BButton* button = new BButton(BRect(bounds.right - 92, bounds.bottom - 36,
		bounds.right - 12, bounds.bottom - 12), "noticeOKB", "OK",
		new BMessage(kMsgNoticeRead), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	panel->AddChild(button);
	SetDefaultButton(button);
}


void
NoticeWindow::MessageReceived(BMessage* message)
{
	if (message->what == kMsgNoticeRead) {
		// Quit() ends the window, so nothing of it may be used afterwards, not even the base
		// class's handling.
		Quit();
		return;
	}
	BWindow::MessageReceived(message);
}
