// The flattened form as docs/message-format.md describes it: bytes built by
// hand from that description, damaged inputs, and the append rule.
#include <app/Message.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <support/DataIO.h>

namespace {

// Flag of a field whose items all have the item size given in its header and therefore carry no
// length of their own.
const uint32 kFixed = 1;

// Copies the value in the machine's own byte order, as append_by_hand also reads and writes it.
std::string u32(uint32 value)
{
	return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}


std::string u64(uint64 value)
{
	return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}


// Builds the 16 bytes that start a message, with the field count at offset 12. The magic and
// version can be replaced to make headers that must be refused.
std::string header(uint32 what, uint32 fieldCount, const char* magic = "VMSG",
	uint32 version = 1)
{
	return std::string(magic, 4) + u32(version) + u32(what) + u32(fieldCount);
}


// Puts 28 bytes before the name: the item count lies at offset 8, the data size at 16 and the name
// length at 24. An int32 field named "ActiveLog" thus takes 28 + 9 + 4 = 41 bytes.
std::string field(type_code type, uint32 flags, uint32 count, uint32 itemSize,
	const std::string& name, const std::string& data)
{
	return u32(type) + u32(flags) + u32(count) + u32(itemSize) + u64(data.size())
		+ u32(uint32(name.size())) + name + data;
}


// The same with a data size that need not match the data.
std::string field_sized(type_code type, uint32 flags, uint32 count, uint32 itemSize,
	uint64 dataSize, const std::string& name, const std::string& data)
{
	return u32(type) + u32(flags) + u32(count) + u32(itemSize) + u64(dataSize)
		+ u32(uint32(name.size())) + name + data;
}


// Lays out the data of a variable field, where a 4-byte length precedes each item. "one" and an
// empty item give 7 + 4 = 11 bytes.
std::string items(std::initializer_list<std::string> list)
{
	std::string data;
	for (const std::string& item : list)
		data += u32(uint32(item.size())) + item;
	return data;
}


std::string flatten(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}


// A message holding the given bytes as its one message item.
std::string wrap(const std::string& inner)
{
	// Each call adds one level of nesting, and the inner bytes go in unchecked, so they may be
	// damaged on purpose.
	return header('wrap', 1) + field(B_MESSAGE_TYPE, 0, 1, 0, "inner", items({ inner }));
}


// "SysMsg" has to stay the last field and hold exactly one item: the append tests extend the last
// field and count from that one item.
BMessage sample()
{
	BMessage message('smpl');
	message.AddString("Lang", "[LANG01]");
	message.AddRect("mainWindow::Frame", BRect(50, 60, 650, 460));
	message.AddInt32("ActiveLog", 3);
	BMessage state('clvs');
	state.AddFloat("width", 80);
	message.AddMessage("ListState", &state);
	message.AddBool("BubbleHelp", true);
	message.AddData("SysMsg", B_RAW_TYPE, "<13>Jan  5 09:03:07 alpha 0:disk full", 37, false);
	return message;
}


TEST(MessageFormat, HandBuiltBytesMatchFlatten)
{
	BMessage message('ap01');
	message.AddInt32("ActiveLog", 7);
	message.AddString("Lang", "[LANG01]");
	message.AddData("SysMsg", B_RAW_TYPE, "one", 3, false);
	message.AddData("SysMsg", B_RAW_TYPE, "", 0, false);

	int32 seven = 7;
	// Fields follow in the order they were added. The string item is 9 bytes long because its NUL
	// is stored, while raw items have no terminator. The total is 16 + 41 + 45 + 45 = 147 bytes.
	std::string expected = header('ap01', 3)
		+ field(B_INT32_TYPE, kFixed, 1, 4, "ActiveLog",
			std::string(reinterpret_cast<const char*>(&seven), 4))
		+ field(B_STRING_TYPE, 0, 1, 0, "Lang", items({ std::string("[LANG01]", 9) }))
		+ field(B_RAW_TYPE, 0, 2, 0, "SysMsg", items({ "one", "" }));
	EXPECT_EQ(flatten(message), expected);
	EXPECT_EQ(message.FlattenedSize(), ssize_t(expected.size()));
}


TEST(MessageFormat, DamagedInputsAnswerErrorsAndLeaveTheMessage)
{
	std::string rawField = field(B_RAW_TYPE, 0, 1, 0, "SysMsg", items({ "abc" }));
	// A header without fields is the first level, and the loop wraps it up to the deepest nesting
	// allowed. The check after the loop proves that this depth loads, so the last case below fails
	// only for the one extra level.
	std::string deep = header('leaf', 0);
	for (int32 depth = 1; depth < B_MESSAGE_MAX_DEPTH; depth++)
		deep = wrap(deep);
	ASSERT_EQ(BMessage().Unflatten(deep.data(), ssize_t(deep.size())), B_OK);

	struct Case {
		const char* what;
		std::string bytes;
		status_t expected;
	};
	// Bytes that do not begin with the right magic and version answer B_NOT_A_MESSAGE; once those
	// fit, any damage in this table is B_BAD_DATA. items({ "abc" }) takes 7 bytes, so data sizes
	// of 8 and 6 miss by one in each direction. The huge fixed count is chosen so that 0x40000000
	// items of 4 bytes equal the stated 0x100000000, a product that would wrap to 0 in 32 bits.
	const Case kCases[] = {
		{ "empty", "", B_NOT_A_MESSAGE },
		{ "three bytes", "VMS", B_NOT_A_MESSAGE },
		{ "plain text", "<13>Jan  5 09:03:07 alpha 0:disk full\n", B_NOT_A_MESSAGE },
		{ "wrong magic", header(0, 0, "VMSH"), B_NOT_A_MESSAGE },
		{ "the platform's own magic", header(0, 0, "1FMB"), B_NOT_A_MESSAGE },
		{ "later version", header(0, 0, "VMSG", 2), B_NOT_A_MESSAGE },
		{ "header cut short", header(0, 0).substr(0, 12), B_BAD_DATA },
		{ "more fields than bytes", header(0, 2) + rawField, B_BAD_DATA },
		{ "huge field count", header(0, 0xffffffff) + rawField, B_BAD_DATA },
		{ "huge item count", header(0, 1)
			+ field_sized(B_RAW_TYPE, 0, 0xffffffff, 0, 7, "SysMsg", items({ "abc" })),
			B_BAD_DATA },
		{ "huge fixed item count", header(0, 1)
			+ field_sized(B_INT32_TYPE, kFixed, 0x40000000, 4, 0x100000000ULL, "n", "abcd"),
			B_BAD_DATA },
		{ "huge data size", header(0, 1)
			+ field_sized(B_RAW_TYPE, 0, 1, 0, 0xffffffffffffffffULL, "SysMsg", items({ "abc" })),
			B_BAD_DATA },
		{ "data size past the end", header(0, 1)
			+ field_sized(B_RAW_TYPE, 0, 1, 0, 8, "SysMsg", items({ "abc" })), B_BAD_DATA },
		{ "data size short of the items", header(0, 1)
			+ field_sized(B_RAW_TYPE, 0, 1, 0, 6, "SysMsg", items({ "abc" })) + "x",
			B_BAD_DATA },
		{ "bytes left after the items", header(0, 1)
			+ field_sized(B_RAW_TYPE, 0, 1, 0, 8, "SysMsg", items({ "abc" }) + "x"),
			B_BAD_DATA },
		{ "huge item length", header(0, 1)
			+ field(B_RAW_TYPE, 0, 1, 0, "SysMsg", u32(0xfffffff0) + "abc"), B_BAD_DATA },
		{ "no items", header(0, 1) + field(B_RAW_TYPE, 0, 0, 0, "SysMsg", ""), B_BAD_DATA },
		{ "huge name length", header(0, 1)
			+ u32(B_RAW_TYPE) + u32(0) + u32(1) + u32(0) + u64(7) + u32(0xffffffff) + "SysMsg",
			B_BAD_DATA },
		{ "name longer than names may be", header(0, 1)
			+ field(B_RAW_TYPE, 0, 1, 0, std::string(256, 'n'), items({ "abc" })), B_BAD_DATA },
		{ "NUL in a name", header(0, 1)
			+ field(B_RAW_TYPE, 0, 1, 0, std::string("Sys\0Msg", 7), items({ "abc" })),
			B_BAD_DATA },
		{ "the same name twice", header(0, 2) + rawField + rawField, B_BAD_DATA },
		{ "unknown flags", header(0, 1) + field(B_RAW_TYPE, 2, 1, 0, "SysMsg", items({ "a" })),
			B_BAD_DATA },
		{ "item size in a variable field", header(0, 1)
			+ field(B_RAW_TYPE, 0, 1, 7, "SysMsg", items({ "abc" })), B_BAD_DATA },
		{ "fixed field without item size", header(0, 1)
			+ field(B_RAW_TYPE, kFixed, 1, 0, "raw", ""), B_BAD_DATA },
		{ "fixed data not count times size", header(0, 1)
			+ field(B_RAW_TYPE, kFixed, 2, 3, "raw", "abcde"), B_BAD_DATA },
		{ "int32 of two bytes", header(0, 1) + field(B_INT32_TYPE, kFixed, 1, 2, "n", "ab"),
			B_BAD_DATA },
		{ "rect of variable size", header(0, 1)
			+ field(B_RECT_TYPE, 0, 1, 0, "frame", items({ std::string(16, '\0') })),
			B_BAD_DATA },
		{ "string without its end", header(0, 1)
			+ field(B_STRING_TYPE, 0, 1, 0, "Lang", items({ "abc" })), B_BAD_DATA },
		{ "empty string item", header(0, 1)
			+ field(B_STRING_TYPE, 0, 1, 0, "Lang", items({ "" })), B_BAD_DATA },
		{ "fixed-size string", header(0, 1)
			+ field(B_STRING_TYPE, kFixed, 1, 4, "Lang", std::string("abc\0", 4)), B_BAD_DATA },
		{ "ref holding a NUL", header(0, 1)
			+ field(B_REF_TYPE, 0, 1, 0, "ref", items({ std::string("/a\0b", 4) })),
			B_BAD_DATA },
		{ "message item that is not one", header(0, 1)
			+ field(B_MESSAGE_TYPE, 0, 1, 0, "ListState", items({ "not a message" })),
			B_BAD_DATA },
		{ "message item cut short", wrap(header(0, 1) + rawField.substr(0, 20)), B_BAD_DATA },
		{ "message item with bytes after it", wrap(header(0, 0) + "x"), B_BAD_DATA },
		{ "nesting one level too deep", wrap(deep), B_BAD_DATA },
	};

	// The target starts out filled, so a reader that cleared or partly overwrote it before finding
	// the damage would be noticed.
	BMessage previous = sample();
	std::string previousBytes = flatten(previous);
	for (const Case& c : kCases) {
		BMessage message = previous;
		EXPECT_EQ(message.Unflatten(c.bytes.data(), ssize_t(c.bytes.size())), c.expected)
			<< c.what;
		EXPECT_EQ(flatten(message), previousBytes) << c.what;

		// The stream form reads the same bytes in its own way and must give the same status, again
		// without touching the message.
		BMemoryIO stream(c.bytes.data(), c.bytes.size());
		EXPECT_EQ(message.Unflatten(&stream), c.expected) << c.what << " (stream)";
		EXPECT_EQ(flatten(message), previousBytes) << c.what << " (stream)";
	}
}


TEST(MessageFormat, TruncationAtEveryByteAnswersAnError)
{
	std::string bytes = flatten(sample());
	BMessage previous('prev');
	previous.AddInt32("kept", 1);
	std::string previousBytes = flatten(previous);

	// Covers each shorter length, from nothing to one byte missing. Only success is ruled out,
	// because the status depends on whether the cut falls in the first bytes or later.
	for (size_t length = 0; length < bytes.size(); length++) {
		BMessage message = previous;
		EXPECT_NE(message.Unflatten(bytes.data(), ssize_t(length)), B_OK) << length;
		BMemoryIO stream(bytes.data(), length);
		EXPECT_NE(message.Unflatten(&stream), B_OK) << length;
		EXPECT_EQ(flatten(message), previousBytes) << length;
	}
	// The uncut bytes load, so the failures above come from the cutting alone.
	BMessage message;
	EXPECT_EQ(message.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
}


TEST(MessageFormat, BytesAfterTheMessageAreLeftAlone)
{
	BMessage first = sample();
	BMessage second('scnd');
	second.AddString("text", "second");
	BMallocIO stream;
	ASSERT_EQ(first.Flatten(&stream), B_OK);
	ASSERT_EQ(second.Flatten(&stream), B_OK);

	stream.Seek(0, SEEK_SET);
	BMessage message;
	ASSERT_EQ(message.Unflatten(&stream), B_OK);
	EXPECT_EQ(flatten(message), flatten(first));
	// The reader must stop exactly at the end of the first message. Had it read ahead, the next
	// Unflatten would start inside the second one.
	EXPECT_EQ(stream.Position(), first.FlattenedSize());
	ASSERT_EQ(message.Unflatten(&stream), B_OK);
	EXPECT_EQ(flatten(message), flatten(second));

	// The buffer form accepts a size larger than the message and ignores the rest.
	std::string bytes = flatten(first) + "trailing";
	ASSERT_EQ(message.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(flatten(message), flatten(first));
}


// Finds the last field the way docs/message-format.md tells a writer to,
// appends the new items' bytes and patches the counts.
void append_by_hand(std::string* bytes, const std::string& newItems, uint32 newCount)
{
	// The message must hold at least one field, and the new items must already be in the layout of
	// the last one: with lengths for a variable field, bare for a fixed one.
	uint32 fieldCount;
	memcpy(&fieldCount, bytes->data() + 12, 4);
	size_t position = 16;
	// Steps over all fields but the last, so position ends at the start of the last field. In the
	// 'fixd' message below, "name" takes 28 + 4 + 11 = 43 bytes, which puts "values" at 16 + 43 =
	// 59.
	for (uint32 i = 0; i + 1 < fieldCount; i++) {
		uint64 dataSize;
		uint32 nameLength;
		memcpy(&dataSize, bytes->data() + position + 16, 8);
		memcpy(&nameLength, bytes->data() + position + 24, 4);
		position += 28 + nameLength + dataSize;
	}
	uint32 count;
	uint64 dataSize;
	memcpy(&count, bytes->data() + position + 8, 4);
	memcpy(&dataSize, bytes->data() + position + 16, 8);
	*bytes += newItems;
	// The counts are patched only after the items are in place. Until then the header still
	// describes the old, complete message.
	count += newCount;
	dataSize += newItems.size();
	memcpy(bytes->data() + position + 8, &count, 4);
	memcpy(bytes->data() + position + 16, &dataSize, 8);
}


TEST(MessageFormat, AppendingToTheLastFieldByBytesEqualsAFullFlatten)
{
	BMessage message = sample();
	std::string onDisk = flatten(message);
	// Stopped after the items but before the counts: still the old message.
	std::string stopped = onDisk + items({ "second" });
	// The old data size ends before the added item, so the reader treats it as bytes after the
	// message and loads the earlier state.
	BMessage old;
	ASSERT_EQ(old.Unflatten(stopped.data(), ssize_t(stopped.size())), B_OK);
	EXPECT_EQ(flatten(old), onDisk);

	message.AddData("SysMsg", B_RAW_TYPE, "second", 6, false);
	message.AddData("SysMsg", B_RAW_TYPE, "", 0, false);
	// Adds 10 + 4 = 14 bytes and raises the item count from 1 to 3. The empty item still needs its
	// 4-byte length.
	append_by_hand(&onDisk, items({ "second", "" }), 2);
	EXPECT_EQ(onDisk, flatten(message));

	BMessage fixed('fixd');
	fixed.AddString("name", "counts");
	fixed.AddInt32("values", 1);
	onDisk = flatten(fixed);
	fixed.AddInt32("values", 2);
	fixed.AddInt32("values", 3);
	// Fixed items are appended without lengths, so two values are just 8 bytes and the data size
	// goes from 4 to 12.
	int32 values[] = { 2, 3 };
	append_by_hand(&onDisk, std::string(reinterpret_cast<const char*>(values), 8), 2);
	EXPECT_EQ(onDisk, flatten(fixed));

	BMessage back;
	ASSERT_EQ(back.Unflatten(onDisk.data(), ssize_t(onDisk.size())), B_OK);
	int32 value;
	EXPECT_EQ(back.FindInt32("values", 2, &value), B_OK);
	EXPECT_EQ(value, 3);
}


TEST(MessageFormat, FlattenAppendedItemsBringsAStreamUpToDate)
{
	BMessage message = sample();
	BMallocIO file;
	ASSERT_EQ(message.Flatten(&file), B_OK);
	for (int i = 0; i < 25; i++) {
		std::string text = "datagram " + std::to_string(i);
		message.AddData("SysMsg", B_RAW_TYPE, text.data(), ssize_t(text.size()), false);
	}
	// The last argument tells how many items of the last field the stream already holds. It is 1
	// from sample(), so the 25 new ones are written and the counts brought up to 26.
	ASSERT_EQ(message.FlattenAppendedItems(&file, 0, 1), B_OK);
	std::string onDisk(static_cast<const char*>(file.Buffer()), file.BufferLength());
	EXPECT_EQ(onDisk, flatten(message));

	// With all 26 items already there nothing is left to append, which is a success and leaves the
	// length as it was.
	EXPECT_EQ(message.FlattenAppendedItems(&file, 0, 26), B_OK);
	EXPECT_EQ(file.BufferLength(), size_t(message.FlattenedSize()));
}


TEST(MessageFormat, FlattenAppendedItemsRefusesBytesThatDoNotMatch)
{
	BMessage message = sample();
	BMallocIO file;
	ASSERT_EQ(message.Flatten(&file), B_OK);
	// From here the message has two "SysMsg" items and the stream one, so 1 is the only count that
	// fits both.
	message.AddData("SysMsg", B_RAW_TYPE, "new", 3, false);
	std::string before(static_cast<const char*>(file.Buffer()), file.BufferLength());

	BMessage otherWhat = message;
	otherWhat.what = 'othr';
	// Claims two items where the stream has one. The next call has the right count but a different
	// what, so the stream holds another message's bytes.
	EXPECT_EQ(message.FlattenAppendedItems(&file, 0, 2), B_BAD_DATA);
	EXPECT_EQ(otherWhat.FlattenAppendedItems(&file, 0, 1), B_BAD_DATA);
	// The count must lie between 1 and the number of items in the message. Zero and three are
	// wrong whatever the stream contains, hence B_BAD_VALUE and not B_BAD_DATA.
	EXPECT_EQ(message.FlattenAppendedItems(&file, 0, 0), B_BAD_VALUE);
	EXPECT_EQ(message.FlattenAppendedItems(&file, 0, 3), B_BAD_VALUE);
	BMallocIO empty;
	EXPECT_EQ(message.FlattenAppendedItems(&empty, 0, 1), B_BAD_DATA);
	// A refusal must come before the first write, so after all these calls the stream still holds
	// its original bytes.
	EXPECT_EQ(std::string(static_cast<const char*>(file.Buffer()), file.BufferLength()),
		before);
}

}	// namespace
