#ifndef _INTERFACE_MARK_CONTROL_H
#define _INTERFACE_MARK_CONTROL_H

#include <interface/Control.h>

namespace BPrivate {

// What a check box and a radio button share: a small mark left in the
// bounds and centred on them vertically, the label right of it, and a
// click (press and release over the control) or Space or Enter that gives
// the control its next value and invokes it. The mark shows the press
// while the pointer stays over the control.
class MarkControl : public BControl {
public:
							MarkControl(BRect frame, const char* name, const char* label,
								BMessage* message, uint32 resizingMode, uint32 flags);
	virtual					~MarkControl();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);

	virtual	void			GetPreferredSize(float* width, float* height);

protected:
			BRect			MarkFrame() const;
			BRect			LabelFrame() const;

	virtual	void			DrawMark(BRect frame, bool on, bool pressed) = 0;
	// The value a click gives.
	virtual	int32			ClickedValue() const = 0;

private:
			void			_Choose();

			bool			fPressed;	// held down over the control
};

}	// namespace BPrivate

#endif
