/*
 * Keeps at most one radio button on among those that share a parent. Both a new value and joining
 * a window lead to the same pass over the parent's children, while drawing goes to ControlLook.
 */
#include <interface/RadioButton.h>

#include <interface/ControlLook.h>


BRadioButton::BRadioButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	MarkControl(frame, name, label, message, resizingMode, flags)
{
}


BRadioButton::~BRadioButton()
{
}


void BRadioButton::AttachedToWindow()
{
	MarkControl::AttachedToWindow();
	// A button turned on before it joined its group wins over the group.
	if (Value() != B_CONTROL_OFF)
		_TurnOffSiblings();
}


void BRadioButton::SetValue(int32 value)
{
	MarkControl::SetValue(value);
	if (value != B_CONTROL_OFF)
		_TurnOffSiblings();
}


void BRadioButton::DrawMark(BRect frame, bool on, bool pressed)
{
	ControlLook::DrawRadioButton(this, frame, on, pressed);
}


int32 BRadioButton::ClickedValue() const
{
	// Does not depend on the current value, so a click cannot turn the button off.
	return B_CONTROL_ON;
}


void BRadioButton::_TurnOffSiblings()
{
	BView* parent = Parent();
	// Without a parent there is no group yet; AttachedToWindow makes up for it later.
	if (parent == NULL)
		return;
	for (int32 i = 0; i < parent->CountChildren(); i++) {
		BRadioButton* sibling = dynamic_cast<BRadioButton*>(parent->ChildAt(i));
		// The qualified call bypasses the virtual SetValue, so no sibling starts a pass of its
		// own.
		if (sibling != NULL && sibling != this && sibling->Value() != B_CONTROL_OFF)
			sibling->BControl::SetValue(B_CONTROL_OFF);
	}
}
