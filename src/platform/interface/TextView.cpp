/*
 * Implements an editable, styled text view over one UTF-8 string. Offsets count bytes; fRuns maps
 * them to entries of fStyles, and fLines holds the broken lines with their tops. Edits pass
 * through InsertText or DeleteText, which change the string, the runs and the selection and then
 * call _Relayout to mend the lines, the invalid area and the scroll bars. Keys and mouse turn
 * points into offsets through these lines and end in _SetSelection. Drawing measures text with the
 * same _MeasureRun as layout, so the caret, hits and glyphs agree.
 */
#include <interface/TextView.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/ControlLook.h>
#include <interface/DesktopClipboard.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/Window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr float kDefaultTabWidth = 28;

bool IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

// In UTF-8 every byte of a character after its first has the form 10xxxxxx: of the pair 0xc3 0xa9
// the second is a continuation, the first is not. Insert, Delete and Select step off such bytes so
// that no character is split.
bool IsContinuation(char c)
{
	return ((unsigned char)c & 0xc0) == 0x80;
}

// Letters, digits and every non-ASCII character make up words.
bool IsWordChar(char c)
{
	// std::isalnum is defined for unsigned char values only, and a plain char above 0x7f may be
	// negative.
	unsigned char u = (unsigned char)c;
	return u >= 0x80 || std::isalnum(u) || c == '_';
}

bool SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Takes from font just the attributes named in mode and the rest from base. With B_FONT_SIZE
// alone, a bold 12 point base and a plain 18 point font give bold 18 point.
BFont ApplyFont(const BFont& base, const BFont& font, uint32 mode)
{
	if ((mode & B_FONT_ALL) == B_FONT_ALL)
		return font;
	BFont result(base);
	if (mode & B_FONT_FAMILY_AND_STYLE) {
		font_family family;
		font_style style;
		font.GetFamilyAndStyle(&family, &style);
		result.SetFamilyAndStyle(family, style);
	}
	if (mode & B_FONT_SIZE)
		result.SetSize(font.Size());
	if (mode & B_FONT_SHEAR)
		result.SetShear(font.Shear());
	if (mode & B_FONT_ROTATION)
		result.SetRotation(font.Rotation());
	if (mode & B_FONT_SPACING)
		result.SetSpacing(font.Spacing());
	if (mode & B_FONT_ENCODING)
		result.SetEncoding(font.Encoding());
	if (mode & B_FONT_FACE)
		result.SetFace(font.Face());
	if (mode & B_FONT_FLAGS)
		result.SetFlags(font.Flags());
	return result;
}

// Reads the modifiers from the message the window is handling now. Without a window or such a
// message the answer is 0, as if no modifier were held.
uint32 CurrentModifiers(const BView* view)
{
	int32 modifiers = 0;
	if (view->Window() != NULL && view->Window()->CurrentMessage() != NULL)
		view->Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
	return (uint32)modifiers;
}

}	// namespace


BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags | B_FRAME_EVENTS)
{
	rgb_color black = { 0, 0, 0, 255 };
	_Init(textRect, be_plain_font, &black);
}


BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags | B_FRAME_EVENTS)
{
	_Init(textRect, initialFont, initialColor);
}


BTextView::~BTextView()
{
}


void BTextView::_Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	rgb_color black = { 0, 0, 0, 255 };
	fTypingStyle = -1;
	// From here on fRuns holds at least one run, starting at 0, even for an empty text. _StyleAt
	// and _ChangeStyles take an element without checking, so every change of the runs must keep
	// this.
	fRuns.push_back(StyleRun{ 0, _AddStyle(font != NULL ? *font : *be_plain_font,
		color != NULL ? *color : black) });
	fTextHeight = 0;
	fTextRect = textRect;
	fSelStart = fSelEnd = fAnchor = 0;
	fGoalX = -1;
	fEditable = true;
	fSelectable = true;
	fWordWrap = true;
	fStylable = false;
	fTabWidth = kDefaultTabWidth;
	fAlignment = B_ALIGN_LEFT;
	fFocused = false;
	fCaretOn = false;
	fTracking = false;
	fTrackWords = false;
	fTrackStart = fTrackEnd = 0;
	SetViewColor(ControlLook::FieldColor());
	SetLowColor(ControlLook::FieldColor());
	_LayoutAll();
}


// #pragma mark - Hooks


void BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	_UpdateScrollBars();
}


void BTextView::DetachedFromWindow()
{
	// A drag ends with the window. Left set, the flag would make the first pointer move after a
	// new attach extend the selection with no button pressed.
	fTracking = false;
	BView::DetachedFromWindow();
}


void BTextView::FrameResized(float newWidth, float newHeight)
{
	// Lines are broken to the width of the text rectangle, not of the frame, so a new frame size
	// changes only what the scroll bars show. A caller that wants the wrapping to follow must set
	// the text rectangle.
	BView::FrameResized(newWidth, newHeight);
	_UpdateScrollBars();
}


void BTextView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// The window tells the old focus view after it has moved the focus on.
	bool focused = IsFocus();
	if (focused == fFocused)
		return;
	fFocused = focused;
	_SetCaretBlinking(focused);
	if (fSelStart != fSelEnd)
		_InvalidateRange(fSelStart, fSelEnd);
	// A scroll view draws the focus around its target.
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->Invalidate();
}


void BTextView::Pulse()
{
	if (!_ShowsCaret())
		return;
	fCaretOn = !fCaretOn;
	_InvalidateCaret();
}


void BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_CUT:
			Cut();
			break;
		case B_COPY:
			Copy();
			break;
		case B_PASTE:
			Paste();
			break;
		case B_SELECT_ALL:
			SelectAll();
			break;
		case B_MOUSE_WHEEL_CHANGED: {
			BScrollBar* bar = ScrollBar(B_VERTICAL);
			if (bar == NULL)
				bar = ScrollBar(B_HORIZONTAL);
			if (bar != NULL)
				bar->MessageReceived(message);
			break;
		}
		default:
			BView::MessageReceived(message);
			break;
	}
}


// #pragma mark - Text


void BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != NULL ? (int32)std::strlen(text) : 0, runs);
}


void BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	if (text == NULL)
		length = 0;
	// The text ends at a NUL byte even when length promises more: length 10 over the three letters
	// abc gives 3. A negative length counts as 0.
	length = text != NULL ? (int32)strnlen(text, std::max<int32>(0, length)) : 0;
	// The old text goes and the new one comes through the virtual hooks, so a subclass that
	// overrides them sees a replacement as a deletion followed by an insertion.
	if (!fText.empty())
		DeleteText(0, TextLength());
	if (length > 0)
		InsertText(text, length, 0, runs);
	fTypingStyle = -1;
	_SetSelection(0, 0, 0);
	ScrollToOffset(0);
}


const char* BTextView::Text() const
{
	return fText.c_str();
}


int32 BTextView::TextLength() const
{
	return (int32)fText.size();
}


char BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= TextLength())
		return '\0';
	return fText[offset];
}


void BTextView::Insert(const char* text, const text_run_array* runs)
{
	if (text != NULL)
		Insert(fSelStart, text, (int32)std::strlen(text), runs);
}


void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	Insert(fSelStart, text, length, runs);
}


void BTextView::Insert(int32 offset, const char* text, int32 length,
	const text_run_array* runs)
{
	if (text == NULL || length <= 0)
		return;
	length = (int32)strnlen(text, length);
	offset = std::clamp<int32>(offset, 0, TextLength());
	// An offset inside a character moves back to its first byte. At the end of the text the index
	// reads the string's terminating zero, which is no continuation byte.
	while (offset > 0 && IsContinuation(fText[offset]))
		offset--;
	InsertText(text, length, offset, runs);
}


void BTextView::Delete()
{
	Delete(fSelStart, fSelEnd);
}


void BTextView::Delete(int32 start, int32 finish)
{
	start = std::clamp<int32>(start, 0, TextLength());
	finish = std::clamp<int32>(finish, 0, TextLength());
	if (start > finish)
		std::swap(start, finish);
	// The range grows to whole characters: with a two-byte character at 4 and 5, deleting from 5
	// to 6 removes both bytes.
	while (start > 0 && IsContinuation(fText[start]))
		start--;
	while (finish < TextLength() && IsContinuation(fText[finish]))
		finish++;
	if (start == finish)
		return;
	DeleteText(start, finish);
}


void BTextView::InsertText(const char* text, int32 length, int32 offset,
	const text_run_array* runs)
{
	if (text == NULL || length <= 0 || offset < 0 || offset > TextLength())
		return;
	// New text takes the style chosen for typing if there is one, else that of the byte before it;
	// at offset 0 it takes the first run's style. It is read here because the runs move next.
	int32 style = fTypingStyle >= 0 ? fTypingStyle : _StyleAt(offset > 0 ? offset - 1 : 0);
	fText.insert((size_t)offset, text, (size_t)length);
	// Runs after the insertion point move along; the new text continues the
	// style before it.
	for (StyleRun& run : fRuns) {
		// A run starting right at the insertion point moves too, so the new text belongs to the
		// run before it: runs at 0 and 5 become 0 and 8 when three bytes go in at 5. The run at 0
		// stays, as the first run must start there.
		if (run.offset > offset || (run.offset == offset && offset > 0))
			run.offset += length;
	}
	// A view that is not stylable has one style for everything, so the first given run restyles
	// the whole text and not just the inserted part.
	if (runs != NULL && fStylable)
		_ApplyRuns(offset, length, runs);
	else if (runs != NULL)
		_SetStyleRange(0, TextLength(), _AddStyle(runs->runs[0].font, runs->runs[0].color));
	else
		_SetStyleRange(offset, offset + length, style);

	// A caret right at the insertion point moves behind the new text. When the text lands inside
	// the selection, the selection grows by it.
	if (fSelStart >= offset) {
		fSelStart += length;
		fSelEnd += length;
		fAnchor += length;
	} else if (fSelEnd > offset) {
		fSelEnd += length;
	}
	_Relayout(offset, 0, length);
}


void BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	fromOffset = std::clamp<int32>(fromOffset, 0, TextLength());
	toOffset = std::clamp<int32>(toOffset, fromOffset, TextLength());
	int32 length = toOffset - fromOffset;
	if (length == 0)
		return;
	// Read before the erase, while offsets and runs still describe the same text. When the end of
	// the text goes, the last deleted byte's style stands in.
	int32 styleAfter = _StyleAt(toOffset < TextLength() ? toOffset : std::max(0, toOffset - 1));
	fText.erase((size_t)fromOffset, (size_t)length);
	// Runs starting inside the range, its ends included, fall away and one run at fromOffset takes
	// over for what follows. With runs 0:A, 3:B, 8:C, deleting 2 to 8 leaves 0:A, 2:C.
	std::vector<StyleRun> runs;
	for (const StyleRun& run : fRuns) {
		if (run.offset < fromOffset)
			runs.push_back(run);
		else if (run.offset > toOffset)
			runs.push_back(StyleRun{ run.offset - length, run.style });
	}
	auto position = std::find_if(runs.begin(), runs.end(),
		[fromOffset](const StyleRun& run) { return run.offset > fromOffset; });
	runs.insert(position, StyleRun{ fromOffset, styleAfter });
	fRuns = std::move(runs);
	_MergeRuns();

	// Offsets behind the deletion move forward and those inside it fall to its start: with 3 to 7
	// deleted, 9 becomes 5 and 5 becomes 3.
	auto shift = [fromOffset, toOffset, length](int32 value) {
		if (value >= toOffset)
			return value - length;
		return std::min(value, fromOffset);
	};
	fSelStart = shift(fSelStart);
	fSelEnd = shift(fSelEnd);
	fAnchor = shift(fAnchor);
	_Relayout(fromOffset, length, 0);
}


// #pragma mark - Selection


void BTextView::Select(int32 start, int32 finish)
{
	start = std::clamp<int32>(start, 0, TextLength());
	finish = std::clamp<int32>(finish, 0, TextLength());
	if (start > finish)
		std::swap(start, finish);
	while (start > 0 && IsContinuation(fText[start]))
		start--;
	while (finish < TextLength() && IsContinuation(fText[finish]))
		finish++;
	_SetSelection(start, finish, start);
}


void BTextView::SelectAll()
{
	Select(0, TextLength());
}


void BTextView::GetSelection(int32* start, int32* finish) const
{
	if (start != NULL)
		*start = fSelStart;
	if (finish != NULL)
		*finish = fSelEnd;
}


void BTextView::_SetSelection(int32 start, int32 finish, int32 anchor)
{
	if (start > finish)
		std::swap(start, finish);
	// The anchor is the end that stays put while the selection is extended. It is stored before
	// the early return, because the same range may be selected from its other end.
	fAnchor = anchor;
	if (start == fSelStart && finish == fSelEnd)
		return;
	// The old caret or highlight is invalidated while fSelStart and fSelEnd still say where it is;
	// afterwards its place would be lost and it would stay on screen.
	if (fSelStart == fSelEnd)
		_InvalidateCaret();
	else
		_InvalidateRange(fSelStart, fSelEnd);
	fSelStart = start;
	fSelEnd = finish;
	// A style chosen for typing belongs to the caret position it was chosen at and ends when the
	// selection moves. The caret is lit at once so that it stays visible during movement.
	fTypingStyle = -1;
	fCaretOn = true;
	if (start == finish)
		_InvalidateCaret();
	else
		_InvalidateRange(start, finish);
}


// #pragma mark - Clipboard


void BTextView::Cut()
{
	if (!fEditable || fSelStart == fSelEnd)
		return;
	Copy();
	Delete();
	ScrollToSelection();
}


void BTextView::Copy()
{
	if (fSelStart == fSelEnd)
		return;
	BPrivate::DesktopClipboard::SetText(fText.substr(fSelStart, fSelEnd - fSelStart));
}


void BTextView::Paste()
{
	if (!fEditable)
		return;
	std::string text = BPrivate::DesktopClipboard::Text();
	if (text.empty())
		return;
	_Replace(fSelStart, fSelEnd, text.c_str(), (int32)text.size(), NULL);
	ScrollToSelection();
}


void BTextView::Clear()
{
	if (fEditable)
		Delete();
}


void BTextView::_Replace(int32 start, int32 finish, const char* text, int32 length,
	const text_run_array* runs)
{
	// The style is settled before the deletion, which may remove the run it comes from. Replacing
	// a selection keeps the style of its first character; typing at a caret continues the
	// character before it.
	int32 typingStyle = fTypingStyle;
	if (start == finish && typingStyle < 0)
		typingStyle = _StyleAt(start > 0 ? start - 1 : 0);
	else if (typingStyle < 0)
		typingStyle = _StyleAt(start);
	if (finish > start)
		DeleteText(start, finish);
	// Handed over through fTypingStyle because InsertText reads its style there. It is reset right
	// after, so later insertions follow their surroundings again.
	fTypingStyle = typingStyle;
	InsertText(text, length, start, runs);
	fTypingStyle = -1;
	_SetSelection(start + length, start + length, start + length);
}


// #pragma mark - Behaviour


void BTextView::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	// The caret blinks only in an editable view with the focus, so both the pulse flag and the
	// caret's pixels have to follow the change.
	_SetCaretBlinking(IsFocus());
	_InvalidateCaret();
}


bool BTextView::IsEditable() const
{
	return fEditable;
}


void BTextView::MakeSelectable(bool selectable)
{
	if (selectable == fSelectable)
		return;
	fSelectable = selectable;
	if (fSelStart != fSelEnd)
		_InvalidateRange(fSelStart, fSelEnd);
}


bool BTextView::IsSelectable() const
{
	return fSelectable;
}


void BTextView::SetWordWrap(bool wrap)
{
	if (wrap == fWordWrap)
		return;
	fWordWrap = wrap;
	_LayoutAll();
	Invalidate();
}


bool BTextView::DoesWordWrap() const
{
	return fWordWrap;
}


void BTextView::SetStylable(bool stylable)
{
	fStylable = stylable;
}


bool BTextView::IsStylable() const
{
	return fStylable;
}


void BTextView::SetTabWidth(float width)
{
	if (width == fTabWidth || width <= 0)
		return;
	fTabWidth = width;
	_LayoutAll();
	Invalidate();
}


float BTextView::TabWidth() const
{
	return fTabWidth;
}


void BTextView::SetAlignment(alignment align)
{
	if (align == fAlignment)
		return;
	// Alignment enters only through _LineLeft when a line is drawn or hit. Breaks and widths do
	// not depend on it, so a redraw is enough.
	fAlignment = align;
	Invalidate();
}


alignment BTextView::Alignment() const
{
	return fAlignment;
}


void BTextView::SetTextRect(BRect rect)
{
	if (rect == fTextRect)
		return;
	fTextRect = rect;
	_LayoutAll();
	Invalidate();
}


BRect BTextView::TextRect() const
{
	return fTextRect;
}


// #pragma mark - Styles


int32 BTextView::_AddStyle(const BFont& font, rgb_color color)
{
	// Equal styles share one entry, which lets _MergeRuns compare plain indices. Entries are only
	// ever appended, so an index held in a run stays valid, but an append may move the vector:
	// keep no reference into fStyles across this call.
	for (size_t i = 0; i < fStyles.size(); i++) {
		if (fStyles[i].font == font && SameColor(fStyles[i].color, color))
			return (int32)i;
	}
	Style style{ font, color, 0, 0, 0 };
	font_height height;
	font.GetHeight(&height);
	style.ascent = height.ascent;
	style.descent = height.descent;
	style.leading = height.leading;
	if (style.ascent + style.descent <= 0) {
		// No font engine (no application): keep lines apart by the size.
		style.ascent = std::ceil(font.Size() * 0.8f);
		style.descent = std::ceil(font.Size() * 0.2f);
	}
	fStyles.push_back(style);
	return (int32)fStyles.size() - 1;
}


int32 BTextView::_RunIndexAt(int32 offset) const
{
	// Finds the first run starting after offset and steps back one. With runs at 0, 5 and 9,
	// offset 5 gives index 1, 8 also 1 and 9 gives 2.
	auto after = std::upper_bound(fRuns.begin(), fRuns.end(), offset,
		[](int32 value, const StyleRun& run) { return value < run.offset; });
	return after == fRuns.begin() ? 0 : (int32)(after - fRuns.begin()) - 1;
}


int32 BTextView::_StyleAt(int32 offset) const
{
	return fRuns[_RunIndexAt(offset)].style;
}


void BTextView::_SetStyleRange(int32 start, int32 finish, int32 style)
{
	// An empty range changes nothing, except in an empty text, where the single run stores the
	// style for text to come.
	if (start >= finish) {
		if (fText.empty())
			fRuns = { StyleRun{ 0, style } };
		return;
	}
	// The style behind the range has to be known before its run is dropped. Setting B on 3 to 6 of
	// a ten-byte text with the one run 0:A gives 0:A, 3:B, 6:A.
	int32 styleAtFinish = _StyleAt(finish);
	std::vector<StyleRun> runs;
	for (const StyleRun& run : fRuns) {
		if (run.offset < start)
			runs.push_back(run);
	}
	runs.push_back(StyleRun{ start, style });
	if (finish < TextLength())
		runs.push_back(StyleRun{ finish, styleAtFinish });
	for (const StyleRun& run : fRuns) {
		if (run.offset > finish)
			runs.push_back(run);
	}
	fRuns = std::move(runs);
	_MergeRuns();
}


void BTextView::_ApplyRuns(int32 offset, int32 length, const text_run_array* runs)
{
	for (int32 i = 0; i < runs->count; i++) {
		// Run offsets count from the inserted text's start, and each run reaches to the next one
		// or to the end of the insertion. Runs at 0 and 5 for eight bytes inserted at 10 cover 10
		// to 15 and 15 to 18.
		int32 start = offset + std::max<int32>(0, runs->runs[i].offset);
		int32 finish = i + 1 < runs->count ? offset + runs->runs[i + 1].offset
			: offset + length;
		finish = std::min(finish, offset + length);
		if (start >= finish)
			continue;
		_SetStyleRange(start, finish, _AddStyle(runs->runs[i].font, runs->runs[i].color));
	}
}


void BTextView::_MergeRuns()
{
	// Restores the rules the lookups rely on: the first run starts at 0, offsets rise, and
	// neighbours differ in style. Of two runs at the same offset the later one wins, and a run at
	// or past the end of the text is dropped unless it is the only one.
	std::vector<StyleRun> runs;
	for (const StyleRun& run : fRuns) {
		if (!runs.empty() && run.offset >= TextLength())
			continue;
		if (!runs.empty() && runs.back().offset == run.offset) {
			runs.back().style = run.style;
			continue;
		}
		if (!runs.empty() && runs.back().style == run.style)
			continue;
		runs.push_back(run);
	}
	if (runs.empty())
		runs.push_back(StyleRun{ 0, fRuns.empty() ? 0 : fRuns.front().style });
	runs.front().offset = 0;
	// Two neighbours may match after the first one moved to 0.
	fRuns.clear();
	for (const StyleRun& run : runs) {
		if (fRuns.empty() || fRuns.back().style != run.style)
			fRuns.push_back(run);
	}
}


void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	if (!fStylable) {
		SetFontAndColor(0, TextLength(), font, mode, color);
		return;
	}
	// With no selection no existing text changes; the style is kept for what is typed next at this
	// caret.
	if (fSelStart == fSelEnd) {
		const Style& current = fStyles[fTypingStyle >= 0 ? fTypingStyle
			: _StyleAt(fSelStart > 0 ? fSelStart - 1 : 0)];
		fTypingStyle = _AddStyle(font != NULL ? ApplyFont(current.font, *font, mode)
			: current.font, color != NULL ? *color : current.color);
		return;
	}
	SetFontAndColor(fSelStart, fSelEnd, font, mode, color);
}


void BTextView::SetFontAndColor(int32 start, int32 finish, const BFont* font, uint32 mode,
	const rgb_color* color)
{
	if (!fStylable) {
		// One style for everything, also for text that comes later.
		start = 0;
		finish = TextLength();
	}
	start = std::clamp<int32>(start, 0, TextLength());
	finish = std::clamp<int32>(finish, start, TextLength());
	_ChangeStyles(start, finish, font, mode, color);
}


void BTextView::_ChangeStyles(int32 start, int32 finish, const BFont* font, uint32 mode,
	const rgb_color* color)
{
	auto changed = [&](int32 index) {
		// A copy, not a reference, since _AddStyle may grow fStyles and move its elements.
		Style style = fStyles[index];
		return _AddStyle(font != NULL ? ApplyFont(style.font, *font, mode) : style.font,
			color != NULL ? *color : style.color);
	};
	if (!fStylable || fText.empty()) {
		int32 style = changed(fRuns.front().style);
		fRuns = { StyleRun{ 0, style } };
		_LayoutAll();
		Invalidate();
		return;
	}
	// Each run's piece of the range keeps its other attributes.
	std::vector<std::pair<int32, int32>> pieces;
	// The pieces are collected first because _SetStyleRange rebuilds fRuns on each call, which
	// would upset a walk over it.
	for (int32 i = _RunIndexAt(start); i < (int32)fRuns.size() && fRuns[i].offset < finish; i++)
		pieces.push_back({ std::max(start, fRuns[i].offset), fRuns[i].style });
	for (size_t i = 0; i < pieces.size(); i++) {
		int32 end = i + 1 < pieces.size() ? pieces[i + 1].first : finish;
		_SetStyleRange(pieces[i].first, end, changed(pieces[i].second));
	}
	// No bytes came or went, but glyph widths and heights may differ, so the range is laid out as
	// if replaced by text of the same length.
	_Relayout(start, finish - start, finish - start);
}


void BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	const Style& style = fStyles[_StyleAt(std::clamp<int32>(offset, 0, TextLength()))];
	if (font != NULL)
		*font = style.font;
	if (color != NULL)
		*color = style.color;
}


text_run_array* BTextView::RunArray(int32 start, int32 finish, int32* length) const
{
	start = std::clamp<int32>(start, 0, TextLength());
	finish = std::clamp<int32>(finish, start, TextLength());
	int32 first = _RunIndexAt(start);
	int32 count = 0;
	// The run that holds start counts even when it begins before it or the range is empty, so
	// there is at least one entry.
	for (int32 i = first; i < (int32)fRuns.size() && (fRuns[i].offset < finish || i == first); i++)
		count++;
	text_run_array* array = AllocRunArray(count, length);
	if (array == NULL)
		return NULL;
	for (int32 i = 0; i < count; i++) {
		const StyleRun& run = fRuns[first + i];
		// Offsets are relative to start, and the first run is cut to 0: runs at 0, 5 and 9 asked
		// for from 3 to 8 give 0 and 2.
		array->runs[i].offset = std::max(0, run.offset - start);
		array->runs[i].font = fStyles[run.style].font;
		array->runs[i].color = fStyles[run.style].color;
	}
	return array;
}


text_run_array* BTextView::AllocRunArray(int32 entryCount, int32* outSize)
{
	if (entryCount <= 0)
		return NULL;
	// text_run_array already contains room for one run, so only the others are added; three
	// entries need the struct and two more runs.
	size_t size = sizeof(text_run_array) + sizeof(text_run) * (size_t)(entryCount - 1);
	void* memory = std::malloc(size);
	if (memory == NULL)
		return NULL;
	text_run_array* array = static_cast<text_run_array*>(memory);
	array->count = entryCount;
	// malloc gives raw memory, while a run holds a BFont object, so each entry has to be
	// constructed before anyone assigns to it.
	for (int32 i = 0; i < entryCount; i++)
		new (&array->runs[i]) text_run{ 0, *be_plain_font, rgb_color{ 0, 0, 0, 255 } };
	if (outSize != NULL)
		*outSize = (int32)size;
	return array;
}


void BTextView::FreeRunArray(text_run_array* array)
{
	if (array == NULL)
		return;
	// The counterpart of AllocRunArray: the runs' destructors are called by hand and the memory
	// goes back with free, not delete. It relies on count being unchanged since the allocation.
	for (int32 i = 0; i < array->count; i++)
		array->runs[i].~text_run();
	std::free(array);
}


// #pragma mark - Layout


float BTextView::_MeasureRun(int32 from, int32 to, int32 style) const
{
	const BFont& font = fStyles[style].font;
	float width = 0;
	while (from < to) {
		const char* start = fText.data() + from;
		// Each tab adds the fixed fTabWidth wherever it stands, and the text between tabs is
		// measured in one call per piece. _DrawLine cuts its pieces at the same places; the two
		// must stay alike or the caret drifts from the glyphs.
		const void* tab = std::memchr(start, '\t', (size_t)(to - from));
		int32 end = tab != NULL ? (int32)((const char*)tab - fText.data()) : to;
		if (end > from)
			width += font.StringWidth(start, end - from);
		if (end < to) {
			width += fTabWidth;
			end++;
		}
		from = end;
	}
	return width;
}


float BTextView::_Measure(int32 from, int32 to) const
{
	float width = 0;
	for (int32 i = _RunIndexAt(from); i < (int32)fRuns.size() && from < to; i++) {
		// Each run is measured up to where the next begins, in its own font, and the last reaches
		// to the end asked for.
		int32 end = i + 1 < (int32)fRuns.size() ? std::min(to, fRuns[i + 1].offset) : to;
		if (end > from)
			width += _MeasureRun(from, end, fRuns[i].style);
		from = std::max(from, end);
	}
	return width;
}


// Returns the offset where the next line starts and sets width to the line's extent. When
// wrapping, blanks before a break belong to the line but not to its width. A newline is part of
// the line it ends, so the next one starts behind it.
int32 BTextView::_BreakLine(int32 start, float* width) const
{
	int32 length = TextLength();
	*width = 0;
	if (start >= length)
		return length;
	size_t newline = fText.find('\n', (size_t)start);
	int32 paragraphEnd = newline == std::string::npos ? length : (int32)newline;
	int32 next = newline == std::string::npos ? length : paragraphEnd + 1;
	if (!fWordWrap) {
		*width = _Measure(start, paragraphEnd);
		return next;
	}

	float available = fTextRect.Width();
	float x = 0;
	int32 position = start;
	while (position < paragraphEnd) {
		int32 wordEnd = position;
		while (wordEnd < paragraphEnd && !IsBlank(fText[wordEnd]))
			wordEnd++;
		float wordWidth = _Measure(position, wordEnd);
		// With 100 available, a word of 60, a blank of 5 and a word of 50, the second word would
		// end at 115. The line ends before it, with the width left at 60.
		if (x + wordWidth > available) {
			if (position > start && x > 0)
				return position;
			// A word wider than the line is cut between characters.
			int32 end = position;
			float used = x;
			while (end < wordEnd) {
				int32 following = _NextChar(end);
				float charWidth = _Measure(end, following);
				// At least one character is always taken, even if it alone is too wide. Otherwise
				// the line would be empty, the next would start at the same offset, and _Relayout
				// would not come to an end.
				if (used + charWidth > available && end > start)
					break;
				used += charWidth;
				end = following;
			}
			*width = used;
			return end;
		}
		x += wordWidth;
		*width = x;
		int32 blankEnd = wordEnd;
		while (blankEnd < paragraphEnd && IsBlank(fText[blankEnd]))
			blankEnd++;
		x += _Measure(wordEnd, blankEnd);
		position = blankEnd;
	}
	return next;
}


void BTextView::_LineMetrics(Line* line, int32 end) const
{
	float ascent = 0;
	float descent = 0;
	// The run holding the line's start counts even if the line is empty, so an empty line still
	// gets a height. Mixed sizes take the greatest ascent and the greatest descent with leading,
	// each rounded up: 11.2 and 3.5 give a line of 12 + 4 = 16.
	int32 first = _RunIndexAt(line->offset);
	for (int32 i = first; i < (int32)fRuns.size() && (i == first || fRuns[i].offset < end); i++) {
		const Style& style = fStyles[fRuns[i].style];
		ascent = std::max(ascent, style.ascent);
		descent = std::max(descent, style.descent + style.leading);
	}
	line->ascent = std::ceil(ascent);
	line->height = line->ascent + std::ceil(descent);
}


void BTextView::_LayoutAll()
{
	// With no old lines _Relayout has nothing to reuse and breaks the whole text. It makes at
	// least one line even for an empty text, which the code that indexes fLines counts on.
	fLines.clear();
	_Relayout(0, 0, 0);
	Invalidate();
}


void BTextView::_Relayout(int32 offset, int32 removed, int32 added)
{
	int32 length = TextLength();
	int32 delta = added - removed;
	int32 first = 0;
	if (!fLines.empty()) {
		// Starts one line early, because a word shortened or split at the beginning of a line may
		// now fit at the end of the line above.
		first = std::max(0, LineAt(offset) - 1);
		// LineAt answers for the new text; before the change the lines up to
		// offset are the same, so this is still the line that held it.
	}
	int32 oldCount = (int32)fLines.size();
	int32 changedEnd = offset + removed;	// in the old text
	std::vector<Line> fresh;
	int32 start = first < oldCount ? fLines[first].offset : 0;
	float top = first < oldCount ? fLines[first].top : 0;
	int32 oldIndex = first + 1;
	bool synced = false;
	while (true) {
		Line line{ start, top, 0, 0, 0 };
		int32 end = _BreakLine(start, &line.width);
		_LineMetrics(&line, end);
		fresh.push_back(line);
		top += line.height;
		if (end >= length) {
			// A text ending in a newline has one more, empty line behind it for the caret to stand
			// on. It has the offset of the text's end.
			if (length > 0 && fText[length - 1] == '\n' && start < length) {
				Line last{ length, top, 0, 0, 0 };
				_LineMetrics(&last, length);
				fresh.push_back(last);
				top += last.height;
			}
			break;
		}
		// The rest is as before once a line starts where an old one did.
		while (oldIndex < oldCount && (fLines[oldIndex].offset <= changedEnd
				|| fLines[oldIndex].offset + delta < end))
			oldIndex++;
		// With three bytes inserted at 5 into lines starting at 0, 12 and 20, the first new line
		// ends at 15 = 12 + 3. From there the old breaks hold, and the lines at 12 and 20 only
		// move to 15 and 23.
		if (oldIndex < oldCount && fLines[oldIndex].offset + delta == end) {
			synced = true;
			break;
		}
		start = end;
	}

	int32 replaceEnd = synced ? oldIndex : oldCount;
	float topShift = synced ? top - fLines[oldIndex].top : 0;
	// If as many lines come as go and nothing below moves, only the replaced lines need a redraw;
	// otherwise everything from the first of them down does.
	bool sameShape = synced && topShift == 0 && replaceEnd - first == (int32)fresh.size();
	fLines.erase(fLines.begin() + std::min(first, oldCount), fLines.begin() + replaceEnd);
	fLines.insert(fLines.begin() + std::min(first, oldCount), fresh.begin(), fresh.end());
	// The kept lines behind the fresh ones still carry old offsets and tops.
	for (size_t i = first + fresh.size(); i < fLines.size(); i++) {
		fLines[i].offset += delta;
		fLines[i].top += topShift;
	}
	fTextHeight = fLines.back().top + fLines.back().height;

	if (sameShape)
		_InvalidateLines(first, first + (int32)fresh.size() - 1);
	else
		_InvalidateFromLine(first);
	_UpdateScrollBars();
}


void BTextView::_UpdateScrollBars()
{
	BRect bounds = Bounds();
	if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
		// Bounds are inclusive, so a height of 99 shows 100 pixels. Content 250 high then gives
		// the range 0 to 150 and the proportion 0.4; with lines of 15 the large step is 85, which
		// leaves one line of the old page in sight.
		float visible = bounds.Height() + 1;
		float content = std::ceil(fTextHeight + fTextRect.top * 2);
		bar->SetRange(0, std::max(0.0f, content - visible));
		bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1);
		float line = LineHeight(0);
		bar->SetSteps(line, std::max(line, visible - line));
	}
	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		float widest = 0;
		for (const Line& line : fLines)
			widest = std::max(widest, line.width);
		float visible = bounds.Width() + 1;
		// The margin left of the text counts a second time for the right side, as the top margin
		// does for the bottom above.
		float content = std::ceil(std::max(widest, fTextRect.Width()) + fTextRect.left * 2);
		bar->SetRange(0, std::max(0.0f, content - visible));
		bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1);
		bar->SetSteps(10, std::max(10.0f, visible - 10));
	}
}


void BTextView::_InvalidateLines(int32 fromLine, int32 toLine)
{
	if (Window() == NULL || fLines.empty())
		return;
	fromLine = std::clamp<int32>(fromLine, 0, CountLines() - 1);
	toLine = std::clamp<int32>(toLine, fromLine, CountLines() - 1);
	BRect bounds = Bounds();
	float top = fTextRect.top + fLines[fromLine].top;
	// The last pixel row of the line, hence the - 1; one more would redraw the first row of the
	// next line as well.
	float bottom = fTextRect.top + fLines[toLine].top + fLines[toLine].height - 1;
	if (top > bounds.bottom || bottom < bounds.top)
		return;
	Invalidate(BRect(bounds.left, std::max(bounds.top, top), bounds.right,
		std::min(bounds.bottom, bottom)));
}


void BTextView::_InvalidateFromLine(int32 line)
{
	if (Window() == NULL || fLines.empty())
		return;
	BRect bounds = Bounds();
	float top = fTextRect.top + fLines[std::clamp<int32>(line, 0, CountLines() - 1)].top;
	if (top > bounds.bottom)
		return;
	Invalidate(BRect(bounds.left, std::max(bounds.top, top), bounds.right, bounds.bottom));
}


void BTextView::_InvalidateRange(int32 start, int32 finish)
{
	_InvalidateLines(LineAt(start), LineAt(finish));
}


// #pragma mark - Lines and positions


int32 BTextView::CountLines() const
{
	return (int32)fLines.size();
}


int32 BTextView::CurrentLine() const
{
	return LineAt(fSelStart);
}


void BTextView::GoToLine(int32 lineIndex)
{
	int32 offset = OffsetAt(std::clamp<int32>(lineIndex, 0, CountLines() - 1));
	_SetSelection(offset, offset, offset);
	ScrollToOffset(offset);
}


int32 BTextView::LineAt(int32 offset) const
{
	auto after = std::upper_bound(fLines.begin(), fLines.end(), offset,
		[](int32 value, const Line& line) { return value < line.offset; });
	return after == fLines.begin() ? 0 : (int32)(after - fLines.begin()) - 1;
}


int32 BTextView::LineAt(BPoint point) const
{
	float y = point.y - fTextRect.top;
	auto after = std::upper_bound(fLines.begin(), fLines.end(), y,
		[](float value, const Line& line) { return value < line.top; });
	return after == fLines.begin() ? 0 : (int32)(after - fLines.begin()) - 1;
}


int32 BTextView::OffsetAt(int32 lineIndex) const
{
	if (lineIndex < 0)
		return 0;
	if (lineIndex >= CountLines())
		return TextLength();
	return fLines[lineIndex].offset;
}


int32 BTextView::OffsetAt(BPoint point) const
{
	float y = point.y - fTextRect.top;
	// Above the text means its start and below it its end, so a drag out of the top or bottom
	// selects all the way.
	if (y < 0)
		return 0;
	if (y >= fTextHeight)
		return TextLength();
	int32 line = LineAt(point);
	return _OffsetInLine(line, point.x - _LineLeft(line));
}


int32 BTextView::_LineEnd(int32 lineIndex) const
{
	// The end without the newline. For a wrapped line it equals the next line's start; an empty
	// last line has no newline of its own and ends where it begins.
	int32 end = lineIndex + 1 < CountLines() ? fLines[lineIndex + 1].offset : TextLength();
	if (end > fLines[lineIndex].offset && fText[end - 1] == '\n')
		end--;
	return end;
}


int32 BTextView::_OffsetInLine(int32 lineIndex, float x) const
{
	int32 start = fLines[lineIndex].offset;
	int32 end = _LineEnd(lineIndex);
	// A wrapped line's last blank stays before the break.
	if (lineIndex + 1 < CountLines() && end == fLines[lineIndex + 1].offset && end > start
		&& IsBlank(fText[end - 1]))
		end = _PreviousChar(end);
	if (x <= 0 || start == end)
		return start;
	// Prefix widths grow with the offset: find the last boundary left of x.
	int32 low = start;
	int32 high = end;
	while (low < high) {
		// The middle is rounded up so that low moves on when only two boundaries are left, then
		// shifted to the start of a character. A search that stopped inside one would measure a
		// broken character.
		int32 middle = low + (high - low + 1) / 2;
		while (middle < high && IsContinuation(fText[middle]))
			middle++;
		if (_Measure(start, middle) <= x)
			low = middle;
		else
			high = std::max(low, _PreviousChar(middle));
	}
	if (low >= end)
		return end;
	int32 next = _NextChar(low);
	float before = _Measure(start, low);
	float after = _Measure(start, next);
	// The nearer edge of the character under x wins: for one from 20 to 30, x = 24 gives the
	// offset before it and 26 the one behind; the exact middle stays before.
	return x - before > after - x ? next : low;
}


BPoint BTextView::PointAt(int32 offset, float* height) const
{
	offset = std::clamp<int32>(offset, 0, TextLength());
	int32 line = LineAt(offset);
	const Line& info = fLines[line];
	int32 end = std::min(offset, _LineEnd(line));
	if (height != NULL)
		*height = info.height;
	// The top left of the caret at offset, in view coordinates. The x goes through _LineLeft and
	// so follows the alignment, while y is the top of the line and not its baseline.
	return BPoint(_LineLeft(line) + _Measure(info.offset, end), fTextRect.top + info.top);
}


float BTextView::LineWidth(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= CountLines())
		return 0;
	return fLines[lineIndex].width;
}


float BTextView::LineHeight(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= CountLines())
		return 0;
	return fLines[lineIndex].height;
}


float BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	startLine = std::clamp<int32>(startLine, 0, CountLines() - 1);
	endLine = std::clamp<int32>(endLine, startLine, CountLines() - 1);
	return fLines[endLine].top + fLines[endLine].height - fLines[startLine].top;
}


float BTextView::_LineLeft(int32 lineIndex) const
{
	// In a text rectangle 200 wide, a line of 150 starts 50 to the right when right-aligned and 25
	// when centred. A line wider than the rectangle starts at its left edge whatever the
	// alignment.
	float room = fTextRect.Width() - fLines[lineIndex].width;
	if (room <= 0 || fAlignment == B_ALIGN_LEFT)
		return fTextRect.left;
	if (fAlignment == B_ALIGN_RIGHT)
		return fTextRect.left + room;
	return fTextRect.left + room / 2;
}


int32 BTextView::_PreviousChar(int32 offset) const
{
	if (offset <= 0)
		return 0;
	offset--;
	while (offset > 0 && IsContinuation(fText[offset]))
		offset--;
	return offset;
}


int32 BTextView::_NextChar(int32 offset) const
{
	int32 length = TextLength();
	if (offset >= length)
		return length;
	offset++;
	while (offset < length && IsContinuation(fText[offset]))
		offset++;
	return offset;
}


void BTextView::_WordAt(int32 offset, int32* start, int32* finish) const
{
	int32 length = TextLength();
	*start = *finish = std::clamp<int32>(offset, 0, length);
	if (length == 0)
		return;
	// Behind the last character there is nothing to look at, so a click at the end of the text
	// takes the character before it.
	int32 probe = offset < length ? offset : _PreviousChar(offset);
	bool word = IsWordChar(fText[probe]);
	// Punctuation and newlines are neither word nor blank and are selected alone, so a selected
	// word does not reach across a newline.
	if (!word && !IsBlank(fText[probe])) {
		*start = probe;
		*finish = _NextChar(probe);
		return;
	}
	// Grows in both directions over characters of the probe's kind, so a double click on blanks
	// selects the whole stretch of blanks.
	auto same = [&](int32 at) {
		return word ? IsWordChar(fText[at]) : IsBlank(fText[at]);
	};
	int32 left = probe;
	while (left > 0 && same(_PreviousChar(left)))
		left = _PreviousChar(left);
	int32 right = probe;
	while (right < length && same(right))
		right = _NextChar(right);
	*start = left;
	*finish = right;
}


// #pragma mark - Scrolling


void BTextView::ScrollToOffset(int32 offset)
{
	if (fLines.empty())
		return;
	BRect bounds = Bounds();
	float height;
	BPoint point = PointAt(offset, &height);
	float x = bounds.left;
	float y = bounds.top;
	if (point.y < bounds.top)
		y = point.y;
	else if (point.y + height - 1 > bounds.bottom)
		y = point.y + height - 1 - bounds.Height();
	// Keep some of the text left of the caret in sight when scrolling sideways.
	float margin = std::min(bounds.Width() / 4, 20.0f);
	if (point.x < bounds.left)
		x = point.x - margin;
	else if (point.x > bounds.right - 1)
		x = point.x - bounds.Width() + margin;

	float widest = 0;
	for (const Line& line : fLines)
		widest = std::max(widest, line.width);
	float maxX = std::max(0.0f, fTextRect.left + widest + 2 - bounds.Width());
	float maxY = std::max(0.0f, std::ceil(fTextHeight + fTextRect.top * 2) - bounds.Height() - 1);
	x = std::clamp(x, 0.0f, std::max(maxX, 0.0f));
	y = std::clamp(y, 0.0f, std::max(maxY, 0.0f));
	if (x != bounds.left || y != bounds.top)
		ScrollTo(std::round(x), std::round(y));
}


void BTextView::ScrollToSelection()
{
	// Follows the end that moves, opposite the anchor, which is the one the user is extending.
	ScrollToOffset(fSelStart == fAnchor ? fSelEnd : fSelStart);
}


// #pragma mark - Keyboard


void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes <= 0 || (!fEditable && !fSelectable)) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	uint32 modifiers = CurrentModifiers(this);
	bool shift = (modifiers & B_SHIFT_KEY) != 0;
	// The moving end of the selection; with nothing selected it is simply the caret.
	int32 caret = fSelStart == fAnchor ? fSelEnd : fSelStart;
	bool empty = fSelStart == fSelEnd;

	switch (bytes[0]) {
		case B_BACKSPACE:
			if (!fEditable)
				break;
			if (empty)
				Delete(_PreviousChar(fSelStart), fSelStart);
			else
				Delete();
			ScrollToSelection();
			break;
		case B_DELETE:
			if (!fEditable)
				break;
			if (empty)
				Delete(fSelStart, _NextChar(fSelStart));
			else
				Delete();
			ScrollToSelection();
			break;
		case B_LEFT_ARROW:
			fGoalX = -1;
			// Without shift an arrow first collapses the selection to its near end and moves no
			// character further.
			if (!empty && !shift)
				_MoveCaret(fSelStart, false);
			else
				_MoveCaret(_PreviousChar(caret), shift);
			break;
		case B_RIGHT_ARROW:
			fGoalX = -1;
			if (!empty && !shift)
				_MoveCaret(fSelEnd, false);
			else
				_MoveCaret(_NextChar(caret), shift);
			break;
		case B_UP_ARROW:
			_MoveVertically(-1, shift);
			break;
		case B_DOWN_ARROW:
			_MoveVertically(1, shift);
			break;
		case B_PAGE_UP:
		case B_PAGE_DOWN: {
			float line = std::max(1.0f, LineHeight(LineAt(caret)));
			// One line less than fits, so that the page before stays in view by a line: 100 pixels
			// with lines of 15 fit 6 and move by 5. A very low view still moves by one.
			int32 lines = std::max<int32>(1, (int32)((Bounds().Height() + 1) / line) - 1);
			_MoveVertically(bytes[0] == B_PAGE_UP ? -lines : lines, shift);
			break;
		}
		case B_HOME:
			fGoalX = -1;
			_MoveCaret(OffsetAt(LineAt(caret)), shift);
			break;
		case B_END:
			fGoalX = -1;
			_MoveCaret(_LineEnd(LineAt(caret)), shift);
			break;
		case B_TAB:
			if (fEditable)
				_TypeBytes("\t", 1);
			else
				BView::KeyDown(bytes, numBytes);
			break;
		case B_ENTER:
			if (fEditable)
				_TypeBytes("\n", 1);
			break;
		case B_ESCAPE:
		case B_INSERT:
		case B_FUNCTION_KEY:
			break;
		default:
			// Command+key that is no shortcut of the window types nothing.
			if ((unsigned char)bytes[0] < 0x20 || !fEditable || (modifiers & B_COMMAND_KEY))
				break;
			_TypeBytes(bytes, numBytes);
			break;
	}
}


void BTextView::_TypeBytes(const char* bytes, int32 length)
{
	fGoalX = -1;
	_Replace(fSelStart, fSelEnd, bytes, length, NULL);
	ScrollToSelection();
}


void BTextView::_MoveCaret(int32 offset, bool extend)
{
	if (extend && fSelectable)
		_SetSelection(std::min(fAnchor, offset), std::max(fAnchor, offset), fAnchor);
	else
		_SetSelection(offset, offset, offset);
	ScrollToOffset(offset);
}


void BTextView::_MoveVertically(int32 lines, bool extend)
{
	int32 caret = fSelStart == fAnchor ? fSelEnd : fSelStart;
	// The column is remembered from the first vertical step, a negative value meaning none. From x
	// = 120 through a line only 40 wide the caret stands at that line's end, but returns to 120 on
	// the next long line.
	if (fGoalX < 0)
		fGoalX = PointAt(caret).x;
	float goal = fGoalX;
	int32 line = LineAt(caret) + lines;
	int32 offset;
	if (line < 0)
		offset = 0;
	else if (line >= CountLines())
		offset = TextLength();
	else
		offset = _OffsetInLine(line, goal - _LineLeft(line));
	_MoveCaret(offset, extend);
	fGoalX = goal;
}


// #pragma mark - Mouse


void BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable)
		return;
	if (!IsFocus())
		MakeFocus(true);
	int32 clicks = 1;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("clicks", &clicks);
	bool shift = (CurrentModifiers(this) & B_SHIFT_KEY) != 0;
	int32 offset = OffsetAt(where);
	fGoalX = -1;
	fTrackWords = false;
	// Without selection a click only places the caret and no tracking begins.
	if (!fSelectable) {
		_SetSelection(offset, offset, offset);
		return;
	}
	if (clicks >= 2) {
		// The word under the click is remembered in fTrackStart and fTrackEnd, so that a following
		// drag grows word by word around it.
		_WordAt(offset, &fTrackStart, &fTrackEnd);
		fTrackWords = true;
		_SetSelection(fTrackStart, fTrackEnd, fTrackStart);
	} else if (shift) {
		_SetSelection(std::min(fAnchor, offset), std::max(fAnchor, offset), fAnchor);
	} else {
		_SetSelection(offset, offset, offset);
	}
	fTracking = true;
	// Asks for pointer events outside the view as well while the button is down; MouseMoved then
	// goes on scrolling past the edge, and MouseUp arrives to end the tracking.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}


void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTracking)
		return;
	int32 offset = OffsetAt(where);
	if (fTrackWords) {
		int32 start;
		int32 finish;
		_WordAt(offset, &start, &finish);
		// The first word stays selected whichever way the drag goes. With it at 10 to 15, a word
		// at 2 to 6 gives 2 to 15 anchored at 15, and one at 20 to 24 gives 10 to 24 anchored at
		// 10.
		_SetSelection(std::min(start, fTrackStart), std::max(finish, fTrackEnd),
			start < fTrackStart ? fTrackEnd : fTrackStart);
	} else {
		_SetSelection(std::min(fAnchor, offset), std::max(fAnchor, offset), fAnchor);
	}
	ScrollToOffset(offset);
}


void BTextView::MouseUp(BPoint)
{
	fTracking = false;
}


// #pragma mark - Drawing


bool BTextView::_ShowsCaret() const
{
	return fEditable && IsFocus() && fSelStart == fSelEnd;
}


BRect BTextView::_CaretFrame() const
{
	float height;
	BPoint point = PointAt(fSelStart, &height);
	// Whole pixels, one column wide. Invalidation and drawing share this frame, so the pixels
	// cleared are those that were painted.
	point.x = std::floor(point.x);
	return BRect(point.x, point.y, point.x, point.y + std::max(1.0f, height) - 1);
}


void BTextView::_InvalidateCaret()
{
	// Works from the present fSelStart, so a caller that moves the caret has to call it before and
	// after the move.
	if (Window() != NULL)
		Invalidate(_CaretFrame());
}


void BTextView::_SetCaretBlinking(bool blinking)
{
	// The pulse flag is set only while there is a caret to blink, so an unfocused or read-only
	// view causes no periodic redraws. The caret starts lit rather than waiting for the first
	// pulse.
	blinking = blinking && fEditable;
	fCaretOn = blinking;
	if (blinking)
		SetFlags(Flags() | B_PULSE_NEEDED);
	else
		SetFlags(Flags() & ~B_PULSE_NEEDED);
	_InvalidateCaret();
}


void BTextView::Draw(BRect updateRect)
{
	if (fLines.empty())
		return;
	int32 first = LineAt(BPoint(0, updateRect.top));
	int32 last = LineAt(BPoint(0, updateRect.bottom));
	for (int32 i = first; i <= last; i++)
		_DrawLine(i);
	if (_ShowsCaret() && fCaretOn) {
		SetDrawingMode(B_OP_COPY);
		SetHighColor(ControlLook::TextColor());
		BRect caret = _CaretFrame();
		StrokeLine(caret.LeftTop(), caret.LeftBottom());
	}
}


void BTextView::_DrawLine(int32 lineIndex)
{
	const Line& line = fLines[lineIndex];
	float top = fTextRect.top + line.top;
	float left = _LineLeft(lineIndex);
	int32 end = _LineEnd(lineIndex);
	int32 next = lineIndex + 1 < CountLines() ? fLines[lineIndex + 1].offset : TextLength();

	if (fSelectable && fSelStart < fSelEnd && fSelStart <= next && fSelEnd > line.offset) {
		int32 from = std::max(fSelStart, line.offset);
		int32 to = std::min(fSelEnd, end);
		float x1 = left + _Measure(line.offset, from);
		float x2 = left + _Measure(line.offset, to);
		// A selected newline reaches the text rectangle's right edge.
		if (fSelEnd > end && end < next)
			x2 = std::max(x2, fTextRect.right);
		if (x2 > x1 || fSelEnd > end) {
			rgb_color highlight = IsFocus()
				? tint_color(ViewColor(), B_HIGHLIGHT_BACKGROUND_TINT)
				: tint_color(ViewColor(), B_DARKEN_1_TINT);
			SetDrawingMode(B_OP_COPY);
			SetHighColor(highlight);
			FillRect(BRect(std::floor(x1), top, std::max(std::floor(x1), std::ceil(x2) - 1),
				top + line.height - 1));
		}
	}

	// The highlight is already painted, and in this mode the glyphs go over it without filling
	// their background.
	SetDrawingMode(B_OP_OVER);
	float x = left;
	float baseline = top + line.ascent;
	int32 from = line.offset;
	for (int32 i = _RunIndexAt(from); i < (int32)fRuns.size() && from < end; i++) {
		int32 runEnd = i + 1 < (int32)fRuns.size() ? std::min(end, fRuns[i + 1].offset) : end;
		const Style& style = fStyles[fRuns[i].style];
		SetFont(&style.font);
		SetHighColor(style.color);
		// Tabs are not drawn, only stepped over: x moves on by each piece's measured width and by
		// fTabWidth for each tab, just as _MeasureRun adds them up.
		while (from < runEnd) {
			const void* tab = std::memchr(fText.data() + from, '\t', (size_t)(runEnd - from));
			int32 pieceEnd = tab != NULL ? (int32)((const char*)tab - fText.data()) : runEnd;
			if (pieceEnd > from) {
				DrawString(fText.data() + from, pieceEnd - from, BPoint(x, baseline));
				x += _MeasureRun(from, pieceEnd, fRuns[i].style);
			}
			if (pieceEnd < runEnd) {
				x += fTabWidth;
				pieceEnd++;
			}
			from = pieceEnd;
		}
	}
}
