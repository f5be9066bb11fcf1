// A fill that writes only what the rows' knowledge says may differ must
// leave every pixel as a fill of everything does, whatever was drawn
// between fills, in any colour, on rows of any width; and an area they
// say is of one colour must be.

#include <interface/UniformRows.h>

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <random>

using BPrivate::UniformRows;

namespace {

struct Rows {
	QImage		plain;		// filled whole every time
	QImage		known;		// filled where the rows say
	UniformRows	uniform;

	Rows(QSize size, uint32 color)
		:
		plain(size, QImage::Format_RGB32),
		known(size, QImage::Format_RGB32)
	{
		plain.fill(color);
		known.fill(color);
		uniform.Reset(size, color);
	}

	void Draw(const QRect& area, uint32 seed)
	{
		QRect part = area & plain.rect();
		for (int y = part.top(); y <= part.bottom(); y++) {
			for (int x = part.left(); x <= part.right(); x++) {
				uint32 pixel = 0xff000000 | ((seed + x * 7 + y * 13) * 2654435761u >> 8);
				((uint32*)plain.scanLine(y))[x] = pixel;
				((uint32*)known.scanLine(y))[x] = pixel;
			}
		}
		uniform.Changed(area);
	}

	void Fill(int y, int left, int right, uint32 color)
	{
		uint32* plainRow = (uint32*)plain.scanLine(y);
		for (int x = left; x <= right; x++)
			plainRow[x] = color;
		uint32* knownRow = (uint32*)known.scanLine(y);
		uniform.Fill(y, left, right, color, [&](int from, int count) {
			ASSERT_GE(from, left);
			ASSERT_LE(from + count - 1, right);
			for (int x = from; x < from + count; x++)
				knownRow[x] = color;
		});
	}
};

struct WidthCase {
	const char*	name;
	int			width;
};

const WidthCase kWidths[] = {
	{ "one pixel", 1 },
	{ "less than a block", 31 },
	{ "one block", 32 },
	{ "a block and a pixel", 33 },
	{ "a small window", 300 },
	{ "a large window", 1270 },
	{ "64 blocks of 32", 2048 },
	{ "wider blocks", 2049 },
	{ "wider still", 5000 },
};

}	// namespace

TEST(UniformRows, FillsWhatDiffersAndLeavesPixelsAsAFillOfEverything)
{
	const uint32 kColors[] = { 0xffffffff, 0xffb8cae8, 0xffe8e8e8 };
	for (const WidthCase& c : kWidths) {
		SCOPED_TRACE(c.name);
		std::mt19937 random(c.width);
		const int height = 12;
		Rows rows(QSize(c.width, height), kColors[0]);
		auto any = [&](int below) { return (int)(random() % (uint32)below); };
		for (int step = 0; step < 3000; step++) {
			int y = any(height);
			int left = any(c.width);
			int right = left + any(c.width - left);
			switch (any(6)) {
				case 0:
					// Text, a grid line, a bitmap.
					rows.Draw(QRect(QPoint(left, y), QPoint(right, y + any(4))), step);
					break;
				case 1:
					// A whole row, as a list's background.
					rows.Fill(y, 0, c.width - 1, kColors[any(2) == 0 ? 0 : any(3)]);
					break;
				default:
					rows.Fill(y, left, right, kColors[any(4) == 0 ? any(3) : 0]);
					break;
			}
			ASSERT_EQ(rows.known, rows.plain) << "after step " << step;
			// What the rows claim to be of one colour is.
			QRect area(QPoint(left, y), QPoint(right, std::min(height - 1, y + any(3))));
			for (uint32 color : kColors) {
				if (!rows.uniform.AllOf(area, color))
					continue;
				for (int row = area.top(); row <= area.bottom(); row++) {
					for (int x = area.left(); x <= area.right(); x++)
						ASSERT_EQ(((const uint32*)rows.plain.constScanLine(row))[x], color);
				}
			}
		}
	}
}

TEST(UniformRows, AFillOfWhatIsKnownWritesNothingAndOfWhatChangedWritesLittle)
{
	Rows rows(QSize(1270, 4), 0xffffffff);
	int written = 0;
	auto fill = [&](int y, uint32 color) {
		written = 0;
		rows.uniform.Fill(y, 0, 1269, color, [&](int, int count) { written += count; });
	};
	fill(0, 0xffffffff);
	EXPECT_EQ(written, 0);
	// A text of 100 pixels from 40 on: the blocks it meets, no more.
	rows.uniform.Changed(QRect(40, 1, 100, 1));
	fill(1, 0xffffffff);
	EXPECT_GT(written, 0);
	EXPECT_LE(written, 160);
	fill(1, 0xffffffff);
	EXPECT_EQ(written, 0);
	EXPECT_TRUE(rows.uniform.AllOf(QRect(0, 0, 1270, 2), 0xffffffff));
	rows.uniform.Changed(QRect(1269, 1, 1, 1));
	EXPECT_FALSE(rows.uniform.AllOf(QRect(1240, 1, 10, 1), 0xffffffff));
	EXPECT_TRUE(rows.uniform.AllOf(QRect(0, 1, 1200, 1), 0xffffffff));
	// Another colour is written whole, and becomes the row's.
	fill(2, 0xffb8cae8);
	EXPECT_EQ(written, 1270);
	fill(2, 0xffb8cae8);
	EXPECT_EQ(written, 0);
	// An image nothing is known of is written whole.
	UniformRows none;
	written = 0;
	none.Fill(0, 0, 1269, 0xffffffff, [&](int, int count) { written += count; });
	EXPECT_EQ(written, 1270);
}
