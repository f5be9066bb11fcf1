/*
 * Builds the log page from named controls and copies their values to and from a settings message.
 * The controls themselves hold the values; the private accessors find them by name at each call,
 * so the names there must match those given in the constructor. The policy table supplies the
 * radio buttons, their tips and their settings fields. Toggling the limit check box sends a
 * message to the page, which then enables or disables the controls that depend on it.
 */
#include "LogConfigView.h"

#include <app/Message.h>
#include <bubblehelp/BubbleHelper.h>
#include <core/app.h>
#include <interface/CheckBox.h>
#include <interface/RadioButton.h>
#include <interface/TextControl.h>
#include <prefs/ZStringView.h>


namespace {

const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

// The policies in the order of their settings fields "Radio01" to "Radio03".
const struct {
	const char*	name;
	const char*	field;
	const char*	label;
	const char*	tip;
	BRect		frame;
} kPolicies[] = {
	{ "logCV_oldentriesfirstRB", "Radio01", "Overwrite Old Entries First",
		"Overwrites the oldest entries of the log\nfile. Only one single log file will be used.",
		BRect(45, 85, 300, 105) },
	{ "logCV_createnewfileRB", "Radio02", "Create New Log File",
		"Creates a new numbered log file.", BRect(45, 110, 300, 130) },
	{ "logCV_overwritelogfileRB", "Radio03", "Overwrite Log File",
		"Overwrites the last log file.", BRect(45, 135, 300, 155) },
};
const int32 kPolicyCount = sizeof(kPolicies) / sizeof(kPolicies[0]);

}	// namespace


LogConfigView::LogConfigView()
	:
	ConfigView()
{
	SetViewColor(216, 216, 216);

	AddChild(new BCheckBox(BRect(15, 15, 300, 35), "logCV_loglimitCB", "Log Size Limit",
		new BMessage(kMsgLogLimitToggled), kFollowLeftTop, kControlFlags));
	const char* sizeLabel = "Maximum File Size (kB):";
	AddChild(new BTextControl(BRect(30, 40, 185, 60), "logCV_maxfilesizeTC", sizeLabel,
		"1024", NULL, kFollowLeftTop, kControlFlags));
	AddChild(new ZStringView(BRect(45, 65, 300, 80), "logCV_text1SV",
		"When the size limit has been reached:", kFollowLeftTop, B_WILL_DRAW));
	// Radio buttons under one parent form a group: switching one on switches the others off.
	for (const auto& policy : kPolicies) {
		AddChild(new BRadioButton(policy.frame, policy.name, policy.label, NULL,
			kFollowLeftTop, kControlFlags));
	}

	// The accessors search the page's children, so they work only after the AddChild calls above.
	_MaxFileSize()->SetDivider(StringWidth(sizeLabel) + 5);
	_MaxFileSize()->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
	_LogLimit()->SetValue(B_CONTROL_OFF);
	_Policy(0)->SetValue(B_CONTROL_ON);

	app* application = dynamic_cast<app*>(be_app);
	if (BubbleHelper* help = application != NULL ? application->BubbleHelp() : NULL) {
		help->SetHelp(_LogLimit(), "Enables log file size watching.");
		help->SetHelp(_MaxFileSize(), "Maximum size of the log file in kBytes.");
		for (int32 i = 0; i < kPolicyCount; i++)
			help->SetHelp(_Policy(i), kPolicies[i].tip);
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
	// Without a target of its own the check box would send to the window, and UpdateRadioButtons
	// would not run on a toggle.
	_LogLimit()->SetTarget(this);
	ConfigView::AttachedToWindow();
}


void
LogConfigView::GetSettings(BMessage* settings)
{
	settings->AddBool("LogLimit", _LogLimit()->Value() != 0);
	settings->AddString("MaxFileSize", _MaxFileSize()->Text());
	for (int32 i = 0; i < kPolicyCount; i++)
		settings->AddBool(kPolicies[i].field, _Policy(i)->Value() != 0);
}


void
LogConfigView::SetSettings(BMessage* settings)
{
	bool on;
	if (settings->FindBool("LogLimit", &on) == B_OK) {
		_LogLimit()->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
		// SetValue sends no message, so the dependent controls are updated here.
		UpdateRadioButtons();
	}
	const char* text;
	if (settings->FindString("MaxFileSize", &text) == B_OK)
		_MaxFileSize()->SetText(text);
	for (int32 i = 0; i < kPolicyCount; i++) {
		// With Radio01 false, Radio02 true and Radio03 false, the default first button goes off,
		// the second goes on and the third stays off.
		if (settings->FindBool(kPolicies[i].field, &on) == B_OK)
			_Policy(i)->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	}
}


void
LogConfigView::UpdateRadioButtons()
{
	bool on = _LogLimit()->Value() == B_CONTROL_ON;
	_MaxFileSize()->SetEnabled(on);
	_PolicyLabel()->SetEnabled(on);
	for (int32 i = 0; i < kPolicyCount; i++)
		_Policy(i)->SetEnabled(on);
}


BCheckBox*
LogConfigView::_LogLimit() const
{
	// The cast is not checked at run time, so this name must belong to a BCheckBox.
	return static_cast<BCheckBox*>(FindView("logCV_loglimitCB"));
}


BTextControl*
LogConfigView::_MaxFileSize() const
{
	return static_cast<BTextControl*>(FindView("logCV_maxfilesizeTC"));
}


ZStringView*
LogConfigView::_PolicyLabel() const
{
	return static_cast<ZStringView*>(FindView("logCV_text1SV"));
}


BRadioButton*
LogConfigView::_Policy(int32 index) const
{
	// The index selects a table row directly and must lie between 0 and kPolicyCount - 1.
	return static_cast<BRadioButton*>(FindView(kPolicies[index].name));
}
