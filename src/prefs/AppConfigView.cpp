#include "AppConfigView.h"

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <core/app.h>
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


BubbleHelper*
Help()
{
	app* application = dynamic_cast<app*>(be_app);
	return application != NULL ? application->BubbleHelp() : NULL;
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
	switch (message->what) {
		case kMsgBubbleHelpToggled:
			if (BubbleHelper* help = Help())
				help->EnableHelp(fBubbleHelp->Value() == B_CONTROL_ON);
			break;

		default:
			ConfigView::MessageReceived(message);
			break;
	}
}


void
AppConfigView::AttachedToWindow()
{
	const struct {
		const char* name;
		const char* tip;
	} kTips[] = {
		{ "appCV_bubblehelpCB", "This is a help bubble, a.k.a. tool tip." },
		{ "appCV_scrolltobottomCB",
			"Scroll the message-list to the latest message (to the bottom)." },
		{ "appCV_startminimizedCB",
			"Don't show the main window when the application is launched." },
	};
	if (BubbleHelper* help = Help()) {
		for (const auto& tip : kTips)
			help->SetHelp(FindView(tip.name), tip.tip);
	}

	fBubbleHelp->SetTarget(this);
	ConfigView::AttachedToWindow();
}
