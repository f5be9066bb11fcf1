/*
 * Draws the parts of controls, such as bevels, button frames, marks and labels, from a small
 * palette of colours. The frames are built from the outside in, one pixel ring at a time, and
 * those that hold content return the rectangle left inside. The drawing functions bracket their
 * changes with PushState() and PopState(), so the caller's colours and drawing mode survive.
 * WashOut() works on pixels already painted, so it has to come after the rest of a control's
 * drawing.
 */
#include <interface/ControlLook.h>

#include <interface/View.h>

#include <cmath>

namespace {

// The inner shading of a button: between the dark edge and the outline.
const rgb_color kButtonShade = { 120, 120, 120, 255 };
// Pixels the default ring takes on each side: one of outline and two of shade.
const float kDefaultRing = 3;


void Line(BView* view, float x1, float y1, float x2, float y2)
{
	view->StrokeLine(BPoint(x1, y1), BPoint(x2, y2));
}

}	// namespace


rgb_color ControlLook::PanelColor()
{
	return make_color(216, 216, 216);
}


rgb_color ControlLook::LightEdgeColor()
{
	return make_color(255, 255, 255);
}


rgb_color ControlLook::DarkEdgeColor()
{
	return make_color(150, 150, 150);
}


rgb_color ControlLook::ShadowColor()
{
	return make_color(96, 96, 96);
}


rgb_color ControlLook::PressedColor()
{
	return make_color(190, 190, 190);
}


rgb_color ControlLook::FieldColor()
{
	return make_color(255, 255, 255);
}


rgb_color ControlLook::FocusColor()
{
	// Looked up on each call, unlike the constant colours around it.
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}


rgb_color ControlLook::TextColor()
{
	return make_color(0, 0, 0);
}


// Contrast to white and to the list's selection blue (184, 202, 232): strong
// red 7.4 and 4.4, red 5.9 and 3.5, amber 6.4 and 3.9. Lighter tones of the
// same hues fade into the selection.
rgb_color ControlLook::SeverityTextColor(int32 severity)
{
	switch (severity) {
		case 0:
		case 1:
		case 2:
			return make_color(176, 0, 0);
		case 3:
			return make_color(204, 0, 0);
		case 4:
			return make_color(140, 80, 0);
		// Takes in negative values as well as those above 4.
		default:
			return TextColor();
	}
}


void ControlLook::DrawRaisedBevel(BView* view, BRect frame)
{
	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(LightEdgeColor());
	// The light lines stop a pixel short, so the top right and bottom left corners go to the dark
	// edge. For a frame from 0 to 10 the top covers x 0 to 9 and the left side y 1 to 9; the dark
	// lines then run the full 0 to 10.
	Line(view, frame.left, frame.top, frame.right - 1, frame.top);
	Line(view, frame.left, frame.top + 1, frame.left, frame.bottom - 1);
	view->SetHighColor(DarkEdgeColor());
	Line(view, frame.right, frame.top, frame.right, frame.bottom);
	Line(view, frame.left, frame.bottom, frame.right, frame.bottom);
	view->PopState();
}


void ControlLook::DrawSunkenBevel(BView* view, BRect frame)
{
	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(DarkEdgeColor());
	Line(view, frame.left, frame.top, frame.right - 1, frame.top);
	Line(view, frame.left, frame.top + 1, frame.left, frame.bottom - 1);
	view->SetHighColor(LightEdgeColor());
	Line(view, frame.right, frame.top, frame.right, frame.bottom);
	Line(view, frame.left, frame.bottom, frame.right, frame.bottom);
	view->PopState();
}


void ControlLook::DrawOutline(BView* view, BRect frame, rgb_color color)
{
	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(color);
	// All four lines leave out the corner pixels, which keep what was below and make the outline
	// look slightly rounded. For a frame from 0 to 10 each line covers 1 to 9.
	Line(view, frame.left + 1, frame.top, frame.right - 1, frame.top);
	Line(view, frame.left, frame.top + 1, frame.left, frame.bottom - 1);
	Line(view, frame.right, frame.top + 1, frame.right, frame.bottom - 1);
	Line(view, frame.left + 1, frame.bottom, frame.right - 1, frame.bottom);
	view->PopState();
}


BRect ControlLook::DefaultButtonInset(BRect frame)
{
	return frame.InsetByCopy(kDefaultRing, kDefaultRing);
}


BRect ControlLook::DrawButtonFrame(BView* view, BRect frame, bool pressed, bool isDefault)
{
	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	if (isDefault) {
		DrawOutline(view, frame, ShadowColor());
		BRect ring = frame.InsetByCopy(1, 1);
		view->SetHighColor(DarkEdgeColor());
		// Runs twice for a ring of 3, at insets 1 and 2. The outline above took inset 0, so the
		// button proper starts at inset 3 with no gap.
		for (int i = 0; i < kDefaultRing - 1; i++) {
			view->StrokeRect(ring);
			ring.InsetBy(1, 1);
		}
		// The same inset that callers get from DefaultButtonInset(), so a layout based on it
		// matches what is drawn.
		frame = DefaultButtonInset(frame);
	}

	DrawOutline(view, frame, ShadowColor());

	// Pressed, the light moves to the bottom right and the face darkens.
	float r = frame.right;
	float b = frame.bottom;
	float l = frame.left;
	float t = frame.top;
	view->SetHighColor(pressed ? kButtonShade : LightEdgeColor());
	Line(view, l + 1, t + 1, r - 1, t + 1);
	Line(view, l + 1, t + 1, l + 1, b - 1);
	// Decides who owns the top right and bottom left inner corners, where both pairs of lines
	// meet. Unpressed, the second pair starts at 1 and paints its shade over the light there;
	// pressed, it starts at 2 and leaves the dark shade of the first pair in place.
	float k = pressed ? 2 : 1;
	view->SetHighColor(pressed ? PressedColor() : kButtonShade);
	Line(view, r - 1, t + k, r - 1, b - 1);
	Line(view, l + k, b - 1, r - 1, b - 1);

	// One pixel of outline and one of shading lie outside the face. A default button from 0 to 79
	// across is first cut to 3 to 76, which gives a face from 5 to 74.
	BRect face = frame.InsetByCopy(2, 2);
	view->SetHighColor(pressed ? PressedColor() : PanelColor());
	view->FillRect(face);
	view->PopState();
	return face;
}


void ControlLook::DrawCheckBox(BView* view, BRect box, bool checked, bool pressed)
{
	DrawSunkenBevel(view, box);

	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	BRect inner = box.InsetByCopy(1, 1);
	view->SetHighColor(ShadowColor());
	Line(view, inner.left, inner.top, inner.right - 1, inner.top);
	Line(view, inner.left, inner.top + 1, inner.left, inner.bottom - 1);
	view->SetHighColor(PanelColor());
	Line(view, inner.right, inner.top, inner.right, inner.bottom);
	Line(view, inner.left, inner.bottom, inner.right, inner.bottom);

	BRect field = box.InsetByCopy(2, 2);
	view->SetHighColor(pressed ? PressedColor() : FieldColor());
	view->FillRect(field);

	if (checked) {
		// A cross two pixels thick, one pixel inside the field.
		BRect mark = field.InsetByCopy(1, 1);
		view->SetHighColor(TextColor());
		// Each diagonal is doubled by a second line one pixel to the right, cut short so that it
		// stays inside the mark. For a box from 0 to 12 the mark spans 3 to 9: the first stroke
		// runs from (3, 3) to (9, 9), its double from (4, 3) to (9, 8).
		Line(view, mark.left, mark.top, mark.right, mark.bottom);
		Line(view, mark.left + 1, mark.top, mark.right, mark.bottom - 1);
		Line(view, mark.left, mark.bottom, mark.right, mark.top);
		Line(view, mark.left + 1, mark.bottom, mark.right, mark.top + 1);
	}
	view->PopState();
}


void ControlLook::DrawRadioButton(BView* view, BRect knob, bool on, bool pressed)
{
	view->PushState();
	view->SetDrawingMode(B_OP_COPY);

	// The dark half of the rim on the top left, the light half on the bottom right.
	view->SetHighColor(DarkEdgeColor());
	// Fills the whole knob dark; the arc and the inner ellipse then cover all but the top left
	// rim, so the order of these steps matters.
	view->FillEllipse(knob);
	view->SetHighColor(LightEdgeColor());
	// Angles run counterclockwise from three o'clock: 225 plus 180 goes from the lower left
	// through the bottom to the upper right. The inner arc below, from 45, takes the opposite
	// half.
	view->StrokeArc(knob, 225, 180);

	BRect inner = knob.InsetByCopy(1, 1);
	view->SetHighColor(pressed ? PressedColor() : FieldColor());
	view->FillEllipse(inner);
	view->SetHighColor(ShadowColor());
	view->StrokeArc(inner, 45, 180);

	if (on) {
		view->SetHighColor(TextColor());
		view->FillEllipse(knob.InsetByCopy(4, 4));
	}
	view->PopState();
}


BRect ControlLook::DrawTextFieldFrame(BView* view, BRect frame, bool enabled, bool focused)
{
	DrawSunkenBevel(view, frame);

	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	BRect inner = frame.InsetByCopy(1, 1);
	// The focus ring takes the place of the inner rim instead of adding to it, so the field has
	// the same size with and without focus. A disabled field gets no ring even when focused is
	// set.
	if (focused && enabled) {
		view->SetHighColor(FocusColor());
		view->StrokeRect(inner);
	} else {
		view->SetHighColor(ShadowColor());
		Line(view, inner.left, inner.top, inner.right - 1, inner.top);
		Line(view, inner.left, inner.top + 1, inner.left, inner.bottom - 1);
		view->SetHighColor(PanelColor());
		Line(view, inner.right, inner.top, inner.right, inner.bottom);
		Line(view, inner.left, inner.bottom, inner.right, inner.bottom);
	}
	BRect field = frame.InsetByCopy(2, 2);
	view->SetHighColor(enabled ? FieldColor() : PanelColor());
	view->FillRect(field);
	view->PopState();
	return field;
}


float ControlLook::LabelBaseline(const BView* view, BRect frame)
{
	font_height height;
	view->GetFontHeight(&height);
	float pixels = frame.Height() + 1;
	// Centres ascent plus descent, without the leading, and rounds to a whole pixel. A frame from
	// 0 to 19 has 20 pixel rows; with ascent 9 and descent 3, 4 rows remain above the text and the
	// baseline falls on 13.
	return std::floor(frame.top + (pixels - height.ascent - height.descent) / 2
		+ height.ascent + 0.5f);
}


BRect ControlLook::DrawLabel(BView* view, const char* label, BRect frame, alignment align)
{
	font_height height;
	view->GetFontHeight(&height);
	float baseline = LabelBaseline(view, frame);
	float width = label != NULL ? view->StringWidth(label) : 0;

	float x = frame.left;
	// Rounded so that the text starts on a whole pixel if the frame does: width 99 and text 40
	// give an offset of 30. Text wider than the frame gets a negative offset and sticks out on
	// both sides.
	if (align == B_ALIGN_CENTER)
		x = frame.left + std::floor((frame.Width() - width) / 2 + 0.5f);
	else if (align == B_ALIGN_RIGHT)
		x = std::floor(frame.right - width + 0.5f);

	BRect taken(x, baseline - std::ceil(height.ascent), x + width,
		baseline + std::ceil(height.descent));
	// Without text the rectangle still has the font's height and the aligned position, with no
	// width for a missing or empty label.
	if (label == NULL || label[0] == '\0')
		return taken;

	// Over, so the text's edges are smoothed towards whatever face lies below.
	view->PushState();
	view->SetDrawingMode(B_OP_OVER);
	view->SetHighColor(TextColor());
	view->DrawString(label, BPoint(x, baseline));
	view->PopState();
	return taken;
}


void ControlLook::DrawFocusMark(BView* view, BRect labelRect)
{
	// Below the descenders, so that it never crosses the text.
	float y = labelRect.bottom;

	view->PushState();
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(FocusColor());
	Line(view, labelRect.left, y, labelRect.right, y);
	view->PopState();
}


void ControlLook::WashOut(BView* view, BRect frame)
{
	rgb_color toward = view->ViewColor();
	// A transparent view colour is a marker and not a colour to blend with, so the panel colour
	// stands in.
	if (toward == B_TRANSPARENT_COLOR)
		toward = PanelColor();

	view->PushState();
	// Averages each pixel with the background: on a 216 panel black text rises to about 108 while
	// the panel itself stays as it is. A second call would fade the control further.
	view->SetDrawingMode(B_OP_BLEND);
	view->SetHighColor(toward);
	view->FillRect(frame);
	view->PopState();
}
