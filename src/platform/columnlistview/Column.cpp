/*
 * Holds a column's width limits, alignment, visibility and sort direction, and gives default
 * answers for the drawing and comparing hooks. A setter whose change affects the layout reports it
 * to the owning list, which clamps its scroll offsets and redraws. Without a list the setters only
 * store the value.
 */
#include <columnlistview/Column.h>

#include <columnlistview/ColumnListView.h>
#include <interface/ControlLook.h>
#include <support/String.h>

#include <algorithm>

// A maximum below the minimum is raised to it, so that SetWidth always has a valid range to clamp
// into: minimum 50 and maximum 20 give 50 to 50. The first width is stored as given and clamped
// when a list adds the column.
BColumn::BColumn(float width, float minWidth, float maxWidth, alignment align)
	:
	fWidth(width),
	fMinWidth(std::max(0.0f, minWidth)),
	fMaxWidth(std::max(std::max(0.0f, minWidth), maxWidth)),
	fAlignment(align),
	fVisible(true),
	fSortAscending(true),
	fFieldID(-1),
	fList(NULL)
{
}


BColumn::~BColumn()
{
}


float BColumn::Width() const
{
	return fWidth;
}


void BColumn::SetWidth(float width)
{
	width = std::clamp(width, fMinWidth, fMaxWidth);
	if (width == fWidth)
		return;
	fWidth = width;
	if (fList != NULL)
		fList->_ColumnsChanged();
}


float BColumn::MinWidth() const
{
	return fMinWidth;
}


float BColumn::MaxWidth() const
{
	return fMaxWidth;
}


alignment BColumn::Alignment() const
{
	return fAlignment;
}


void BColumn::SetAlignment(alignment align)
{
	fAlignment = align;
	if (fList != NULL)
		fList->_ColumnsChanged();
}


bool BColumn::IsVisible() const
{
	return fVisible;
}


void BColumn::SetVisible(bool visible)
{
	// The list sets fVisible itself. Were it set here first, the list would see no change and skip
	// its redraw.
	if (fList != NULL)
		fList->SetColumnVisible(this, visible);
	else
		fVisible = visible;
}


int32 BColumn::LogicalFieldNum() const
{
	return fFieldID;
}


BColumnListView* BColumn::List() const
{
	return fList;
}


bool BColumn::SortAscending() const
{
	return fSortAscending;
}


void BColumn::DrawTitle(BRect rect, BView* targetView)
{
}


void BColumn::DrawField(BField* field, BRect rect, BView* targetView)
{
}


int BColumn::CompareFields(BField* field1, BField* field2)
{
	return 0;
}


float BColumn::GetPreferredWidth(BField* field, BView* parent) const
{
	return 0;
}


void BColumn::GetColumnName(BString* into) const
{
	if (into != NULL)
		into->SetTo("");
}


bool BColumn::AcceptsField(const BField* field) const
{
	return true;
}


const char* BColumn::DrawnText(BField* field) const
{
	return NULL;
}


rgb_color BColumn::TextColor(const BRow* row) const
{
	return ControlLook::TextColor();
}
