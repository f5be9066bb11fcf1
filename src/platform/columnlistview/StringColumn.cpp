#include <columnlistview/StringColumn.h>

#include <columnlistview/BorrowedStringField.h>
#include <columnlistview/StringField.h>
#include <interface/Font.h>
#include <interface/TextCuts.h>
#include <interface/View.h>
#include <interface/ViewText.h>
#include <interface/VisibleText.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include <strings.h>

namespace {

const char* TextOf(const BField* field)
{
	// A list's rows hand their texts on in a borrowed field: it needs no
	// search of the class tree, which costs more than a short cell's text.
	if (field != NULL && typeid(*field) == typeid(BPrivate::BorrowedStringField))
		return static_cast<const BPrivate::BorrowedStringField*>(field)->String();
	const BStringField* stringField = dynamic_cast<const BStringField*>(field);
	return stringField != NULL ? stringField->String() : "";
}

const char* const kEllipsis = "\xe2\x80\xa6";

// What cells put together on their way to the screen, kept from one cell to
// the next so that drawing a cell allocates nothing.
struct CellScratch {
	std::string			visible;
	std::string			shortened;
	std::string			trial;
	std::vector<int32>	starts;
	std::vector<float>	endCuts;
};

thread_local CellScratch sCellScratch;

}	// namespace


// The text cut to the longest piece that fits room with an ellipsis where
// it was cut, as BFont::TruncateString cuts it. The search starts where the
// cut would fall if every character were equally wide, so that a cell
// costs a few measurements rather than a bisection's; cuts at the end are
// measured all in one walk where the font allows.
float BStringColumn::Shorten(const BFont& font, const char* text, float fullWidth, float room,
	std::string* shortened) const
{
	// The byte offset of each character, and the end.
	std::vector<int32>& starts = sCellScratch.starts;
	starts.clear();
	for (int32 i = 0; text[i] != '\0'; i++) {
		if (((uint8)text[i] & 0xc0) != 0x80)
			starts.push_back(i);
	}
	int32 length = (int32)std::strlen(text);
	int32 count = (int32)starts.size();
	starts.push_back(length);

	auto cut = [&](int32 keep, std::string* into) {
		into->clear();
		switch (fTruncate) {
			case B_TRUNCATE_BEGINNING:
				into->append(kEllipsis);
				into->append(text + starts[count - keep]);
				break;
			case B_TRUNCATE_MIDDLE:
			case B_TRUNCATE_SMART:
				into->append(text, starts[(keep + 1) / 2]);
				into->append(kEllipsis);
				into->append(text + starts[count - keep / 2]);
				break;
			default:
				into->append(text, starts[keep]);
				into->append(kEllipsis);
				break;
		}
	};
	bool atEnd = fTruncate != B_TRUNCATE_BEGINNING && fTruncate != B_TRUNCATE_MIDDLE
		&& fTruncate != B_TRUNCATE_SMART;
	std::vector<float>& endCuts = sCellScratch.endCuts;
	bool measured = atEnd && BPrivate::EndCutWidths(font, text, &endCuts)
		&& (int32)endCuts.size() == count;
	std::string& trial = sCellScratch.trial;
	auto widthOf = [&](int32 keep) {
		if (measured)
			return endCuts[keep];
		cut(keep, &trial);
		return font.StringWidth(trial.c_str(), (int32)trial.size());
	};

	int32 keep = std::clamp((int32)(count * room / std::max(1.0f, fullWidth)), 0, count - 1);
	float width = widthOf(keep);
	if (width <= room) {
		while (keep + 1 < count) {
			float wider = widthOf(keep + 1);
			if (wider > room)
				break;
			keep++;
			width = wider;
		}
	} else {
		while (keep > 0 && width > room)
			width = widthOf(--keep);
	}
	cut(keep, shortened);
	return width;
}


BStringColumn::BStringColumn(const char* title, float width, float minWidth, float maxWidth,
	uint32 truncate, alignment align)
	:
	BTitledColumn(title, width, minWidth, maxWidth, align),
	fTruncate(truncate)
{
}


BStringColumn::~BStringColumn()
{
}


uint32 BStringColumn::Truncation() const
{
	return fTruncate;
}


void BStringColumn::DrawField(BField* field, BRect rect, BView* targetView)
{
	const char* text = TextOf(field);
	if (text[0] == '\0')
		return;
	// Received texts may hold controls and broken UTF-8: drawn as pictures.
	CellScratch& scratch = sCellScratch;
	if (BPrivate::MakeVisibleText(text, &scratch.visible))
		text = scratch.visible.c_str();
	const BFont& font = BPrivate::CurrentFont(targetView);
	float room = rect.Width() - 2 * kTextMargin;
	int32 length = (int32)std::strlen(text);
	float width = font.StringWidth(text, length);
	if (width <= room) {
		_DrawMeasuredString(text, length, targetView, rect, width, font);
		return;
	}
	width = Shorten(font, text, width, room, &scratch.shortened);
	_DrawMeasuredString(scratch.shortened.c_str(), (int32)scratch.shortened.size(), targetView,
		rect, width, font);
}


int BStringColumn::CompareFields(BField* field1, BField* field2)
{
	return strcasecmp(TextOf(field1), TextOf(field2));
}


float BStringColumn::GetPreferredWidth(BField* field, BView* parent) const
{
	return parent->StringWidth(TextOf(field)) + 2 * kTextMargin;
}


const char* BStringColumn::DrawnText(BField* field) const
{
	return TextOf(field);
}


bool BStringColumn::AcceptsField(const BField* field) const
{
	return dynamic_cast<const BStringField*>(field) != NULL;
}
