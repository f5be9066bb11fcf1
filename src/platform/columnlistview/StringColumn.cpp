#include <columnlistview/StringColumn.h>

#include <columnlistview/StringField.h>
#include <interface/Font.h>
#include <interface/TextCuts.h>
#include <interface/View.h>
#include <interface/VisibleText.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

namespace {

const char* TextOf(const BField* field)
{
	const BStringField* stringField = dynamic_cast<const BStringField*>(field);
	return stringField != NULL ? stringField->String() : "";
}

const char* const kEllipsis = "\xe2\x80\xa6";
// How far kerning may take a text past the sum of its characters' advances.
const float kEstimateSlack = 4;

}	// namespace


// The text cut to the longest piece that fits room with an ellipsis where
// it was cut, as BFont::TruncateString cuts it. The search starts where the
// cut would fall if every character were equally wide, so that a cell
// costs a few measurements rather than a bisection's; cuts at the end are
// measured all in one walk where the font allows.
float BStringColumn::Shorten(const BFont& font, const char* text, float fullWidth, float room,
	std::string* shortened) const
{
	std::vector<int32> starts;	// byte offset of each character, and the end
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
	std::vector<float> endCuts;
	bool measured = atEnd && BPrivate::EndCutWidths(font, text, &endCuts)
		&& (int32)endCuts.size() == count;
	std::string trial;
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
	fTruncate(truncate),
	fAdvances{},
	fHasAdvances(false)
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
	std::string visible;
	if (BPrivate::MakeVisibleText(text, &visible))
		text = visible.c_str();
	BFont font;
	targetView->GetFont(&font);
	float room = rect.Width() - 2 * kTextMargin;
	// A left-aligned text well inside the cell needs no exact width: most
	// cells of a long list are drawn without shaping the text twice.
	bool plain;
	float estimate = _Estimate(font, text, &plain);
	if (plain && Alignment() == B_ALIGN_LEFT && estimate <= room - kEstimateSlack) {
		DrawString(text, targetView, rect, estimate, font);
		return;
	}
	float width = font.StringWidth(text);
	if (width <= room) {
		DrawString(text, targetView, rect, width, font);
		return;
	}
	std::string shortened;
	width = Shorten(font, text, width, room, &shortened);
	DrawString(shortened.c_str(), targetView, rect, width, font);
}


float BStringColumn::_Estimate(const BFont& font, const char* text, bool* plain)
{
	if (!fHasAdvances || font != fAdvanceFont) {
		char character[2] = { 0, 0 };
		for (int32 i = 0; i < 95; i++) {
			character[0] = (char)(' ' + i);
			fAdvances[i] = font.StringWidth(character, 1);
		}
		fAdvanceFont = font;
		fHasAdvances = true;
	}
	float width = 0;
	for (const char* c = text; *c != '\0'; c++) {
		if (*c < ' ' || *c > '~') {
			*plain = false;
			return 0;
		}
		width += fAdvances[*c - ' '];
	}
	*plain = true;
	return width;
}


int BStringColumn::CompareFields(BField* field1, BField* field2)
{
	return strcasecmp(TextOf(field1), TextOf(field2));
}


float BStringColumn::GetPreferredWidth(BField* field, BView* parent) const
{
	return parent->StringWidth(TextOf(field)) + 2 * kTextMargin;
}


bool BStringColumn::AcceptsField(const BField* field) const
{
	return dynamic_cast<const BStringField*>(field) != NULL;
}
