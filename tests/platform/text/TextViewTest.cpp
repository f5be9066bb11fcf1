// BTextView in a shown window on the offscreen server: editing by the
// keyboard and the mouse, the clipboard, word wrap, styles, alignment and
// the caret.

#include "TextWindow.h"

#include <app/AppDefs.h>
#include <interface/ControlLook.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/TextView.h>
#include <server/Server.h>

#include <QClipboard>
#include <QGuiApplication>

#include <random>
#include <string>
#include <vector>

using namespace testing_text;

namespace {

const BRect kViewFrame(10, 10, 210, 110);
// Text wraps at this rectangle's width of 150, not at the view's 200, and lines start at x 2. The
// wrap and alignment tests calculate with these edges.
const BRect kTextRect(2, 2, 152, 400);

// These keys arrive as single bytes by the same path as typed characters, so an edit case can mix
// both in one list.
const char* const kLeft = "\x1c";
const char* const kRight = "\x1d";
const char* const kUp = "\x1e";
const char* const kDown = "\x1f";
const char* const kHome = "\x01";
const char* const kEnd = "\x04";
const char* const kBackspace = "\x08";
const char* const kDelete = "\x7f";

class TextViewTest : public TextWindowTest {
protected:
	BTextView* AddTextView()
	{
		return Add(new BTextView(kViewFrame, "text", kTextRect, B_FOLLOW_LEFT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_NAVIGABLE));
	}

	std::string TextOf(BTextView* view)
	{
		std::string text;
		// Text() gives a pointer into the view, so the string is copied while the window is still
		// locked.
		Locked(fWindow, [&] { text = view->Text(); });
		return text;
	}

	std::pair<int32, int32> SelectionOf(BTextView* view)
	{
		// -1 is no valid offset, so a selection that was not filled in can't pass for an empty one
		// at 0.
		int32 start = -1;
		int32 finish = -1;
		Locked(fWindow, [&] { view->GetSelection(&start, &finish); });
		return { start, finish };
	}

	// Where offset's caret stands in window coordinates, half a line down.
	BPoint WindowPointAt(BTextView* view, int32 offset)
	{
		BPoint point;
		Locked(fWindow, [&] {
			float height;
			point = view->PointAt(offset, &height);
			// Half a line down puts the point inside the line, so that a click there hits this
			// line and not the border to the one above.
			point.y += height / 2;
			// Two steps lead to window coordinates: out of the view into its parent, then out of
			// the parent. This holds for a view whose parent sits directly in the window.
			point = view->ConvertToParent(point);
			point = view->Parent()->ConvertToParent(point);
		});
		return point;
	}

	std::string DesktopClipboardText()
	{
		std::string text;
		EXPECT_EQ(TestInterface::WaitForServer(), B_OK);
		// Qt's clipboard belongs to the GUI thread, so the test's own thread must not read it
		// directly and hands the read to the server.
		BPrivate::Server::Default().RunAndWait(
			[&] { text = QGuiApplication::clipboard()->text().toStdString(); });
		return text;
	}
};


// One key press: bytes holds one whole character, which may take several bytes in UTF-8, and
// modifiers is a mask such as B_SHIFT_KEY.
struct Key {
	const char* bytes;
	uint32 modifiers;
};

// A start state, the keys to press and the state expected after the last one. All offsets count
// bytes, not characters: an e with an acute accent typed at 1 moves the caret to 3.
struct EditCase {
	const char* what;
	const char* text;
	int32 selectionStart;
	int32 selectionEnd;
	std::vector<Key> keys;
	const char* expected;
	int32 expectedStart;
	int32 expectedEnd;
};

// Some literals are split, as in "\xa9" "b", because a hex escape would take the b as one more
// digit. Where a case types a letter after moving, the letter shows where the caret went. For home
// and end in "one\ntwo" from 5: home goes to 4, x makes it 5, end goes to 8, y makes it 9. Down
// from column 1 of the first line goes to 4 + 1 = 5, and x makes it 6.
const EditCase kEditCases[] = {
	{ "typing into an empty view", "", 0, 0, { { "a", 0 }, { "b", 0 }, { "c", 0 } },
		"abc", 3, 3 },
	{ "typing replaces the selection", "hello world", 6, 11, { { "X", 0 } }, "hello X", 7, 7 },
	{ "a multi-byte character is typed whole", "ab", 1, 1, { { "\xc3\xa9", 0 } },
		"a\xc3\xa9" "b", 3, 3 },
	{ "backspace removes the character before the caret", "abc", 2, 2,
		{ { kBackspace, 0 } }, "ac", 1, 1 },
	{ "backspace removes a whole UTF-8 character", "a\xc3\xa9", 3, 3, { { kBackspace, 0 } },
		"a", 1, 1 },
	{ "backspace removes the selection", "abcdef", 1, 4, { { kBackspace, 0 } }, "aef", 1, 1 },
	{ "backspace at the start does nothing", "abc", 0, 0, { { kBackspace, 0 } }, "abc", 0, 0 },
	{ "delete removes the character after the caret", "abc", 1, 1, { { kDelete, 0 } },
		"ac", 1, 1 },
	{ "delete at the end does nothing", "abc", 3, 3, { { kDelete, 0 } }, "abc", 3, 3 },
	{ "left steps over a whole UTF-8 character", "\xc3\xa9" "a", 3, 3,
		{ { kLeft, 0 }, { kLeft, 0 }, { "x", 0 } }, "x\xc3\xa9" "a", 1, 1 },
	{ "shift and right extend the selection", "abcd", 1, 1,
		{ { kRight, B_SHIFT_KEY }, { kRight, B_SHIFT_KEY } }, "abcd", 1, 3 },
	{ "shift and left shrink it again", "abcd", 0, 0,
		{ { kRight, B_SHIFT_KEY }, { kRight, B_SHIFT_KEY }, { kRight, B_SHIFT_KEY },
			{ kLeft, B_SHIFT_KEY } }, "abcd", 0, 2 },
	{ "right collapses a selection to its end", "abcd", 1, 3, { { kRight, 0 } }, "abcd", 3, 3 },
	{ "left collapses a selection to its start", "abcd", 1, 3, { { kLeft, 0 } }, "abcd", 1, 1 },
	{ "home and end go to the line's ends", "one\ntwo", 5, 5,
		{ { kHome, 0 }, { "x", 0 }, { kEnd, 0 }, { "y", 0 } }, "one\nxtwoy", 9, 9 },
	{ "down keeps the column", "abc\nabc", 1, 1, { { kDown, 0 }, { "x", 0 } }, "abc\naxbc", 6, 6 },
	{ "up from the first line goes to the start", "abc", 2, 2, { { kUp, 0 } }, "abc", 0, 0 },
	{ "enter breaks the line", "ab", 1, 1, { { "\n", 0 } }, "a\nb", 2, 2 },
	{ "a command key that is no shortcut types nothing", "ab", 2, 2,
		{ { "b", B_COMMAND_KEY } }, "ab", 2, 2 },
};

}	// namespace


TEST_F(TextViewTest, KeyboardEditing)
{
	BTextView* view = AddTextView();
	Show();
	for (const EditCase& test : kEditCases) {
		SCOPED_TRACE(test.what);
		// Each case sets text, selection and focus anew, so none depends on the one before. The
		// text comes first, since the selection's offsets refer to it, and the focus is what
		// brings the keys to this view.
		Locked(fWindow, [&] {
			view->SetText(test.text);
			view->Select(test.selectionStart, test.selectionEnd);
			view->MakeFocus(true);
		});
		for (const Key& key : test.keys)
			Type(key.bytes, key.modifiers);
		// The keys of a case are sent in one go; text and selection are read after they have been
		// handled.
		Settle();
		EXPECT_EQ(TextOf(view), test.expected);
		EXPECT_EQ(SelectionOf(view), std::make_pair(test.expectedStart, test.expectedEnd));
	}
}


TEST_F(TextViewTest, ReadOnlyViewTakesNoTyping)
{
	BTextView* view = AddTextView();
	Show();
	Locked(fWindow, [&] {
		view->SetText("fixed");
		// The caret stands behind the last letter, so a backspace that got through would remove
		// the d.
		view->Select(5, 5);
		view->MakeEditable(false);
		view->MakeFocus(true);
	});
	for (const char* bytes : { "x", kBackspace, "\n" })
		Type(bytes);
	Type("x", B_COMMAND_KEY);
	Type("v", B_COMMAND_KEY);
	Settle();
	EXPECT_EQ(TextOf(view), "fixed");
}


TEST_F(TextViewTest, CopyAndPasteRoundTripASelectionThroughTheDesktop)
{
	BTextView* view = AddTextView();
	Show();
	Locked(fWindow, [&] {
		view->SetText("hello world");
		view->Select(6, 11);
		view->MakeFocus(true);
	});
	Type("c", B_COMMAND_KEY);
	// The copy has to be done before the selection is moved below, or it would find nothing
	// selected.
	Settle();
	// An empty selection at the start makes the paste insert instead of replace: "world" goes
	// before "hello world" and the caret ends up behind it, at 5.
	Locked(fWindow, [&] { view->Select(0, 0); });
	Type("v", B_COMMAND_KEY);
	Settle();
	EXPECT_EQ(TextOf(view), "worldhello world");
	EXPECT_EQ(SelectionOf(view), std::make_pair(5, 5));
	EXPECT_EQ(DesktopClipboardText(), "world");

	// Cut takes the text out and leaves it on the clipboard.
	Locked(fWindow, [&] { view->Select(5, 16); });
	// The text has 5 + 11 = 16 bytes, so the selection from 5 to 16 is the original "hello world"
	// and the pasted word stays.
	Type("x", B_COMMAND_KEY);
	Settle();
	EXPECT_EQ(TextOf(view), "world");
	EXPECT_EQ(DesktopClipboardText(), "hello world");

	// What another program puts on the desktop's clipboard is pasted too.
	BPrivate::Server::Default().RunAndWait(
		[] { QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\xc3\xa9 ")); });
	Locked(fWindow, [&] { view->Select(0, 0); });
	Type("v", B_COMMAND_KEY);
	Settle();
	EXPECT_EQ(TextOf(view), "caf\xc3\xa9 world");

	Type("a", B_COMMAND_KEY);
	Settle();
	// Select all is measured in bytes: 11 here for 10 characters, as the accented letter takes
	// two.
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, (int32)std::strlen("caf\xc3\xa9 world")));
}


TEST_F(TextViewTest, MouseSelects)
{
	BTextView* view = AddTextView();
	Show();
	// The words lie at 0 to 5, 6 to 10 and 11 to 16; the offsets below refer to these.
	Locked(fWindow, [&] { view->SetText("alpha beta gamma"); });

	// A drag from the start of "beta" to its end.
	ASSERT_EQ(TestInterface::MouseDown(fWindow, WindowPointAt(view, 6)), B_OK);
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, WindowPointAt(view, 10),
		B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, WindowPointAt(view, 10)), B_OK);
	Settle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(6, 10));
	bool focused = false;
	// Nothing in this test calls MakeFocus(), so the focus can come from the mouse press alone.
	Locked(fWindow, [&] { focused = view->IsFocus(); });
	EXPECT_TRUE(focused);

	// Shift extends from the fixed end.
	Click(WindowPointAt(view, 0));
	Settle();
	// The plain click at 0 set the fixed end, so the selection reaches from there to 5.
	Click(WindowPointAt(view, 5), B_SHIFT_KEY);
	Settle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 5));

	// A double click takes the word.
	BPoint inGamma = WindowPointAt(view, 13);
	// Two clicks at the same point make the double click. Offset 13 is in the middle of "gamma",
	// and the selection has to grow to both ends of the word.
	Click(inGamma);
	Click(inGamma);
	Settle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(11, 16));
}


TEST_F(TextViewTest, UnselectableViewIgnoresTheMouse)
{
	BTextView* view = AddTextView();
	Show();
	Locked(fWindow, [&] {
		view->SetText("alpha beta");
		view->MakeEditable(false);
		// The same kind of drag as in MouseSelects, from 0 to 8, would otherwise leave 0 to 8
		// selected. The expected (0, 0) is the caret at the start.
		view->MakeSelectable(false);
	});
	ASSERT_EQ(TestInterface::MouseDown(fWindow, WindowPointAt(view, 0)), B_OK);
	ASSERT_EQ(TestInterface::MouseMoved(fWindow, WindowPointAt(view, 8),
		B_PRIMARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, WindowPointAt(view, 8)), B_OK);
	Settle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 0));
}


TEST_F(TextViewTest, WordWrapBreaksAtTheTextRectanglesWidth)
{
	BTextView* view = AddTextView();
	Show();
	std::string text;
	// Eight times 45 characters without a line break, so every line end found below comes from
	// wrapping.
	for (int i = 0; i < 8; i++)
		text += "The quick brown fox jumps over the lazy dog. ";
	Locked(fWindow, [&] {
		view->SetText(text.c_str());
		float width = kTextRect.Width();
		ASSERT_GT(view->CountLines(), 4);
		for (int32 line = 0; line < view->CountLines(); line++) {
			SCOPED_TRACE(line);
			EXPECT_LE(view->LineWidth(line), width);
			// The last line has no next word to measure, and line + 1 would be no valid line for
			// the checks below.
			if (line + 1 == view->CountLines())
				break;
			// Broken after a blank, and the next word would not have fitted.
			int32 next = view->OffsetAt(line + 1);
			EXPECT_EQ(text[next - 1], ' ');
			// The first word of the next line, up to its blank. The text ends in a blank, so
			// find() has one to find even for the last word.
			std::string word = text.substr(next, text.find(' ', next) - next);
			// Together with the check against width above, this pins the break from both sides:
			// the line fits, and the line with one more word does not.
			EXPECT_GT(view->LineWidth(line) + view->StringWidth((" " + word).c_str()), width);
		}

		view->SetWordWrap(false);
		// Without wrapping just line breaks count, and this text has none.
		EXPECT_EQ(view->CountLines(), 1);
		view->SetWordWrap(true);

		// A word longer than the line is cut between characters.
		view->SetText(std::string(120, 'w').c_str());
		EXPECT_GT(view->CountLines(), 1);
		for (int32 line = 0; line < view->CountLines(); line++)
			EXPECT_LE(view->LineWidth(line), width);
	});
}


TEST_F(TextViewTest, EditsKeepTheLayoutOfAFreshView)
{
	// Edits lay out only the lines they touch; the result must be what a
	// layout of the whole text gives.
	BTextView* view = AddTextView();
	Show();
	// Pieces with and without a blank or a line break at the end, and each of them alone, so that
	// edits join and split words as well as lines. All are ASCII, so any byte offset is a
	// character boundary.
	std::string words[] = { "lorem ", "ipsum ", "dolor\n", "sit ", "amet, ", "consectetur ",
		"x", " ", "\n", "adipiscing elit " };
	// With a fixed seed the edits are the same in each run, and a failure's step number can be
	// reproduced. The values are taken with % because the generator's output is set by the
	// standard, while that of the library's distributions is not.
	std::mt19937 random(5);
	std::string start;
	for (int i = 0; i < 200; i++)
		start += words[random() % std::size(words)];

	Locked(fWindow, [&] {
		view->SetText(start.c_str());
		for (int step = 0; step < 300; step++) {
			int32 length = view->TextLength();
			// length + 1 lets the offset be the end of the text as well, so appending is tried
			// too.
			int32 offset = length > 0 ? (int32)(random() % (length + 1)) : 0;
			// About half the steps insert. Below 10 bytes all of them do, so that the text doesn't
			// stay empty.
			if (random() % 2 == 0 || length < 10) {
				const std::string& word = words[random() % std::size(words)];
				view->Insert(offset, word.c_str(), (int32)word.size());
			} else {
				// The end may lie up to 29 bytes past the offset and so past the text: with 50
				// bytes and offset 45 it can be 74. The view has to cut it at the end.
				view->Delete(offset, offset + (int32)(random() % 30));
			}

			// Frame and text rectangle are those of the edited view, as another width would wrap
			// differently. This view lays out the whole text in one SetText().
			BTextView fresh(kViewFrame, "fresh", kTextRect, B_FOLLOW_NONE, B_WILL_DRAW);
			fresh.SetText(view->Text());
			// A failed ASSERT returns from the lambda, which holds all the steps, so the test ends
			// at the first edit that goes wrong.
			ASSERT_EQ(view->CountLines(), fresh.CountLines()) << "step " << step;
			for (int32 line = 0; line < fresh.CountLines(); line++) {
				ASSERT_EQ(view->OffsetAt(line), fresh.OffsetAt(line))
					<< "step " << step << " line " << line;
				ASSERT_FLOAT_EQ(view->LineWidth(line), fresh.LineWidth(line));
			}
			ASSERT_FLOAT_EQ(view->TextHeight(0, view->CountLines() - 1),
				fresh.TextHeight(0, fresh.CountLines() - 1));
		}
	});
}


TEST_F(TextViewTest, ScrollBarRangeFollowsTheTextHeight)
{
	// 100 rows are visible, and the text rectangle starts at 0, so no margin enters the sums
	// below.
	BTextView* view = new BTextView(BRect(0, 0, 200, 99), "text", BRect(0, 0, 186, 100),
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	// The text view comes into the window as the scroll view's child, so it is not added itself.
	BScrollView* scrollView = Add(new BScrollView("scroll", view, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		0, false, true, B_NO_BORDER));
	BScrollBar* bar = scrollView->ScrollBar(B_VERTICAL);
	Show();

	Locked(fWindow, [&] {
		view->SetText("one\ntwo");
		float min = -1;
		float max = -1;
		bar->GetRange(&min, &max);
		EXPECT_EQ(min, 0);
		EXPECT_EQ(max, 0) << "text that fits needs no scrolling";

		std::string text = "line";
		// From 1, as the string starts with one line: 40 in all, more than 100 rows can show.
		for (int i = 1; i < 40; i++)
			text += "\nline";
		view->SetText(text.c_str());
		bar->GetRange(&min, &max);
		ASSERT_GT(max, 0);

		// At the end of the range the last line just fits at the bottom.
		bar->SetValue(max);
		EXPECT_EQ(view->Bounds().top, max);
		int32 last = view->CountLines() - 1;
		// The last row of the last line. PointAt() and Bounds() both use the view's coordinates,
		// so they can be compared at any scroll position.
		float bottom = view->PointAt(view->OffsetAt(last)).y + view->LineHeight(last) - 1;
		EXPECT_EQ(bottom, view->Bounds().bottom);

		// Every new line adds its height to the range.
		float before = max;
		// 10 is the length in bytes: two line breaks and two words of 4. It makes two new lines.
		view->Insert(view->TextLength(), "\nmore\nmore", 10);
		bar->GetRange(&min, &max);
		EXPECT_EQ(max, before + 2 * view->LineHeight(0));

		// Emptied, the view scrolls back to the top.
		view->SetText("");
		// The view was scrolled down before, so it is not enough to shrink the range to 0: bar and
		// view have to go back too.
		bar->GetRange(&min, &max);
		EXPECT_EQ(max, 0);
		EXPECT_EQ(bar->Value(), 0);
		EXPECT_EQ(view->Bounds().top, 0);
	});
}


TEST_F(TextViewTest, TypingBeyondTheBottomScrollsTheCaretIntoView)
{
	BTextView* view = new BTextView(BRect(0, 0, 200, 59), "text", BRect(0, 0, 186, 60),
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	BScrollView* scrollView = Add(new BScrollView("scroll", view, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		0, false, true, B_PLAIN_BORDER));
	Show();
	Locked(fWindow, [&] { view->MakeFocus(true); });
	// Twelve lines and an empty one after the last break, where the caret ends up; the view has 60
	// rows.
	for (int i = 0; i < 12; i++) {
		Type("x");
		Type("\n");
	}
	Settle();
	Locked(fWindow, [&] {
		float height;
		BPoint caret = view->PointAt(view->TextLength(), &height);
		EXPECT_GE(caret.y, view->Bounds().top);
		// The caret's last row has to be in view, not just its top.
		EXPECT_LE(caret.y + height - 1, view->Bounds().bottom);
		// Without this the checks above would also pass for text that needs no scrolling.
		EXPECT_GT(view->Bounds().top, 0);
		EXPECT_EQ(scrollView->ScrollBar(B_VERTICAL)->Value(), view->Bounds().top);
	});
}


TEST_F(TextViewTest, RunsGiveEachPartItsStyle)
{
	BTextView* view = AddTextView();
	Show();
	const rgb_color red = make_color(200, 0, 0);
	const rgb_color blue = make_color(0, 0, 200);
	Locked(fWindow, [&] {
		// Has to come before the text, since a view that isn't stylable keeps one style for all of
		// it.
		view->SetStylable(true);
		text_run_array* runs = BTextView::AllocRunArray(2);
		// A run reaches to the offset of the next: bold red covers 0 to 5, "Hello", and plain blue
		// the rest.
		runs->runs[0] = text_run{ 0, *be_bold_font, red };
		runs->runs[1] = text_run{ 5, *be_plain_font, blue };
		view->SetText("HelloWorld", runs);
		BTextView::FreeRunArray(runs);

		BFont font;
		rgb_color color;
		view->GetFontAndColor(2, &font, &color);
		EXPECT_EQ(font, *be_bold_font);
		EXPECT_TRUE(SameRGB(color, red));
		view->GetFontAndColor(7, &font, &color);
		EXPECT_EQ(font, *be_plain_font);
		EXPECT_TRUE(SameRGB(color, blue));

		// A selection gets a new size in the middle of the bold run.
		view->Select(1, 3);
		BFont big(be_bold_font);
		big.SetSize(20);
		// The mask takes just the size from big. The selection from 1 to 3 cuts the bold run in
		// three, starting at 0, 1 and 3, and with the plain run at 5 that makes four.
		view->SetFontAndColor(&big, B_FONT_SIZE);
		int32 length = 0;
		text_run_array* back = view->RunArray(0, view->TextLength(), &length);
		ASSERT_NE(back, nullptr);
		// The arrays below have four entries and the loop runs to back->count, so another count
		// must stop here.
		ASSERT_EQ(back->count, 4);
		const int32 offsets[] = { 0, 1, 3, 5 };
		const float sizes[] = { 12, 20, 12, 10 };
		for (int32 i = 0; i < back->count; i++) {
			EXPECT_EQ(back->runs[i].offset, offsets[i]);
			EXPECT_EQ(back->runs[i].font.Size(), sizes[i]);
		}
		BTextView::FreeRunArray(back);
		font_height height;
		big.GetHeight(&height);
		// A line is as high as its tallest run needs, although just two of its letters are large.
		EXPECT_GE(view->LineHeight(0), height.ascent + height.descent);
	});
}


TEST_F(TextViewTest, UnstylableViewHasOneStyleForAllText)
{
	BTextView* view = AddTextView();
	Show();
	Locked(fWindow, [&] {
		view->SetText("some text");
		// Only "some" is selected, but without styles the change has to reach all the text.
		view->Select(0, 4);
		BFont font(be_plain_font);
		font.SetSize(16);
		rgb_color green = make_color(0, 120, 0);
		view->SetFontAndColor(&font, B_FONT_SIZE, &green);
		view->Insert(view->TextLength(), " more", 5);
		// One offset in the selection, one outside it, and one in " more", which is inserted after
		// the change and starts at 9.
		for (int32 offset : { 0, 6, 11 }) {
			BFont got;
			rgb_color color;
			view->GetFontAndColor(offset, &got, &color);
			EXPECT_EQ(got.Size(), 16) << offset;
			EXPECT_TRUE(SameRGB(color, green)) << offset;
		}
	});
}


TEST_F(TextViewTest, AlignmentPlacesEachLine)
{
	struct Case {
		alignment align;
		const char* name;
	};
	const Case cases[] = { { B_ALIGN_LEFT, "left" }, { B_ALIGN_CENTER, "center" },
		{ B_ALIGN_RIGHT, "right" } };
	BTextView* view = AddTextView();
	Show();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		Locked(fWindow, [&] {
			view->SetText("short\na longer line");
			view->SetAlignment(test.align);
			for (int32 line = 0; line < 2; line++) {
				// The line's left edge is where its first character stands; adding the line's
				// width gives the right one.
				float left = view->PointAt(view->OffsetAt(line)).x;
				float right = left + view->LineWidth(line);
				switch (test.align) {
					case B_ALIGN_LEFT:
						EXPECT_EQ(left, kTextRect.left);
						break;
					case B_ALIGN_RIGHT:
						EXPECT_FLOAT_EQ(right, kTextRect.right);
						break;
					case B_ALIGN_CENTER:
						// Centered means that the gaps on both sides of the text rectangle are
						// equal, whatever the line's width.
						EXPECT_FLOAT_EQ(left - kTextRect.left, kTextRect.right - right);
						break;
				}
			}
		});
	}
}


TEST_F(TextViewTest, CaretBlinksOnlyWhileFocused)
{
	BTextView* view = AddTextView();
	Show();
	// The caret of an empty view stands at the text rectangle's left edge.
	BPoint caret = WindowPointAt(view, 0);
	// The view has no text, so a dark pixel at this point can be nothing but the caret. Settle()
	// comes first so that the drawing is done before the pixel is read.
	auto caretShown = [&] {
		Settle();
		rgb_color pixel = Pixel(caret.x, caret.y);
		return pixel.red < 100;
	};
	EXPECT_FALSE(caretShown());

	Locked(fWindow, [&] { view->MakeFocus(true); });
	EXPECT_TRUE(caretShown());
	// Pulse() is called by hand, so the test doesn't wait for a timer. Each call switches the
	// caret: off here, on again at the next.
	Locked(fWindow, [&] { view->Pulse(); });
	EXPECT_FALSE(caretShown());
	Locked(fWindow, [&] { view->Pulse(); });
	EXPECT_TRUE(caretShown());

	Locked(fWindow, [&] { view->MakeFocus(false); });
	EXPECT_FALSE(caretShown());
	// A pulse may still come after the focus is gone, and it must not bring the caret back.
	Locked(fWindow, [&] { view->Pulse(); });
	EXPECT_FALSE(caretShown());
	uint32 flags = 0;
	Locked(fWindow, [&] { flags = view->Flags(); });
	EXPECT_FALSE(flags & B_PULSE_NEEDED) << "no pulses for a view that shows no caret";
}


TEST_F(TextViewTest, SelectionIsHighlightedUnderItsText)
{
	BTextView* view = AddTextView();
	Show();
	BRect selection;
	Locked(fWindow, [&] {
		view->SetText("plain words here");
		view->Select(6, 11);
		view->MakeFocus(true);
		float height;
		BPoint start = view->PointAt(6, &height);
		BPoint end = view->PointAt(11);
		// The end point is where the character after the selection starts, so the last column is
		// one to its left. The same goes for the last row.
		selection = BRect(start.x, start.y, end.x - 1, start.y + height - 1);
		selection = view->ConvertToParent(selection);
		selection = view->Parent()->ConvertToParent(selection);
	});
	Settle();
	rgb_color highlight = tint_color(ControlLook::FieldColor(), B_HIGHLIGHT_BACKGROUND_TINT);
	int highlighted = 0;
	int inked = 0;
	for (float y = selection.top; y <= selection.bottom; y++) {
		for (float x = selection.left; x <= selection.right; x++) {
			rgb_color pixel = Pixel(x, y);
			// SameRGB() and the comparison below count as 1 when true, so both sums are numbers of
			// pixels.
			highlighted += SameRGB(pixel, highlight);
			inked += pixel.red < 80;
		}
	}
	// A third is enough, because the letters and their smoothed edges cover part of the highlight.
	EXPECT_GT(highlighted, selection.Width() * selection.Height() / 3);
	EXPECT_GT(inked, 10) << "the selected word is drawn over its highlight";
}
