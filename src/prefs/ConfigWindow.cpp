/*
 * Keeps a list of topics and a list of pages in step and puts the page of the selected item into
 * one container view. A selection reaches RefreshConfigView either through the list's
 * kMsgConfigSelection message or directly from SelectView; it exchanges the container's child and
 * sets the headline. A page that is not shown has no parent, so the destructor deletes the pages
 * itself.
 */
#include "ConfigWindow.h"

#include <app/Application.h>
#include <app/Message.h>
#include <core/Commands.h>
#include <interface/InterfaceDefs.h>
#include <interface/ListItem.h>
#include <interface/OutlineListView.h>
#include <interface/ScrollView.h>
#include <prefs/ConfigHeadLine.h>
#include <prefs/ConfigView.h>

#include <vector>


namespace {

// Lock keys such as Caps Lock are left out, so they do not keep Escape from working.
const uint32 kKeyModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;


bool
IsEscape(BMessage* message)
{
	const char* bytes = NULL;
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	return message->FindString("bytes", &bytes) == B_OK && bytes[0] == B_ESCAPE
		&& bytes[1] == '\0' && (modifiers & kKeyModifiers) == 0;
}

}	// namespace


ConfigWindow::ConfigWindow(const char* title)
	:
	BWindow(BRect(0, 0, 500, 285), title, B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
	fTopicList(NULL),
	fMainView(NULL),
	fContainer(NULL),
	fPages(NULL),
	fScrollView(NULL),
	fHeadLine(NULL)
{
	MoveTo(100, 100);
	fPages = new BList(20);

	fMainView = new BView(Bounds(), "mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fMainView->SetViewColor(216, 216, 216);
	AddChild(fMainView);

	fTopicList = new BOutlineListView(BRect(3, 3, 130, 282), "selectionLV",
		B_SINGLE_SELECTION_LIST, B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	fScrollView = new BScrollView("scrollSV", fTopicList, B_FOLLOW_ALL_SIDES, 0, false, true,
		B_FANCY_BORDER);
	fMainView->AddChild(fScrollView);

	// Reaches past the window's right and bottom edges, as the pages expect.
	fContainer = new BView(BRect(148, 21, 503, 288), "containerview", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	fMainView->AddChild(fContainer);

	fHeadLine = new ConfigHeadLine(BRect(148, 1, 499, 20), "cw_labelSV",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fHeadLine->SetFont(be_bold_font);
	fHeadLine->SetViewColor(184, 184, 184);
	fHeadLine->SetLowColor(184, 184, 184);
	fMainView->AddChild(fHeadLine);

	fTopicList->MakeFocus(true);
	fTopicList->SetSelectionMessage(new BMessage(kMsgConfigSelection));

	// Both lists are still empty, so this returns early and no page is shown yet.
	RefreshConfigView();
}


ConfigWindow::~ConfigWindow()
{
	for (int32 i = 0; i < fPages->CountItems(); i++) {
		BView* page = static_cast<BView*>(fPages->ItemAt(i));
		// Only the shown page has a parent; detaching it first keeps the container from deleting
		// it again.
		if (page->Parent() != NULL)
			page->RemoveSelf();
		delete page;
	}
	delete fPages;

	// The list view leaves its items to whoever made them.
	std::vector<BListItem*> items;
	// The pointers are gathered before MakeEmpty, which makes the list forget them, and deleted
	// after it, so that the list never holds a deleted item.
	for (int32 i = 0; i < fTopicList->FullListCountItems(); i++)
		items.push_back(fTopicList->FullListItemAt(i));
	fTopicList->MakeEmpty();
	for (BListItem* item : items)
		delete item;
}


void
ConfigWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	// Taken before the focused view sees the key, so Escape also works from a page's text field.
	if (message->what == B_KEY_DOWN && IsEscape(message)) {
		PostMessage(B_QUIT_REQUESTED);
		return;
	}
	BWindow::DispatchMessage(message, target);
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
	if (fTopicList->CurrentSelection() < 0)
		SelectView(1);
	// The window may have been hidden in another workspace; this brings it to the one in use.
	SetWorkspaces(B_CURRENT_WORKSPACE);
	BWindow::Show();
}


void
ConfigWindow::AddTopic(const char* name)
{
	_AddItem(name, 0, new ConfigView());
}


void
ConfigWindow::AddConfigView(const char* name, BView* view)
{
	_AddItem(name, 1, view);
}


void
ConfigWindow::SelectView(int32 index)
{
	fTopicList->Select(index, false);
	RefreshConfigView();
}


void
ConfigWindow::RefreshConfigView()
{
	// Collapsing a heading shifts the visible list's indices, so the full list's index is used,
	// which matches fPages. Nothing selected gives -1, for which ItemAt returns NULL.
	int32 index = fTopicList->FullListCurrentSelection();
	BView* page = static_cast<BView*>(fPages->ItemAt(index));
	if (index < 0 || page == NULL)
		return;

	// The page shown so far stays alive in the page list. The selection
	// message of a SelectView comes after it has shown the page already.
	BView* shown = fContainer->ChildAt(0);
	if (shown != page) {
		if (shown != NULL)
			fContainer->RemoveChild(shown);
		fContainer->AddChild(page);
	}
	fHeadLine->SetText(GetConfigName(index).String());
}


void
ConfigWindow::ActivateView(int32 index)
{
	fHeadLine->SetText(GetConfigName(index).String());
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


BString
ConfigWindow::GetConfigName(int32 index) const
{
	// An index out of range gives NULL, which passes through the cast and becomes an empty
	// BString.
	BStringItem* item = dynamic_cast<BStringItem*>(fTopicList->FullListItemAt(index));
	return BString(item != NULL ? item->Text() : NULL);
}


int32
ConfigWindow::GetConfigIndex(const char* name) const
{
	if (name == NULL)
		return -1;
	for (int32 i = 0; i < fTopicList->FullListCountItems(); i++) {
		if (GetConfigName(i) == name)
			return i;
	}
	return -1;
}


void
ConfigWindow::_AddItem(const char* name, uint32 level, BView* page)
{
	// Items are appended, so a level 1 item falls under the last heading added: AddTopic has to
	// come before the AddConfigView calls for its pages.
	fTopicList->AddItem(new BStringItem(name, level, true));
	fPages->AddItem(page);
}
