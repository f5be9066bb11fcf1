// Opens one window with text controls, text views and scroll views in the
// shapes the program's windows use them. With --screenshot FILE it saves
// the window's image as a PNG after the first update pass and quits.

#include <app/Application.h>
#include <app/Message.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <interface/Window.h>

#include <WindowDemo.h>

#include <cstdio>
#include <string>

namespace {

const char* const kAboutText =
	"Vesperin listens for syslog datagrams on UDP port 514, brings every header "
	"into the form of RFC 3164 and shows each message as a row of the list. "
	"Every message is kept in a numbered log file in the settings folder.\n\n"
	"This text wraps at the width of its text rectangle and scrolls with the "
	"bar on its right. A long text scrolls vertically inside the text view.";

const char* const kNotes =
	"An editable view: type, select with the mouse or with Shift and the "
	"arrows, and use Ctrl+C, Ctrl+X and Ctrl+V with the desktop's clipboard. "
	"Style runs give parts of the text their own font and colour.\n"
	"UTF-8 throughout: caf\xc3\xa9, na\xc3\xafve, \xe2\x82\xac 12.";


class DemoWindow : public BWindow {
public:
	DemoWindow()
		:
		BWindow(BRect(100, 100, 540, 420), "Text views", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BView* panel = new BView(Bounds(), "mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		panel->SetViewColor(216, 216, 216);
		AddChild(panel);

		// As on the log preferences page: divider after the label, number right.
		BTextControl* size = new BTextControl(BRect(15, 10, 215, 30), "maxfilesizeTC",
			"Maximum File Size (kB):", "1024", NULL);
		size->SetDivider(size->StringWidth(size->Label()) + 5);
		size->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
		panel->AddChild(size);

		BTextControl* months = new BTextControl(BRect(230, 10, 272, 29), "OlderThanTC", "",
			"3", NULL);
		months->SetDivider(-3);
		months->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
		panel->AddChild(months);
		panel->AddChild(new BStringView(BRect(275, 10, 372, 26), "OlderThanSV", "Months"));

		// As the main window's current-file field: disabled for good.
		BTextControl* file = new BTextControl(BRect(15, 38, 425, 59), "currentFile", "",
			"/home/user/.config/Oakhollow/Vesperin/Quillrec0002", NULL);
		file->SetDivider(-3);
		file->SetEnabled(false);
		panel->AddChild(file);

		BTextControl* name = new BTextControl(BRect(15, 66, 425, 86), "nameTC", "Name:",
			"focused, with the caret", NULL);
		name->SetDivider(60);
		panel->AddChild(name);

		// As the about box: read-only, word wrap, a vertical bar, no border.
		BTextView* about = new BTextView(BRect(15, 96, 200, 200), "textTV",
			BRect(1, 1, 168, 400), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
		about->SetViewColor(216, 216, 216);
		about->MakeEditable(false);
		about->MakeSelectable(false);
		BFont small(be_plain_font);
		small.SetSize(10);
		about->SetFontAndColor(&small, B_FONT_ALL);
		about->SetText(kAboutText);
		panel->AddChild(new BScrollView("textSV", about, B_FOLLOW_ALL_SIDES, 0, false, true,
			B_NO_BORDER));

		// An editable view with runs and a selection, in a fancy border.
		BTextView* notes = new BTextView(BRect(230, 96, 405, 200), "notesTV",
			BRect(3, 3, 172, 400), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		notes->SetStylable(true);
		notes->SetText(kNotes);
		BFont bold(be_bold_font);
		rgb_color blue = { 30, 60, 160, 255 };
		notes->SetFontAndColor(3, 11, &bold, B_FONT_ALL, &blue);
		notes->Select(16, 21);
		panel->AddChild(new BScrollView("notesSV", notes, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false,
			true, B_FANCY_BORDER));

		// Both bars on a plain border, scrolled part of the way.
		BTextView* log = new BTextView(BRect(15, 215, 395, 285), "logTV",
			BRect(2, 2, 600, 400), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
		log->SetWordWrap(false);
		BFont fixed(be_fixed_font);
		fixed.SetSize(11);
		log->SetFontAndColor(&fixed, B_FONT_ALL);
		std::string lines;
		for (int i = 1; i <= 20; i++) {
			char line[160];
			std::snprintf(line, sizeof(line), "<13>Jan  5 09:03:%02d alpha kernel: line %d of a "
				"log that is wider than its view%s", i, i, i < 20 ? "\n" : "");
			lines += line;
		}
		log->SetText(lines.c_str());
		panel->AddChild(new BScrollView("logSV", log, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true,
			true, B_PLAIN_BORDER));
		log->ScrollTo(30, 40);

		name->MakeFocus(true);
		name->TextView()->Select(name->TextView()->TextLength(),
			name->TextView()->TextLength());
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

}	// namespace


int main(int argc, char** argv)
{
	return RunWindowDemo(argc, argv, "application/x-vnd.kp-Vesperin-text-demo",
		"vesperin-text-demo", [] { return new DemoWindow(); });
}
