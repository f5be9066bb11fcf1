/*
 * Tracks which pixels of an image surely have their row's colour. Reset sets the rows up for a
 * size, Changed marks blocks as doubtful, and AllOf says yes only where no doubtful block is met.
 */
#include <interface/UniformRows.h>

namespace BPrivate {

void UniformRows::Reset(QSize size, uint32 color)
{
	fWidth = std::max(0, size.width());
	fShift = 5;
	// Blocks double until 64 of them span the row: a width of 3000 takes a shift of 6, so 47
	// blocks of 64 pixels.
	while ((64 << fShift) < fWidth)
		fShift++;
	fAll = fWidth > 0 ? _Blocks(0, (fWidth - 1) >> fShift) : 0;
	fRows.assign(std::max(0, size.height()), Row{ color, 0 });
}

void UniformRows::Changed(const QRect& area)
{
	const int top = std::max(0, area.top());
	const int bottom = std::min((int)fRows.size() - 1, area.bottom());
	const int left = std::max(0, area.left());
	const int right = std::min(fWidth - 1, area.right());
	if (left > right)
		return;
	const uint64 meeting = _Meeting(left, right);
	for (int y = top; y <= bottom; y++)
		fRows[y].differing |= meeting;
}

bool UniformRows::AllOf(const QRect& area, uint32 color) const
{
	if (area.isEmpty() || area.top() < 0 || area.bottom() >= (int)fRows.size()
		|| area.left() < 0 || area.right() >= fWidth) {
		return false;
	}
	const uint64 meeting = _Meeting(area.left(), area.right());
	for (int y = area.top(); y <= area.bottom(); y++) {
		// A block met partly counts whole, so a uniform area may still get a no.
		if (fRows[y].color != color || (fRows[y].differing & meeting) != 0)
			return false;
	}
	return true;
}

// Without a processor's population count (the build is plain x86-64):
// only a colour change of a row asks.
int UniformRows::_Count(uint64 blocks)
{
	int count = 0;
	for (; blocks != 0; blocks &= blocks - 1)
		count++;
	return count;
}

}	// namespace BPrivate
