// vesperin-log prints texts from the network: no control character, escape
// sequence or stray byte reaches the terminal, a JSON reader or a CSV
// reader as it came.

#include "Escaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
	std::string	text;
	const char*	terminal;
	const char*	json;
	const char*	csv;
};

const EscapeCase kCases[] = {
	{ "plain text", "plain text", "\"plain text\"", "\"plain text\"" },
	{ "red \x1b[31malert\x1b[0m", "red \\x1b[31malert\\x1b[0m",
		"\"red \\u001b[31malert\\u001b[0m\"", "\"red \\x1b[31malert\\x1b[0m\"" },
	{ "tab\there\nline\rback", "tab\\there\\nline\\rback", "\"tab\\there\\nline\\rback\"",
		"\"tab\\there\\nline\\rback\"" },
	{ std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f",
		"\"nul\\u0000bell\\u0007 del\\u007f\"", "\"nul\\x00bell\\x07 del\\x7f\"" },
	{ "back\\slash \"quoted\"", "back\\\\slash \"quoted\"", "\"back\\\\slash \\\"quoted\\\"\"",
		"\"back\\\\slash \"\"quoted\"\"\"" },
	// UTF-8 stays; a C1 control (the 8-bit escape) and a bidirectional
	// override do not.
	{ "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\"",
		"\"caf\xc3\xa9 \xe2\x82\xac\"" },
	{ "csi \xc2\x9b" "31m rtl \xe2\x80\xae", "csi \\u009b31m rtl \\u202e",
		"\"csi \\u009b31m rtl \\u202e\"", "\"csi \\u009b31m rtl \\u202e\"" },
	// Not UTF-8: a lone byte, a cut sequence, an overlong slash, a surrogate.
	{ "latin1 \xe9 cut \xe2\x82 long \xc0\xaf sur \xed\xa0\x80",
		"latin1 \\xe9 cut \\xe2\\x82 long \\xc0\\xaf sur \\xed\\xa0\\x80",
		"\"latin1 \\ufffd cut \\ufffd\\ufffd long \\ufffd\\ufffd sur \\ufffd\\ufffd\\ufffd\"",
		"\"latin1 \\xe9 cut \\xe2\\x82 long \\xc0\\xaf sur \\xed\\xa0\\x80\"" },
};

}	// namespace


TEST(EscapingTest, NothingReachesTheOutputRaw)
{
	for (const EscapeCase& testCase : kCases) {
		SCOPED_TRACE(testCase.terminal);
		EXPECT_EQ(TerminalText(testCase.text), testCase.terminal);
		EXPECT_EQ(JsonString(testCase.text), testCase.json);
		EXPECT_EQ(CsvField(testCase.text), testCase.csv);
	}
}
