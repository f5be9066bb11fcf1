/*
 * Checks the compiler that turns icon text, a palette followed by rows of characters, into bytes
 * of the system colour map. Good text must give the exact bytes and size, faulty text must be
 * refused with a message, and the compiler's colours must agree with those of system_colors() and
 * BScreen.
 */
#include <rescomp/IconText.h>

#include <interface/GraphicsDefs.h>
#include <interface/Screen.h>

#include <gtest/gtest.h>

using BPrivate::IconText;


TEST(IconText, PixelsBecomeColourMapIndexesWithPaddedRows)
{
	std::vector<uint8> bits;
	int32 width = 0;
	int32 height = 0;
	std::string error;
	ASSERT_TRUE(IconText::Compile("# three wide\nk #000000\nw #ffffff\n. none\ng 248\n"
		"pixels\nkw.\ngkw\n", &bits, &width, &height, &error)) << error;
	EXPECT_EQ(width, 3);
	EXPECT_EQ(height, 2);
	uint8 black = (uint8)IconText::ColorIndex(0, 0, 0);
	uint8 white = (uint8)IconText::ColorIndex(255, 255, 255);
	// Rows are padded with 255 to four bytes: "kw." gives black, white, 255 for "none" and one 255
	// of padding. The 248 of g is taken as an index directly.
	const std::vector<uint8> expected = { black, white, 255, 255, 248, black, white, 255 };
	EXPECT_EQ(bits, expected);
}


TEST(IconText, MistakesAreRefused)
{
	struct Case {
		const char* text;
		const char* error;
	};
	const Case kCases[] = {
		{ "k #000000\npixels\nkx\n", "line 3: 'x' is not in the palette" },
		{ "k #000000\npixels\nkk\nk\n", "line 4: row of 1 pixels" },
		{ "k #010203\npixels\nk\n", "line 1: colour #010203 is not in the system colour map" },
		{ "k #00zz00\npixels\nk\n", "line 1: bad colour" },
		{ "k 256\npixels\nk\n", "line 1: bad colour 256" },
		{ "k #000000\nk #ffffff\npixels\nk\n", "line 2: 'k' is in the palette twice" },
		{ "kk\npixels\nk\n", "line 1: a palette line" },
		{ "k #000000\npixels\n", "no pixels" },
	};
	for (const Case& test : kCases) {
		std::vector<uint8> bits;
		int32 width;
		int32 height;
		std::string error;
		EXPECT_FALSE(IconText::Compile(test.text, &bits, &width, &height, &error)) << test.text;
		// rfind() from position 0 matches at the start only, so a message may say more after the
		// expected text.
		EXPECT_EQ(error.rfind(test.error, 0), 0u) << test.text << " gave: " << error;
	}
}


// The compiler keeps its own copy of the map's layout; it must name the
// same colours the interface kit draws.
TEST(IconText, ColourMapMatchesTheSystemColours)
{
	const color_map* map = system_colors();
	// Stops before 255, the index that stands for "none".
	for (int32 index = 0; index < 255; index++) {
		uint8 red, green, blue;
		IconText::IndexColor((uint8)index, &red, &green, &blue);
		rgb_color system = map->color_list[index];
		EXPECT_EQ(red, system.red) << index;
		EXPECT_EQ(green, system.green) << index;
		EXPECT_EQ(blue, system.blue) << index;
		// Compared with the answer of BScreen, not with index, so both must choose alike if a
		// colour occurs twice.
		EXPECT_EQ(IconText::ColorIndex(red, green, blue), BScreen().IndexForColor(system))
			<< index;
	}
}
