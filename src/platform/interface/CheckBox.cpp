/*
 * Supplies MarkControl with a check box's drawing and the value a click leads to.
 */
#include <interface/CheckBox.h>

#include <interface/ControlLook.h>


BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	MarkControl(frame, name, label, message, resizingMode, flags)
{
}


BCheckBox::~BCheckBox()
{
}


void BCheckBox::DrawMark(BRect frame, bool on, bool pressed)
{
	ControlLook::DrawCheckBox(this, frame, on, pressed);
}


int32 BCheckBox::ClickedValue() const
{
	// Any value but B_CONTROL_OFF counts as on, so 2 goes to 0.
	return Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
}
