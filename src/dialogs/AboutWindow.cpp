/*
 * Builds the about box's views in the constructor with empty strings, centres the window and tries
 * to load the program's own icon; the setters then fill in the rest. The views hang in a tree
 * under the background, which also draws the icon that SetIcon passes on. Only SetApplicationName
 * changes the layout, because the version's place depends on the width of the name.
 */
#include "AboutWindow.h"

#include <app/Application.h>
#include <dialogs/AboutView.h>
#include <interface/Bitmap.h>
#include <interface/Font.h>
#include <interface/Screen.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/TextView.h>
#include <storage/NodeInfo.h>


AboutWindow::AboutWindow(BRect frame, const char* title)
	:
	BWindow(frame, title, B_FLOATING_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	fBackground(NULL),
	fName(NULL),
	fVersion(NULL),
	fCopyright(NULL),
	fText(NULL),
	fScrollView(NULL)
{
	float width = frame.Width();
	float height = frame.Height();

	fBackground = new AboutView(Bounds(), "AboutView", NULL);
	AddChild(fBackground);

	fName = new BStringView(BRect(60, 1, width - 60, 27), "applicationNameSV", "",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fName->SetFont(be_bold_font, B_FONT_ALL);
	fBackground->AddChild(fName);

	// A provisional place only: SetApplicationName measures the real name and moves the version
	// behind it.
	float nameWidth = fName->StringWidth(fName->Text());
	fVersion = new BStringView(BRect(nameWidth + 65, 1, width - 5, 27), "versionNumberSV", "",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fVersion->SetFontSize(10);
	fBackground->AddChild(fVersion);

	fCopyright = new BStringView(BRect(60, 27, width - 60, 41), "copyrightStringSV", "",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fCopyright->SetFontSize(10);
	fBackground->AddChild(fCopyright);

	// The text rectangle is in the view's own coordinates: the view is width - 82 wide, so ending
	// at width - 83 leaves one pixel free on the right, as on the left.
	fText = new BTextView(BRect(60, 55, width - 22, height - 7), "textTV",
		BRect(1, 1, width - 83, 400), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fText->SetViewColor(216, 216, 216);
	fText->MakeEditable(false);
	fText->MakeSelectable(false);
	fText->SetWordWrap(true);
	BFont font(be_plain_font);
	font.SetSize(10);
	fText->SetFontAndColor(&font, B_FONT_ALL, NULL);

	// The scroll view takes the text view as its child, so the text view is not added to the
	// background itself; it joins the window with the scroll view below.
	fScrollView = new BScrollView("AboutBox:textSV", fText, B_FOLLOW_ALL_SIDES, 0, false,
		true, B_NO_BORDER);

	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// The casts drop half pixels, so the window lands on whole coordinates: 361.5 becomes 361.
	MoveTo(static_cast<int32>((screen.Width() - Bounds().Width()) * 0.5),
		static_cast<int32>((screen.Height() - Bounds().Height()) * 0.5));

	_LoadProgramIcon();

	fBackground->AddChild(fScrollView);
}


AboutWindow::~AboutWindow()
{
}


// The close box ends the window, which destroys it with its views.
bool
AboutWindow::QuitRequested()
{
	return true;
}


void
AboutWindow::SetApplicationName(const char* name)
{
	font_height nameHeight;
	font_height versionHeight;
	fName->GetFontHeight(&nameHeight);
	fVersion->GetFontHeight(&versionHeight);

	fName->SetText(name);

	float nameWidth = fName->StringWidth(name);
	// The name starts at 60, and 5 pixels of gap make 65. The width keeps the right edge 5 pixels
	// inside the window: at a window width of 300 and a name 80 wide, the version starts at 145,
	// is 150 wide and ends at 295.
	fVersion->ResizeTo((Bounds().Width() - 5) - (nameWidth + 65), 26);
	fVersion->MoveTo(nameWidth + 65,
		fName->Frame().top - (nameHeight.descent - versionHeight.descent));
}


void
AboutWindow::SetVersionNumber(const char* text)
{
	fVersion->SetText(text);
}


void
AboutWindow::SetCopyrightString(const char* text)
{
	fCopyright->SetText(text);
}


void
AboutWindow::SetText(const char* text)
{
	// The cast selects the overload that takes a run array; a bare NULL could also match the one
	// that takes a length.
	fText->SetText(text, static_cast<const text_run_array*>(NULL));
}


void
AboutWindow::SetIcon(BBitmap* icon)
{
	fBackground->SetIcon(icon);
}


// The icon the desktop shows for the program's file; without it the band
// stays bare.
void
AboutWindow::_LoadProgramIcon()
{
	app_info info;
	if (be_app == NULL || be_app->GetAppInfo(&info) != B_OK)
		return;
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	if (BNodeInfo::GetTrackerIcon(&info.ref, &icon, B_LARGE_ICON) == B_OK)
		SetIcon(&icon);
}
