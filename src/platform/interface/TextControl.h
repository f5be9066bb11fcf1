#ifndef _INTERFACE_TEXT_CONTROL_H
#define _INTERFACE_TEXT_CONTROL_H

#include <interface/Control.h>

class BTextView;

namespace BPrivate {
class TextInput;
}

// A label and a one-line text field. The label fills the control's left
// part up to the divider; the field's sunken box starts at the divider and
// reaches the right edge (a negative divider starts it left of the
// control's own left edge, where it is cut off). The text view inside the
// box holds the text and takes the keyboard focus; the control's message
// is sent on Enter, and when the field loses the focus after its text was
// changed by the user. The modification message is sent on every change
// the user makes. A disabled control is greyed, takes no typing and no
// focus.
class BTextControl : public BControl {
public:
							// Takes over message.
							BTextControl(BRect frame, const char* name, const char* label,
								const char* initialText, BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BTextControl();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			FrameResized(float newWidth, float newHeight);
	// The focus goes to the text view.
	virtual	void			MakeFocus(bool focus = true);
	virtual	void			SetEnabled(bool enabled);
	virtual	void			SetLabel(const char* label);
	virtual	void			GetPreferredSize(float* width, float* height);

	// Setting the text sends no message.
	virtual	void			SetText(const char* text);
			const char*		Text() const;
			BTextView*		TextView() const;

	// Takes over message; NULL sends none.
	virtual	void			SetModificationMessage(BMessage* message);
			BMessage*		ModificationMessage() const;

	virtual	void			SetAlignment(alignment label, alignment text);
			void			GetAlignment(alignment* label, alignment* text) const;
	virtual	void			SetDivider(float position);
			float			Divider() const;

private:
	friend class BPrivate::TextInput;

			BRect			_BoxFrame() const;
			void			_LayoutTextView();
			// From the text view.
			void			_UserChanged();
			void			_Commit();
			void			_FocusLeft();

			BPrivate::TextInput* fText;		// a child, owned through the tree
			BMessage*		fModificationMessage;	// owned
			alignment		fLabelAlignment;
			float			fDivider;
			bool			fNavigable;		// the text view is reached by Tab
			bool			fChanged;		// by the user since the last invocation
};

#endif
