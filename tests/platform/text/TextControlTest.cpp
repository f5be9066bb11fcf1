// BTextControl in a shown window on the offscreen server: typing, its
// messages, the disabled state and the divider.

#include "TextWindow.h"

#include <interface/TextControl.h>
#include <interface/TextView.h>

#include <string>

using namespace testing_text;

namespace {

const BRect kControlFrame(20, 20, 220, 40);

class TextControlTest : public TextWindowTest {
protected:
	BTextControl* AddControl(const char* label = "Name:", const char* text = "")
	{
		BTextControl* control = Add(new BTextControl(kControlFrame, "control", label, text,
			new BMessage(kInvoked)));
		Locked(fWindow, [&] { control->SetModificationMessage(new BMessage(kModified)); });
		return control;
	}

	std::string TextOf(BTextControl* control)
	{
		std::string text;
		Locked(fWindow, [&] { text = control->Text(); });
		return text;
	}

	// A point in the control's text box near its right end (or near its
	// left end), in window coordinates.
	BPoint InBox(BTextControl* control, bool nearLeft = false)
	{
		BRect frame;
		Locked(fWindow, [&] {
			frame = control->ConvertToParent(control->TextView()->Frame());
			frame = control->Parent()->ConvertToParent(frame);
		});
		return BPoint(nearLeft ? frame.left + 10 : frame.right - 2,
			(frame.top + frame.bottom) / 2);
	}

	void TypeText(const char* text)
	{
		for (const char* c = text; *c != '\0'; c++) {
			char bytes[2] = { *c, '\0' };
			Type(bytes);
		}
	}
};

}	// namespace


TEST_F(TextControlTest, TypingChangesTheText)
{
	BTextControl* control = AddControl("Name:", "ab");
	Show();
	Click(InBox(control));
	TypeText("cd");
	Type("\x08");
	Settle();
	EXPECT_EQ(TextOf(control), "abc");
	EXPECT_EQ(fWindow->Count(kModified), 3u) << "one modification message a change";
	EXPECT_EQ(fWindow->Count(kInvoked), 0u);
}


TEST_F(TextControlTest, EnterAndLeavingAfterAChangeInvoke)
{
	BTextControl* control = AddControl();
	BTextControl* other = Add(new BTextControl(BRect(20, 60, 220, 80), "other", "Other:", "",
		NULL));
	Show();

	Click(InBox(control));
	TypeText("42");
	Type("\n");
	Settle();
	EXPECT_EQ(fWindow->Count(kInvoked), 1u);

	// Leaving without a change since Enter sends nothing.
	Click(InBox(other));
	Settle();
	EXPECT_EQ(fWindow->Count(kInvoked), 1u);

	// Leaving after a change does.
	Click(InBox(control));
	TypeText("7");
	Click(InBox(other));
	Settle();
	EXPECT_EQ(fWindow->Count(kInvoked), 2u);

	// Tab leaves too, and is no character of a one-line field.
	Click(InBox(control));
	TypeText("8");
	Type("\t");
	Settle();
	EXPECT_EQ(fWindow->Count(kInvoked), 3u);
	EXPECT_EQ(TextOf(control).find('\t'), std::string::npos);
}


TEST_F(TextControlTest, SettingTheTextSendsNothing)
{
	BTextControl* control = AddControl();
	Show();
	Locked(fWindow, [&] { control->SetText("1024"); });
	Settle();
	EXPECT_EQ(TextOf(control), "1024");
	EXPECT_EQ(fWindow->Count(kModified), 0u);
	EXPECT_EQ(fWindow->Count(kInvoked), 0u);
}


TEST_F(TextControlTest, DisabledControlTakesNoTypingAndNoFocus)
{
	BTextControl* control = AddControl("Name:", "fixed");
	Show();
	Locked(fWindow, [&] { control->SetEnabled(false); });
	// Away from the later click, which would make a double click of the two.
	Click(InBox(control, true));
	TypeText("xy");
	Type("\x08");
	Settle();
	EXPECT_EQ(TextOf(control), "fixed");
	EXPECT_EQ(fWindow->Count(kModified), 0u);
	Locked(fWindow, [&] {
		EXPECT_FALSE(control->TextView()->IsFocus());
		EXPECT_FALSE(control->TextView()->IsEditable());
		EXPECT_FALSE(control->TextView()->Flags() & B_NAVIGABLE);
		// Even a focus given by the program takes no typing.
		control->TextView()->MakeFocus(true);
	});
	TypeText("z");
	Settle();
	EXPECT_EQ(TextOf(control), "fixed");

	// Enabled again, it works as before.
	Locked(fWindow, [&] { control->SetEnabled(true); });
	Click(InBox(control));
	TypeText("!");
	Settle();
	EXPECT_EQ(TextOf(control), "fixed!");
}


TEST_F(TextControlTest, DividerPlacesTheTextBox)
{
	struct Case {
		float divider;
		const char* label;
	};
	// The text view stands 2 pixels inside the box, which starts at the divider.
	const Case cases[] = { { -3, "" }, { 0, NULL }, { 60, "Maximum:" } };
	BTextControl* control = AddControl();
	Show();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.divider);
		Locked(fWindow, [&] {
			control->SetLabel(test.label);
			control->SetDivider(test.divider);
			EXPECT_EQ(control->Divider(), test.divider);
			BRect frame = control->TextView()->Frame();
			EXPECT_EQ(frame.left, test.divider + 2);
			EXPECT_EQ(frame.right, kControlFrame.Width() - 2);
			EXPECT_EQ(control->ConvertToParent(frame.LeftTop()).x,
				kControlFrame.left + test.divider + 2);
		});
	}
}


TEST_F(TextControlTest, NegativeDividerShowsTheTextFromTheControlsEdge)
{
	// As the current-file field uses it: no label, divider -3, the box's
	// left edge cut off, the text starting right at the control's left.
	BTextControl* control = Add(new BTextControl(kControlFrame, "field", "", "", NULL));
	Show();
	Locked(fWindow, [&] {
		control->SetDivider(-3);
		control->SetText("MMMM");
	});
	Settle();
	// Dark text pixels within the first few columns of the control.
	bool inked = false;
	for (float x = kControlFrame.left; x < kControlFrame.left + 8; x++) {
		for (float y = kControlFrame.top + 4; y < kControlFrame.bottom - 3; y++)
			inked = inked || Pixel(x, y).red < 128;
	}
	EXPECT_TRUE(inked);
}


TEST_F(TextControlTest, TextAlignsInTheBox)
{
	BTextControl* control = AddControl("Size:", "1024");
	Show();
	Locked(fWindow, [&] {
		control->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
		alignment label;
		alignment text;
		control->GetAlignment(&label, &text);
		EXPECT_EQ(label, B_ALIGN_LEFT);
		EXPECT_EQ(text, B_ALIGN_RIGHT);
		BTextView* view = control->TextView();
		float right = view->PointAt(view->TextLength()).x;
		EXPECT_NEAR(right, view->TextRect().right, 1);
		EXPECT_LE(right, view->Bounds().right);
	});
}


TEST_F(TextControlTest, LongTextScrollsToKeepTheCaretInTheBox)
{
	BTextControl* control = Add(new BTextControl(BRect(20, 20, 100, 40), "narrow", "", "",
		new BMessage(kInvoked)));
	Show();
	Click(InBox(control));
	TypeText("a text much longer than its box");
	Settle();
	Locked(fWindow, [&] {
		BTextView* view = control->TextView();
		BPoint caret = view->PointAt(view->TextLength());
		EXPECT_GT(view->Bounds().left, 0);
		EXPECT_GE(caret.x, view->Bounds().left);
		EXPECT_LE(caret.x, view->Bounds().right);
		// Back at the start, the text's first character is in sight again.
		control->SetText("short");
		EXPECT_EQ(view->Bounds().left, 0);
	});
}
