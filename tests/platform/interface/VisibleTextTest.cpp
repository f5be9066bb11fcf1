// Texts from outside made drawable: controls as their pictures, broken
// UTF-8 as replacement characters, everything else as it was.

#include <interface/VisibleText.h>

#include <gtest/gtest.h>

#include <string>

using BPrivate::MakeVisibleText;

namespace {

struct VisibleCase {
	const char* name;
	const char* text;
	const char* shown;		// NULL: unchanged
};

const VisibleCase kCases[] = {
	{ "plain ASCII", "sshd[811]: Accepted publickey", NULL },
	{ "valid UTF-8 of every length", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91", NULL },
	{ "the largest code point", "\xf4\x8f\xbf\xbf", NULL },
	{ "a colour escape", "\x1b[31mred\x1b[0m", "\xe2\x90\x9b[31mred\xe2\x90\x9b[0m" },
	{ "a title escape", "\x1b]0;owned\x07", "\xe2\x90\x9b]0;owned\xe2\x90\x87" },
	{ "tab, line feed, carriage return", "a\tb\nc\rd",
		"a\xe2\x90\x89" "b\xe2\x90\x8a" "c\xe2\x90\x8d" "d" },
	{ "the first C0 control and DEL", "\x01x\x7f", "\xe2\x90\x81x\xe2\x90\xa1" },
	{ "a C1 control (CSI)", "a\xc2\x9b" "2J", "a\xef\xbf\xbd" "2J" },
	{ "a lone continuation byte", "a\x80" "b", "a\xef\xbf\xbd" "b" },
	{ "a byte that never starts UTF-8", "\xff\xfe", "\xef\xbf\xbd\xef\xbf\xbd" },
	{ "an overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd" },
	{ "a surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
	{ "past U+10FFFF", "\xf4\x90\x80\x80",
		"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
	// A sequence cut short is one replacement, and what follows is kept.
	{ "a sequence cut short", "\xe2\x82x", "\xef\xbf\xbdx" },
	{ "a sequence cut by the end", "ok\xf0\x9f\x94", "ok\xef\xbf\xbd" },
};

// Views of several lines keep line feeds and tabs; every other control
// still shows as its picture.
const VisibleCase kLayoutCases[] = {
	{ "two lines and a tab", "two\nlines\tand a tab", NULL },
	{ "a carriage return before the line feed", "crlf\r\n", "crlf\xe2\x90\x8d\n" },
	{ "a colour escape and DEL", "\x1b[31mred\x7f\n", "\xe2\x90\x9b[31mred\xe2\x90\xa1\n" },
	{ "broken UTF-8 between lines", "a\n\xff\tb", "a\n\xef\xbf\xbd\tb" },
};


void
ExpectVisible(const VisibleCase& testCase, bool keepLayout)
{
	SCOPED_TRACE(testCase.name);
	std::string visible = "untouched";
	bool changed = MakeVisibleText(testCase.text, &visible, keepLayout);
	EXPECT_EQ(changed, testCase.shown != NULL);
	EXPECT_EQ(visible, testCase.shown != NULL ? testCase.shown : "untouched");
	if (changed) {
		// What is shown needs no second pass.
		std::string again;
		EXPECT_FALSE(MakeVisibleText(visible.c_str(), &again, keepLayout));
	}
}

}	// namespace


TEST(VisibleText, ControlsAndBrokenUtf8BecomeVisible)
{
	for (const VisibleCase& testCase : kCases)
		ExpectVisible(testCase, false);
}


TEST(VisibleText, KeepingTheLayoutLeavesLineFeedsAndTabs)
{
	for (const VisibleCase& testCase : kLayoutCases)
		ExpectVisible(testCase, true);
}
