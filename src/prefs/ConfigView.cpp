/*
 * Gives the preferences pages their grey background and, when they are attached, the size of the
 * window's page area.
 */
#include "ConfigView.h"

#include <prefs/ConfigWindow.h>


ConfigView::ConfigView()
	:
	BView(BRect(0, 0, 300, 300), "configview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	SetViewColor(216, 216, 216);
}


ConfigView::~ConfigView()
{
}


void
ConfigView::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}


void
ConfigView::AttachedToWindow()
{
	// In a window of another class the cast gives NULL and the page keeps its size.
	ConfigWindow* window = dynamic_cast<ConfigWindow*>(Window());
	if (window != NULL) {
		BRect frame = window->GetConfigViewFrame();
		ResizeTo(frame.Width(), frame.Height());
	}
	SetViewColor(216, 216, 216);
}


void
ConfigView::Invalidate()
{
	for (int32 i = 0; BView* child = ChildAt(i); i++)
		child->Invalidate();
}
