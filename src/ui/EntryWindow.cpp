/*
 * Lays out one entry in a window, wholly in the constructor: the title, a label and a value for
 * each field, and below them a text view with the stored text. The position moves down line by
 * line, and the text view takes what height is left. The row is read only during construction, so
 * the window does not depend on it afterwards.
 */
#include "EntryWindow.h"

#include <config/StringsFile.h>
#include <interface/ControlLook.h>
#include <interface/Font.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/TextView.h>
#include <interface/VisibleText.h>

#include <algorithm>
#include <cmath>


namespace {

const BRect kInitialFrame(160, 160, 720, 520);
const float kMargin = 10;
const float kLineSpacing = 4;
const int32 kSeverityField = 2;
// The column titles label the fields.
const char* const kFieldKeys[EntryRow::kFieldCount] = { "Timestamp", "Facility", "Severity",
	"Origin", "Process", "Message" };


// Copy with nothing selected takes the whole text.
class MessageTextView : public BTextView {
public:
	MessageTextView(BRect frame, BRect textRect)
		:
		BTextView(frame, "entryW_messageTV", textRect, B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW | B_NAVIGABLE)
	{
	}

	virtual void Copy()
	{
		int32 start;
		int32 finish;
		GetSelection(&start, &finish);
		// The selection stays after the copy, which shows the user what was taken.
		if (start == finish)
			SelectAll();
		BTextView::Copy();
	}
};

}	// namespace


EntryWindow::EntryWindow(const EntryRow* row, const StringsFile* strings, const char* language)
	:
	BWindow(kInitialFrame, "", B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
	fMessage(NULL)
{
	// Without a strings file the labels are empty, but the window still opens with its values.
	auto text = [&](const char* key) {
		return strings != NULL ? BString(strings->GetString(language, key)) : BString();
	};
	BString title = text("EW_WindowTitle");
	// The escaped bytes are an en dash in UTF-8, between the window's title and the entry's
	// timestamp and origin.
	title << " \xe2\x80\x93 " << row->Text(0).c_str() << " " << row->Text(3).c_str();
	SetTitle(title.String());

	BView* background = new BView(Bounds(), "entryW_mainV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(216, 216, 216);
	AddChild(background);

	// The labels in bold at the size of the values, so that both share a
	// baseline.
	BFont bold(be_bold_font);
	bold.SetSize(be_plain_font->Size());
	float labelWidth = 0;
	for (const char* key : kFieldKeys)
		labelWidth = std::max(labelWidth, bold.StringWidth(text(key).String()));
	font_height height;
	be_plain_font->GetHeight(&height);
	// Rounded up so that no line is cut: 9.3 + 2.8 + 0.4 = 12.5 gives 13, and with the 2 added 15.
	// The next line then starts 15 + 4 = 19 lower.
	float lineHeight = ceilf(height.ascent + height.descent + height.leading) + 2;

	float right = background->Bounds().right - kMargin;
	// Measured in the bold font the labels are drawn in: a widest label of 70 puts the values at
	// 92, and the labels end at 88.
	float valueLeft = kMargin + labelWidth + 12;
	float top = kMargin;
	// The six fields on a line each, then the text as stored, with its
	// line breaks and tabs, in a view of its own.
	for (int32 field = 0; field < EntryRow::kFieldCount; field++) {
		BString name;
		name << "entryW_" << kFieldKeys[field] << "SV";
		BStringView* label = new BStringView(BRect(kMargin, top, valueLeft - 4, top + lineHeight),
			NULL, text(kFieldKeys[field]).String());
		label->SetFont(&bold);
		background->AddChild(label);

		// From here to the end of the loop body this name hides the lookup function above, so the
		// label has to be made before it.
		std::string text = row->Text(field);
		std::string shown = text;
		BPrivate::MakeVisibleText(text.c_str(), &shown);
		BStringView* value = new BStringView(BRect(valueLeft, top, right, top + lineHeight),
			name.String(), shown.c_str(), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
		// The colour follows the severity's number, not the text shown, which may differ by
		// language.
		if (field == kSeverityField)
			value->SetHighColor(ControlLook::SeverityTextColor(row->Severity()));
		background->AddChild(value);
		top += lineHeight + kLineSpacing;
	}
	top += kLineSpacing;

	// The scroll view grows around the text by its border and its bar.
	const float border = 2;
	// Starting at 12 instead of 10 leaves room for the border, so that the scroll view's outer
	// edge falls on the margin like the labels.
	BRect frame(kMargin + border, top + border, right - border - B_V_SCROLL_BAR_WIDTH,
		background->Bounds().bottom - kMargin - border);
	// The text rectangle is in the text view's own coordinates, so the frame is moved to 0, 0
	// before it is inset.
	BRect textRect = frame.OffsetToCopy(0, 0).InsetByCopy(4, 4);
	fMessage = new MessageTextView(frame, textRect);
	fMessage->SetStylable(false);
	fMessage->SetFontAndColor(be_fixed_font);
	fMessage->SetTabWidth(be_fixed_font->StringWidth("        "));
	fMessage->SetWordWrap(true);
	std::string stored = row->StoredText();
	std::string shown = stored;
	BPrivate::MakeVisibleText(stored.c_str(), &shown, true);
	fMessage->SetText(shown.c_str());
	fMessage->MakeEditable(false);
	fMessage->MakeSelectable(true);
	background->AddChild(new BScrollView("entryW_messageSV", fMessage, B_FOLLOW_ALL_SIDES, 0,
		false, true, B_FANCY_BORDER));
	// Works only once the view is in the window; Ctrl+C then reaches the text without a click.
	fMessage->MakeFocus(true);

	SetSizeLimits(320, 10000, 240, 10000);
}
