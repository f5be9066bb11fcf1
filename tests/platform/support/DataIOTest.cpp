/*
 * Exercises the byte streams that live in memory: BMallocIO, which grows a buffer of its own, and
 * BMemoryIO, which stays within the buffer it is given. Read(), Write() and Seek() share one
 * position, while ReadAt() and WriteAt() take an offset and leave that position alone. Seeking
 * past the end is allowed, and a later write there fills the gap with zeros.
 */
#include <support/DataIO.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Fetches the whole content by offset, so a test can look at it halfway through without moving the
// stream's position.
std::string ReadAll(BPositionIO& io)
{
	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	std::string text(size, '\0');
	EXPECT_EQ(io.ReadAt(0, text.data(), size), (ssize_t)size);
	return text;
}

TEST(BMallocIOTest, WritesReadsAndSeeks)
{
	BMallocIO io;
	EXPECT_EQ(io.Write("hello", 5), 5);
	EXPECT_EQ(io.Position(), 5);
	EXPECT_EQ(io.Write(" world", 6), 6);
	EXPECT_EQ(io.BufferLength(), 11u);
	EXPECT_EQ(memcmp(io.Buffer(), "hello world", 11), 0);

	EXPECT_EQ(io.Seek(0, SEEK_SET), 0);
	char buffer[16] = {};
	EXPECT_EQ(io.Read(buffer, 5), 5);
	EXPECT_STREQ(buffer, "hello");
	EXPECT_EQ(io.Position(), 5);
	// Asks for 16 bytes with 11 - 5 = 6 left and gets 6; the next read answers 0, which means the
	// end and not an error.
	EXPECT_EQ(io.Read(buffer, sizeof(buffer)), 6);
	EXPECT_EQ(io.Read(buffer, sizeof(buffer)), 0);

	EXPECT_EQ(io.WriteAt(0, "J", 1), 1);
	EXPECT_EQ(io.Position(), 11);
	EXPECT_EQ(ReadAll(io), "Jello world");
	EXPECT_EQ(io.Position(), 11);
}

// One Seek() on a stream of ten bytes that stands at 4. From there 3 forward gives 7, while 5 back
// would give -1 and is refused.
struct SeekCase {
	off_t offset;
	uint32 mode;
	off_t expected;		// the answer; the position stays 4 when it is an error
};

const SeekCase kSeekCases[] = {
	{ 2, SEEK_SET, 2 },
	{ 0, SEEK_SET, 0 },
	{ 20, SEEK_SET, 20 },
	{ 3, SEEK_CUR, 7 },
	{ -4, SEEK_CUR, 0 },
	{ -5, SEEK_CUR, B_BAD_VALUE },
	{ 0, SEEK_END, 10 },
	{ -10, SEEK_END, 0 },
	{ -11, SEEK_END, B_BAD_VALUE },
	{ -1, SEEK_SET, B_BAD_VALUE },
	{ 0, 99, B_BAD_VALUE },
};

TEST(BMallocIOTest, SeekModes)
{
	for (const SeekCase& c : kSeekCases) {
		BMallocIO io;
		io.Write("0123456789", 10);
		io.Seek(4, SEEK_SET);
		EXPECT_EQ(io.Seek(c.offset, c.mode), c.expected) << c.offset << " " << c.mode;
		// Error codes are negative, so the sign of the expected answer tells whether the position
		// should have moved.
		EXPECT_EQ(io.Position(), c.expected >= 0 ? c.expected : 4);
	}
}

TEST(BMallocIOTest, WritingPastTheEndFillsTheGapWithZeros)
{
	BMallocIO io;
	io.Write("ab", 2);
	// Two bytes are stored and the position goes to 5, so bytes 2 to 4 must be zeros and the size
	// becomes 6.
	io.Seek(5, SEEK_SET);
	EXPECT_EQ(io.Write("c", 1), 1);
	EXPECT_EQ(ReadAll(io), std::string("ab\0\0\0c", 6));
}

TEST(BMallocIOTest, SetSizeGrowsWithZerosAndShrinks)
{
	BMallocIO io;
	io.Write("abcdef", 6);
	EXPECT_EQ(io.SetSize(3), B_OK);
	EXPECT_EQ(ReadAll(io), "abc");
	// Shrinking the content to 3 bytes leaves the position at 6, beyond the end.
	EXPECT_EQ(io.Position(), 6);
	EXPECT_EQ(io.SetSize(5), B_OK);
	EXPECT_EQ(ReadAll(io), std::string("abc\0\0", 5));
	EXPECT_EQ(io.SetSize(0), B_OK);
	EXPECT_EQ(io.BufferLength(), 0u);
	EXPECT_EQ(io.SetSize(-1), B_BAD_VALUE);
	// The position is still 6 although the size is 0, so this one byte brings six zeros in front
	// of it.
	EXPECT_EQ(io.Write("x", 1), 1);
	EXPECT_EQ(ReadAll(io), std::string("\0\0\0\0\0\0x", 7));
}

TEST(BMallocIOTest, RefusesBadArguments)
{
	BMallocIO io;
	char byte;
	EXPECT_EQ(io.ReadAt(-1, &byte, 1), B_BAD_VALUE);
	EXPECT_EQ(io.WriteAt(-1, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(io.WriteAt(0, NULL, 1), B_BAD_VALUE);
	// Reading beyond the end is no error and yields 0 bytes, unlike a negative offset.
	EXPECT_EQ(io.ReadAt(5, &byte, 1), 0);
	EXPECT_EQ(io.WriteAt(0, "x", 0), 0);
	EXPECT_EQ(io.GetSize(NULL), B_BAD_VALUE);
	EXPECT_EQ(io.BufferLength(), 0u);
}

TEST(BMallocIOTest, ManySmallWritesKeepEveryByte)
{
	BMallocIO io;
	// With the smallest block size the buffer has to grow while the bytes trickle in, and a byte
	// lost on the way would show in the comparison.
	io.SetBlockSize(1);
	std::string expected;
	for (int i = 0; i < 50000; i++) {
		char byte = (char)('a' + i % 26);
		ASSERT_EQ(io.Write(&byte, 1), 1);
		expected += byte;
	}
	EXPECT_EQ(ReadAll(io), expected);
}

TEST(BMemoryIOTest, ReadOnlyBufferRefusesWrites)
{
	const char kText[] = "read only";
	// The const pointer selects the read-only form, and the 9 leaves out the closing NUL.
	BMemoryIO io(static_cast<const void*>(kText), 9);
	char buffer[16] = {};
	EXPECT_EQ(io.Read(buffer, 4), 4);
	EXPECT_STREQ(buffer, "read");
	EXPECT_EQ(io.Write("x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.SetSize(2), B_NOT_ALLOWED);
	EXPECT_EQ(io.Seek(-4, SEEK_END), 5);
	EXPECT_EQ(io.Read(buffer, sizeof(buffer)), 4);
	EXPECT_STREQ(buffer, "only");
	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 9);
}

TEST(BMemoryIOTest, WritableBufferNeverGrows)
{
	char storage[8];
	memset(storage, '.', sizeof(storage));
	BMemoryIO io(static_cast<void*>(storage), sizeof(storage));
	EXPECT_EQ(io.Write("abc", 3), 3);
	EXPECT_EQ(io.Seek(6, SEEK_SET), 6);
	// Only bytes 6 and 7 are left of the 8, so two of the four characters go in and the next write
	// stores none.
	EXPECT_EQ(io.Write("wxyz", 4), 2);
	EXPECT_EQ(io.Write("z", 1), 0);
	EXPECT_EQ(std::string(storage, 8), "abc...wx");
	EXPECT_EQ(io.SetSize(9), B_NO_MEMORY);
	EXPECT_EQ(io.SetSize(4), B_OK);
	EXPECT_EQ(ReadAll(io), "abc.");
	EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);

	// After shrinking, writing past the end clears the gap again.
	EXPECT_EQ(io.WriteAt(6, "!", 1), 1);
	// Bytes 4 and 5 still held dots from the start, so zeros there show that the gap was really
	// cleared.
	EXPECT_EQ(ReadAll(io), std::string("abc.\0\0!", 7));
}

TEST(BDataIOTest, ExactReadsAndWritesReportAShortStream)
{
	char storage[4] = {};
	BMemoryIO io(static_cast<void*>(storage), sizeof(storage));
	size_t moved = 0;
	EXPECT_EQ(io.WriteExactly("abcdef", 6, &moved), B_PARTIAL_WRITE);
	EXPECT_EQ(moved, 4u);

	io.Seek(0, SEEK_SET);
	char buffer[8] = {};
	EXPECT_EQ(io.ReadExactly(buffer, 3, &moved), B_OK);
	EXPECT_EQ(moved, 3u);
	// Three of the four bytes are used up, so one is delivered and counted although the call
	// reports a partial read.
	EXPECT_EQ(io.ReadExactly(buffer, 3, &moved), B_PARTIAL_READ);
	EXPECT_EQ(moved, 1u);

	const char kConstant[] = "x";
	BMemoryIO readOnly(static_cast<const void*>(kConstant), 1);
	// When the stream refuses outright, its own error comes through and not B_PARTIAL_WRITE.
	EXPECT_EQ(readOnly.WriteExactly("y", 1), B_NOT_ALLOWED);
}

}	// namespace
