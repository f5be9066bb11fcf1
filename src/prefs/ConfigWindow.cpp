#include "ConfigWindow.h"

#include <app/Application.h>
#include <app/Message.h>
#include <core/Commands.h>
#include <prefs/ConfigView.h>
#include <support/String.h>


ConfigWindow::ConfigWindow(const char* title)
	:
	BWindow(BRect(0, 0, 500, 285), title, B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
	fMainView(NULL),
	fContainer(NULL),
	fPages(new BList(20)),
	fSelection(-1)
{
	MoveTo(100, 100);

	fMainView = new BView(Bounds(), "mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fMainView->SetViewColor(216, 216, 216);
	AddChild(fMainView);

	// Reaches past the window's right and bottom edges, as the pages expect.
	fContainer = new BView(BRect(148, 21, 503, 288), "containerview", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	fMainView->AddChild(fContainer);

	RefreshConfigView();
}


ConfigWindow::~ConfigWindow()
{
	for (int32 i = 0; i < fPages->CountItems(); i++) {
		BView* page = static_cast<BView*>(fPages->ItemAt(i));
		if (page->Parent() != NULL)
			page->RemoveSelf();
		delete page;
	}
	delete fPages;

	for (int32 i = 0; i < fNames.CountItems(); i++)
		delete static_cast<BString*>(fNames.ItemAt(i));
}


void
ConfigWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgConfigSelection:
			RefreshConfigView();
			break;

		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
ConfigWindow::QuitRequested()
{
	Hide();
	be_app_messenger.SendMessage(kMsgPreferencesClosed);
	return false;
}


void
ConfigWindow::Show()
{
	if (fSelection < 0 && fPages->CountItems() > 1)
		SelectView(1);
	SetWorkspaces(B_CURRENT_WORKSPACE);
	BWindow::Show();
}


void
ConfigWindow::AddTopic(const char* name)
{
	_AddEntry(name, new ConfigView());
}


void
ConfigWindow::AddConfigView(const char* name, BView* view)
{
	_AddEntry(name, view);
}


void
ConfigWindow::SelectView(int32 index)
{
	if (index < 0 || index >= fPages->CountItems())
		return;
	fSelection = index;
	RefreshConfigView();
}


void
ConfigWindow::RefreshConfigView()
{
	if (fSelection < 0)
		return;

	// The page shown so far stays alive in the page list.
	if (BView* shown = fContainer->ChildAt(0))
		fContainer->RemoveChild(shown);
	fContainer->AddChild(static_cast<BView*>(fPages->ItemAt(fSelection)));
}


BRect
ConfigWindow::GetConfigViewFrame() const
{
	return fContainer->Frame();
}


BView*
ConfigWindow::GetConfigView(int32 index) const
{
	return fContainer->ChildAt(index);
}


const char*
ConfigWindow::GetConfigName(int32 index) const
{
	BString* name = static_cast<BString*>(fNames.ItemAt(index));
	return name != NULL ? name->String() : NULL;
}


int32
ConfigWindow::GetConfigIndex(const char* name) const
{
	if (name == NULL)
		return -1;
	for (int32 i = 0; i < fNames.CountItems(); i++) {
		if (*static_cast<BString*>(fNames.ItemAt(i)) == name)
			return i;
	}
	return -1;
}


void
ConfigWindow::_AddEntry(const char* name, BView* page)
{
	fNames.AddItem(new BString(name));
	fPages->AddItem(page);
}
