#include "AppConfigView.h"

#include <app/Message.h>
#include <interface/CheckBox.h>


namespace {

BCheckBox*
AddCheckBox(BView* page, BRect frame, const char* name, const char* label, BMessage* message)
{
	BCheckBox* box = new BCheckBox(frame, name, label, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
	page->AddChild(box);
	return box;
}

}	// namespace


AppConfigView::AppConfigView()
	:
	ConfigView()
{
	fBubbleHelp = AddCheckBox(this, BRect(15, 15, 300, 35), "appCV_bubblehelpCB",
		"Show Bubble Help", new BMessage(kMsgBubbleHelpToggled));
	AddCheckBox(this, BRect(15, 40, 300, 60), "appCV_scrolltobottomCB",
		"Scroll to New Messages", NULL);
	AddCheckBox(this, BRect(15, 65, 300, 85), "appCV_startminimizedCB", "Start Minimized",
		NULL);
}


AppConfigView::~AppConfigView()
{
}


void
AppConfigView::MessageReceived(BMessage* message)
{
	ConfigView::MessageReceived(message);
}


void
AppConfigView::AttachedToWindow()
{
	fBubbleHelp->SetTarget(this);
	ConfigView::AttachedToWindow();
}
