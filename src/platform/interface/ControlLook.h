#ifndef _INTERFACE_CONTROL_LOOK_H
#define _INTERFACE_CONTROL_LOOK_H

#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>

class BView;

// The one painter of the grey panel style that controls, menus, text
// fields and scroll bars share: the panel colour, the light and dark bevel
// edges, the focus mark and the disabled wash. Each call draws into view
// with the view's own drawing calls and leaves the view's drawing state as
// it found it. Frames are in the view's coordinates and inclusive.
class ControlLook {
public:
	// The palette.
	static	rgb_color		PanelColor();		// (216, 216, 216)
	static	rgb_color		LightEdgeColor();	// white: lit top and left edges
	static	rgb_color		DarkEdgeColor();	// (150, 150, 150): shaded bottom and right edges
	static	rgb_color		ShadowColor();		// (96, 96, 96): outlines
	static	rgb_color		PressedColor();		// (190, 190, 190): the face of a pressed control
	static	rgb_color		FieldColor();		// white: the inside of boxes and text fields
	static	rgb_color		FocusColor();		// the keyboard navigation blue
	static	rgb_color		TextColor();		// black
	// The text of a log entry of a syslog severity (0 Emergency to 7 Debug):
	// a strong red for 0 to 2, red for 3, amber for 4, else TextColor().
	// Each stays readable on white and on a selected row.
	static	rgb_color		SeverityTextColor(int32 severity);

	// A raised edge: light on the top and left, dark on the bottom and right,
	// one pixel wide, on the outermost pixels of frame.
	static	void			DrawRaisedBevel(BView* view, BRect frame);
	// A sunken edge: dark on the top and left, light on the bottom and right.
	static	void			DrawSunkenBevel(BView* view, BRect frame);
	// A dark outline without its four corner pixels.
	static	void			DrawOutline(BView* view, BRect frame, rgb_color color);

	// A push button filling frame: outline, bevel (reversed when pressed),
	// face; with isDefault a 3-pixel dark ring first, inside which the
	// button stands. Answers the face, where the label goes.
	static	BRect			DrawButtonFrame(BView* view, BRect frame, bool pressed,
								bool isDefault);
	// The part of frame that a default button's ring leaves.
	static	BRect			DefaultButtonInset(BRect frame);

	// A check box's box: sunken, white (pressed: grey) inside, a cross when
	// checked.
	static	void			DrawCheckBox(BView* view, BRect box, bool checked, bool pressed);
	// A radio button's round knob: sunken, a dark dot when on.
	static	void			DrawRadioButton(BView* view, BRect knob, bool on, bool pressed);
	// A text field's frame: sunken, white inside (grey when disabled), a
	// focus-blue inner edge when focused. Answers the inside.
	static	BRect			DrawTextFieldFrame(BView* view, BRect frame, bool enabled,
								bool focused);

	// The text of a label, in the view's font and TextColor(), its baseline
	// centred vertically in frame and aligned in it horizontally. Answers
	// the rectangle the text takes (from ascent to descent).
	static	BRect			DrawLabel(BView* view, const char* label, BRect frame,
								alignment align = B_ALIGN_LEFT);
	// The baseline that centres the view's font vertically in frame.
	static	float			LabelBaseline(const BView* view, BRect frame);
	// The keyboard focus mark: a blue line along the bottom of labelRect,
	// as DrawLabel answers it.
	static	void			DrawFocusMark(BView* view, BRect labelRect);

	// The disabled look: blends frame half-way towards the view colour (the
	// panel grey where the view has none), washing out what is drawn there.
	static	void			WashOut(BView* view, BRect frame);
};

#endif
