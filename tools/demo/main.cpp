// Opens one window with each basic control. With --screenshot FILE it
// saves the window's image as a PNG after the first update pass and quits.

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/RadioButton.h>
#include <interface/StringView.h>
#include <interface/Window.h>

#include <WindowDemo.h>

#include <cstring>
#include <string>

namespace {

// Shared by all controls of the window; MessageReceived() tells them apart by the sender, not by
// this code.
const uint32 kClicked = 'dmCL';

// One row of the table the constructor builds check boxes and radio buttons from; a kind other
// than "CB" makes a radio button.
struct ControlEntry {
	const char* kind;
	const char* name;
	BRect frame;
	const char* label;
	bool on;
	bool enabled;
};

const ControlEntry kControls[] = {
	{ "CB", "bubblehelpCB", BRect(15, 40, 200, 60), "Show Bubble Help", true, true },
	{ "CB", "scrolltobottomCB", BRect(15, 65, 200, 85), "Scroll to New Messages", false, true },
	{ "CB", "startminimizedCB", BRect(15, 90, 200, 110), "Start Minimized", true, false },
	{ "RB", "oldentriesfirstRB", BRect(210, 40, 400, 60), "Overwrite Old Entries First", true, true },
	{ "RB", "createnewfileRB", BRect(210, 65, 400, 85), "Create New Log File", false, true },
	{ "RB", "overwritelogfileRB", BRect(210, 90, 400, 110), "Overwrite Log File", false, false },
};


// Builds its views in the constructor, all inside one panel, and then only reacts: a click on any
// control arrives in MessageReceived(), which writes the control's label and state into the status
// line.
class DemoWindow : public BWindow {
public:
	DemoWindow()
		:
		BWindow(BRect(100, 100, 510, 330), "Controls", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BView* panel = new BView(Bounds(), "mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		panel->SetViewColor(216, 216, 216);
		AddChild(panel);

		BStringView* title = new BStringView(BRect(15, 5, 395, 30), "titleSV",
			"Basic controls");
		title->SetFont(be_bold_font);
		panel->AddChild(title);

		for (const ControlEntry& entry : kControls) {
			BMessage* message = new BMessage(kClicked);
			BControl* control;
			if (std::strcmp(entry.kind, "CB") == 0)
				control = new BCheckBox(entry.frame, entry.name, entry.label, message);
			else
				control = new BRadioButton(entry.frame, entry.name, entry.label, message);
			// The control joins the panel before its value is set, because a radio button that is
			// turned on turns off its siblings in the same parent. Setting a value sends no
			// message, so the status line keeps its first text.
			panel->AddChild(control);
			control->SetValue(entry.on ? B_CONTROL_ON : B_CONTROL_OFF);
			control->SetEnabled(entry.enabled);
		}

		const struct { const char* name; alignment align; const char* text; } kAligned[] = {
			{ "leftSV", B_ALIGN_LEFT, "Left" },
			{ "centerSV", B_ALIGN_CENTER, "Centred" },
			{ "rightSV", B_ALIGN_RIGHT, "Right" },
		};
		// The three rows start at 120, 138 and 156; the last ends at 172, just above the status
		// line at 175.
		float top = 120;
		for (const auto& aligned : kAligned) {
			BStringView* view = new BStringView(BRect(15, top, 395, top + 16), aligned.name,
				aligned.text);
			view->SetAlignment(aligned.align);
			panel->AddChild(view);
			top += 18;
		}

		fStatus = new BStringView(BRect(15, 175, 395, 190), "statusSV", "Nothing clicked yet");
		fStatus->SetHighColor(96, 96, 96);
		panel->AddChild(fStatus);

		BButton* apply = new BButton(BRect(15, 195, 90, 220), "ApplyB", "Apply",
			new BMessage(kClicked));
		panel->AddChild(apply);
		apply->SetEnabled(false);
		panel->AddChild(new BButton(BRect(235, 195, 310, 220), "CancelB", "Cancel",
			new BMessage(kClicked)));
		BButton* ok = new BButton(BRect(320, 195, 395, 220), "OKB", "OK",
			new BMessage(kClicked));
		panel->AddChild(ok);
		// The default button is a property of the window, so the button has to be attached first.
		// Enter then presses it.
		ok->MakeDefault(true);

		// Looked up by name in the view tree, so the string has to match a row of kControls.
		FindView("scrolltobottomCB")->MakeFocus(true);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kClicked) {
			BWindow::MessageReceived(message);
			return;
		}
		// BControl adds itself to the message as "source" when it is invoked. The pointer starts
		// as NULL so that a message without that field ends up as "?".
		BControl* source = NULL;
		message->FindPointer("source", reinterpret_cast<void**>(&source));
		std::string text = "Clicked: ";
		text += source != NULL && source->Label() != NULL ? source->Label() : "?";
		// Push buttons keep no state worth showing. A click on "Scroll to New Messages", off at
		// the start, gives "Clicked: Scroll to New Messages (on)".
		if (source != NULL && dynamic_cast<BButton*>(source) == NULL)
			text += source->Value() == B_CONTROL_ON ? " (on)" : " (off)";
		fStatus->SetText(text.c_str());
	}

	// Closing the only window ends the application as well.
	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	// Belongs to the panel's view tree, which deletes it with the window.
	BStringView* fStatus;
};

}	// namespace


int main(int argc, char** argv)
{
	return RunWindowDemo(argc, argv, "application/x-vnd.kp-Vesperin-controls-demo",
		"vesperin-controls-demo", [] { return new DemoWindow(); });
}
