/*
 * Shows the application's general settings: a few check boxes from a table and a menu of
 * languages. The constructor builds the controls, and AttachedToWindow() points their messages at
 * this view and registers the help texts. MessageReceived() then applies a change at once, to the
 * bubble help or to the shared strings file. Without the expected application object the view is
 * still built, but with empty texts and no languages.
 */
#include "AppConfigView.h"

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <config/StringsFile.h>
#include <core/app.h>
#include <interface/CheckBox.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>


namespace {

const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

// Read twice: the constructor makes the boxes from it, and AttachedToWindow() finds them again by
// name. A box that sends no message just changes its own state when clicked.
const struct {
	const char*	name;
	const char*	label;
	const char*	tip;
	BRect		frame;
	bool		sendsMessage;
} kCheckBoxes[] = {
	{ "appCV_bubblehelpCB", "Show Bubble Help", "This is a help bubble, a.k.a. tool tip.",
		BRect(15, 15, 300, 35), true },
	{ "appCV_scrolltobottomCB", "Scroll to New Messages",
		"Scroll the message-list to the latest message (to the bottom).",
		BRect(15, 40, 300, 60), false },
	{ "appCV_startminimizedCB", "Start Minimized",
		"Don't show the main window when the application is launched.",
		BRect(15, 65, 300, 85), false },
};


// NULL when be_app is unset or is another kind of application, so callers have to test it.
app*
Application()
{
	return dynamic_cast<app*>(be_app);
}


BubbleHelper*
Help()
{
	app* application = Application();
	return application != NULL ? application->BubbleHelp() : NULL;
}


// Without the application's strings file every text is empty.
BString
LanguageText(StringsFile* strings, const char* key)
{
	return strings != NULL ? BString(strings->GetString(key)) : BString();
}

}	// namespace


AppConfigView::AppConfigView()
	:
	ConfigView(),
	fLanguageMenu(NULL),
	fLanguageField(NULL),
	fStrings(Application() != NULL ? Application()->Strings() : NULL)
{
	for (const auto& box : kCheckBoxes) {
		AddChild(new BCheckBox(box.frame, box.name, box.label,
			box.sendsMessage ? new BMessage(kMsgBubbleHelpToggled) : NULL, kFollowLeftTop,
			kControlFlags));
	}

	// The two trues make it a radio menu whose field shows the marked item, so a picked language
	// becomes the visible label.
	fLanguageMenu = new BPopUpMenu(LanguageText(fStrings, "PW_Select_Language").String(),
		true, true, B_ITEMS_IN_COLUMN);
	BString label = LanguageText(fStrings, "PW_Language");
	fLanguageField = new BMenuField(BRect(15, 90, 300, 110), "appCV_languageMF",
		label.String(), fLanguageMenu, kFollowLeftTop, kControlFlags);
	fLanguageField->SetDivider(fLanguageField->StringWidth(label.String()) + 7);
	AddChild(fLanguageField);

	// Has to come after the menu exists, as it adds the items to it.
	FindLanguages();
}


AppConfigView::~AppConfigView()
{
}


void
AppConfigView::FindLanguages()
{
	if (fStrings == NULL)
		return;
	for (const StringsFile::LanguageEntry& language : fStrings->Languages()) {
		BMessage* message = new BMessage(kMsgLanguagePicked);
		// The message carries the section, not the name displayed, because SetLanguage() is given
		// the section.
		message->AddString("Language", language.section);
		fLanguageMenu->AddItem(new BMenuItem(language.name.String(), message));
	}
}


void
AppConfigView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgBubbleHelpToggled: {
			// The state is read from the box and not from the message; a box that cannot be found
			// counts as off.
			BControl* box = dynamic_cast<BControl*>(FindView("appCV_bubblehelpCB"));
			if (BubbleHelper* help = Help())
				help->EnableHelp(box != NULL && box->Value() == B_CONTROL_ON);
			break;
		}

		case kMsgLanguagePicked: {
			// Only the current language changes: nothing is rebuilt or saved.
			const char* language;
			// language is set only when the string is found, so the test must come before its use.
			if (fStrings != NULL && message->FindString("Language", &language) == B_OK)
				fStrings->SetLanguage(language);
			break;
		}

		default:
			ConfigView::MessageReceived(message);
			break;
	}
}


// Targets are set here because a view can only be resolved as a target once it belongs to a
// window. Left alone, the controls would send to the window and not to this view.
void
AppConfigView::AttachedToWindow()
{
	BubbleHelper* help = Help();
	for (const auto& box : kCheckBoxes) {
		BControl* control = dynamic_cast<BControl*>(FindView(box.name));
		if (help != NULL)
			help->SetHelp(control, box.tip);
		if (control != NULL)
			control->SetTarget(this);
	}
	fLanguageMenu->SetTargetForItems(this);
	ConfigView::AttachedToWindow();
}
