/*
 * Keeps a label, a value and an enabled state for a view and turns key presses into messages. The
 * public setters store the new state before they invalidate, so the redraw that follows sees it.
 * KeyDown sets the value before it invokes, so the control has already changed when its message
 * goes out.
 */
#include <interface/Control.h>

#include <app/Message.h>
#include <interface/Window.h>


BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL, NULL),
	fLabel(label != NULL ? label : ""),
	fHasLabel(label != NULL),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fTracking(false),
	fWantsNavigation((flags & B_NAVIGABLE) != 0)
{
}


BControl::~BControl()
{
}


void BControl::AttachedToWindow()
{
	if (BView* parent = Parent()) {
		SetViewColor(parent->ViewColor());
		SetLowColor(parent->ViewColor());
	}
	if (!Messenger().IsValid())
		SetTarget(Window());
	BView::AttachedToWindow();
}


void BControl::MakeFocus(bool focus)
{
	// Also called on the old focus view after the window has moved the focus
	// on, so it redraws without looking at IsFocus().
	BView::MakeFocus(focus);
	Invalidate();
}


void BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || (bytes[0] != B_SPACE && bytes[0] != B_ENTER)) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	if (!IsEnabled())
		return;
	// Any value other than off counts as on here, so a value of 2 becomes 0, not 1.
	SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
	Invoke();
}


void BControl::SetLabel(const char* label)
{
	fHasLabel = label != NULL;
	fLabel = label != NULL ? label : "";
	Invalidate();
}


const char* BControl::Label() const
{
	// The flag keeps a NULL label apart from an empty one, which fLabel alone stores alike. The
	// pointer is into fLabel and holds only until the next SetLabel().
	return fHasLabel ? fLabel.c_str() : NULL;
}


void BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


int32 BControl::Value() const
{
	return fValue;
}


void BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;

	// A disabled control is skipped by keyboard navigation.
	if (enabled) {
		if (fWantsNavigation)
			SetFlags(Flags() | B_NAVIGABLE);
	} else {
		// Read before the flag is cleared. The early return above matters too: a second disabling
		// would find the flag gone and record false, and enabling would no longer restore it.
		fWantsNavigation = (Flags() & B_NAVIGABLE) != 0;
		SetFlags(Flags() & ~B_NAVIGABLE);
		fTracking = false;
		if (IsFocus())
			MakeFocus(false);
	}
	Invalidate();
}


bool BControl::IsEnabled() const
{
	return fEnabled;
}


status_t BControl::Invoke(BMessage* message)
{
	BMessage copy;
	if (!CopyForInvoke(message, this, &copy))
		return B_BAD_VALUE;
	return BInvoker::Invoke(&copy);
}


void BControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}


bool BControl::IsTracking() const
{
	return fTracking;
}


void BControl::SetTracking(bool tracking)
{
	fTracking = tracking;
}


void BControl::BeginTracking()
{
	fTracking = true;
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}
