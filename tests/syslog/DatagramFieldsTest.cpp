#include <string>

#include <gtest/gtest.h>

#include <syslog/DatagramFields.h>

#include "CutCase.h"


namespace {

const CutCase kWorkedExamples[] = {
	{ "<13>Jan  5 09:03:07 alpha 0:disk full",
		"Jan 5 09:03:07", 1, 5, "alpha", "0", "disk full" },
	{ "<34>Oct 11 22:14:15 gateway login: failed for root",
		"Oct 11 22:14:15", 4, 2, "gateway", "login", " failed for root" },
	{ "<34>Jan  5 09:03:07 alpha 0:<34>disk full",
		"Jan 5 09:03:07", 4, 2, "alpha", "0", "<34>disk full" },
	{ "<13>Jan 15 10:00:00 gateway cron[123]: job done",
		"Jan 15 10:00:00", 1, 5, "gateway", "cron", "123]: job done" },
	{ "<191>Jan 15 10:00:00 gateway x",
		"Jan 15 10:00:00", 23, 7, "gateway", "x", "" },
	{ "<ab>Jan  1 00:00:00 gateway x y",
		"Jan 1 00:00:00", 0, 0, "gateway", "x", "y" },
	{ "<13>Jan 15 10:00:00 gateway",
		"Jan 15 10:00:00", 1, 5, "gateway", "", "" },
};


const CutCase kEdgeCases[] = {
	// 40 letters: 31 taken, the 32nd dropped, the message starts with the 33rd.
	{ "<13>Jan 15 10:00:00 gw abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN: go",
		"Jan 15 10:00:00", 1, 5, "gw", "abcdefghijklmnopqrstuvwxyzABCDE", "GHIJKLMN: go" },
	{ "<13>Jan 15 10:00:00 gw ab: x", "Jan 15 10:00:00", 1, 5, "gw", "ab", " x" },
	// A host followed directly by ':' runs to the next blank.
	{ "<13>Jan 15 10:00:00 gw:cron: job", "Jan 15 10:00:00", 1, 5, "gw:cron:", "job", "" },
	{ "<-9>Jan 15 10:00:00 gw x: y", "Jan 15 10:00:00", -1, -1, "gw", "x", " y" },
	{ "<0>Jan 15 10:00:00 gw x: y", "Jan 15 10:00:00", 0, 0, "gw", "x", " y" },
	{ "< 12>Jan 15 10:00:00 gw x: y", "Jan 15 10:00:00", 1, 4, "gw", "x", " y" },
	{ "<>Jan  5 09:03:07 alpha 0:<>>x", "Jan 5 09:03:07", 0, 0, "alpha", "0", "<>>x" },
	// No '>' among the first six characters: five characters of priority.
	{ "<123456>Jan 15 10:00:00 gw x", "Jan 15 10:00:00", 1543, 1, "gw", "x", "" },
	// No '>' at all: empty pieces and fields.
	{ "no bracket here", "  ::", 0, 0, "", "", "" },
	{ "", "  ::", 0, 0, "", "", "" },
	// A blank at the origin's place gives an empty origin.
	{ "<13>Jan 15 10:00:00  0:x", "Jan 15 10:00:00", 1, 5, "", "0", "x" },
	// Texts that end early.
	{ "<13>Jan 15 10:00:00 gw ", "Jan 15 10:00:00", 1, 5, "gw", "", "" },
	{ "<13>Jan 15 10:00:00 gw x:", "Jan 15 10:00:00", 1, 5, "gw", "x", "" },
	{ "<13>Jan 15 10:00:00 ", "Jan 15 10:00:00", 1, 5, "", "", "" },
	{ "<13>Jan 15 10:0", "Jan 15 10:0:", 1, 5, "", "", "" },
	{ "<13>Ja", "Ja  ::", 1, 5, "", "", "" },
	{ "<1", "  ::", 0, 1, "", "", "" },
	{ "<13>Jan 15 10:00:00 gw [x]", "Jan 15 10:00:00", 1, 5, "gw", "", "x]" },
};


}	// namespace


TEST(DatagramFields, WorkedExamples)
{
	for (const CutCase& testCase : kWorkedExamples)
		ExpectCut(testCase);
}


TEST(DatagramFields, EdgeCases)
{
	for (const CutCase& testCase : kEdgeCases)
		ExpectCut(testCase);
}


TEST(DatagramFields, ReadsNoMoreThan1024Characters)
{
	std::string text = "<13>Jan 15 10:00:00 gw x:" + std::string(2000, 'm');
	DatagramFields fields;
	CutDatagram(text.c_str(), &fields);
	EXPECT_EQ(strlen(fields.message), kDatagramTextSize - strlen("<13>Jan 15 10:00:00 gw x:"));
	EXPECT_STREQ(fields.head, "<13>Jan 15 10:00:00 gw x:");
}


TEST(DatagramFields, OriginOfAWholeTextFitsItsField)
{
	std::string text = "<13>Jan 15 10:00:00 " + std::string(kDatagramTextSize - 20, 'o');
	DatagramFields fields;
	CutDatagram(text.c_str(), &fields);
	EXPECT_EQ(std::string(fields.origin), text.substr(20));
	EXPECT_STREQ(fields.process, "");
	EXPECT_STREQ(fields.message, "");
}


TEST(DatagramFields, MultiByteCharacterEndingTheProcessIsDroppedWhole)
{
	const CutCase cases[] = {
		// busybox writes no host, so the tag is taken for it.
		{ "<13>Jan 15 10:00:00 myapp: Grüße aus Köln", "Jan 15 10:00:00", 1, 5, "myapp:", "Gr",
			"ße aus Köln" },
		{ "<13>Jan 15 10:00:00 gw ab–cd", "Jan 15 10:00:00", 1, 5, "gw", "ab", "cd" },
		{ "<13>Jan 15 10:00:00 gw disk💾full", "Jan 15 10:00:00", 1, 5, "gw", "disk", "full" },
		// A character the text ends inside, a lead byte without its
		// continuation, a continuation byte without its lead.
		{ "<13>Jan 15 10:00:00 gw ab\xe2\x80", "Jan 15 10:00:00", 1, 5, "gw", "ab", "" },
		{ "<13>Jan 15 10:00:00 gw ab\xc3x", "Jan 15 10:00:00", 1, 5, "gw", "ab", "x" },
		{ "<13>Jan 15 10:00:00 gw ab\x80x", "Jan 15 10:00:00", 1, 5, "gw", "ab", "x" },
	};
	for (const CutCase& testCase : cases)
		ExpectCut(testCase);
}
