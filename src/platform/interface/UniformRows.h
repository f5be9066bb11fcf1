#ifndef _INTERFACE_UNIFORM_ROWS_H
#define _INTERFACE_UNIFORM_ROWS_H

// Private to the interface kit: what a window knows of its pixels' rows.

#include <support/SupportDefs.h>

#include <QRect>
#include <QSize>

#include <algorithm>
#include <vector>

namespace BPrivate {

// For each row of a window's image, a colour that all its pixels have but
// those of the blocks marked in its mask (a 64th of the row or 32 pixels,
// whichever is wider), which may differ. A list redrawn whole lays its
// background down over every row, where little but the last pass's texts
// and grid differ from it: the fill writes those alone, and the pixels
// between them are not brought in from memory at all. Everything that
// writes the image other than a fill says where (Changed), at the cost of
// a word a row; an image nothing is known of has no rows here, and every
// fill writes all it covers.
class UniformRows {
public:
	// Every pixel of an image of size is color.
			void			Reset(QSize size, uint32 color);
	// The pixels of area may now be anything.
			void			Changed(const QRect& area);
	// Whether every pixel of area is known to be color.
			bool			AllOf(const QRect& area, uint32 color) const;
	// Row y's pixels from left to right (both included) become color: hands
	// write(from, count) the runs of them that may not be color yet.
	template<typename Write>
			void			Fill(int y, int left, int right, uint32 color, Write write);

private:
	struct Row {
		uint32		color = 0;
		uint64		differing = 0;	// a bit a block
	};

	// The blocks that pixels left to right meet, and those they cover (the
	// last block ends at the row's end, which may come before its size).
			uint64			_Meeting(int left, int right) const
							{
								return _Blocks(left >> fShift, right >> fShift);
							}
			uint64			_Covered(int left, int right) const
							{
								return _Blocks((left + (1 << fShift) - 1) >> fShift,
									right >= fWidth - 1 ? (fWidth - 1) >> fShift
										: ((right + 1) >> fShift) - 1);
							}
	static	uint64			_Blocks(int first, int last)
							{
								return first > last ? 0
									: (~0ull >> (63 - last)) & (~0ull << first);
							}
	static	int				_Count(uint64 blocks);

			std::vector<Row> fRows;
			int				fWidth = 0;
			int				fShift = 5;
			uint64			fAll = 0;
};


template<typename Write>
void UniformRows::Fill(int y, int left, int right, uint32 color, Write write)
{
	if (y < 0 || y >= (int)fRows.size()) {
		write(left, right - left + 1);
		return;
	}
	Row& row = fRows[y];
	const uint64 meeting = _Meeting(left, right);
	const uint64 covered = _Covered(left, right);
	if (color == row.color) {
		for (uint64 blocks = row.differing & meeting; blocks != 0;) {
			const int first = __builtin_ctzll(blocks);
			const uint64 rest = ~(blocks >> first);
			const int end = rest == 0 ? 64 : first + __builtin_ctzll(rest);
			const int from = std::max(left, first << fShift);
			const int to = std::min(right + 1, end << fShift);
			write(from, to - from);
			blocks &= ~_Blocks(first, end - 1);
		}
		row.differing &= ~covered;
		return;
	}
	write(left, right - left + 1);
	// Either the row keeps its colour and the fill's blocks differ from it,
	// or the fill's colour becomes the row's and every block it leaves
	// partly or wholly may differ: the one with less to write again.
	const uint64 around = fAll & ~covered;
	if (_Count(around) <= _Count(row.differing | meeting)) {
		row.color = color;
		row.differing = around;
	} else
		row.differing |= meeting;
}

}	// namespace BPrivate

#endif
