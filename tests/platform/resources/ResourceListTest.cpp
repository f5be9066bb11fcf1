/*
 * Checks ResourceList, whose Parse() turns lines of type, id, name, data kind and value into
 * resources and whose Pack() lays these out as one block of bytes. The fixture gives each test a
 * new folder of small input files, which the kinds file, text and icon read by name. The tests
 * cover the bytes of each kind, the list of files read, and the refusal of faulty lists with the
 * line at fault.
 */
#include <rescomp/ResourceList.h>

#include <app/Message.h>
#include <support/TypeConstants.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using BPrivate::ResourceList;

namespace {

std::vector<uint8> Bytes(const std::string& text)
{
	// Adds no terminator: where a NUL is expected, the caller passes a string that contains it.
	return std::vector<uint8>(text.begin(), text.end());
}


// A folder with the files that lists name.
class ResourceListTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "vp-rescomp-XXXXXX")
			.string();
		// mkdtemp() replaces the X's in place, so the folder's name is known only after this call.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fFolder = pattern;
		// The length is needed because of the zero in the middle; without it the file would hold
		// one byte.
		Write("blob.bin", std::string("\x01\x00\x02", 3));
		Write("hello.txt", "hello");
		// Four pixels wide, so the compiled rows need no padding: 0 255 0 255, then 255 0 255 0.
		Write("dot.icon", "k #000000\n. none\npixels\nk.k.\n.k.k\n");
	}

	void TearDown() override
	{
		std::filesystem::remove_all(fFolder);
	}

	void Write(const std::string& name, const std::string& content)
	{
		// The stream is a temporary: it is flushed and closed at the end of the statement, before
		// any Parse() reads the file.
		std::ofstream(fFolder + "/" + name, std::ios::binary) << content;
	}

	std::string fFolder;
};

}	// namespace


TEST_F(ResourceListTest, EachDataKindGivesItsBytes)
{
	struct Case {
		const char* list;
		uint32 type;
		int32 id;
		const char* name;
		std::vector<uint8> data;
	};
	// The kinds string and text add a NUL, file adds nothing. An int32 is stored low byte first:
	// 258 is 0x0102, hence 2, 1, 0, 0. It also takes unsigned values up to 0xffffffff. A type may
	// be a plain number such as 1234.
	const Case kCases[] = {
		{ "'CSTR' 1 \"sig\" string \"a\\\"b\"", 'CSTR', 1, "sig", Bytes(std::string("a\"b\0", 4)) },
		{ "'LONG' -3 \"\" int32 258", 'LONG', -3, "", { 2, 1, 0, 0 } },
		{ "'APPF' 1 \"flags\" int32 0xffffffff", 'APPF', 1, "flags", { 255, 255, 255, 255 } },
		{ "1234 7 \"raw\" file \"blob.bin\"", 1234, 7, "raw", { 1, 0, 2 } },
		{ "'TEXT' 2 \"t\" text \"hello.txt\"", 'TEXT', 2, "t", Bytes(std::string("hello\0", 6)) },
		{ "# a comment\n'MICN' 9 \"i\" icon \"dot.icon\" # and another",
			'MICN', 9, "i", { 0, 255, 0, 255, 255, 0, 255, 0 } },
	};
	for (const Case& test : kCases) {
		ResourceList list;
		std::string error;
		ASSERT_TRUE(list.Parse(test.list, fFolder, &error)) << test.list << ": " << error;
		ASSERT_EQ(list.Resources().size(), 1u) << test.list;
		const ResourceList::Resource& resource = list.Resources()[0];
		EXPECT_EQ(resource.type, test.type) << test.list;
		EXPECT_EQ(resource.id, test.id) << test.list;
		EXPECT_EQ(resource.name, test.name) << test.list;
		EXPECT_EQ(resource.data, test.data) << test.list;
	}
}


TEST_F(ResourceListTest, MessageDataIsAFlattenedMessage)
{
	ResourceList list;
	std::string error;
	// The name "class" comes twice and makes one field of two items, in list order: index 1 is
	// "BView".
	ASSERT_TRUE(list.Parse("'ARCV' 1 \"item\" message 'abcd' {\n"
		"\t\"class\" string \"DBView\"\n"
		"\t\"class\" string \"BView\"\n"
		"\t\"count\" int32 -5\n"
		"\t\"shown\" bool true\n"
		"\t\"ratio\" float 0.5\n"
		"}\n", fFolder, &error)) << error;
	ASSERT_EQ(list.Resources().size(), 1u);

	BMessage message;
	const std::vector<uint8>& data = list.Resources()[0].data;
	ASSERT_EQ(message.Unflatten((const char*)data.data()), B_OK);
	EXPECT_EQ(message.what, (uint32)'abcd');
	const char* text = NULL;
	ASSERT_EQ(message.FindString("class", 1, &text), B_OK);
	EXPECT_STREQ(text, "BView");
	int32 count = 0;
	ASSERT_EQ(message.FindInt32("count", &count), B_OK);
	EXPECT_EQ(count, -5);
	bool shown = false;
	ASSERT_EQ(message.FindBool("shown", &shown), B_OK);
	EXPECT_TRUE(shown);
	float ratio = 0;
	ASSERT_EQ(message.FindFloat("ratio", &ratio), B_OK);
	// 0.5 has an exact binary form, so plain equality holds.
	EXPECT_EQ(ratio, 0.5f);
}


TEST_F(ResourceListTest, InputsNameEveryFileRead)
{
	ResourceList list;
	std::string error;
	ASSERT_TRUE(list.Parse("'RAWT' 1 \"a\" file \"blob.bin\"\n'MICN' 2 \"b\" icon \"dot.icon\"\n"
		"'CSTR' 3 \"c\" string \"inline\"", fFolder, &error)) << error;
	// Inputs are full paths in the order of the list; the inline string adds none.
	EXPECT_EQ(list.Inputs(), (std::vector<std::string>{ fFolder + "/blob.bin",
		fFolder + "/dot.icon" }));
	EXPECT_EQ(list.Resources().size(), 3u);
}


TEST_F(ResourceListTest, MistakesAreReportedWithTheirLine)
{
	struct Case {
		const char* list;
		const char* error;		// the start of the message
	};
	const Case kCases[] = {
		{ "'ICO' 1 \"a\" string \"x\"", "line 1: a type code is four" },
		{ "\n'CSTR' one \"a\" string \"x\"", "line 2: a resource id" },
		{ "'CSTR' 1 a string \"x\"", "line 1: a resource name" },
		{ "'CSTR' 1 \"a\" blob \"x\"", "line 1: unknown data kind blob" },
		{ "'CSTR' 1 \"a\" string \"x", "line 1: a string has no end" },
		{ "'CSTR' 1 \"a\" string \"x\\q\"", "line 1: unknown escape" },
		{ "'LONG' 1 \"a\" int32 4294967296", "line 1: int32 takes" },
		{ "'RAWT' 1 \"a\" file \"missing.bin\"", "line 1: cannot read" },
		{ "'CSTR' 1 \"a\" string \"x\"\n'CSTR' 1 \"b\" string \"y\"", "line 2: type and id 1" },
		{ "'ARCV' 1 \"a\" message 0 \"f\" string \"x\" }", "line 1: a message's fields" },
		{ "'ARCV' 1 \"a\" message 0 {\n\"f\" int32 \"x\"\n}", "line 2: field \"f\"" },
		{ "'ARCV' 1 \"a\" message 0 {\n\"f\" string \"x\"\n", "line 3: a field name" },
		{ "'CSTR' 1 \"a\"", "line 1: a data kind" },
	};
	for (const Case& test : kCases) {
		ResourceList list;
		std::string error;
		EXPECT_FALSE(list.Parse(test.list, fFolder, &error)) << test.list;
		EXPECT_EQ(error.rfind(test.error, 0), 0u) << test.list << " gave: " << error;
		// Holds for the duplicate too, whose first line was good: a failed Parse() leaves no
		// resources behind.
		EXPECT_TRUE(list.Resources().empty());
	}
}


// Names are read back as C strings: one with a NUL inside would be found
// under another name than the one listed.
TEST_F(ResourceListTest, QuotedTextsHoldNoNulByte)
{
	using namespace std::string_literals;
	// The s suffix keeps the whole literal; a string made from a plain char pointer would end at
	// the NUL. The three lists put it in a resource name, a string value and a field name.
	const std::string kLists[] = {
		"'MIMS' 1 \"BEOS:APP_\0G\" string \"x\""s,
		"'CSTR' 1 \"a\" string \"x\0y\""s,
		"'ARCV' 1 \"a\" message 0 {\n\"f\0g\" int32 1\n}"s,
	};
	for (const std::string& text : kLists) {
		ResourceList list;
		std::string error;
		EXPECT_FALSE(list.Parse(text, fFolder, &error));
		EXPECT_NE(error.find("a string cannot hold a NUL byte"), std::string::npos) << error;
		EXPECT_TRUE(list.Resources().empty());
	}
}


TEST(ResourceListPack, PacksHeaderThenEachResource)
{
	ResourceList list;
	std::string error;
	ASSERT_TRUE(list.Parse("'ABCD' 2 \"nm\" string \"x\"", ".", &error)) << error;
	// Numbers are 32 bits, low byte first, so the type 'ABCD' reads D C B A. The header ends with
	// the count, 1. After the type come id, name length and data length, each 2 here, then "nm"
	// without a terminator and the data "x" with its NUL.
	const std::vector<uint8> expected = {
		'V', 'R', 'E', 'S', 1, 0, 0, 0, 1, 0, 0, 0,
		'D', 'C', 'B', 'A', 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
		'n', 'm', 'x', 0 };
	EXPECT_EQ(list.Pack(), expected);
}
