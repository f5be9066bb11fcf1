// The settings file: read once at start-up, completed with the defaults
// and written back at once; written again at shut-down. Each step takes
// one window lock at a time, never both.

#include "app.h"

#include <cmath>

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <columnlistview/ColumnListView.h>
#include <config/StringsFile.h>
#include <core/MessageFile.h>
#include <interface/Rect.h>
#include <interface/Screen.h>
#include <prefs/AppConfigView.h>
#include <prefs/LogConfigView.h>
#include <storage/File.h>
#include <storage/StorageDefs.h>
#include <ui/mainWindow.h>


namespace {

const char* kSettingsLeaf = "Vesperin.settings";
const BRect kDefaultFrame(100, 100, 450, 300);

struct PageSwitch {
	const char*		field;
	const char*		control;
	bool			byDefault;
	bool			appliesToBubbleHelp;
};

const PageSwitch kPageSwitches[] = {
	{ "BubbleHelp", "appCV_bubblehelpCB", true, true },
	{ "ScrollToEnd", "appCV_scrolltobottomCB", true, false },
	{ "StartMinimized", "appCV_startminimizedCB", false, false },
};


// A stored frame is taken only when a window can be shown with it: finite,
// at most twice the screen's size, and not more than a screen's width or
// height away from it, which leaves room for a second monitor beside the
// first. Anything else (a damaged or hostile file) would make a window
// that cannot be seen, or one whose image takes gigabytes.
bool
FrameFitsTheScreen(BRect frame)
{
	BRect screen = BScreen().Frame();
	float width = screen.Width() + 1;
	float height = screen.Height() + 1;
	if (!std::isfinite(frame.left) || !std::isfinite(frame.top)
		|| !std::isfinite(frame.right) || !std::isfinite(frame.bottom))
		return false;
	if (frame.Width() < 0 || frame.Height() < 0
		|| frame.Width() > 2 * width || frame.Height() > 2 * height)
		return false;
	return frame.right >= screen.left - width && frame.left <= screen.right + width
		&& frame.bottom >= screen.top - height && frame.top <= screen.bottom + height;
}

}	// namespace


void
app::LoadSettings()
{
	delete fSettings;
	fSettings = new BMessage();

	char path[B_PATH_NAME_LENGTH];
	SettingsPath(kSettingsLeaf, path, sizeof(path));
	// Opened for reading only, so that no empty file is left behind should
	// the program stop before the completed settings replace it.
	BFile file(path, B_READ_ONLY);
	bool writable = file.InitCheck() == B_OK || file.InitCheck() == B_ENTRY_NOT_FOUND;
	if (file.InitCheck() == B_OK && fSettings->Unflatten(&file) != B_OK)
		fSettings->MakeEmpty();
	file.Unset();

	const char* language;
	fStrings->SetLanguage(fSettings->FindString("Lang", &language) == B_OK
		? language : "[LANG01]");

	BRect frame;
	if (fSettings->FindRect("mainWindow::Frame", &frame) != B_OK) {
		frame = kDefaultFrame;
		fSettings->AddRect("mainWindow::Frame", frame);
	} else if (!FrameFitsTheScreen(frame)) {
		frame = kDefaultFrame;
		fSettings->ReplaceRect("mainWindow::Frame", frame);
	}
	fMainWindow->ResizeTo(frame.Width(), frame.Height());
	fMainWindow->MoveTo(frame.left, frame.top);

	if (fSettings->FindInt32("ActiveLog", &fCurrentLogFile) != B_OK) {
		fCurrentLogFile = 1;
		fSettings->AddInt32("ActiveLog", fCurrentLogFile);
	} else if (fCurrentLogFile < 0) {
		// A negative number would name a file "Quillrec-0005".
		fCurrentLogFile = 1;
		fSettings->ReplaceInt32("ActiveLog", fCurrentLogFile);
	}

	BMessage listState;
	if (fSettings->FindMessage("ListState", &listState) != B_OK) {
		if (LockMainWindow()) {
			if (fEntryList != NULL)
				fEntryList->SaveState(&listState);
			UnlockMainWindow();
		}
		fSettings->AddMessage("ListState", &listState);
	}
	if (LockMainWindow()) {
		if (fEntryList != NULL) {
			fEntryList->LoadState(&listState);
			// Whatever the stored layout said, every column ends up shown.
			int32 count = fEntryList->CountColumns(false);
			for (bool visible : { true, false, true }) {
				for (int32 i = 0; i < count; i++)
					fEntryList->SetColumnVisible(fEntryList->ColumnAt(i), visible);
			}
		}
		UnlockMainWindow();
	}

	for (const PageSwitch& pageSwitch : kPageSwitches) {
		bool on;
		if (fSettings->FindBool(pageSwitch.field, &on) != B_OK) {
			on = pageSwitch.byDefault;
			fSettings->AddBool(pageSwitch.field, on);
		}
		if (pageSwitch.appliesToBubbleHelp)
			fBubbleHelper->EnableHelp(on);
		if (LockPreferencesWindow()) {
			_SetPageValue(fAppConfigView, pageSwitch.control, on);
			UnlockPreferencesWindow();
		}
	}

	if (LockPreferencesWindow()) {
		fLogConfigView->SetSettings(fSettings);
		UnlockPreferencesWindow();
	}

	if (writable)
		WriteMessageFile(path, fSettings);
}


void
app::SaveSettings()
{
	char path[B_PATH_NAME_LENGTH];
	SettingsPath(kSettingsLeaf, path, sizeof(path));
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK && file.InitCheck() != B_ENTRY_NOT_FOUND)
		return;

	if (fSettings == NULL)
		fSettings = new BMessage();
	fSettings->MakeEmpty();
	fSettings->AddString("Lang", fStrings->Language());
	fSettings->AddRect("mainWindow::Frame", fMainWindow->Frame());
	fSettings->AddInt32("ActiveLog", fCurrentLogFile);

	BMessage listState;
	if (LockMainWindow()) {
		if (fEntryList != NULL)
			fEntryList->SaveState(&listState);
		UnlockMainWindow();
	}
	fSettings->AddMessage("ListState", &listState);

	for (const PageSwitch& pageSwitch : kPageSwitches) {
		if (!LockPreferencesWindow())
			continue;
		fSettings->AddBool(pageSwitch.field, _PageValueIsOn(fAppConfigView, pageSwitch.control));
		UnlockPreferencesWindow();
	}

	if (LockPreferencesWindow()) {
		fLogConfigView->GetSettings(fSettings);
		UnlockPreferencesWindow();
	}

	file.Unset();
	WriteMessageFile(path, fSettings);
}
