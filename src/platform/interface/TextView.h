#ifndef _INTERFACE_TEXT_VIEW_H
#define _INTERFACE_TEXT_VIEW_H

#include <interface/Font.h>
#include <interface/View.h>

#include <string>
#include <vector>

// A style change: from offset on, text is drawn in font and color.
struct text_run {
	int32		offset;
	BFont		font;
	rgb_color	color;
};

// count runs, ordered by offset; made by BTextView::AllocRunArray.
struct text_run_array {
	int32		count;
	text_run	runs[1];
};

// A view of UTF-8 text in style runs, laid out in lines inside the text
// rectangle (view coordinates): broken at newlines and, with word wrap, at
// the last blank that fits the rectangle's width. Offsets count bytes and
// always fall on character boundaries.
//
// Editing: typed characters replace the selection; Backspace and Delete;
// the arrows, Home, End, Page Up and Page Down move the caret, with Shift
// they extend the selection; B_SELECT_ALL, B_CUT, B_COPY and B_PASTE (the
// window's Command+A/X/C/V) work with the desktop clipboard. The mouse
// selects (a double click selects a word). The caret blinks while the
// view is focused and editable.
//
// Scroll bars that target the view follow the text's height and the
// longest line's width.
class BTextView : public BView {
public:
							BTextView(BRect frame, const char* name, BRect textRect,
								uint32 resizingMode, uint32 flags);
							BTextView(BRect frame, const char* name, BRect textRect,
								const BFont* initialFont, const rgb_color* initialColor,
								uint32 resizingMode, uint32 flags);
	virtual					~BTextView();

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			Pulse();
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			MakeFocus(bool focus = true);
	virtual	void			MessageReceived(BMessage* message);

	// The text.
	// runs (NULL: the default style) is copied; offsets are relative to text.
	virtual	void			SetText(const char* text, const text_run_array* runs = NULL);
			void			SetText(const char* text, int32 length,
								const text_run_array* runs = NULL);
			const char*		Text() const;
			int32			TextLength() const;
			char			ByteAt(int32 offset) const;
			// At the start of the selection (or at offset); a selection after
			// the insertion point moves along.
			void			Insert(const char* text, const text_run_array* runs = NULL);
			void			Insert(const char* text, int32 length,
								const text_run_array* runs = NULL);
			void			Insert(int32 offset, const char* text, int32 length,
								const text_run_array* runs = NULL);
			// The selection, or the bytes from start to finish.
			void			Delete();
			void			Delete(int32 start, int32 finish);

	// Selection.
	virtual	void			Select(int32 start, int32 finish);
			void			SelectAll();
			void			GetSelection(int32* start, int32* finish) const;

	// The clipboard (the desktop's, through the display server).
	virtual	void			Cut();
	virtual	void			Copy();
	virtual	void			Paste();
	// Deletes the selection.
	virtual	void			Clear();

	// Behaviour.
			void			MakeEditable(bool editable = true);
			bool			IsEditable() const;
			void			MakeSelectable(bool selectable = true);
			bool			IsSelectable() const;
			void			SetWordWrap(bool wrap);
			bool			DoesWordWrap() const;
			// A stylable view gives each part of the text its own font and
			// colour; otherwise one style holds for all of it.
			void			SetStylable(bool stylable);
			bool			IsStylable() const;
			void			SetTabWidth(float width);
			float			TabWidth() const;
			void			SetAlignment(alignment align);
			alignment		Alignment() const;

	// Layout.
			void			SetTextRect(BRect rect);
			BRect			TextRect() const;

	// Styles. Applies to the selection in a stylable view (to the style
	// of the next typing when nothing is selected), else to all the text.
	// mode picks the font's attributes (B_FONT_ALL, B_FONT_SIZE, ...); a
	// NULL color keeps the colours.
			void			SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
								const rgb_color* color = NULL);
			void			SetFontAndColor(int32 start, int32 finish, const BFont* font,
								uint32 mode = B_FONT_ALL, const rgb_color* color = NULL);
			void			GetFontAndColor(int32 offset, BFont* font,
								rgb_color* color = NULL) const;
			// The runs from start to finish, offsets relative to start; free it
			// with FreeRunArray.
			text_run_array*	RunArray(int32 start, int32 finish, int32* length = NULL) const;

	// Lines and positions.
			int32			CountLines() const;
			int32			CurrentLine() const;
			void			GoToLine(int32 lineIndex);
			int32			LineAt(int32 offset) const;
			int32			LineAt(BPoint point) const;
			// The start of a line; TextLength() past the last.
			int32			OffsetAt(int32 lineIndex) const;
			// The character boundary nearest to point.
			int32			OffsetAt(BPoint point) const;
			// The top left of the caret before offset, and the line's height.
			BPoint			PointAt(int32 offset, float* height = NULL) const;
			float			LineWidth(int32 lineIndex = 0) const;
			float			LineHeight(int32 lineIndex = 0) const;
			// The lines from startLine to endLine together.
			float			TextHeight(int32 startLine, int32 endLine) const;

	// Scrolls as little as needed to show offset, or the selection's end.
			void			ScrollToOffset(int32 offset);
			void			ScrollToSelection();

	static	text_run_array*	AllocRunArray(int32 entryCount, int32* outSize = NULL);
	static	void			FreeRunArray(text_run_array* array);

protected:
	// Every change of the text goes through these two; a subclass that
	// overrides them calls the base to make the change.
	virtual	void			InsertText(const char* text, int32 length, int32 offset,
								const text_run_array* runs);
	virtual	void			DeleteText(int32 fromOffset, int32 toOffset);

private:
	struct Style {
		BFont				font;
		rgb_color			color;
		float				ascent;
		float				descent;
		float				leading;
	};

	struct StyleRun {
		int32				offset;
		int32				style;		// index into fStyles
	};

	struct Line {
		int32				offset;		// the first byte
		float				top;		// relative to the text rectangle's top
		float				height;
		float				ascent;
		float				width;		// without trailing blanks and the newline
	};

			void			_Init(BRect textRect, const BFont* font, const rgb_color* color);
			int32			_AddStyle(const BFont& font, rgb_color color);
			int32			_StyleAt(int32 offset) const;
			int32			_RunIndexAt(int32 offset) const;
			void			_SetStyleRange(int32 start, int32 finish, int32 style);
			void			_ApplyRuns(int32 offset, int32 length, const text_run_array* runs);
			void			_MergeRuns();
			void			_ChangeStyles(int32 start, int32 finish, const BFont* font,
								uint32 mode, const rgb_color* color);

			float			_Measure(int32 from, int32 to) const;
			float			_MeasureRun(int32 from, int32 to, int32 style) const;
			int32			_BreakLine(int32 start, float* width) const;
			void			_LineMetrics(Line* line, int32 end) const;
			// Lays out the lines touched by a change at offset that replaced
			// removed bytes by added bytes.
			void			_Relayout(int32 offset, int32 removed, int32 added);
			void			_LayoutAll();
			void			_UpdateScrollBars();
			void			_InvalidateLines(int32 fromLine, int32 toLine);
			void			_InvalidateFromLine(int32 line);
			void			_InvalidateRange(int32 start, int32 finish);

			float			_LineLeft(int32 lineIndex) const;
			int32			_LineEnd(int32 lineIndex) const;
			int32			_OffsetInLine(int32 lineIndex, float x) const;
			int32			_PreviousChar(int32 offset) const;
			int32			_NextChar(int32 offset) const;
			void			_WordAt(int32 offset, int32* start, int32* finish) const;

			void			_TypeBytes(const char* bytes, int32 length);
			void			_MoveCaret(int32 offset, bool extend);
			void			_MoveVertically(int32 lines, bool extend);
			void			_SetSelection(int32 start, int32 finish, int32 anchor);
			void			_Replace(int32 start, int32 finish, const char* text, int32 length,
								const text_run_array* runs);

			bool			_ShowsCaret() const;
			void			_InvalidateCaret();
			BRect			_CaretFrame() const;
			void			_SetCaretBlinking(bool blinking);
			void			_DrawLine(int32 lineIndex);

			std::string		fText;
			std::vector<Style> fStyles;
			std::vector<StyleRun> fRuns;	// ordered, the first at 0
			int32			fTypingStyle;	// for text typed into an empty selection
			std::vector<Line> fLines;		// at least one
			float			fTextHeight;
			BRect			fTextRect;
			int32			fSelStart;
			int32			fSelEnd;
			int32			fAnchor;		// the fixed end while extending
			float			fGoalX;			// kept by Up and Down; -1: none
			bool			fEditable;
			bool			fSelectable;
			bool			fWordWrap;
			bool			fStylable;
			float			fTabWidth;
			alignment		fAlignment;
			bool			fFocused;		// as last told by MakeFocus
			bool			fCaretOn;
			bool			fTracking;
			bool			fTrackWords;
			int32			fTrackStart;
			int32			fTrackEnd;
};

#endif
