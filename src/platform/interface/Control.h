#ifndef _INTERFACE_CONTROL_H
#define _INTERFACE_CONTROL_H

#include <interface/Invoker.h>
#include <interface/View.h>

#include <string>

enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1
};

// A view with a label and a value that sends its message when the user
// works it. A control whose target is unset when it is attached sends to
// its window. A disabled control ignores the mouse and the keyboard, is
// not reached by Tab and is drawn washed out.
class BControl : public BView, public BInvoker {
public:
							// Takes over message.
							BControl(BRect frame, const char* name, const char* label,
								BMessage* message, uint32 resizingMode, uint32 flags);
	virtual					~BControl();

	// Takes the parent's view colour as view and low colour, and the window
	// as target when no target was set.
	virtual	void			AttachedToWindow();
	virtual	void			MakeFocus(bool focus = true);
	// Space and Enter flip the value and invoke; other keys go to BView
	// (Tab moves the focus).
	virtual	void			KeyDown(const char* bytes, int32 numBytes);

	// The label is copied; NULL means none.
	virtual	void			SetLabel(const char* label);
			const char*		Label() const;

	// A new value redraws the control; it never invokes.
	virtual	void			SetValue(int32 value);
			int32			Value() const;

	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;

	// Sends a copy of message (NULL: the model message) with "when" (int64,
	// system_time()) and "source" (pointer, this control) added.
	virtual	status_t		Invoke(BMessage* message = NULL);

protected:
	// Changes the value without redrawing.
			void			SetValueNoUpdate(int32 value);
	// True while a mouse button pressed on the control is held.
			bool			IsTracking() const;
			void			SetTracking(bool tracking);
	// Starts tracking a press: every mouse message goes to the control until
	// the button is released.
			void			BeginTracking();

private:
			std::string		fLabel;
			bool			fHasLabel;
			int32			fValue;
			bool			fEnabled;
			bool			fTracking;
			bool			fWantsNavigation;	// B_NAVIGABLE to restore on enabling
};

#endif
