#include "mainWindow.h"

#include <app/Application.h>
#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <config/StringsFile.h>
#include <core/Commands.h>
#include <core/app.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <ui/IconBar.h>
#include <ui/EntryColumns.h>
#include <ui/IconBarSeparator.h>
#include <ui/IconButton.h>


namespace {

const BRect kInitialFrame(100, 100, 400, 300);

}	// namespace


mainWindow::mainWindow()
	:
	BWindow(kInitialFrame, "Vesperin", B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS,
		B_CURRENT_WORKSPACE),
	fIconBar(NULL),
	fBackground(NULL),
	fMenuBar(NULL),
	fFileMenu(NULL),
	fEntryList(NULL),
	fCurrentFile(NULL),
	fStrings(NULL)
{
	if (app* application = dynamic_cast<app*>(be_app)) {
		fStrings = application->Strings();
		if (fStrings != NULL)
			fLanguage = fStrings->Language();
	}

	fBackground = new BView(Bounds(), "mainWindow::mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fBackground->SetViewColor(216, 216, 216);
	AddChild(fBackground);

	_BuildFileMenu();

	fMenuBar = new BMenuBar(BRect(0, 0, Bounds().right, 14), "mainWindow::mainMB",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
	fMenuBar->AddItem(fFileMenu);
	fBackground->AddChild(fMenuBar);

	// Everything below the menu bar is placed from its height, which comes
	// from the menu font.
	float width;
	float h;
	fMenuBar->GetPreferredSize(&width, &h);

	_BuildEntryList(h);
	_BuildIconBar(h);

	SetSizeLimits(300, 10000, 150, 10000);
}


mainWindow::~mainWindow()
{
}


void
mainWindow::MessageReceived(BMessage* message)
{
	BWindow::MessageReceived(message);
}


bool
mainWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return false;
}


void
mainWindow::MenusBeginning()
{
	fCurrentFile->TextView()->MakeEditable(false);
	fFileMenu->SetTargetForItems(be_app_messenger);
}


BString
mainWindow::_Text(const char* key) const
{
	if (fStrings == NULL)
		return BString();
	return fStrings->GetString(fLanguage.String(), key);
}


void
mainWindow::_BuildFileMenu()
{
	fFileMenu = new BMenu(_Text("File").String(), B_ITEMS_IN_COLUMN);
	fFileMenu->AddItem(new BMenuItem(_Text("Open_Log").String(), new BMessage(kMsgOpenLog), 'O'));
	fFileMenu->AddItem(new BMenuItem(_Text("Save_Log").String(), new BMessage(kMsgSaveLog), 'S'));
	fFileMenu->AddItem(new BMenuItem(_Text("Delete_Log").String(),
		new BMessage(kMsgDeleteLogs)));
	fFileMenu->AddItem(new BMenuItem(_Text("Find").String(), new BMessage(kMsgShowFind), 'F'));
	fFileMenu->AddSeparatorItem();
	fFileMenu->AddItem(new BMenuItem(_Text("Preferences").String(),
		new BMessage(kMsgShowPreferences), 'P'));
	fFileMenu->AddItem(new BMenuItem(_Text("About").String(),
		new BMessage(B_ABOUT_REQUESTED)));
	fFileMenu->AddSeparatorItem();
	fFileMenu->AddItem(new BMenuItem(_Text("Quit").String(), new BMessage(B_QUIT_REQUESTED),
		'Q'));
}


void
mainWindow::_BuildEntryList(float h)
{
	// One pixel past the window's left, right and bottom edges, so the list
	// shows no outer border there.
	fEntryList = new BColumnListView(BRect(-1, h + 32, 301, 201), "loglistCLV",
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW, B_NO_BORDER, true, B_NO_LATCH);
	AddEntryColumns(fEntryList, fStrings, fLanguage.String());
	fEntryList->SetSortingEnabled(false);
	// A double click or Enter shows the focused row in a window of its own.
	fEntryList->SetInvocationMessage(new BMessage(kMsgShowEntry));
	fEntryList->SetTarget(be_app_messenger);
	fBackground->AddChild(fEntryList);
}


void
mainWindow::_BuildIconBar(float h)
{
	fIconBar = new IconBar(BRect(0, h + 1, 300, h + 31), "mainBAR",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS);
	fBackground->AddChild(fIconBar);

	// The left group keeps its place, the field stretches with the bar and
	// the right group follows the bar's right edge.
	_AddButton(102, "mainBAR:102", kMsgOpenLog, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	_AddButton(103, "mainBAR:103", kMsgSaveLog, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	fIconBar->AddChildView(new IconBarSeparator(BRect(0, 0, 1, 22), "separator",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW));

	fCurrentFile = new BTextControl(BRect(0, 0, 161, 21), "currentFile", "",
		_Text("- no file -").String(), NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
	// The box starts left of the control, so the empty label takes no room;
	// the field only shows which file is current.
	fCurrentFile->SetDivider(-3);
	fCurrentFile->SetEnabled(false);
	fIconBar->AddChildView(fCurrentFile);

	fIconBar->AddChildView(new IconBarSeparator(BRect(0, 0, 1, 22), "separator",
		B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW));
	_AddButton(104, "mainBAR:104", kMsgResumeListening, B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	_AddButton(105, "mainBAR:105", kMsgSuspendListening, B_FOLLOW_RIGHT | B_FOLLOW_TOP);
}


void
mainWindow::_AddButton(int32 resourceId, const char* viewName, uint32 command,
	uint32 resizingMode)
{
	fIconBar->AddButton(resourceId, viewName, new BMessage(command), resizingMode, true);
	if (IconButton* button = dynamic_cast<IconButton*>(fIconBar->ChildViewAt(viewName)))
		button->SetTarget(be_app_messenger);
}
