#ifndef _TESTS_COLUMN_LIST_FIXTURE_H
#define _TESTS_COLUMN_LIST_FIXTURE_H

// Lists built like the program's entry list: six string columns bound to
// the field indexes 0 to 5, and rows of six texts.

#include <columnlistview/ColumnListView.h>
#include <columnlistview/ColumnTypes.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_columnlist {

struct ColumnSpec {
	const char* title;
	float width;
	float minWidth;
	float maxWidth;
	alignment align;
};

const ColumnSpec kEntryColumns[] = {
	{ "Timestamp", 100, 40, 300, B_ALIGN_LEFT },
	{ "Facility", 150, 40, 300, B_ALIGN_LEFT },
	{ "Severity", 150, 40, 300, B_ALIGN_LEFT },
	{ "Origin", 150, 40, 300, B_ALIGN_LEFT },
	{ "Process", 150, 40, 300, B_ALIGN_RIGHT },
	{ "Message", 250, 40, 4200, B_ALIGN_LEFT },
};

inline void AddEntryColumns(BColumnListView* list)
{
	int32 index = 0;
	for (const ColumnSpec& spec : kEntryColumns) {
		list->AddColumn(new BStringColumn(spec.title, spec.width, spec.minWidth,
			spec.maxWidth, B_TRUNCATE_END, spec.align), index++);
	}
}

inline std::unique_ptr<BColumnListView> MakeEntryList(bool sorting = false)
{
	auto list = std::make_unique<BColumnListView>(BRect(0, 0, 600, 300), "loglistCLV",
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW, B_NO_BORDER, true, B_NO_LATCH);
	AddEntryColumns(list.get());
	list->SetSortingEnabled(sorting);
	return list;
}

// A row whose fields hold texts[i] at index i.
inline BRow* MakeRow(const std::vector<std::string>& texts, float height = 16)
{
	BRow* row = new BRow(height);
	for (size_t i = 0; i < texts.size(); i++)
		row->SetField(new BStringField(texts[i].c_str()), (int32)i);
	return row;
}

inline const char* TextAt(const BRow* row, int32 index)
{
	const BStringField* field = dynamic_cast<const BStringField*>(row->GetField(index));
	return field != NULL ? field->String() : NULL;
}

// The texts of field index in display order.
inline std::vector<std::string> Column(const BColumnListView* list, int32 index)
{
	std::vector<std::string> texts;
	for (int32 i = 0; i < list->CountRows(NULL); i++) {
		const char* text = TextAt(list->RowAt(i, NULL), index);
		texts.push_back(text != NULL ? text : "(none)");
	}
	return texts;
}

// The logical indexes of the columns in display order.
inline std::vector<int32> Order(const BColumnListView* list)
{
	std::vector<int32> order;
	for (int32 i = 0; i < list->CountColumns(false); i++)
		order.push_back(list->ColumnAt(i)->LogicalFieldNum());
	return order;
}

}	// namespace testing_columnlist

#endif
