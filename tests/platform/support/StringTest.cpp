/*
 * Tests BString, a string of bytes with its own length, partly through tables and partly by
 * leading one object through several steps. A table row holds a start text, an operation or its
 * arguments, and the expected outcome, and a single loop runs the whole table. In the step-by-step
 * tests each check builds on the state left by the previous one, so their order matters. Two rules
 * recur: NULL text behaves like empty text, and positions outside the string are cut to fit or
 * answered with an error or a NUL.
 */
#include <support/String.h>

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The length is an upper limit and not a demand: 10 for "abc" copies three bytes, 2 copies "ab",
// and zero or less gives an empty string.
struct ConstructCase {
	const char* source;
	int32 maxLength;
	const char* expected;
};

const ConstructCase kConstructCases[] = {
	{ NULL, 10, "" },
	{ "", 10, "" },
	{ "abc", 10, "abc" },
	{ "abc", 2, "ab" },
	{ "abc", 0, "" },
	{ "abc", -1, "" },
};

TEST(BStringTest, ConstructsFromTextAndMaximumLength)
{
	for (const ConstructCase& c : kConstructCases) {
		BString string(c.source, c.maxLength);
		EXPECT_STREQ(string.String(), c.expected);
		// The stored length is compared with the place of the NUL, so the two cannot drift apart
		// unnoticed.
		EXPECT_EQ(string.Length(), (int32)strlen(c.expected));
	}
	EXPECT_STREQ(BString(NULL).String(), "");
	EXPECT_STREQ(BString().String(), "");
	EXPECT_EQ(BString().Length(), 0);
}

TEST(BStringTest, CopyAndMoveKeepTheText)
{
	BString original("syslog");
	BString copy(original);
	// Changes the copy only; if both objects used one buffer, the original would gain the "d" too.
	copy << "d";
	EXPECT_STREQ(original.String(), "syslog");
	EXPECT_STREQ(copy.String(), "syslogd");

	BString moved(std::move(copy));
	EXPECT_STREQ(moved.String(), "syslogd");
	// Here a moved-from string is not left in some vague state: it is empty and, as the next step
	// shows, ready to be used again.
	EXPECT_STREQ(copy.String(), "");
	copy = "again";
	EXPECT_STREQ(copy.String(), "again");

	BString assigned;
	assigned = std::move(moved);
	EXPECT_STREQ(assigned.String(), "syslogd");
	// Assigning a string to itself must not release or clear the text before it has been read.
	assigned = assigned;
	EXPECT_STREQ(assigned.String(), "syslogd");
}

TEST(BStringTest, AdoptTakesTheBufferAndEmptiesTheSource)
{
	BString from("taken over");
	// Remembers the address and not the text, since Adopt() has to hand over the very same buffer.
	// The pointer stays usable afterwards because the new owner holds that buffer.
	const char* buffer = from.String();
	BString to("old");
	to.Adopt(from);
	EXPECT_EQ(to.String(), buffer);
	EXPECT_STREQ(from.String(), "");
	EXPECT_EQ(from.Length(), 0);

	BString shorter("abcdef");
	BString target;
	// With a length given, the string that takes over keeps only that many bytes, here three of
	// six.
	target.Adopt(shorter, 3);
	EXPECT_STREQ(target.String(), "abc");
}

// Every edit starts from its text and must leave the expected one.
struct EditCase {
	// Printed when a check fails, to tell which row it was.
	const char* name;
	const char* start;
	// Returns nothing, so an edit is judged by the string it leaves and not by its answer.
	std::function<void(BString&)> edit;
	const char* expected;
};

// Insert() at -2 skips two bytes of the inserted text, so "xxab" adds "ab" at the front.
// Remove(-1, 3) covers positions -1 to 1 and so takes away "a" and "b". ReplaceAll() goes on
// behind the text it has put in, which is why "a" to "aa" ends and turns "aaa" into six letters.
// The rows with self or own text pass a pointer into the string being edited; that text has to
// survive while the buffer is moved or overwritten, as when "ab" with "a" replaced by itself
// becomes "abb".
const EditCase kEditCases[] = {
	{ "SetToCount", "x", [](BString& s) { s.SetTo("abcdef", 3); }, "abc" },
	{ "SetToChars", "x", [](BString& s) { s.SetTo('-', 4); }, "----" },
	{ "SetToNull", "x", [](BString& s) { s.SetTo(NULL); }, "" },
	{ "AssignChar", "xyz", [](BString& s) { s = 'q'; }, "q" },
	{ "Append", "ab", [](BString& s) { s.Append("cd"); }, "abcd" },
	{ "AppendCount", "ab", [](BString& s) { s.Append("cdef", 2); }, "abcd" },
	{ "AppendCountLong", "ab", [](BString& s) { s.Append("cd", 10); }, "abcd" },
	{ "AppendNull", "ab", [](BString& s) { s.Append((const char*)NULL); }, "ab" },
	{ "AppendNullCount", "ab", [](BString& s) { s.Append((const char*)NULL, 4); }, "ab" },
	{ "AppendChars", "ab", [](BString& s) { s.Append('!', 3); }, "ab!!!" },
	{ "AppendStringCount", "ab", [](BString& s) { s.Append(BString("cde"), 1); }, "abc" },
	{ "PlusEquals", "ab", [](BString& s) { s += "c"; s += 'd'; s += BString("e"); },
		"abcde" },
	{ "Prepend", "cd", [](BString& s) { s.Prepend("ab"); }, "abcd" },
	{ "PrependCount", "cd", [](BString& s) { s.Prepend("abz", 2); }, "abcd" },
	{ "PrependChars", "cd", [](BString& s) { s.Prepend('<', 2); }, "<<cd" },
	{ "PrependNull", "cd", [](BString& s) { s.Prepend((const char*)NULL); }, "cd" },
	{ "Insert", "ad", [](BString& s) { s.Insert("bc", 1); }, "abcd" },
	{ "InsertAtEnd", "ab", [](BString& s) { s.Insert("cd", 2); }, "abcd" },
	{ "InsertPastEnd", "ab", [](BString& s) { s.Insert("cd", 50); }, "abcd" },
	{ "InsertNegative", "cd", [](BString& s) { s.Insert("xxab", -2); }, "abcd" },
	{ "InsertCount", "ad", [](BString& s) { s.Insert("bcz", 2, 1); }, "abcd" },
	{ "InsertFromOffset", "ad", [](BString& s) { s.Insert("zbcz", 1, 2, 1); }, "abcd" },
	{ "InsertChars", "ad", [](BString& s) { s.Insert('-', 2, 1); }, "a--d" },
	{ "InsertNull", "ad", [](BString& s) { s.Insert((const char*)NULL, 1); }, "ad" },
	{ "AppendSelf", "ab", [](BString& s) { s.Append(s); }, "abab" },
	{ "AppendOwnTail", "abc", [](BString& s) { s.Append(s.String() + 1); }, "abcbc" },
	{ "InsertSelf", "ab", [](BString& s) { s.Insert(s, 1); }, "aabb" },
	{ "SetToOwnTail", "abcd", [](BString& s) { s.SetTo(s.String() + 2); }, "cd" },
	{ "Truncate", "abcdef", [](BString& s) { s.Truncate(2); }, "ab" },
	{ "TruncateNotLazy", "abcdef", [](BString& s) { s.Truncate(3, false); }, "abc" },
	{ "TruncateLonger", "ab", [](BString& s) { s.Truncate(10); }, "ab" },
	{ "TruncateNegative", "ab", [](BString& s) { s.Truncate(-1); }, "" },
	{ "Remove", "abcdef", [](BString& s) { s.Remove(1, 2); }, "adef" },
	{ "RemovePastEnd", "abcdef", [](BString& s) { s.Remove(4, 10); }, "abcd" },
	{ "RemoveNegativeStart", "abcdef", [](BString& s) { s.Remove(-1, 3); }, "cdef" },
	{ "RemoveOutside", "abc", [](BString& s) { s.Remove(3, 1); }, "abc" },
	{ "RemoveFirst", "a-b-c", [](BString& s) { s.RemoveFirst("-"); }, "ab-c" },
	{ "RemoveLast", "a-b-c", [](BString& s) { s.RemoveLast("-"); }, "a-bc" },
	{ "RemoveAll", "a-b-c", [](BString& s) { s.RemoveAll("-"); }, "abc" },
	{ "RemoveAllEmpty", "abc", [](BString& s) { s.RemoveAll(""); }, "abc" },
	{ "RemoveAllNull", "abc", [](BString& s) { s.RemoveAll((const char*)NULL); }, "abc" },
	{ "RemoveFirstString", "xyxy", [](BString& s) { s.RemoveFirst(BString("yx")); }, "xy" },
	{ "RemoveSet", "a-b_c-", [](BString& s) { s.RemoveSet("-_"); }, "abc" },
	{ "RemoveSetNull", "abc", [](BString& s) { s.RemoveSet(NULL); }, "abc" },
	{ "ReplaceFirstChar", "a.b.c", [](BString& s) { s.ReplaceFirst('.', ':'); }, "a:b.c" },
	{ "ReplaceLastChar", "a.b.c", [](BString& s) { s.ReplaceLast('.', ':'); }, "a.b:c" },
	{ "ReplaceAllChar", "a.b.c", [](BString& s) { s.ReplaceAll('.', ':'); }, "a:b:c" },
	{ "ReplaceAllCharFrom", "a.b.c", [](BString& s) { s.ReplaceAll('.', ':', 2); },
		"a.b:c" },
	{ "ReplaceCharCount", "....", [](BString& s) { s.Replace('.', ':', 2, 1); }, ".::." },
	{ "IReplaceAllChar", "aAbA", [](BString& s) { s.IReplaceAll('a', '-'); }, "--b-" },
	{ "IReplaceLastChar", "aAbA", [](BString& s) { s.IReplaceLast('a', '-'); }, "aAb-" },
	{ "ReplaceFirst", "one two one", [](BString& s) { s.ReplaceFirst("one", "1"); },
		"1 two one" },
	{ "ReplaceLast", "one two one", [](BString& s) { s.ReplaceLast("one", "1"); },
		"one two 1" },
	{ "ReplaceAll", "one two one", [](BString& s) { s.ReplaceAll("one", "three"); },
		"three two three" },
	{ "ReplaceAllFrom", "one two one", [](BString& s) { s.ReplaceAll("one", "1", 1); },
		"one two 1" },
	{ "ReplaceAllGrowing", "aaa", [](BString& s) { s.ReplaceAll("a", "aa"); }, "aaaaaa" },
	{ "ReplaceAllWithNull", "a-b", [](BString& s) { s.ReplaceAll("-", NULL); }, "ab" },
	{ "ReplaceAllEmptyPattern", "ab", [](BString& s) { s.ReplaceAll("", "x"); }, "ab" },
	{ "ReplaceCount", "xxxx", [](BString& s) { s.Replace("x", "y", 3, 1); }, "xyyy" },
	{ "ReplaceWithOwnText", "ab", [](BString& s) { s.ReplaceAll("a", s.String()); },
		"abb" },
	{ "IReplaceFirst", "One one", [](BString& s) { s.IReplaceFirst("ONE", "1"); },
		"1 one" },
	{ "IReplaceLast", "One one", [](BString& s) { s.IReplaceLast("ONE", "1"); }, "One 1" },
	{ "IReplaceAll", "One oNe", [](BString& s) { s.IReplaceAll("one", "1"); }, "1 1" },
	{ "ReplaceSetChar", "a,b;c", [](BString& s) { s.ReplaceSet(",;", ' '); }, "a b c" },
	{ "ReplaceSetString", "a,b;c", [](BString& s) { s.ReplaceSet(",;", "--"); },
		"a--b--c" },
	{ "ToLower", "MiXeD 1", [](BString& s) { s.ToLower(); }, "mixed 1" },
	{ "ToUpper", "MiXeD 1", [](BString& s) { s.ToUpper(); }, "MIXED 1" },
	{ "Capitalize", "hELLO wORLD", [](BString& s) { s.Capitalize(); }, "Hello world" },
	{ "CapitalizeEachWord", "hELLO wORLD-x", [](BString& s) { s.CapitalizeEachWord(); },
		"Hello World-X" },
	{ "CharacterEscape", "a\"b\\c", [](BString& s) { s.CharacterEscape("\"\\", '\\'); },
		"a\\\"b\\\\c" },
	{ "CharacterEscapeOriginal", "x",
		[](BString& s) { s.CharacterEscape("a b", " ", '\\'); }, "a\\ b" },
	{ "CharacterDeescape", "a\\\"b\\\\c", [](BString& s) { s.CharacterDeescape('\\'); },
		"a\"b\\c" },
	{ "CharacterDeescapeTrailing", "ab\\", [](BString& s) { s.CharacterDeescape('\\'); },
		"ab" },
	{ "CharacterDeescapeOriginal", "x",
		[](BString& s) { s.CharacterDeescape("a\\ b", '\\'); }, "a b" },
};

TEST(BStringTest, EditsGiveTheExpectedText)
{
	for (const EditCase& c : kEditCases) {
		BString string(c.start);
		c.edit(string);
		EXPECT_STREQ(string.String(), c.expected) << c.name;
		// Catches an edit that gets the bytes right but forgets to update the length.
		EXPECT_EQ(string.Length(), (int32)strlen(c.expected)) << c.name;
	}
}

TEST(BStringTest, StreamsTextAndNumbersAsThePlatformPrintsThem)
{
	BString string;
	// The casts pick the operator for each number type, and the extreme values need all 64 bits.
	// Floating-point numbers get two decimals: 1.5 prints as 1.50, and -2.125, which is stored
	// exactly and lies halfway, rounds to the even digit as -2.12. The NULL text adds nothing, so
	// the 7 follows directly after the blank.
	string << "a" << BString("b") << 'c' << (int32)-5 << ' ' << (uint32)4000000000u << ' '
		<< (int64)INT64_MIN << ' ' << (uint64)UINT64_MAX << ' ' << 1.5f << ' ' << -2.125
		<< ' ' << (const char*)NULL << 7;
	EXPECT_STREQ(string.String(),
		"abc-5 4000000000 -9223372036854775808 18446744073709551615 1.50 -2.12 7");
}

TEST(BStringTest, ManyAppendsKeepEveryByte)
{
	BString string;
	std::string expected;
	for (int i = 0; i < 20000; i++) {
		// Adds each number and its comma separately, 40000 appends that come to 88890 digits and
		// 20000 commas, or 108890 bytes, so the buffer has to grow many times.
		string << i << ',';
		expected += std::to_string(i) + ',';
	}
	EXPECT_EQ(string.Length(), (int32)expected.size());
	EXPECT_EQ(expected, string.String());
}

// One search with four expected positions: forward and backward, each with and without regard to
// case.
struct FindCase {
	const char* text;
	const char* pattern;
	int32 offset;		// -2: the form without an offset
	int32 first;
	int32 last;
	int32 iFirst;
	int32 iLast;
};

// A forward search accepts a match that starts at the offset or later, a backward search one that
// ends at the offset or earlier. In "abcabc" the first "bc" covers bytes 1 and 2 and ends at 3, so
// searching backward from 3 finds 1 while from 2 it finds nothing. An offset past the end works
// like the end for the backward search, and -1 fails both ways. An empty or NULL pattern matches
// at 0 going forward and at the length, 3, going backward.
const FindCase kFindCases[] = {
	{ "abcabc", "bc", -2, 1, 4, 1, 4 },
	{ "abcabc", "BC", -2, B_ERROR, B_ERROR, 1, 4 },
	{ "abcabc", "bc", 2, 4, B_ERROR, 4, B_ERROR },
	{ "abcabc", "bc", 3, 4, 1, 4, 1 },
	{ "abcabc", "bc", 6, B_ERROR, 4, B_ERROR, 4 },
	{ "abcabc", "bc", 7, B_ERROR, 4, B_ERROR, 4 },
	{ "abcabc", "bc", -1, B_ERROR, B_ERROR, B_ERROR, B_ERROR },
	{ "abcabc", "x", -2, B_ERROR, B_ERROR, B_ERROR, B_ERROR },
	{ "abc", "abcd", -2, B_ERROR, B_ERROR, B_ERROR, B_ERROR },
	{ "", "a", -2, B_ERROR, B_ERROR, B_ERROR, B_ERROR },
	{ "abc", "", -2, 0, 3, 0, 3 },
	{ "abc", NULL, -2, 0, 3, 0, 3 },
};

TEST(BStringTest, FindsStringsForwardAndBackward)
{
	for (const FindCase& c : kFindCases) {
		BString text(c.text);
		SCOPED_TRACE(testing::Message() << '"' << c.text << "\" / \""
			<< (c.pattern != NULL ? c.pattern : "NULL") << "\" at " << c.offset);
		// The -2 only marks a row for the calls without an offset and is not passed on, whereas -1
		// is handed over as a real, bad offset.
		if (c.offset == -2) {
			EXPECT_EQ(text.FindFirst(c.pattern), c.first);
			EXPECT_EQ(text.FindLast(c.pattern), c.last);
			EXPECT_EQ(text.IFindFirst(c.pattern), c.iFirst);
			EXPECT_EQ(text.IFindLast(c.pattern), c.iLast);
			// A BString cannot stand for a NULL pattern, so that row is left to the pointer forms.
			if (c.pattern != NULL) {
				EXPECT_EQ(text.FindFirst(BString(c.pattern)), c.first);
				EXPECT_EQ(text.FindLast(BString(c.pattern)), c.last);
			}
		} else {
			EXPECT_EQ(text.FindFirst(c.pattern, c.offset), c.first);
			EXPECT_EQ(text.FindLast(c.pattern, c.offset), c.last);
			EXPECT_EQ(text.IFindFirst(c.pattern, c.offset), c.iFirst);
			EXPECT_EQ(text.IFindLast(c.pattern, c.offset), c.iLast);
		}
	}
}

TEST(BStringTest, FindsCharacters)
{
	BString text("a.b.c");
	EXPECT_EQ(text.FindFirst('.'), 1);
	EXPECT_EQ(text.FindFirst('.', 2), 3);
	EXPECT_EQ(text.FindFirst('.', 4), B_ERROR);
	EXPECT_EQ(text.FindFirst('.', -1), B_ERROR);
	EXPECT_EQ(text.FindLast('.'), 3);
	// For a single character the offset itself is included: from 3 the dot at 3 is found, from 2
	// only the one at 1. The string search differs, as there the whole match has to lie before the
	// offset.
	EXPECT_EQ(text.FindLast('.', 3), 3);
	EXPECT_EQ(text.FindLast('.', 2), 1);
	EXPECT_EQ(text.FindLast('.', 0), B_ERROR);
	// An offset far beyond the text starts at the last byte and is not an error.
	EXPECT_EQ(text.FindLast('.', 100), 3);
	EXPECT_EQ(BString().FindFirst('a'), B_ERROR);
	EXPECT_EQ(BString().FindLast('a'), B_ERROR);
}

struct CompareCase {
	const char* a;
	const char* b;
	int sign;
	int iSign;
};

// The rows fix only the sign, not the size of the answer. "ABC" comes before "abc" because 'A' is
// 0x41 and 'a' is 0x61, and the two are equal once case is ignored. The byte 0xe4 counts as 228
// and so follows 'z' at 122; taken as a signed char it would be -28 and come first.
const CompareCase kCompareCases[] = {
	{ "abc", "abc", 0, 0 },
	{ "abc", "abd", -1, -1 },
	{ "abd", "abc", 1, 1 },
	{ "ab", "abc", -1, -1 },
	{ "ABC", "abc", -1, 0 },
	{ "", NULL, 0, 0 },
	{ "a", NULL, 1, 1 },
	{ "\xe4", "z", 1, 1 },		// bytes compare unsigned
};

int Sign(int value)
{
	// Brings a comparison result down to -1, 0 or 1, so that 57 and 1 count as the same answer.
	return (value > 0) - (value < 0);
}

TEST(BStringTest, ComparesByBytes)
{
	for (const CompareCase& c : kCompareCases) {
		BString a(c.a);
		SCOPED_TRACE(testing::Message() << c.a << " vs " << (c.b != NULL ? c.b : "NULL"));
		EXPECT_EQ(Sign(a.Compare(c.b)), c.sign);
		EXPECT_EQ(Sign(a.ICompare(c.b)), c.iSign);
		EXPECT_EQ(Sign(a.Compare(BString(c.b))), c.sign);
		EXPECT_EQ(Sign(Compare(a, BString(c.b))), c.sign);
		// The operators must agree with Compare(), including a NULL on the right, which equals the
		// empty string and is smaller than "a".
		EXPECT_EQ(a == c.b, c.sign == 0);
		EXPECT_EQ(a != c.b, c.sign != 0);
		EXPECT_EQ(a < c.b, c.sign < 0);
		EXPECT_EQ(a <= c.b, c.sign <= 0);
		EXPECT_EQ(a > c.b, c.sign > 0);
		EXPECT_EQ(a >= c.b, c.sign >= 0);
		EXPECT_EQ(a == BString(c.b), c.sign == 0);
		EXPECT_EQ(a < BString(c.b), c.sign < 0);
		EXPECT_EQ(a >= BString(c.b), c.sign >= 0);
		// With plain text on the left the relation is seen from the other side, so "c.b < a" has
		// to hold when the sign is positive.
		if (c.b != NULL) {
			EXPECT_EQ(c.b == a, c.sign == 0);
			EXPECT_EQ(c.b < a, c.sign > 0);
			EXPECT_EQ(c.b >= a, c.sign <= 0);
		}
	}
}

TEST(BStringTest, ComparesLeadingBytesOnly)
{
	BString text("abcdef");
	EXPECT_EQ(text.Compare("abcxyz", 3), 0);
	// The fourth byte is the first to differ, 'd' against 'x', so raising the limit from 3 to 4
	// turns equal into smaller.
	EXPECT_LT(text.Compare("abcxyz", 4), 0);
	EXPECT_EQ(text.Compare(BString("abz"), 2), 0);
	EXPECT_EQ(text.ICompare("ABCX", 3), 0);
	EXPECT_EQ(text.ICompare(BString("ABX"), 2), 0);
	// Comparing no bytes at all finds no difference, however unlike the texts are.
	EXPECT_EQ(text.Compare("zzz", 0), 0);
}

TEST(BStringTest, ReadsBytesAndGuardsTheRange)
{
	BString text("abc");
	EXPECT_EQ(text[0], 'a');
	EXPECT_EQ(text.ByteAt(2), 'c');
	EXPECT_EQ(text.ByteAt(3), '\0');
	EXPECT_EQ(text.ByteAt(-1), '\0');
	// Reading through a const reference selects the const operator, which answers a NUL for an
	// index past the end.
	const BString& constant = text;
	EXPECT_EQ(constant[5], '\0');
	text[1] = 'x';
	EXPECT_STREQ(text.String(), "axc");
	// A write past the end must be swallowed: the operator has to give back some char to assign
	// to, but not one that belongs to the text.
	text[10] = 'y';
	EXPECT_STREQ(text.String(), "axc");
}

TEST(BStringTest, CopiesAndMovesParts)
{
	BString source("0123456789");
	BString part;
	source.CopyInto(part, 2, 3);
	EXPECT_STREQ(part.String(), "234");
	// Only two bytes remain from position 8, so the ten asked for are cut to "89", and they
	// replace the earlier content of the target.
	source.CopyInto(part, 8, 10);
	EXPECT_STREQ(part.String(), "89");

	char buffer[8] = "-------";
	source.CopyInto(buffer, 1, 3);
	// Copying into a plain buffer adds no closing NUL, as the dashes behind "123" show. A caller
	// has to end the text itself; here the NUL comes from the initial value.
	EXPECT_STREQ(buffer, "123----");

	// Unlike CopyInto(), this cuts the bytes out of the source, so the steps below continue with
	// "456789".
	source.MoveInto(part, 0, 4);
	EXPECT_STREQ(part.String(), "0123");
	EXPECT_STREQ(source.String(), "456789");

	char moved[4] = {};
	// Five bytes are asked for but only two follow position 4, which is why a buffer of four is
	// enough. Its zeros close the text.
	source.MoveInto(moved, 4, 5);
	EXPECT_STREQ(moved, "89");
	EXPECT_STREQ(source.String(), "4567");

	// Source and target are the same object, so bytes 1 and 2 of "4567" have to be read before the
	// string is replaced by them.
	source.CopyInto(source, 1, 2);
	EXPECT_STREQ(source.String(), "56");
}

TEST(BStringTest, LockBufferGivesRoomAndUnlockSetsTheLength)
{
	BString text("ab");
	// Asks for room for 64 characters and keeps the present text in place. Until UnlockBuffer()
	// the string does not know what was written through the pointer, so its length is out of date
	// in between.
	char* buffer = text.LockBuffer(64);
	ASSERT_NE(buffer, nullptr);
	EXPECT_STREQ(buffer, "ab");
	strcpy(buffer, "written directly");
	// Without a length the string measures itself up to the NUL that strcpy() wrote, which gives
	// 16.
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "written directly");
	EXPECT_EQ(text.Length(), 16);

	buffer = text.LockBuffer(0);
	ASSERT_NE(buffer, nullptr);
	// A given length also shortens: the first seven bytes stay, and the text has to end right
	// there.
	text.UnlockBuffer(7);
	EXPECT_STREQ(text.String(), "written");

	BString empty;
	buffer = empty.LockBuffer(3);
	ASSERT_NE(buffer, nullptr);
	// No NUL is copied here, so UnlockBuffer(3) has to write one, and LockBuffer(3) must have kept
	// a byte for it beyond the three.
	memcpy(buffer, "xyz", 3);
	empty.UnlockBuffer(3);
	EXPECT_STREQ(empty.String(), "xyz");
}

// One text with its size counted both ways, in bytes for Length() and in UTF-8 characters for
// CountChars().
struct CountCase {
	const char* text;
	int32 bytes;
	int32 chars;
};

// The two counts part as soon as a character needs more than one byte. In the third row two of the
// five letters take two bytes each, so 3 + 4 = 7 bytes; the fourth has two characters of three
// bytes, and the last has one of four between two plain letters, 1 + 4 + 1 = 6. The literals are
// split where the next letter could be read as part of a hex escape.
const CountCase kCountCases[] = {
	{ "", 0, 0 },
	{ "plain", 5, 5 },
	{ "gr\xc3\xbc\xc3\x9f" "e", 7, 5 },				// grüße
	{ "\xe6\x97\xa5\xe6\x9c\xac", 6, 2 },			// 日本
	{ "a\xf0\x9f\x93\x9c" "b", 6, 3 },				// a📜b
};

TEST(BStringTest, CountsUtf8Characters)
{
	for (const CountCase& c : kCountCases) {
		BString text(c.text);
		EXPECT_EQ(text.Length(), c.bytes) << c.text;
		EXPECT_EQ(text.CountChars(), c.chars) << c.text;
	}
}

}	// namespace
