/*
 * Pairs a label with a one-line text view and turns what happens in that view into the control's
 * messages. The inner view reports user edits, Enter and focus changes to the control, which sends
 * the modification message or invokes itself. fChanged links the two paths: an edit sets it, a
 * commit or SetText clears it, and a loss of focus commits only while it is set. Geometry starts
 * from the divider and the bounds, and _LayoutTextView must run again whenever one of them
 * changes.
 */
#include <interface/TextControl.h>

#include <app/Message.h>
#include <interface/ControlLook.h>
#include <interface/TextView.h>
#include <interface/Window.h>

#include <algorithm>
#include <cmath>

namespace {

// The sunken box's edge: a bevel and an inner line.
constexpr float kBoxInset = 2;
// Room between the text and the box's left and right edges.
constexpr float kTextMargin = 2;

}	// namespace


namespace BPrivate {

// The text view of a BTextControl: one line, no tabs; it tells the control
// about the user's changes, Enter and the loss of the focus.
class TextInput : public BTextView {
public:
	TextInput(BRect frame, BTextControl* control)
		:
		BTextView(frame, "_input_", BRect(0, 0, frame.Width(), frame.Height()),
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW),
		fControl(control),
		fSettingText(false)
	{
		SetWordWrap(false);
	}

	// SetText ends up in the overridden InsertText and DeleteText below, which would report a user
	// change; the flag holds that back while the program sets the text.
	void SetTextQuietly(const char* text)
	{
		fSettingText = true;
		SetText(text);
		fSettingText = false;
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1 && bytes[0] == B_ENTER) {
			if (IsEditable())
				fControl->_Commit();
			return;
		}
		// These two skip BTextView::KeyDown, which would type the tab into the text and swallow
		// Escape, and go straight to the general view handling.
		if (numBytes == 1 && (bytes[0] == B_TAB || bytes[0] == B_ESCAPE)) {
			BView::KeyDown(bytes, numBytes);
			return;
		}
		BTextView::KeyDown(bytes, numBytes);
	}

	void MakeFocus(bool focus) override
	{
		// Compared before and after, because a call need not change the focus. Without the check a
		// repeated MakeFocus(true) would select all again and throw away the user's selection.
		bool was = fFocused;
		BTextView::MakeFocus(focus);
		fFocused = IsFocus();
		if (was == fFocused)
			return;
		fControl->Invalidate();
		if (fFocused)
			SelectAll();
		else
			fControl->_FocusLeft();
	}

	void Draw(BRect updateRect) override
	{
		BTextView::Draw(updateRect);
		if (!fControl->IsEnabled())
			ControlLook::WashOut(this, Bounds());
	}

protected:
	void InsertText(const char* text, int32 length, int32 offset,
		const text_run_array* runs) override
	{
		// One line: newlines of pasted text become blanks.
		std::string line(text, (size_t)length);
		// One byte replaces one byte, so length and the offsets in runs still fit the text.
		std::replace(line.begin(), line.end(), '\n', ' ');
		BTextView::InsertText(line.c_str(), length, offset, runs);
		if (!fSettingText)
			fControl->_UserChanged();
	}

	void DeleteText(int32 fromOffset, int32 toOffset) override
	{
		BTextView::DeleteText(fromOffset, toOffset);
		if (!fSettingText)
			fControl->_UserChanged();
	}

private:
	BTextControl*	fControl;
	bool			fSettingText;
	bool			fFocused = false;
};

}	// namespace BPrivate


BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* initialText, BMessage* message, uint32 resizingMode, uint32 flags)
	:
	// The text view takes the focus, so the control itself is no Tab stop.
	BControl(frame, name, label, message, resizingMode,
		(flags & ~B_NAVIGABLE) | B_FRAME_EVENTS),
	fText(NULL),
	fModificationMessage(NULL),
	fLabelAlignment(B_ALIGN_LEFT),
	fDivider(label != NULL && label[0] != '\0' ? std::floor(frame.Width() / 2) : 0),
	fNavigable((flags & B_NAVIGABLE) != 0),
	fChanged(false)
{
	fText = new BPrivate::TextInput(_BoxFrame().InsetByCopy(kBoxInset, kBoxInset), this);
	if (fNavigable)
		fText->SetFlags(fText->Flags() | B_NAVIGABLE);
	fText->SetTextQuietly(initialText != NULL ? initialText : "");
	AddChild(fText);
	_LayoutTextView();
}


BTextControl::~BTextControl()
{
	delete fModificationMessage;
}


void BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// Fonts measure only once the display server runs.
	_LayoutTextView();
}


BRect BTextControl::_BoxFrame() const
{
	BRect bounds = Bounds();
	return BRect(fDivider, bounds.top, bounds.right, bounds.bottom);
}


void BTextControl::_LayoutTextView()
{
	BRect inside = _BoxFrame().InsetByCopy(kBoxInset, kBoxInset);
	fText->MoveTo(inside.LeftTop());
	fText->ResizeTo(std::max(0.0f, inside.Width()), std::max(0.0f, inside.Height()));
	// The line stands in the middle of the box.
	float line = fText->LineHeight(0);
	// The height is inclusive, hence the + 1: an inside height of 18 is 19 pixels, and a line of
	// 15 then starts at (19 - 15) / 2 = 2. A line taller than the box starts at 0.
	float top = std::max(0.0f, std::floor((inside.Height() + 1 - line) / 2));
	fText->SetTextRect(BRect(kTextMargin, top, std::max(kTextMargin, inside.Width() - kTextMargin),
		top + std::max(0.0f, line - 1)));
	fText->SetViewColor(IsEnabled() ? ControlLook::FieldColor() : ControlLook::PanelColor());
	fText->SetLowColor(fText->ViewColor());
	fText->Invalidate();
}


void BTextControl::Draw(BRect)
{
	bool focused = fText->IsFocus();
	ControlLook::DrawTextFieldFrame(this, _BoxFrame(), IsEnabled(), focused);
	if (Label() == NULL || Label()[0] == '\0' || fDivider <= 0)
		return;
	BRect labelFrame = Bounds();
	labelFrame.right = fDivider - 1;
	SetDrawingMode(B_OP_OVER);
	ControlLook::DrawLabel(this, Label(), labelFrame, fLabelAlignment);
	if (!IsEnabled())
		ControlLook::WashOut(this, labelFrame);
}


void BTextControl::MouseDown(BPoint)
{
	if (IsEnabled())
		fText->MakeFocus(true);
}


void BTextControl::FrameResized(float newWidth, float newHeight)
{
	BControl::FrameResized(newWidth, newHeight);
	_LayoutTextView();
	Invalidate();
}


void BTextControl::MakeFocus(bool focus)
{
	if (focus && IsEnabled())
		fText->MakeFocus(true);
	else if (!focus && fText->IsFocus())
		fText->MakeFocus(false);
}


void BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	// The focus leaves first, while the control is still enabled, so that a pending change is
	// committed before BControl learns of the new state.
	if (!enabled && fText->IsFocus())
		fText->MakeFocus(false);
	BControl::SetEnabled(enabled);
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	if (enabled && fNavigable)
		fText->SetFlags(fText->Flags() | B_NAVIGABLE);
	else
		fText->SetFlags(fText->Flags() & ~B_NAVIGABLE);
	if (!enabled)
		fText->Select(0, 0);
	_LayoutTextView();
	Invalidate();
}


void BTextControl::SetLabel(const char* label)
{
	// The divider stays where it is. A control built without a label has it at 0, and Draw shows
	// no label there until SetDivider makes room.
	BControl::SetLabel(label);
	Invalidate();
}


void BTextControl::GetPreferredSize(float* width, float* height)
{
	font_height metrics;
	GetFontHeight(&metrics);
	float line = std::ceil(metrics.ascent + metrics.descent + metrics.leading);
	if (width != NULL) {
		// A label 60 wide asks for 60 + 5 + 30 = 95, the 30 being the least room for the field;
		// the answer is never below the present width.
		float label = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
		*width = std::max(Bounds().Width(), label + (label > 0 ? 5 : 0) + 30);
	}
	if (height != NULL)
		*height = line + 2 * (kBoxInset + 2);
}


void BTextControl::SetText(const char* text)
{
	fText->SetTextQuietly(text != NULL ? text : "");
	fChanged = false;
}


const char* BTextControl::Text() const
{
	return fText->Text();
}


BTextView* BTextControl::TextView() const
{
	return fText;
}


void BTextControl::SetModificationMessage(BMessage* message)
{
	delete fModificationMessage;
	fModificationMessage = message;
}


BMessage* BTextControl::ModificationMessage() const
{
	return fModificationMessage;
}


void BTextControl::SetAlignment(alignment label, alignment text)
{
	fLabelAlignment = label;
	fText->SetAlignment(text);
	Invalidate();
}


void BTextControl::GetAlignment(alignment* label, alignment* text) const
{
	if (label != NULL)
		*label = fLabelAlignment;
	if (text != NULL)
		*text = fText->Alignment();
}


void BTextControl::SetDivider(float position)
{
	fDivider = position;
	_LayoutTextView();
	Invalidate();
}


float BTextControl::Divider() const
{
	return fDivider;
}


void BTextControl::_UserChanged()
{
	fChanged = true;
	if (fModificationMessage != NULL)
		Invoke(fModificationMessage);
}


void BTextControl::_Commit()
{
	// Cleared before the message goes out, so that a loss of focus during Invoke finds nothing
	// left to commit and does not send it twice.
	fChanged = false;
	Invoke();
}


void BTextControl::_FocusLeft()
{
	if (fChanged)
		_Commit();
}
