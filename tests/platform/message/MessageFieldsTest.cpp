/*
 * Exercises BMessage through its public calls: items of each field type go in, come back by name
 * and index, and survive flattening to memory and to a stream. The EveryType fixture builds one
 * filled message before each of its tests and removes its temporary folder afterwards, and
 * ExpectEveryValue is the common check that a message still holds those values. The tests after
 * the fixture build small messages of their own for adding, replacing, removing, size accounting
 * and nesting depth. Many of them flatten before and after an operation and compare the bytes,
 * which shows changes that the value lookups would miss.
 */
#include <app/Message.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/DataIO.h>

namespace {

// Sizes the buffer with FlattenedSize() and lets Flatten fill exactly that much. EXPECT_EQ does
// not stop the test, so after a failed Flatten the caller still gets a string of that size and its
// own comparison has to fail.
std::string flatten(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}


// What Flatten writes to a stream, which is sized by the writing, not by
// FlattenedSize().
std::string flatten_to_stream(const BMessage& message)
{
	BMallocIO stream;
	EXPECT_EQ(message.Flatten(&stream), B_OK);
	// The length is passed explicitly because flattened bytes contain NULs, at which a string
	// built from the pointer alone would end.
	return std::string(static_cast<const char*>(stream.Buffer()), stream.BufferLength());
}


// A message with two items of every field type the program uses.
class EveryType : public testing::Test {
protected:
	// Adds the fields in an order that GetInfoAndCountNames relies on, and gives each name exactly
	// two items so that index 1 is the last valid one and index 2 the first invalid one. A failed
	// ASSERT here keeps the test body from running, while TearDown still runs.
	void SetUp() override
	{
		// The process id keeps test processes running at the same time from sharing a folder that
		// one of them would delete.
		fFolder = std::filesystem::temp_directory_path()
			/ ("message-test-" + std::to_string(getpid()));
		// Only the folder is created. The two entries inside it never exist as files, so the refs
		// have to work from the parent folder and the leaf name.
		std::filesystem::create_directories(fFolder);
		ASSERT_EQ(get_ref_for_path((fFolder / "first").c_str(), &fRefs[0]), B_OK);
		ASSERT_EQ(get_ref_for_path((fFolder / "second entry").c_str(), &fRefs[1]), B_OK);

		BMessage inner('innr');
		inner.AddString("text", "inside");
		// Stays without fields, so the second message item tests an empty nested message.
		BMessage other('othr');

		fMessage.what = 'test';
		ASSERT_EQ(fMessage.AddString("string", "first"), B_OK);
		// Goes through the BString overload, and an empty string is still an item with its own
		// index.
		ASSERT_EQ(fMessage.AddString("string", BString("")), B_OK);
		// The integer fields pair a negative number with the largest value of their width, so a
		// lost sign or a narrowed copy shows up.
		ASSERT_EQ(fMessage.AddInt8("int8", -8), B_OK);
		ASSERT_EQ(fMessage.AddInt8("int8", 127), B_OK);
		ASSERT_EQ(fMessage.AddInt16("int16", -16), B_OK);
		ASSERT_EQ(fMessage.AddInt16("int16", 32767), B_OK);
		ASSERT_EQ(fMessage.AddInt32("int32", -32), B_OK);
		ASSERT_EQ(fMessage.AddInt32("int32", 2147483647), B_OK);
		ASSERT_EQ(fMessage.AddInt64("int64", -64), B_OK);
		ASSERT_EQ(fMessage.AddInt64("int64", 9223372036854775807LL), B_OK);
		ASSERT_EQ(fMessage.AddBool("bool", true), B_OK);
		ASSERT_EQ(fMessage.AddBool("bool", false), B_OK);
		ASSERT_EQ(fMessage.AddFloat("float", 1.5f), B_OK);
		ASSERT_EQ(fMessage.AddFloat("float", -0.25f), B_OK);
		ASSERT_EQ(fMessage.AddDouble("double", 3.25), B_OK);
		// Far outside the range of a float, so a double that passed through one would not come
		// back equal.
		ASSERT_EQ(fMessage.AddDouble("double", -1e300), B_OK);
		ASSERT_EQ(fMessage.AddRect("rect", BRect(10, 20, 610, 420)), B_OK);
		// A default BRect is invalid, with its right edge left of its left edge, and has to be
		// stored as it is.
		ASSERT_EQ(fMessage.AddRect("rect", BRect()), B_OK);
		ASSERT_EQ(fMessage.AddPoint("point", BPoint(1, 2)), B_OK);
		ASSERT_EQ(fMessage.AddPoint("point", BPoint(-3, 4.5f)), B_OK);
		ASSERT_EQ(fMessage.AddMessage("message", &inner), B_OK);
		ASSERT_EQ(fMessage.AddMessage("message", &other), B_OK);
		// An address means something only within this process, which is enough here because the
		// flattened bytes are read back by the same fixture object.
		ASSERT_EQ(fMessage.AddPointer("pointer", this), B_OK);
		ASSERT_EQ(fMessage.AddPointer("pointer", NULL), B_OK);
		ASSERT_EQ(fMessage.AddRef("ref", &fRefs[0]), B_OK);
		ASSERT_EQ(fMessage.AddRef("ref", &fRefs[1]), B_OK);
		ASSERT_EQ(fMessage.AddData("raw", B_RAW_TYPE, "abc", 3, false), B_OK);
		// NULs at both ends mean that the length must come from the size argument. Anything that
		// used strlen would store nothing.
		ASSERT_EQ(fMessage.AddData("raw", B_RAW_TYPE, "\0de\0", 4, false), B_OK);
		ASSERT_EQ(fMessage.AddData("color", 'RGBC', "\1\2\3\4", 4, true), B_OK);
		// The last escape is octal, so \10 is the single byte 8 and the item has four bytes like
		// the one before it.
		ASSERT_EQ(fMessage.AddData("color", 'RGBC', "\5\6\7\10", 4, true), B_OK);
	}

	void TearDown() override
	{
		std::filesystem::remove_all(fFolder);
	}

	// Checks values with EXPECT rather than ASSERT, so one run reports each field that differs. A
	// lookup without an index reads item 0. The message passed in must descend from this fixture's
	// fMessage, since the pointer and ref checks compare with the fixture's own members.
	void ExpectEveryValue(const BMessage& message)
	{
		EXPECT_EQ(message.what, uint32('test'));
		const char* text;
		BString string;
		EXPECT_EQ(message.FindString("string", &text), B_OK);
		EXPECT_STREQ(text, "first");
		EXPECT_EQ(message.FindString("string", 1, &string), B_OK);
		EXPECT_EQ(string, "");

		int8 int8Value;
		EXPECT_EQ(message.FindInt8("int8", 1, &int8Value), B_OK);
		EXPECT_EQ(int8Value, 127);
		int16 int16Value;
		EXPECT_EQ(message.FindInt16("int16", &int16Value), B_OK);
		EXPECT_EQ(int16Value, -16);
		int32 int32Value;
		EXPECT_EQ(message.FindInt32("int32", 1, &int32Value), B_OK);
		EXPECT_EQ(int32Value, 2147483647);
		int64 int64Value;
		EXPECT_EQ(message.FindInt64("int64", 1, &int64Value), B_OK);
		EXPECT_EQ(int64Value, 9223372036854775807LL);
		bool boolValue;
		EXPECT_EQ(message.FindBool("bool", &boolValue), B_OK);
		EXPECT_TRUE(boolValue);
		EXPECT_EQ(message.FindBool("bool", 1, &boolValue), B_OK);
		EXPECT_FALSE(boolValue);
		float floatValue;
		EXPECT_EQ(message.FindFloat("float", 1, &floatValue), B_OK);
		EXPECT_EQ(floatValue, -0.25f);
		double doubleValue;
		EXPECT_EQ(message.FindDouble("double", 1, &doubleValue), B_OK);
		EXPECT_EQ(doubleValue, -1e300);
		BRect rect;
		EXPECT_EQ(message.FindRect("rect", &rect), B_OK);
		EXPECT_EQ(rect, BRect(10, 20, 610, 420));
		EXPECT_EQ(message.FindRect("rect", 1, &rect), B_OK);
		// Tests validity instead of comparing coordinates, since being invalid is what matters
		// about a default rect.
		EXPECT_FALSE(rect.IsValid());
		BPoint point;
		EXPECT_EQ(message.FindPoint("point", 1, &point), B_OK);
		EXPECT_EQ(point, BPoint(-3, 4.5f));

		BMessage inner;
		EXPECT_EQ(message.FindMessage("message", &inner), B_OK);
		EXPECT_EQ(inner.what, uint32('innr'));
		EXPECT_EQ(inner.FindString("text", &text), B_OK);
		EXPECT_STREQ(text, "inside");
		// Reuses the BMessage that was filled from item 0. IsEmpty() below therefore also proves
		// that FindMessage replaces the earlier contents instead of adding to them.
		EXPECT_EQ(message.FindMessage("message", 1, &inner), B_OK);
		EXPECT_EQ(inner.what, uint32('othr'));
		EXPECT_TRUE(inner.IsEmpty());

		void* pointer;
		EXPECT_EQ(message.FindPointer("pointer", &pointer), B_OK);
		EXPECT_EQ(pointer, this);
		EXPECT_EQ(message.FindPointer("pointer", 1, &pointer), B_OK);
		EXPECT_EQ(pointer, nullptr);

		entry_ref ref;
		EXPECT_EQ(message.FindRef("ref", 1, &ref), B_OK);
		EXPECT_EQ(ref, fRefs[1]);
		// Turns the ref back into a path, so both the folder and the leaf name, space included,
		// must have survived.
		EXPECT_STREQ(BPath(&ref).Path(), (fFolder / "second entry").c_str());

		const void* data;
		ssize_t size;
		EXPECT_EQ(message.FindData("raw", B_RAW_TYPE, 1, &data, &size), B_OK);
		EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)),
			std::string("\0de\0", 4));
		EXPECT_EQ(message.FindData("color", 'RGBC', 1, &data, &size), B_OK);
		EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "\5\6\7\10");
		bool fixedSize;
		type_code type;
		EXPECT_EQ(message.GetInfo("color", &type, &fixedSize), B_OK);
		EXPECT_TRUE(fixedSize);
		EXPECT_EQ(message.GetInfo("raw", &type, &fixedSize), B_OK);
		EXPECT_FALSE(fixedSize);
	}

	std::filesystem::path fFolder;
	entry_ref fRefs[2];
	BMessage fMessage;
};


// Reads the bytes back twice, with and without a buffer size.
TEST_F(EveryType, RoundTripsThroughMemory)
{
	std::string bytes = flatten(fMessage);
	BMessage copy;
	ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	ExpectEveryValue(copy);
	// Flattening the copy again must give identical bytes, which also covers the items and the
	// field order that ExpectEveryValue does not look at.
	EXPECT_EQ(flatten(copy), bytes);

	// Without a size, Unflatten has only the lengths inside the bytes to go by, so this form needs
	// a complete message.
	BMessage trusting;
	ASSERT_EQ(trusting.Unflatten(bytes.data()), B_OK);
	EXPECT_EQ(flatten(trusting), bytes);
}


TEST_F(EveryType, RoundTripsThroughAStream)
{
	BMallocIO stream;
	ssize_t written = 0;
	ASSERT_EQ(fMessage.Flatten(&stream, &written), B_OK);
	// The reported count, the computed size and the length of the stream must all agree.
	EXPECT_EQ(written, fMessage.FlattenedSize());
	ASSERT_EQ(stream.BufferLength(), size_t(written));

	// Writing leaves the position at the end, so without this seek Unflatten would find nothing to
	// read.
	stream.Seek(0, SEEK_SET);
	BMessage copy;
	ASSERT_EQ(copy.Unflatten(&stream), B_OK);
	ExpectEveryValue(copy);
	EXPECT_EQ(flatten(copy), flatten(fMessage));
}


TEST_F(EveryType, RefIsFlattenedAsThePath)
{
	std::string bytes = flatten(fMessage);
	std::string path = (fFolder / "second entry").string();
	EXPECT_NE(bytes.find(path), std::string::npos);
	// The path is stored without a terminating NUL. The second ref is the last item of its field,
	// so the byte after it belongs to the next field and not to another item's length.
	EXPECT_EQ(bytes.find(path + '\0'), std::string::npos);
}


TEST_F(EveryType, CopyAndAssignmentAreIndependent)
{
	BMessage copy(fMessage);
	BMessage assigned('othr');
	// Gives the target a field that the source lacks, to show that assignment replaces the
	// contents instead of merging them.
	assigned.AddInt32("gone", 1);
	assigned = fMessage;
	// Changes both copies in different ways before looking at the source. Storage shared with
	// either one would show up in fMessage as a third int32 or a missing string.
	copy.AddInt32("int32", 3);
	assigned.RemoveName("string");

	ExpectEveryValue(fMessage);
	EXPECT_EQ(flatten(BMessage(fMessage)), flatten(fMessage));
	EXPECT_FALSE(assigned.HasInt32("gone"));
}


// Runs a table of lookups against the fixture's message. A wrong type, an unknown name and an
// index out of range each have their own status, and no lookup converts between types, not even
// from double to float.
TEST_F(EveryType, WrongTypeMissingNameAndMissingIndexAnswerErrors)
{
	struct Case {
		const char* what;
		std::function<status_t(const BMessage&)> find;
		status_t expected;
	};
	// The lambdas capture these by reference as places for results. Only the returned status is
	// checked, so they need no initial values.
	int32 int32Value;
	const char* text;
	bool boolValue;
	BRect rect;
	BPoint point;
	BMessage message;
	entry_ref ref;
	void* pointer;
	float floatValue;
	const void* data;
	ssize_t size;
	// The fields hold two items each, so index 2 is the first one past the end. B_ANY_TYPE
	// switches off the type check, which is why the last case succeeds where a specific wrong type
	// would not.
	const Case kCases[] = {
		{ "int32 of a string", [&](auto& m) { return m.FindInt32("string", &int32Value); },
			B_BAD_TYPE },
		{ "string of an int32", [&](auto& m) { return m.FindString("int32", &text); },
			B_BAD_TYPE },
		{ "bool of an int8", [&](auto& m) { return m.FindBool("int8", &boolValue); },
			B_BAD_TYPE },
		{ "rect of a point", [&](auto& m) { return m.FindRect("point", &rect); },
			B_BAD_TYPE },
		{ "point of a rect", [&](auto& m) { return m.FindPoint("rect", &point); },
			B_BAD_TYPE },
		{ "message of a string", [&](auto& m) { return m.FindMessage("string", &message); },
			B_BAD_TYPE },
		{ "ref of raw data", [&](auto& m) { return m.FindRef("raw", &ref); }, B_BAD_TYPE },
		{ "float of a double", [&](auto& m) { return m.FindFloat("double", &floatValue); },
			B_BAD_TYPE },
		{ "pointer of an int64", [&](auto& m) { return m.FindPointer("int64", &pointer); },
			B_BAD_TYPE },
		{ "raw of a string",
			[&](auto& m) { return m.FindData("string", B_RAW_TYPE, &data, &size); },
			B_BAD_TYPE },
		{ "missing name", [&](auto& m) { return m.FindInt32("nothing", &int32Value); },
			B_NAME_NOT_FOUND },
		{ "names are case sensitive",
			[&](auto& m) { return m.FindInt32("INT32", &int32Value); }, B_NAME_NOT_FOUND },
		{ "index past the end", [&](auto& m) { return m.FindInt32("int32", 2, &int32Value); },
			B_BAD_INDEX },
		{ "negative index", [&](auto& m) { return m.FindString("string", -1, &text); },
			B_BAD_INDEX },
		{ "raw past the end",
			[&](auto& m) { return m.FindData("raw", B_RAW_TYPE, 2, &data, &size); },
			B_BAD_INDEX },
		{ "any type finds raw",
			[&](auto& m) { return m.FindData("raw", B_ANY_TYPE, 1, &data, &size); }, B_OK },
	};
	for (const Case& c : kCases)
		EXPECT_EQ(c.find(fMessage), c.expected) << c.what;

	EXPECT_TRUE(fMessage.HasRef("ref", 1));
	EXPECT_FALSE(fMessage.HasRef("ref", 2));
	EXPECT_FALSE(fMessage.HasInt32("string"));
	EXPECT_TRUE(fMessage.HasData("color", B_ANY_TYPE));
}


TEST_F(EveryType, GetInfoAndCountNames)
{
	// Counts names, not items: the 30 items added in SetUp lie under 15 names.
	EXPECT_EQ(fMessage.CountNames(B_ANY_TYPE), 15);
	EXPECT_EQ(fMessage.CountNames(B_STRING_TYPE), 1);
	EXPECT_EQ(fMessage.CountNames(B_UINT8_TYPE), 0);

	type_code type;
	int32 count;
	bool fixedSize;
	EXPECT_EQ(fMessage.GetInfo("raw", &type, &count, &fixedSize), B_OK);
	EXPECT_EQ(type, type_code(B_RAW_TYPE));
	EXPECT_EQ(count, 2);
	EXPECT_FALSE(fixedSize);
	EXPECT_EQ(fMessage.GetInfo("nothing", &type, &count), B_NAME_NOT_FOUND);

	const char* name;
	// With B_ANY_TYPE the index follows the order of adding, from 0: string, int8, int16.
	EXPECT_EQ(fMessage.GetInfo(B_ANY_TYPE, 2, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "int16");
	EXPECT_EQ(type, type_code(B_INT16_TYPE));
	// Selects the overload that takes a char** for the name.
	char* mutableName;
	EXPECT_EQ(fMessage.GetInfo(B_REF_TYPE, 0, &mutableName, &type, &count), B_OK);
	EXPECT_STREQ(mutableName, "ref");
	// A type that occurs answers B_BAD_INDEX once its fields run out, while a type with no field
	// at all answers B_BAD_TYPE, as the next line shows.
	EXPECT_EQ(fMessage.GetInfo(B_REF_TYPE, 1, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(fMessage.GetInfo(B_UINT8_TYPE, 0, &name, &type), B_BAD_TYPE);
}


// Each refused add must return its status and also leave the message byte for byte as it was, so a
// new name such as "short" may not stay behind as an empty field.
TEST(MessageAdd, RefusesItemsTheFieldCannotHold)
{
	BMessage message;
	ASSERT_EQ(message.AddInt32("count", 1), B_OK);
	ASSERT_EQ(message.AddData("color", 'RGBC', "\1\2\3\4", 4, true), B_OK);
	BMessage garbage;
	// One character over the longest name allowed. The last line of the test drops one character
	// and expects success, so the limit itself is still accepted.
	std::string longName(size_t(B_FIELD_NAME_LENGTH) + 1, 'n');

	struct Case {
		const char* what;
		std::function<status_t()> add;
		status_t expected;
	};
	// A size of 3 for "abc" leaves out the terminating NUL that a string item must include. The 17
	// bytes offered as a message are long enough for a header, so they are refused for what they
	// contain.
	const Case kCases[] = {
		{ "another type under a name", [&] { return message.AddString("count", "1"); },
			B_BAD_TYPE },
		{ "another size in a fixed field",
			[&] { return message.AddData("color", 'RGBC', "\1\2\3", 3, true); }, B_BAD_VALUE },
		{ "int32 of three bytes",
			[&] { return message.AddData("short", B_INT32_TYPE, "abc", 3); }, B_BAD_VALUE },
		{ "string without its end",
			[&] { return message.AddData("text", B_STRING_TYPE, "abc", 3, false); },
			B_BAD_VALUE },
		{ "message that is no message",
			[&] { return message.AddData("sub", B_MESSAGE_TYPE, "abcdefghijklmnopq", 17); },
			B_BAD_VALUE },
		{ "no name", [&] { return message.AddInt32(NULL, 1); }, B_BAD_VALUE },
		{ "too long a name", [&] { return message.AddInt32(longName.c_str(), 1); },
			B_BAD_VALUE },
		{ "no string", [&] { return message.AddString("text", (const char*)NULL); },
			B_BAD_VALUE },
		{ "negative size", [&] { return message.AddData("raw", B_RAW_TYPE, "a", -1); },
			B_BAD_VALUE },
	};
	std::string before = flatten(message);
	for (const Case& c : kCases) {
		EXPECT_EQ(c.add(), c.expected) << c.what;
		EXPECT_EQ(flatten(message), before) << c.what;
	}
	EXPECT_EQ(message.AddInt32(longName.substr(1).c_str(), 1), B_OK);
}


// Replace never creates anything: the name, the type and the index must already match an item.
// Both fields hold one item, so index 1 is already out of range.
TEST(MessageReplace, FailsOnAMissingItemAndLeavesTheMessage)
{
	BMessage message('repl');
	message.AddData("SysMsg", B_RAW_TYPE, "one", 3, false);
	message.AddInt32("count", 7);
	std::string before = flatten(message);

	EXPECT_EQ(message.ReplaceData("SysMsg", B_RAW_TYPE, 1, "two", 3), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceData("SysMsg", B_RAW_TYPE, -1, "two", 3), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceData("Other", B_RAW_TYPE, 0, "two", 3), B_NAME_NOT_FOUND);
	// Size 4 includes the NUL, so the data is a proper string and the type is the only thing
	// wrong.
	EXPECT_EQ(message.ReplaceData("SysMsg", B_STRING_TYPE, 0, "two", 4), B_BAD_TYPE);
	EXPECT_EQ(message.ReplaceInt32("count", 1, 8), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceData("count", B_INT32_TYPE, 0, "ab", 2), B_BAD_VALUE);
	EXPECT_EQ(message.ReplaceString("count", "8"), B_BAD_TYPE);
	EXPECT_EQ(flatten(message), before);
}


TEST(MessageReplace, ChangesOneItemOfAnySize)
{
	BMessage message;
	for (const char* item : { "first", "second", "third" })
		message.AddData("SysMsg", B_RAW_TYPE, item, ssize_t(strlen(item)), false);
	message.AddString("after", "kept");

	// Item 1 goes from 6 bytes to 25, then to 0, then to 3, so it grows, becomes empty and grows
	// again between two neighbours that must not change.
	const char* kReplacements[] = { "a much longer second item", "", "2nd" };
	for (const char* replacement : kReplacements) {
		ASSERT_EQ(message.ReplaceData("SysMsg", B_RAW_TYPE, 1, replacement,
			ssize_t(strlen(replacement))), B_OK);
		const char* kExpected[] = { "first", replacement, "third" };
		for (int32 i = 0; i < 3; i++) {
			const void* data;
			ssize_t size;
			ASSERT_EQ(message.FindData("SysMsg", B_RAW_TYPE, i, &data, &size), B_OK);
			EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), kExpected[i]);
		}
		// Resizing an item must also correct the computed size, which is compared with what is
		// really written.
		EXPECT_EQ(message.FlattenedSize(), ssize_t(flatten_to_stream(message).size()));
	}

	message.AddRect("frame", BRect(0, 0, 5, 5));
	ASSERT_EQ(message.ReplaceRect("frame", BRect(1, 2, 3, 4)), B_OK);
	BRect rect;
	EXPECT_EQ(message.FindRect("frame", &rect), B_OK);
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	BMessage inner('innr');
	message.AddMessage("inner", &inner);
	// The nested message grows after it was added, so the replacement is larger than the item it
	// takes the place of.
	inner.AddInt32("grown", 1);
	ASSERT_EQ(message.ReplaceMessage("inner", &inner), B_OK);
	BMessage found;
	EXPECT_EQ(message.FindMessage("inner", &found), B_OK);
	EXPECT_TRUE(found.HasInt32("grown"));
	const char* text;
	// This field was added behind the resized one, so an error in moving bytes would damage it.
	EXPECT_EQ(message.FindString("after", &text), B_OK);
	EXPECT_STREQ(text, "kept");
}


// FindData hands out a pointer into the message itself, and that pointer goes straight back into
// AddData and ReplaceData. Both must take the bytes before their own storage moves or is released.
TEST(MessageAdd, TakesItsOwnItemsAgain)
{
	BMessage message;
	std::string first(1000, 'a');
	message.AddData("SysMsg", B_RAW_TYPE, first.data(), ssize_t(first.size()), false);
	message.AddData("SysMsg", B_RAW_TYPE, "short", 5, false);
	// Looks the item up again on each round, because the add before may have moved the storage and
	// left the old pointer stale. Twenty more items of 1000 bytes make the field grow repeatedly.
	for (int i = 0; i < 20; i++) {
		const void* data;
		ssize_t size;
		ASSERT_EQ(message.FindData("SysMsg", B_RAW_TYPE, 0, &data, &size), B_OK);
		ASSERT_EQ(message.AddData("SysMsg", B_RAW_TYPE, data, size, false), B_OK);
	}
	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("SysMsg", B_RAW_TYPE, 0, &data, &size), B_OK);
	// Item 1 grows from 5 bytes to 1000, with item 0 of the same field as its source.
	ASSERT_EQ(message.ReplaceData("SysMsg", B_RAW_TYPE, 1, data, size), B_OK);
	ASSERT_EQ(message.FindData("SysMsg", B_RAW_TYPE, 1, &data, &size), B_OK);
	// Reads from the second byte of item 1 while item 0 shrinks from 1000 bytes to 999.
	ASSERT_EQ(message.ReplaceData("SysMsg", B_RAW_TYPE, 0, static_cast<const char*>(data) + 1,
		size - 1), B_OK);

	int32 count;
	type_code type;
	ASSERT_EQ(message.GetInfo("SysMsg", &type, &count), B_OK);
	// Two items from the start and twenty from the loop.
	ASSERT_EQ(count, 22);
	for (int32 i = 0; i < count; i++) {
		ASSERT_EQ(message.FindData("SysMsg", B_RAW_TYPE, i, &data, &size), B_OK);
		EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)),
			i == 0 ? first.substr(1) : first) << i;
	}
}


TEST(MessageRemove, RemovesItemsAndFields)
{
	BMessage message('rmvd');
	for (const char* item : { "a", "bb", "ccc" })
		message.AddData("SysMsg", B_RAW_TYPE, item, ssize_t(strlen(item)), false);
	message.AddInt32("count", 1);
	message.AddInt32("count", 2);

	// Later items move down to close the gap, so "ccc" is found at index 1 afterwards and index 2
	// no longer exists.
	ASSERT_EQ(message.RemoveData("SysMsg", 1), B_OK);
	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("SysMsg", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "ccc");
	EXPECT_EQ(message.RemoveData("SysMsg", 2), B_BAD_INDEX);
	EXPECT_EQ(message.RemoveData("nothing"), B_NAME_NOT_FOUND);

	ASSERT_EQ(message.RemoveData("count", 0), B_OK);
	int32 value;
	EXPECT_EQ(message.FindInt32("count", &value), B_OK);
	EXPECT_EQ(value, 2);
	// Removing the last item of a field removes its name too, so only "SysMsg" is counted below.
	ASSERT_EQ(message.RemoveData("count"), B_OK);
	EXPECT_FALSE(message.HasInt32("count"));
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);

	EXPECT_EQ(message.RemoveName("nothing"), B_NAME_NOT_FOUND);
	ASSERT_EQ(message.RemoveName("SysMsg"), B_OK);
	EXPECT_TRUE(message.IsEmpty());
	// Losing all its fields does not change the message's what.
	EXPECT_EQ(message.what, uint32('rmvd'));
}


TEST(MessageFlattenedSize, EqualsTheBytesWrittenAfterEveryChange)
{
	BMessage message('size');
	BMessage inner('innr');
	inner.AddString("text", "inside");
	// The changes run in this order on one message and build on each other: replacing "text" at
	// index 1 needs both strings added before. The 10 and 4 that end two of the AddData calls are
	// hints for how many items to expect and may not affect the size. One change puts the message
	// into itself.
	const std::function<void()> kChanges[] = {
		[&] { message.AddString("text", "hello"); },
		[&] { message.AddString("text", BString("second")); },
		[&] { message.AddInt8("int8", 1); },
		[&] { message.AddInt16("int16", 1); },
		[&] { message.AddInt32("int32", 1); },
		[&] { message.AddInt64("int64", 1); },
		[&] { message.AddBool("bool", true); },
		[&] { message.AddFloat("float", 1); },
		[&] { message.AddDouble("double", 1); },
		[&] { message.AddRect("rect", BRect(1, 2, 3, 4)); },
		[&] { message.AddPoint("point", BPoint(1, 2)); },
		[&] { message.AddMessage("message", &inner); },
		[&] { message.AddPointer("pointer", &message); },
		[&] { message.AddData("raw", B_RAW_TYPE, "abc", 3, false, 10); },
		[&] { message.AddData("raw", B_RAW_TYPE, "", 0, false); },
		[&] { message.AddData("fixed", 'FIXD', "12345678", 8, true, 4); },
		[&] { message.ReplaceString("text", 1, "a longer second text"); },
		[&] { message.ReplaceData("raw", B_RAW_TYPE, 0, "x", 1); },
		[&] { message.ReplaceInt32("int32", 5); },
		[&] { message.ReplaceMessage("message", &message); },
		[&] { message.RemoveData("text", 0); },
		[&] { message.RemoveData("raw", 1); },
		[&] { message.RemoveName("int8"); },
		[&] { message.what = 'othr'; },
		[&] { message.MakeEmpty(); },
		[&] { message.AddData("SysMsg", B_RAW_TYPE, "after", 5, false); },
	};
	EXPECT_EQ(message.FlattenedSize(), ssize_t(flatten_to_stream(message).size()));
	// Matches the index in kChanges, so a failure names the change that caused it.
	int step = 0;
	for (const auto& change : kChanges) {
		change();
		// Taken from the stream, because a buffer sized by FlattenedSize() could not show that
		// FlattenedSize() is wrong.
		std::string bytes = flatten_to_stream(message);
		ASSERT_EQ(message.FlattenedSize(), ssize_t(bytes.size())) << "after change " << step;
		BMessage back;
		ASSERT_EQ(back.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK)
			<< "after change " << step;
		EXPECT_EQ(flatten(back), bytes) << "after change " << step;
		EXPECT_EQ(flatten(message), bytes) << "after change " << step;
		step++;
	}
}


TEST(MessageFlatten, RefusesTooSmallABuffer)
{
	BMessage message('smll');
	message.AddString("text", "hello");
	// The full form takes 58 bytes: 16 for the message header, 28 for the field header, 4 for the
	// name and 10 for the item with its length and NUL. The buffer has 57.
	std::string bytes(size_t(message.FlattenedSize()) - 1, '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_BAD_VALUE);
	// The cast picks the buffer overload over the stream one, and 100 bytes would be enough, so
	// the null pointer alone causes the refusal.
	EXPECT_EQ(message.Flatten((char*)NULL, 100), B_BAD_VALUE);
}


TEST(MessageDepth, AddMessageRefusesNestingPastTheBound)
{
	BMessage deepest;
	// An unnested message counts as one level and each round wraps it in another, so after
	// B_MESSAGE_MAX_DEPTH - 1 rounds it is exactly as deep as allowed.
	for (int32 depth = 1; depth < B_MESSAGE_MAX_DEPTH; depth++) {
		BMessage outer;
		ASSERT_EQ(outer.AddMessage("inner", &deepest), B_OK) << depth;
		deepest = outer;
	}
	BMessage tooDeep;
	EXPECT_EQ(tooDeep.AddMessage("inner", &deepest), B_BAD_VALUE);

	// The reader must accept the same depth as the writer, or a message that could be built could
	// not be loaded again.
	std::string bytes = flatten(deepest);
	BMessage back;
	EXPECT_EQ(back.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
}

}	// namespace
