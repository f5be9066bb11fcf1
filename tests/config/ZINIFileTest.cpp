/*
 * Exercises ZINIFile by searching sections and keys, splitting lines, converting values and
 * editing. An Ini writes its text to a temporary file, and a ZINIFile then reads that into a
 * memory copy. Searches, reads and edits share one cursor in the copy, so the order of calls in a
 * test matters, and many checks read the next line just to learn where the cursor stands.
 */
#include <config/ZINIFile.h>

#include "TempFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;


class Ini {
public:
	explicit Ini(const std::string& contents)
		:
		fFile(contents),
		fIni(std::make_unique<ZINIFile>(fFile.Path(), B_READ_ONLY))
	{
	}

	ZINIFile* operator->() { return fIni.get(); }
	ZINIFile& operator*() { return *fIni; }

	// Every line of the memory copy; leaves the cursor at the end.
	Lines AllLines()
	{
		// No line can hold a line feed, so the search fails and puts the
		// cursor at the start of the text.
		EXPECT_FALSE(fIni->GotoSection("\n"));
		Lines lines;
		// Testing IsEOF() instead of an empty result keeps empty lines in the list.
		while (!fIni->IsEOF())
			lines.push_back(fIni->ReadLine().String());
		return lines;
	}

private:
	// Must stay declared before fIni: members are built in this order and destroyed in reverse, so
	// the file exists when it is opened and outlives the ZINIFile.
	TempFile					fFile;
	std::unique_ptr<ZINIFile>	fIni;
};


struct LookupCase {
	const char* name;
	const char* text;
	const char* section;
	const char* key;
	const char* expected;
};

// The section only sets where the key search begins. It runs on over later headers, so y under [B]
// is found from [A], but not back, so x under [A] is not found from [B]. An empty name matches the
// first blank line. A comment mark also takes the one character before it: "value # note" loses a
// blank, while "value#note" gives "valu".
const LookupCase kLookupCases[] = {
	{ "later section's key", "[A]\nx=1\n[B]\ny=2\n", "[A]", "y", "2" },
	{ "earlier section's key", "[A]\nx=1\n[B]\ny=2\n", "[B]", "x", "" },
	{ "missing section", "[A]\nx=1\n[B]\ny=2\n", "[C]", "x", "" },
	{ "own key before a later one", "[A]\nx=1\n[B]\nx=2\n", "[A]", "x", "1" },
	{ "first of two headers", "[A]\nx=1\n[A]\nx=2\n", "[A]", "x", "1" },
	{ "blanks round the header", "  [A]  \nx=1\n", "[A]", "x", "1" },
	{ "header differs in case", "[a]\nx=1\n", "[A]", "x", "" },
	{ "tab behind the header", "[A]\t\nx=1\n", "[A]", "x", "" },
	{ "empty name: first blank line", "x=0\n\ny=1\n", "", "y", "1" },
	{ "empty name: nothing before it", "x=0\n\ny=1\n", "", "x", "" },
	{ "empty name: blank-only line", "[A]\nx=0\n   \nx=1\n", "", "x", "1" },
	{ "empty name without blank line", "[A]\nx=1\n", "", "x", "" },
	{ "blanks round key and value", "[A]\nName = Some Value\n", "[A]", "Name", "Some Value" },
	{ "tab ends the key", "[A]\nName\t= x\n", "[A]", "Name", "" },
	{ "tab is part of the key", "[A]\nName\t= x\n", "[A]", "Name\t", "x" },
	{ "tabs inside the value", "[A]\nName = a\tb\n", "[A]", "Name", "ab" },
	{ "comment after a blank", "[A]\nName = value # note\n", "[A]", "Name", "value" },
	{ "comment takes one character", "[A]\nName = value#note\n", "[A]", "Name", "valu" },
	{ "comment right after the assignment", "[A]\nName=#note\n", "[A]", "Name", "" },
	{ "marked key is another key", "[A]\n#Name=1\n", "[A]", "Name", "" },
	{ "marked key found as itself", "[A]\n#Name=1\n", "[A]", "#Name", "1" },
	{ "second assignment in the value", "[A]\nx = 1 = 2\n", "[A]", "x", "1 = 2" },
	{ "empty value", "[A]\nx=\ny=2\n", "[A]", "x", "" },
	{ "CR LF lines", "[A]\r\nx=1\r\ny=2\r\n", "[A]", "y", "2" },
	{ "CR LF header", "[A]\r\nx=1\r\n", "[A]", "x", "1" },
	{ "lone CR lines", "[A]\rx=1\ry=2", "[A]", "y", "2" },
	{ "last line without line end", "[A]\nx=1", "[A]", "x", "1" },
	{ "trailing CR", "[A]\nx=1\r", "[A]", "x", "1" },
	{ "empty text", "", "[A]", "x", "" },
};


TEST(ZINIFileTest, SectionAndKeyLookups)
{
	for (const LookupCase& test : kLookupCases) {
		SCOPED_TRACE(test.name);
		Ini ini(test.text);
		EXPECT_STREQ(ini->GetString(test.section, test.key).String(), test.expected);
	}
}


TEST(ZINIFileTest, NulCutsTheLineText)
{
	// The length is given because a plain literal would end at the NUL: 4 bytes for the header
	// line, 9 for the next and 4 for the last.
	Ini ini(std::string("[A]\nx=1\0junk\ny=2\n", 17));
	EXPECT_STREQ(ini->GetString("[A]", "x").String(), "1");
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "x=1", "y=2" }));
}


// A fresh object has its cursor at the end, so a search by key alone has nothing ahead of it until
// a search with a section moves the cursor.
TEST(ZINIFileTest, KeyAloneFindsNothingUntilASectionWasSought)
{
	Ini ini("x=1\n[A]\ny=2\nz=3\n");
	EXPECT_TRUE(ini->IsEOF());
	EXPECT_STREQ(ini->GetString("x").String(), "");
	EXPECT_STREQ(ini->GetString("[A]", "y").String(), "2");
	// The cursor stands after y's line now.
	EXPECT_STREQ(ini->GetString("z").String(), "3");
	EXPECT_STREQ(ini->GetString("y").String(), "");
}


TEST(ZINIFileTest, FailedKeySearchLeavesTheCursor)
{
	Ini ini("[A]\nx=1\ny=2\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	EXPECT_FALSE(ini->GotoKey("missing"));
	EXPECT_STREQ(ini->GetString("missing").String(), "");
	EXPECT_STREQ(ini->ReadLine().String(), "[A]");
}


TEST(ZINIFileTest, FailedSectionSearchRewinds)
{
	Ini ini("x=1\n[A]\n");
	// Unlike a failed key search, this moves the cursor: back to the start, from where x=1 is
	// read.
	EXPECT_FALSE(ini->GotoSection("[B]"));
	EXPECT_STREQ(ini->ReadLine().String(), "x=1");
}


TEST(ZINIFileTest, GotoSectionAndGotoKeyStopAtTheLineStart)
{
	Ini ini("a=0\n  [A]\nb=1\nc=2\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	EXPECT_STREQ(ini->ReadLine().String(), "  [A]");
	ASSERT_TRUE(ini->GotoKey("c"));
	EXPECT_STREQ(ini->ReadLine().String(), "c=2");
	EXPECT_TRUE(ini->IsEOF());
}


struct AnalysisCase {
	const char* line;
	const char* key;
	const char* value;
	const char* comment;
};

// Key and comment are sought independently, so "#Name=1" has the key #Name and also a comment that
// is the whole line. Without an assignment, key and value are both empty. In "a=b#c  " the mark
// takes the b with it, which leaves no value, and the comment loses its trailing blanks.
const AnalysisCase kAnalysisCases[] = {
	{ "x = 1   # one", "x", "1", "# one" },
	{ "Name\t= x", "Name\t", "x", "" },
	{ "no assignment", "", "", "" },
	{ "no assignment # but a comment  ", "", "", "# but a comment" },
	{ "#Name=1", "#Name", "1", "#Name=1" },
	{ "a=b#c  ", "a", "", "#c" },
	{ "k=v\t\t# c ", "k", "v", "# c" },
	{ "x=#c", "x", "", "#c" },
	{ "  =  ", "", "", "" },
	{ "", "", "", "" },
	{ "  spaced key  =\t value\t ", "spaced key", "value", "" },
};


TEST(ZINIFileTest, KeyValueAndCommentOfALine)
{
	Ini ini("");
	for (const AnalysisCase& test : kAnalysisCases) {
		SCOPED_TRACE(test.line);
		EXPECT_STREQ(ini->Key(test.line).String(), test.key);
		EXPECT_STREQ(ini->Value(test.line).String(), test.value);
		EXPECT_STREQ(ini->Comment(test.line).String(), test.comment);
	}
}


TEST(ZINIFileTest, OtherAssignmentAndCommentCharacters)
{
	Ini ini("[A]\nkey: v1 ; note\nother=x\n");
	ini->SetAssignment(':');
	ini->SetCommentMark(';');
	EXPECT_EQ(ini->GetAssignment(), ':');
	EXPECT_EQ(ini->GetCommentMark(), ';');
	EXPECT_STREQ(ini->GetString("[A]", "key").String(), "v1");
	EXPECT_STREQ(ini->GetString("[A]", "other").String(), "");

	// A NUL is refused: the grammar needs real characters.
	ini->SetAssignment('\0');
	ini->SetCommentMark('\0');
	EXPECT_EQ(ini->GetAssignment(), ':');
	EXPECT_EQ(ini->GetCommentMark(), ';');
}


struct BoolCase {
	const char* value;
	bool expected;
};

// The whole value has to match, whatever its letter case, so "yes please" is false. A comment is
// cut off before the comparison.
const BoolCase kBoolCases[] = {
	{ "TRUE", true },
	{ "Yes", true },
	{ "1", true },
	{ "true # switched on", true },
	{ "on", false },
	{ "2", false },
	{ "", false },
	{ "yes please", false },
};


TEST(ZINIFileTest, GetBool)
{
	for (const BoolCase& test : kBoolCases) {
		SCOPED_TRACE(test.value);
		Ini ini(std::string("[A]\nflag=") + test.value + "\n");
		EXPECT_EQ(ini->GetBool("[A]", "flag"), test.expected);
		// The form without a section searches from the cursor, so that goes back to the header
		// first.
		ASSERT_TRUE(ini->GotoSection("[A]"));
		EXPECT_EQ(ini->GetBool("flag"), test.expected);
	}
	Ini ini("[A]\nflag=yes\n");
	EXPECT_FALSE(ini->GetBool("[A]", "missing"));
	EXPECT_FALSE(ini->GetBool("[B]", "flag"));
}


struct NumberCase {
	const char* value;
	int32 integer;
	double real;
};

// Trailing text is ignored, and a value without a leading number gives 0. The two readings can
// differ: "1e3" is 1 as an integer, which stops at the e, but 1000 as a double. Integers too large
// for 32 bits stop at the nearest limit, so 99999999999 gives INT32_MAX.
const NumberCase kNumberCases[] = {
	{ "42", 42, 42.0 },
	{ "-7 apples", -7, -7.0 },
	{ "+3", 3, 3.0 },
	{ "2.5", 2, 2.5 },
	{ "1e3", 1, 1000.0 },
	{ "abc", 0, 0.0 },
	{ "", 0, 0.0 },
	{ "99999999999", INT32_MAX, 99999999999.0 },
	{ "-99999999999", INT32_MIN, -99999999999.0 },
};


TEST(ZINIFileTest, GetIntGetDoubleGetFloat)
{
	for (const NumberCase& test : kNumberCases) {
		SCOPED_TRACE(test.value);
		Ini ini(std::string("[A]\nn=") + test.value + "\n");
		EXPECT_EQ(ini->GetInt("[A]", "n"), test.integer);
		EXPECT_DOUBLE_EQ(ini->GetDouble("[A]", "n"), test.real);
		EXPECT_FLOAT_EQ(ini->GetFloat("[A]", "n"), float(test.real));
		ASSERT_TRUE(ini->GotoSection("[A]"));
		EXPECT_EQ(ini->GetInt("n"), test.integer);
	}
	Ini ini("[A]\nn=5\n");
	EXPECT_EQ(ini->GetInt("[B]", "n"), 0);
	EXPECT_EQ(ini->GetDouble("[A]", "m"), 0.0);
	EXPECT_EQ(ini->GetFloat("[A]", "m"), 0.0f);
}


// A failed opening shows in InitCheck(), yet the object stays usable and acts like an empty text.
TEST(ZINIFileTest, MissingFileGivesAnEmptyText)
{
	ZINIFile ini((testing::TempDir() + "vesperin-config-missing/none.ini").c_str(),
		B_READ_ONLY);
	EXPECT_NE(ini.InitCheck(), B_OK);
	EXPECT_TRUE(ini.IsEOF());
	EXPECT_FALSE(ini.GotoSection("[A]"));
	// An empty name looks for a blank line, and an empty text has none.
	EXPECT_FALSE(ini.GotoSection(""));
	EXPECT_STREQ(ini.GetString("[A]", "x").String(), "");
	EXPECT_FALSE(ini.GetBool("[A]", "x"));
	EXPECT_EQ(ini.GetInt("[A]", "x"), 0);
	EXPECT_STREQ(ini.ReadLine().String(), "");
}


TEST(ZINIFileTest, ReadsFilesLongerThanOneBlock)
{
	std::string text = "[A]\n";
	// The filler brings the text to 9905 bytes, so the last key is found only if reading goes on
	// that far.
	for (int i = 0; i < 500; i++)
		text += "filler" + std::to_string(i) + "=some text\n";
	text += "last=found\n";
	Ini ini(text);
	EXPECT_STREQ(ini->GetString("[A]", "last").String(), "found");
	EXPECT_STREQ(ini->GetString("[A]", "filler321").String(), "some text");
}


TEST(ZINIFileTest, ReadLineWalksToTheEnd)
{
	Ini ini("a\r\nb\n\nc");
	ini->GotoSection("\n");
	EXPECT_STREQ(ini->ReadLine().String(), "a");
	EXPECT_STREQ(ini->ReadLine().String(), "b");
	// An empty line and the end of the text both read as an empty string; only IsEOF() tells them
	// apart.
	EXPECT_STREQ(ini->ReadLine().String(), "");
	EXPECT_FALSE(ini->IsEOF());
	EXPECT_STREQ(ini->ReadLine().String(), "c");
	EXPECT_TRUE(ini->IsEOF());
	EXPECT_STREQ(ini->ReadLine().String(), "");
	EXPECT_TRUE(ini->IsEOF());
}


TEST(ZINIFileTest, WriteLineInsertsAndLeavesTheCursorBehindIt)
{
	Ini ini("[A]\nx=1\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	ini->ReadLine();
	ini->WriteLine("y=2");
	EXPECT_STREQ(ini->ReadLine().String(), "x=1");
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "y=2", "x=1" }));

	// At the end of the text the line is appended.
	ini->WriteLine("z=3");
	EXPECT_TRUE(ini->IsEOF());
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "y=2", "x=1", "z=3" }));
}


TEST(ZINIFileTest, WriteLineTakesLongLinesWhole)
{
	std::string longValue(3000, 'v');
	Ini ini("[A]\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	ini->ReadLine();
	ini->WriteLine(("long=" + longValue).c_str());
	EXPECT_EQ(std::string(ini->GetString("[A]", "long").String()), longValue);
}


// The line goes together with its CR LF, so the next line moves up to the cursor and is read
// without a further step.
TEST(ZINIFileTest, DeleteLineKeepsTheOffset)
{
	Ini ini("[A]\r\nx=1\r\ny=2\r\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	ini->ReadLine();
	EXPECT_STREQ(ini->DeleteLine().String(), "x=1");
	EXPECT_STREQ(ini->ReadLine().String(), "y=2");
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "y=2" }));
	// AllLines() left the cursor at the end, where there is no line to delete.
	EXPECT_STREQ(ini->DeleteLine().String(), "");
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "y=2" }));
}


TEST(ZINIFileTest, ReplaceLineLeavesTheCursorOnTheNewLine)
{
	Ini ini("[A]\nx=1\ny=2\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	ASSERT_TRUE(ini->GotoKey("x"));
	// Returns the old line and stops in front of the new one, whereas WriteLine() stops behind its
	// line.
	EXPECT_STREQ(ini->ReplaceLine("x=9").String(), "x=1");
	EXPECT_STREQ(ini->ReadLine().String(), "x=9");
	EXPECT_STREQ(ini->ReadLine().String(), "y=2");
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "x=9", "y=2" }));
}


struct EndOfSectionCase {
	const char* name;
	const char* text;
	const char* from;	// the section whose header is read first
	Lines expected;		// after writing "new=1" where the cursor stops
};

// The cursor stops before the next header, moved back over empty lines directly in front of it, so
// a new key joins its own section. A line holding a blank is not empty. An indented header does
// not end the section here, although GotoSection() accepts one, so new=1 lands after y=2.
const EndOfSectionCase kEndOfSectionCases[] = {
	{ "before the next header", "[A]\nx=1\n[B]\ny=2\n", "[A]",
		{ "[A]", "x=1", "new=1", "[B]", "y=2" } },
	{ "before the empty lines in front of it", "[A]\nx=1\n\n\n[B]\n", "[A]",
		{ "[A]", "x=1", "new=1", "", "", "[B]" } },
	{ "empty lines not directly in front", "[A]\n\nx=1\n[B]\n", "[A]",
		{ "[A]", "", "x=1", "new=1", "[B]" } },
	{ "blank-only line is not empty", "[A]\nx=1\n \n[B]\n", "[A]",
		{ "[A]", "x=1", " ", "new=1", "[B]" } },
	{ "indented header does not count", "[A]\nx=1\n [B]\ny=2\n", "[A]",
		{ "[A]", "x=1", " [B]", "y=2", "new=1" } },
	{ "last section: the end of the text", "[A]\nx=1\n\n", "[A]",
		{ "[A]", "x=1", "", "new=1" } },
};


TEST(ZINIFileTest, GotoEndOfSection)
{
	for (const EndOfSectionCase& test : kEndOfSectionCases) {
		SCOPED_TRACE(test.name);
		Ini ini(test.text);
		ASSERT_TRUE(ini->GotoSection(test.from));
		// Steps over the section's own header, where GotoEndOfSection() would otherwise stop at
		// once.
		ini->ReadLine();
		EXPECT_TRUE(ini->GotoEndOfSection());
		ini->WriteLine("new=1");
		EXPECT_EQ(ini.AllLines(), test.expected);
	}
}


TEST(ZINIFileTest, GotoEndOfSectionOnAHeaderStopsThere)
{
	Ini ini("[A]\nx=1\n");
	ASSERT_TRUE(ini->GotoSection("[A]"));
	EXPECT_TRUE(ini->GotoEndOfSection());
	EXPECT_STREQ(ini->ReadLine().String(), "[A]");
}


struct SetKeyValueCase {
	const char* name;
	const char* text;
	const char* section;
	const char* key;
	const char* value;
	const char* comment;	// NULL: the three-argument form
	bool result;
	Lines expected;
};

// A changed line is rebuilt: indentation and blanks round the assignment go, and a comment follows
// after two tabs, which vanish again when the value is read. A new comment is passed without its
// mark, so "new" is written as "#new". As in lookups, the key may lie in a later section. If the
// search fails, the text stays as it was and no key is added.
const SetKeyValueCase kSetKeyValueCases[] = {
	{ "keeps the old comment", "[A]\nx = 1   # one\ny=2\n", "[A]", "x", "5", NULL, true,
		{ "[A]", "x=5\t\t# one", "y=2" } },
	{ "no comment, no tabs", "[A]\n  x = 1\n", "[A]", "x", "5", NULL, true,
		{ "[A]", "x=5" } },
	{ "value taken unchanged", "[A]\nx=1\n", "[A]", "x", "  a b  ", NULL, true,
		{ "[A]", "x=  a b  " } },
	{ "new comment replaces the old", "[A]\nx=1 # old\n", "[A]", "x", "5", "new", true,
		{ "[A]", "x=5\t\t#new" } },
	{ "new comment on a plain line", "[A]\nx=1\n", "[A]", "x", "5", " note", true,
		{ "[A]", "x=5\t\t# note" } },
	{ "key in a later section", "[A]\n[B]\ny=2\n", "[A]", "y", "7", NULL, true,
		{ "[A]", "[B]", "y=7" } },
	{ "missing key", "[A]\nx=1\n", "[A]", "z", "5", NULL, false, { "[A]", "x=1" } },
	{ "missing section", "[A]\nx=1\n", "[B]", "x", "5", "c", false, { "[A]", "x=1" } },
	{ "key before the section", "x=1\n[A]\n", "[A]", "x", "5", NULL, false,
		{ "x=1", "[A]" } },
};


TEST(ZINIFileTest, SetKeyValue)
{
	for (const SetKeyValueCase& test : kSetKeyValueCases) {
		SCOPED_TRACE(test.name);
		Ini ini(test.text);
		bool result = test.comment != NULL
			? ini->SetKeyValue(test.section, test.key, test.value, test.comment)
			: ini->SetKeyValue(test.section, test.key, test.value);
		EXPECT_EQ(result, test.result);
		EXPECT_EQ(ini.AllLines(), test.expected);
	}
}


TEST(ZINIFileTest, SetKeyValueLeavesTheCursorBehindTheNewLine)
{
	Ini ini("[A]\nx=1\ny=2\n");
	ASSERT_TRUE(ini->SetKeyValue("[A]", "x", "5"));
	EXPECT_STREQ(ini->ReadLine().String(), "y=2");
	EXPECT_STREQ(ini->GetString("[A]", "x").String(), "5");
}


TEST(ZINIFileTest, DeleteKey)
{
	Ini ini("[A]\nx=1\n[B]\nx=2\ny=3\n");
	ASSERT_TRUE(ini->GotoSection("[B]"));
	EXPECT_STREQ(ini->DeleteKey("x").String(), "x=2");
	EXPECT_STREQ(ini->ReadLine().String(), "y=3");
	EXPECT_STREQ(ini->DeleteKey("x").String(), "");
	EXPECT_STREQ(ini->DeleteKey("[C]", "y").String(), "");
	// The search from [A] runs on into [B] and deletes the y there.
	EXPECT_STREQ(ini->DeleteKey("[A]", "y").String(), "y=3");
	EXPECT_EQ(ini.AllLines(), (Lines{ "[A]", "x=1", "[B]" }));
}


struct DeleteSectionCase {
	const char* name;
	const char* text;
	const char* section;
	// True only if another header follows the deleted section, so false covers both a deleted last
	// section and one not found.
	bool result;
	Lines expected;
	const char* lineAtCursor;
};

// The deleted range runs up to the next header, indented or not, and takes the empty lines before
// it. That header loses its surrounding blanks: "  [C]  " becomes "[C]".
const DeleteSectionCase kDeleteSectionCases[] = {
	{ "middle section", "[A]\nx=1\n[B]\ny=2\n\n  [C]  \nz=3\n", "[B]", true,
		{ "[A]", "x=1", "[C]", "z=3" }, "[C]" },
	{ "first section", "[A]\nx=1\n[B]\ny=2\n", "[A]", true, { "[B]", "y=2" }, "[B]" },
	{ "last section", "[A]\nx=1\n[B]\ny=2\n", "[B]", false, { "[A]", "x=1" }, "" },
	{ "header only at the end", "[A]\nx=1\n[B]", "[B]", false, { "[A]", "x=1" }, "" },
	{ "missing section", "[A]\nx=1\n", "[B]", false, { "[A]", "x=1" }, "[A]" },
};


TEST(ZINIFileTest, DeleteSection)
{
	for (const DeleteSectionCase& test : kDeleteSectionCases) {
		SCOPED_TRACE(test.name);
		Ini ini(test.text);
		EXPECT_EQ(ini->DeleteSection(test.section), test.result);
		// Has to come before AllLines(), which moves the cursor.
		EXPECT_STREQ(ini->ReadLine().String(), test.lineAtCursor);
		EXPECT_EQ(ini.AllLines(), test.expected);
	}
}


TEST(ZINIFileTest, EditsNeverReachTheFile)
{
	TempFile file("[A]\nx=1\n");
	{
		// Destroyed at the end of this block, so the second reading would also show anything
		// written out on destruction.
		ZINIFile ini(file.Path(), B_READ_ONLY);
		ASSERT_TRUE(ini.SetKeyValue("[A]", "x", "2"));
		// False although [A] is deleted, since no header follows.
		EXPECT_FALSE(ini.DeleteSection("[A]"));
	}
	ZINIFile again(file.Path(), B_READ_ONLY);
	EXPECT_STREQ(again.GetString("[A]", "x").String(), "1");
}

}	// namespace
