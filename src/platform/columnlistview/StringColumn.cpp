#include <columnlistview/StringColumn.h>

#include <columnlistview/StringField.h>
#include <interface/Font.h>
#include <interface/View.h>

#include <strings.h>

namespace {

const char* TextOf(const BField* field)
{
	const BStringField* stringField = dynamic_cast<const BStringField*>(field);
	return stringField != NULL ? stringField->String() : "";
}

}	// namespace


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
	float room = rect.Width() - 2 * kTextMargin;
	if (targetView->StringWidth(text) <= room) {
		DrawString(text, targetView, rect);
		return;
	}
	BString shortened(text);
	BFont font;
	targetView->GetFont(&font);
	font.TruncateString(&shortened, fTruncate, room);
	DrawString(shortened.String(), targetView, rect);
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
