/*
 * Checks ZString's trimming against a table and its Format() with single examples, including long
 * results and arguments taken from the string itself.
 */
#include <config/ZString.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TrimCase {
	const char* text;
	const char* left;
	const char* right;
	const char* both;
};

// A tab at the edge shields the blanks behind it, so a text with tabs at both ends stays whole.
const TrimCase kTrimCases[] = {
	{ "", "", "", "" },
	{ "   ", "", "", "" },
	{ "  a b  ", "a b  ", "  a b", "a b" },
	{ "\t a \t", "\t a \t", "\t a \t", "\t a \t" },
	{ " \ta\t ", "\ta\t ", " \ta\t", "\ta\t" },
	{ "x", "x", "x", "x" },
};


TEST(ZStringTest, TrimRemovesSpacesOnlyNeverTabs)
{
	for (const TrimCase& test : kTrimCases) {
		SCOPED_TRACE(std::string("\"") + test.text + "\"");
		// One object for each call, as trimming alters the object's own text.
		ZString left(test.text);
		ZString right(test.text);
		ZString both(test.text);
		EXPECT_STREQ(left.TrimLeft().String(), test.left);
		EXPECT_STREQ(right.TrimRight().String(), test.right);
		EXPECT_STREQ(both.Trim().String(), test.both);
		EXPECT_EQ(both.Length(), int32(strlen(test.both)));
	}
}


TEST(ZStringTest, FormatReplacesTheContent)
{
	ZString text("old text");
	text.Format("[LANG%2.2d]", 3);
	EXPECT_STREQ(text.String(), "[LANG03]");
	text.Format("%s%c%s", "key", '=', "value");
	EXPECT_STREQ(text.String(), "key=value");
	text.Format("%s", "");
	EXPECT_STREQ(text.String(), "");
	EXPECT_EQ(text.Length(), 0);
}


TEST(ZStringTest, FormatTakesTextsOfAnyLength)
{
	std::string longText(20000, 'x');
	ZString text;
	text.Format("<%s>", longText.c_str());
	ASSERT_EQ(text.Length(), 20002);
	EXPECT_EQ(std::string(text.String()), "<" + longText + ">");
}


TEST(ZStringTest, FormatMayReadItsOwnContent)
{
	ZString text("abc");
	// The arguments point into the text being replaced, so the result must be complete before the
	// old content goes.
	text.Format("%s-%s-%s", text.String(), text.String(), text.String());
	EXPECT_STREQ(text.String(), "abc-abc-abc");
}

}	// namespace
