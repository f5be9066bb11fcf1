/*
 * Checks that control characters are replaced by visible symbols, and that the yes-or-no query
 * agrees with the replacement. The symbol for a code below 0x20 is U+2400 plus the code, so a line
 * feed, 0x0a, becomes U+240A, the bytes e2 90 8a; 0x7f becomes U+2421. With KEEP_LAYOUT, line
 * feeds and tabs stay while a carriage return is still shown.
 */
#include <support/ControlCharacters.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShowCase {
	// A std::string and not a pointer, because one case carries a NUL in the middle and needs its
	// length of 7.
	std::string text;
	control_characters_layout layout;
	const char* shown;
};

const ShowCase kShowCases[] = {
	{ "plain text", B_CONTROL_CHARACTERS_ALL, "plain text" },
	{ "two\nlines\tand a tab", B_CONTROL_CHARACTERS_KEEP_LAYOUT, "two\nlines\tand a tab" },
	{ "two\nlines\tand a tab", B_CONTROL_CHARACTERS_ALL,
		"two\xe2\x90\x8alines\xe2\x90\x89" "and a tab" },
	{ "crlf\r\n", B_CONTROL_CHARACTERS_KEEP_LAYOUT, "crlf\xe2\x90\x8d\n" },
	{ "\x1b[31mred\x7f", B_CONTROL_CHARACTERS_KEEP_LAYOUT, "\xe2\x90\x9b[31mred\xe2\x90\xa1" },
	{ std::string("nul\0end", 7), B_CONTROL_CHARACTERS_ALL, "nul\xe2\x90\x80" "end" },
	{ "\x1f", B_CONTROL_CHARACTERS_ALL, "\xe2\x90\x9f" },
	// UTF-8 beyond ASCII is text, not control characters.
	{ "gr\xc3\xbc\xc3\x9f \xe2\x80\xa6", B_CONTROL_CHARACTERS_ALL, "gr\xc3\xbc\xc3\x9f \xe2\x80\xa6" },
	{ "", B_CONTROL_CHARACTERS_ALL, "" },
};

}	// namespace


TEST(ControlCharactersTest, ControlCharactersBecomeTheirPictures)
{
	for (const ShowCase& test : kShowCases) {
		SCOPED_TRACE(test.text);
		// Starts filled, so that output added to old text and not put in its place would fail.
		BString shown("left over");
		ShowControlCharacters(test.text.data(), (int32)test.text.size(), test.layout, &shown);
		EXPECT_STREQ(shown.String(), test.shown);
		// The query must be true exactly when the replacement changes something under the same
		// layout.
		EXPECT_EQ(HasControlCharacters(test.text.data(), (int32)test.text.size(), test.layout),
			test.text != test.shown);
	}
}


TEST(ControlCharactersTest, NegativeLengthReadsToTheNul)
{
	BString shown;
	// The literal is split so that "b" is not read as another digit of the hex escape.
	ShowControlCharacters("a\x01" "b", -1, B_CONTROL_CHARACTERS_ALL, &shown);
	EXPECT_STREQ(shown.String(), "a\xe2\x90\x81" "b");
	EXPECT_FALSE(HasControlCharacters("ab", -1, B_CONTROL_CHARACTERS_ALL));
}
