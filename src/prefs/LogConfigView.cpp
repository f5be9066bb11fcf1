#include "LogConfigView.h"

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <core/app.h>
#include <interface/CheckBox.h>
#include <interface/RadioButton.h>
#include <interface/TextControl.h>


namespace {

const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

}	// namespace


LogConfigView::LogConfigView()
	:
	ConfigView()
{
	SetViewColor(216, 216, 216);

	fLogLimit = new BCheckBox(BRect(15, 15, 300, 35), "logCV_loglimitCB", "Log Size Limit",
		new BMessage(kMsgLogLimitToggled), kFollowLeftTop, kControlFlags);
	AddChild(fLogLimit);

	const char* sizeLabel = "Maximum File Size (kB):";
	fMaxFileSize = new BTextControl(BRect(30, 40, 185, 60), "logCV_maxfilesizeTC", sizeLabel,
		"1024", NULL, kFollowLeftTop, kControlFlags);
	AddChild(fMaxFileSize);

	fOldEntriesFirst = new BRadioButton(BRect(45, 85, 300, 105), "logCV_oldentriesfirstRB",
		"Overwrite Old Entries First", NULL, kFollowLeftTop, kControlFlags);
	AddChild(fOldEntriesFirst);
	fCreateNewFile = new BRadioButton(BRect(45, 110, 300, 130), "logCV_createnewfileRB",
		"Create New Log File", NULL, kFollowLeftTop, kControlFlags);
	AddChild(fCreateNewFile);
	fOverwriteLogFile = new BRadioButton(BRect(45, 135, 300, 155), "logCV_overwritelogfileRB",
		"Overwrite Log File", NULL, kFollowLeftTop, kControlFlags);
	AddChild(fOverwriteLogFile);

	fMaxFileSize->SetDivider(StringWidth(sizeLabel) + 5);
	fMaxFileSize->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
	fLogLimit->SetValue(B_CONTROL_OFF);
	fOldEntriesFirst->SetValue(B_CONTROL_ON);

	app* application = dynamic_cast<app*>(be_app);
	if (BubbleHelper* help = application != NULL ? application->BubbleHelp() : NULL) {
		help->SetHelp(fLogLimit, "Enables log file size watching.");
		help->SetHelp(fMaxFileSize, "Maximum size of the log file in kBytes.");
		help->SetHelp(fOldEntriesFirst, "Overwrites the oldest entries of the log\nfile. "
			"Only one single log file will be used.");
		help->SetHelp(fCreateNewFile, "Creates a new numbered log file.");
		help->SetHelp(fOverwriteLogFile, "Overwrites the last log file.");
	}
	UpdateRadioButtons();
}


LogConfigView::~LogConfigView()
{
}


void
LogConfigView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgLogLimitToggled:
			UpdateRadioButtons();
			break;

		default:
			ConfigView::MessageReceived(message);
			break;
	}
}


void
LogConfigView::AttachedToWindow()
{
	fLogLimit->SetTarget(this);
	ConfigView::AttachedToWindow();
}


void
LogConfigView::GetSettings(BMessage* settings)
{
	settings->AddBool("LogLimit", fLogLimit->Value() != 0);
	settings->AddString("MaxFileSize", fMaxFileSize->Text());
	settings->AddBool("Radio01", fOldEntriesFirst->Value() != 0);
	settings->AddBool("Radio02", fCreateNewFile->Value() != 0);
	settings->AddBool("Radio03", fOverwriteLogFile->Value() != 0);
}


void
LogConfigView::SetSettings(BMessage* settings)
{
	bool on;
	if (settings->FindBool("LogLimit", &on) == B_OK) {
		fLogLimit->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
		UpdateRadioButtons();
	}
	const char* text;
	if (settings->FindString("MaxFileSize", &text) == B_OK)
		fMaxFileSize->SetText(text);

	struct { const char* field; BRadioButton* button; } radios[] = {
		{ "Radio01", fOldEntriesFirst },
		{ "Radio02", fCreateNewFile },
		{ "Radio03", fOverwriteLogFile },
	};
	for (const auto& radio : radios) {
		if (settings->FindBool(radio.field, &on) == B_OK)
			radio.button->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	}
}


void
LogConfigView::UpdateRadioButtons()
{
	bool on = fLogLimit->Value() == B_CONTROL_ON;
	fMaxFileSize->SetEnabled(on);
	fOldEntriesFirst->SetEnabled(on);
	fCreateNewFile->SetEnabled(on);
	fOverwriteLogFile->SetEnabled(on);
}
