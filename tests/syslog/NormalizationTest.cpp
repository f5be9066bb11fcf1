/*
 * Checks the step that gives a received text a usable header: one that begins with an acceptable
 * priority and timestamp stays as it is, another gets a priority, timestamp, host and "0:" put in
 * front. Tables of received and expected texts go through a ReceiveBuffer with a constant clock
 * and host, so the inserted header is predictable. Further tests cover the 1024 character limit,
 * bytes left over from an earlier datagram, and direct calls of CheckDatagram() and
 * InsertTIMESTAMP(), which change the text in place.
 */
#include <string>

#include <gtest/gtest.h>

#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>

#include "FixedHeaderSource.h"
#include "ReceiveBuffer.h"


namespace {

// An inserted header leaves the received text whole behind "0:", so a priority that was kept
// appears twice in the expected text.
struct NormalizeCase {
	const char* received;
	const char* expected;	// NULL: unchanged
};


// Fields are read at set positions: "Jan 5" with one blank shifts the time and fails. The day is
// not compared with the month, so Feb 30 passes. In "<1234>" the '>' comes too late for a
// priority, and the default <13> is used.
const NormalizeCase kWorkedExamples[] = {
	{ "disk full", "<13>Jan  5 09:03:07 alpha 0:disk full" },
	{ "<34>Oct 11 22:14:15 gateway login: failed for root", NULL },
	{ "<34>disk full", "<34>Jan  5 09:03:07 alpha 0:<34>disk full" },
	{ "<165>Feb 30 25:00:00 gateway x",
		"<165>Jan  5 09:03:07 alpha 0:<165>Feb 30 25:00:00 gateway x" },
	{ "<13>Feb 30 10:00:00 gateway x", NULL },
	{ "<13>jan 15 10:00:00 gateway x",
		"<13>Jan  5 09:03:07 alpha 0:<13>jan 15 10:00:00 gateway x" },
	{ "<13>Jan 5 10:00:00 gateway x",
		"<13>Jan  5 09:03:07 alpha 0:<13>Jan 5 10:00:00 gateway x" },
	{ "<1234>ready", "<13>Jan  5 09:03:07 alpha 0:<1234>ready" },
	{ "<ab>Jan  1 00:00:00 gateway x", NULL },
};


// Accepted are days 1 to 31, hours 0 to 23, and minutes and seconds 0 to 59, with the separators
// in their places. Each bound is tried from both sides where that matters: hour 23 passes, 24 gets
// a header.
const NormalizeCase kTimestampFields[] = {
	{ "<13>Jan  0 10:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan  0 10:00:00 gw x" },
	{ "<13>Jan 00 10:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 00 10:00:00 gw x" },
	{ "<13>Jan 32 10:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 32 10:00:00 gw x" },
	{ "<13>Jan 31 10:00:00 gw x", NULL },
	{ "<13>Jan  1 10:00:00 gw x", NULL },
	{ "<13>Jan 05 10:00:00 gw x", NULL },
	{ "<13>Jan 15 24:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 24:00:00 gw x" },
	{ "<13>Jan 15 23:59:59 gw x", NULL },
	{ "<13>Jan 15 10:60:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 10:60:00 gw x" },
	{ "<13>Jan 15 10:00:60 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 10:00:60 gw x" },
	{ "<13>Jan 15 -1:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 -1:00:00 gw x" },
	// Letters read as 0 and pass.
	{ "<13>Jan 15 ab:00:00 gw x", NULL },
	{ "<13>Jan 15 10:0x:00 gw x", NULL },
	{ "<13>Jan 15 10-00-00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 10-00-00 gw x" },
	{ "<13>Jan 15 10:00-00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 10:00-00 gw x" },
	{ "<13>Jan-15 10:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0:<13>Jan-15 10:00:00 gw x" },
	// Nothing behind the timestamp is tested.
	{ "<13>Dec 24 18:30:00", NULL },
	{ "<7>May  9 08:07:06xhost", NULL },
};


// A text without a usable priority part gets <13>, even if it is empty or has a blank before the
// '<'. "<>" alone counts as unusable too, while with a further '>' behind it the empty "<>" is
// kept.
const NormalizeCase kPriorityParts[] = {
	{ "", "<13>Jan  5 09:03:07 alpha 0:" },
	{ "<", "<13>Jan  5 09:03:07 alpha 0:<" },
	{ "<1", "<13>Jan  5 09:03:07 alpha 0:<1" },
	{ "<>", "<13>Jan  5 09:03:07 alpha 0:<>" },
	{ "<1>", "<1>Jan  5 09:03:07 alpha 0:<1>" },
	{ "<191>", "<191>Jan  5 09:03:07 alpha 0:<191>" },
	{ " <13>Jan 15 10:00:00 gw x", "<13>Jan  5 09:03:07 alpha 0: <13>Jan 15 10:00:00 gw x" },
	// '<' '>' with another '>' at index 2: the month is looked for from
	// index 2 and the kept priority part is "<>".
	{ "<>>Jan 15 10:00:00 gw x", "<>Jan  5 09:03:07 alpha 0:<>>Jan 15 10:00:00 gw x" },
	{ "<>x>hello", "<>Jan  5 09:03:07 alpha 0:<>x>hello" },
	{ "<1>>Jan 15 10:00:00 gw x", "<1>Jan  5 09:03:07 alpha 0:<1>>Jan 15 10:00:00 gw x" },
};


void
ExpectNormalized(const NormalizeCase& testCase)
{
	// A new buffer for each case, so no bytes of the previous one can influence the result.
	ReceiveBuffer buffer(testCase.received);
	const char* expected = testCase.expected != NULL ? testCase.expected : testCase.received;
	EXPECT_EQ(buffer.Normalized(), expected) << "received: " << testCase.received;
}

}	// namespace


TEST(Normalization, WorkedExamples)
{
	for (const NormalizeCase& testCase : kWorkedExamples)
		ExpectNormalized(testCase);
}


TEST(Normalization, TimestampFieldsOutOfRangeGetAHeaderBehindThePriority)
{
	for (const NormalizeCase& testCase : kTimestampFields)
		ExpectNormalized(testCase);
}


TEST(Normalization, PriorityPartDecidesWhereTheHeaderGoes)
{
	for (const NormalizeCase& testCase : kPriorityParts)
		ExpectNormalized(testCase);
}


// A day below 10 gets a blank in front. The time therefore starts at the same position on each
// day, where the timestamp check looks for it.
TEST(Normalization, DayIsPaddedToTwoCharacters)
{
	struct { int day; const char* expected; } cases[] = {
		{ 1, "<13>Jan  1 09:03:07 alpha 0:x" },
		{ 9, "<13>Jan  9 09:03:07 alpha 0:x" },
		{ 10, "<13>Jan 10 09:03:07 alpha 0:x" },
		{ 31, "<13>Jan 31 09:03:07 alpha 0:x" },
	};
	for (const auto& testCase : cases) {
		ReceiveBuffer buffer("x");
		EXPECT_EQ(buffer.Normalized(FixedHeaderSource(testCase.day)), testCase.expected);
	}
}


// A clock may report second 60, but the timestamp check rejects it, so an inserted header carrying
// it would not pass as valid. It is written as 59.
TEST(Normalization, LeapSecondIsWrittenAsAValidSecond)
{
	ReceiveBuffer buffer("x");
	EXPECT_EQ(buffer.Normalized(FixedHeaderSource(5, 60)), "<13>Jan  5 09:03:59 alpha 0:x");
}


TEST(Normalization, TextEndingInsideTheTimestampIgnoresStaleBytes)
{
	// The buffer held a valid datagram; the next one is shorter.
	ReceiveBuffer buffer("<13>Jan 15 10:00:00 gateway x");
	// Behind the new end the buffer still holds the rest of the old timestamp. Reading past the
	// end would make this text look valid.
	buffer.Receive("<13>Jan 5");
	EXPECT_EQ(buffer.Normalized(), "<13>Jan  5 09:03:07 alpha 0:<13>Jan 5");

	buffer.Receive("<13>Jan 15 10:00:00 gateway x");
	buffer.Receive("<13>Jan 15 10:0");
	EXPECT_EQ(buffer.Normalized(), "<13>Jan  5 09:03:07 alpha 0:<13>Jan 15 10:0");

	// A field cut by the end is read from the characters before it.
	buffer.Receive("<13>Jan 15 10:00:00 gateway x");
	// The seconds are just "0" here, which reads as 0 and is in range, so the text stays
	// unchanged.
	buffer.Receive("<13>Jan 15 10:00:0");
	EXPECT_EQ(buffer.Normalized(), "<13>Jan 15 10:00:0");

	buffer.Receive("<13>Jan 15 10:00:00 gateway x");
	// The old '>' still stands at index 3, behind the new end, and must not complete the priority.
	buffer.Receive("<1");
	EXPECT_EQ(buffer.Normalized(), "<13>Jan  5 09:03:07 alpha 0:<1");
}


// The header has 28 characters, which makes 1028 with the text: the last four are cut off, among
// them the 'z' that marks the end.
TEST(Normalization, HeaderInFrontOfALongTextCutsItAt1024Characters)
{
	const std::string header = "<13>Jan  5 09:03:07 alpha 0:";
	std::string text(1000, 'a');
	text[999] = 'z';
	ReceiveBuffer buffer(text);
	std::string normalized = buffer.Normalized();
	EXPECT_EQ(normalized.size(), kDatagramTextSize);
	EXPECT_EQ(normalized, header + text.substr(0, kDatagramTextSize - header.size()));
	// The terminator sits directly behind the last kept character, so the buffer needs one byte
	// more than kDatagramTextSize.
	EXPECT_EQ(buffer.bytes[kDatagramTextSize], '\0');
}


// With the three-digit priority the header has 29 characters, which leaves 995 of the 1024
// received ones.
TEST(Normalization, HeaderBehindThePriorityOfAFullTextCutsItAt1024Characters)
{
	std::string text = "<165>" + std::string(kDatagramTextSize - 5, 'b');
	ReceiveBuffer buffer(text);
	std::string normalized = buffer.Normalized();
	const std::string header = "<165>Jan  5 09:03:07 alpha 0:";
	EXPECT_EQ(normalized.size(), kDatagramTextSize);
	EXPECT_EQ(normalized, header + text.substr(0, kDatagramTextSize - header.size()));
}


// 20 characters up to the host, 127 of the host and 3 for " 0:" make a header of 150, which leaves
// 874 characters of text.
TEST(Normalization, LongHostNameStillFitsTheBuffer)
{
	std::string host(200, 'h');
	std::string text(kDatagramTextSize, 'c');
	ReceiveBuffer buffer(text);
	std::string normalized = buffer.Normalized(FixedHeaderSource(5, 7, host.c_str()));
	// The host part is at most 127 characters.
	std::string header = "<13>Jan  5 09:03:07 " + std::string(127, 'h') + " 0:";
	EXPECT_EQ(normalized, header + text.substr(0, kDatagramTextSize - header.size()));
}


TEST(Normalization, ValidTextOf1024CharactersIsKept)
{
	std::string text = "<13>Jan 15 10:00:00 gw x:";
	text += std::string(kDatagramTextSize - text.size(), 'd');
	ReceiveBuffer buffer(text);
	EXPECT_EQ(buffer.Normalized(), text);
}


// The header is valid and nothing is inserted, yet the limit applies all the same.
TEST(Normalization, TextLongerThan1024CharactersIsCut)
{
	std::string text = "<13>Jan 15 10:00:00 gw x:" + std::string(2000, 'e');
	// CheckDatagram() writes into the text, so it gets a copy of its own, with a terminator
	// counted in.
	std::string bytes = text + '\0';
	CheckDatagram(bytes.data(), FixedHeaderSource());
	EXPECT_EQ(std::string(bytes.c_str()), text.substr(0, kDatagramTextSize));
}


// Called directly, without the check before it. The array has the full receive size because the
// text moves back to make room.
TEST(Normalization, InsertTimestampWithoutPriorityPartGivesTheWholeHeader)
{
	char text[kReceiveBufferSize] = "plain";
	InsertTIMESTAMP(text, FixedHeaderSource());
	EXPECT_STREQ(text, "<13>Jan  5 09:03:07 alpha 0:plain");
}


TEST(Normalization, SystemSourceGivesTheMachinesHostName)
{
	char host[128];
	HeaderSource().HostName(host, sizeof(host));
	EXPECT_GT(strlen(host), 0u);

	char text[kReceiveBufferSize] = "x";
	// Without a source argument the real clock and host are used, so the test looks for the host
	// name and leaves the time alone.
	CheckDatagram(text);
	EXPECT_NE(strstr(text, host), nullptr) << text;
}
