/*
 * Checks BFile on real files: how the open mode decides between creating, keeping and emptying,
 * and how reads, writes, seeks and resizing act on the position and the content. Tests mostly put
 * a file in place first, open it through BFile, and then read it back by path with ReadFile, so
 * what BFile claims is held against what is on disk. Calls that return a count or a position
 * report failure as a negative status in the same value, which is why some checks only ask for
 * less than zero.
 */
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>

#include "StorageFixture.h"

class FileTest : public StorageTest {
protected:
	// Writes the content and returns the real path, so the file is in place before a BFile opens
	// it. Each call uses the same name, so one test has one such file at a time.
	std::string Existing(const char* content)
	{
		std::string path = fHome + "/existing";
		WriteFile(path, content);
		return path;
	}
};


namespace {

// One way to open a file: the mode, whether the file is there beforehand, and what the open must
// return and leave on disk.
struct OpenCase {
	const char* name;
	uint32 mode;
	bool fileExists;
	status_t expectedStatus;
	const char* contentAfterOpen;	// NULL: no file afterwards
};

// B_CREATE_FILE alone keeps old content and B_ERASE_FILE empties it, while B_FAIL_IF_EXISTS
// matters only if the file is there. A refused open must leave the file as it was, hence "old" in
// the failing rows that start with a file.
const OpenCase kOpenCases[] = {
	{ "read-write on a missing file", B_READ_WRITE, false, B_ENTRY_NOT_FOUND, NULL },
	{ "create a missing file", B_READ_WRITE | B_CREATE_FILE, false, B_OK, "" },
	{ "create keeps an existing file", B_READ_WRITE | B_CREATE_FILE, true, B_OK, "old" },
	{ "erase an existing file", B_READ_WRITE | B_ERASE_FILE, true, B_OK, "" },
	{ "create and erase", B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE, true, B_OK, "" },
	{ "fail if exists, existing", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, true,
		B_FILE_EXISTS, "old" },
	{ "fail if exists, missing", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, false,
		B_OK, "" },
	{ "read only", B_READ_ONLY, true, B_OK, "old" },
	{ "no such access mode", 0x0003, true, B_BAD_VALUE, "old" },
};

}	// namespace


TEST_F(FileTest, OpenModes)
{
	for (const OpenCase& test : kOpenCases) {
		SCOPED_TRACE(test.name);
		std::string path = fHome + "/file";
		// Removes what the case before left behind; a file that is not there is no error for this
		// call.
		std::filesystem::remove(path);
		if (test.fileExists)
			WriteFile(path, "old");

		BFile file("/boot/home/file", test.mode);
		EXPECT_EQ(file.InitCheck(), test.expectedStatus);
		// NULL has to be told apart from "": the first means no file at all, the second an empty
		// one.
		if (test.contentAfterOpen == NULL)
			EXPECT_FALSE(PathExists(path));
		else
			EXPECT_EQ(ReadFile(path), test.contentAfterOpen);
	}
}


TEST_F(FileTest, AccessFollowsTheMode)
{
	struct AccessCase { uint32 mode; bool readable; bool writable; };
	const AccessCase kCases[] = {
		{ B_READ_ONLY, true, false },
		{ B_WRITE_ONLY, false, true },
		{ B_READ_WRITE, true, true },
		{ B_READ_WRITE | B_OPEN_AT_END, true, true },
	};
	std::string path = Existing("abc");
	for (const AccessCase& test : kCases) {
		BFile file(path.c_str(), test.mode);
		ASSERT_EQ(file.InitCheck(), B_OK);
		EXPECT_EQ(file.IsReadable(), test.readable) << "mode " << test.mode;
		EXPECT_EQ(file.IsWritable(), test.writable) << "mode " << test.mode;
	}
	BFile unset;
	EXPECT_FALSE(unset.IsReadable());
	EXPECT_FALSE(unset.IsWritable());
}


TEST_F(FileTest, ReadOnlyFileRefusesWritesAndResizing)
{
	std::string path = Existing("abc");
	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	// The open itself succeeds; the refusal comes with each call, and the content read back below
	// shows that none of them got through.
	EXPECT_LT(file.Write("x", 1), 0);
	EXPECT_LT(file.WriteAt(0, "x", 1), 0);
	EXPECT_NE(file.SetSize(0), B_OK);
	EXPECT_EQ(ReadFile(path), "abc");
}


TEST_F(FileTest, WriteOnlyFileRefusesReads)
{
	BFile file((fHome + "/out").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	char buffer[4];
	EXPECT_LT(file.Read(buffer, sizeof(buffer)), 0);
}


TEST_F(FileTest, OpenAtEndAppendsEveryWrite)
{
	std::string path = Existing("abc");
	BFile file(path.c_str(), B_READ_WRITE | B_OPEN_AT_END);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.Write("def", 3), 3);
	// A seek back moves reading, not writing.
	EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
	char buffer[2] = {};
	EXPECT_EQ(file.Read(buffer, 1), 1);
	EXPECT_EQ(buffer[0], 'a');
	// The read left the position at 1, yet "g" lands after "abcdef", because in this mode each
	// write goes to the end.
	EXPECT_EQ(file.Write("g", 1), 1);
	EXPECT_EQ(ReadFile(path), "abcdefg");
}


TEST_F(FileTest, ReadWriteAndSeek)
{
	BFile file((fHome + "/data").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.Write("0123456789", 10), 10);
	EXPECT_EQ(file.Position(), 10);

	char buffer[16] = {};
	EXPECT_EQ(file.Seek(2, SEEK_SET), 2);
	EXPECT_EQ(file.Read(buffer, 3), 3);
	// The buffer starts zeroed and only three bytes are read, so it is still a terminated string.
	EXPECT_STREQ(buffer, "234");
	EXPECT_EQ(file.Position(), 5);

	// The file has 10 bytes: two back from the end is 8, one further is 9, and that leaves a
	// single byte for a read that asks for 16.
	EXPECT_EQ(file.Seek(-2, SEEK_END), 8);
	EXPECT_EQ(file.Seek(1, SEEK_CUR), 9);
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 1);
	EXPECT_EQ(buffer[0], '9');
	// The end of the file reads as 0 bytes, not as an error.
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0);

	// The positioned calls leave the position alone.
	EXPECT_EQ(file.WriteAt(0, "ab", 2), 2);
	EXPECT_EQ(file.ReadAt(1, buffer, 3), 3);
	// The length is given because ReadAt adds no terminating zero. The content is "ab23456789" by
	// now, so three bytes from offset 1 are "b23".
	EXPECT_EQ(std::string(buffer, 3), "b23");
	EXPECT_EQ(file.Position(), 10);

	EXPECT_EQ(ReadFile(fHome + "/data"), "ab23456789");
}


TEST_F(FileTest, SeekRejectsBadRequests)
{
	BFile file(Existing("abc").c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_LT(file.Seek(-1, SEEK_SET), 0);
	EXPECT_EQ(file.Seek(0, 7), B_BAD_VALUE);
	// Neither refused seek moved the position.
	EXPECT_EQ(file.Position(), 0);
	// Past the end is allowed; a read there gives nothing.
	EXPECT_EQ(file.Seek(100, SEEK_SET), 100);
	char buffer[4];
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0);
	EXPECT_EQ(file.ReadAt(-1, buffer, 1), B_BAD_VALUE);
}


TEST_F(FileTest, SetSizeShrinksAndGrows)
{
	std::string path = Existing("0123456789");
	BFile file(path.c_str(), B_READ_WRITE);
	ASSERT_EQ(file.InitCheck(), B_OK);

	off_t size = -1;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 10);

	EXPECT_EQ(file.SetSize(4), B_OK);
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 4);
	EXPECT_EQ(ReadFile(path), "0123");

	EXPECT_EQ(file.SetSize(6), B_OK);
	// Growing fills with zero bytes. The explicit length 6 is needed, since a plain literal would
	// end at the first zero.
	EXPECT_EQ(ReadFile(path), std::string("0123\0\0", 6));
	EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);
	EXPECT_EQ(file.GetSize(NULL), B_BAD_VALUE);
}


TEST_F(FileTest, RewriteFromTheStartLeavesOnlyTheNewContent)
{
	// The way settings and log files are written again: open, back to 0,
	// empty, write.
	std::string path = Existing("a much longer old content");
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	char buffer[4];
	// Moves the position to 4, so that the seek below matters: SetSize does not stand in for it,
	// and a write at 4 into the emptied file would leave a gap of zero bytes in front.
	file.Read(buffer, sizeof(buffer));
	EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
	EXPECT_EQ(file.SetSize(0), B_OK);
	EXPECT_EQ(file.Write("new", 3), 3);
	file.Unset();
	EXPECT_EQ(ReadFile(path), "new");
}


TEST_F(FileTest, UnsetFileAnswersNoInit)
{
	// Opened for reading and writing, so the errors below can come only from the Unset and not
	// from the mode.
	BFile file(Existing("abc").c_str(), B_READ_WRITE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	file.Unset();
	EXPECT_EQ(file.InitCheck(), B_NO_INIT);

	char buffer[4];
	off_t size;
	EXPECT_EQ(file.Read(buffer, 1), B_NO_INIT);
	EXPECT_EQ(file.Write("x", 1), B_NO_INIT);
	EXPECT_EQ(file.ReadAt(0, buffer, 1), B_NO_INIT);
	EXPECT_EQ(file.WriteAt(0, "x", 1), B_NO_INIT);
	EXPECT_EQ(file.Seek(0, SEEK_SET), B_NO_INIT);
	EXPECT_EQ(file.Position(), B_NO_INIT);
	EXPECT_EQ(file.SetSize(0), B_NO_INIT);
	EXPECT_EQ(file.GetSize(&size), B_NO_INIT);

	BFile never;
	EXPECT_EQ(never.InitCheck(), B_NO_INIT);
}


TEST_F(FileTest, FolderIsNoFile)
{
	for (uint32 mode : { (uint32)B_READ_ONLY, (uint32)B_READ_WRITE }) {
		BFile file(fHome.c_str(), mode);
		// Reading is refused too, although a plain POSIX open of a folder for reading succeeds.
		EXPECT_EQ(file.InitCheck(), B_IS_A_DIRECTORY) << "mode " << mode;
	}
}


TEST_F(FileTest, MissingFolderOrNullPath)
{
	BFile missingFolder("/boot/home/no/such/file", B_READ_WRITE | B_CREATE_FILE);
	EXPECT_EQ(missingFolder.InitCheck(), B_ENTRY_NOT_FOUND);
	BFile null((const char*)NULL, B_READ_ONLY);
	EXPECT_EQ(null.InitCheck(), B_BAD_VALUE);
}


TEST_F(FileTest, OpensFromEntryRefAndFolder)
{
	std::string path = Existing("abc");

	BEntry entry(path.c_str());
	BFile fromEntry(&entry, B_READ_ONLY);
	EXPECT_EQ(fromEntry.InitCheck(), B_OK);

	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	BFile fromRef(&ref, B_READ_ONLY);
	EXPECT_EQ(fromRef.InitCheck(), B_OK);

	BDirectory dir(fHome.c_str());
	BFile fromDir(&dir, "existing", B_READ_ONLY);
	EXPECT_EQ(fromDir.InitCheck(), B_OK);
	BFile created(&dir, "sub-created", B_WRITE_ONLY | B_CREATE_FILE);
	EXPECT_EQ(created.InitCheck(), B_OK);
	EXPECT_TRUE(PathExists(fHome + "/sub-created"));

	char buffer[4] = {};
	// Reads through the ref's own file object, so the ref is shown to reach the right file and not
	// just to open.
	EXPECT_EQ(fromRef.Read(buffer, 3), 3);
	EXPECT_STREQ(buffer, "abc");

	BEntry unset;
	BFile fromUnset(&unset, B_READ_ONLY);
	EXPECT_NE(fromUnset.InitCheck(), B_OK);
}


TEST_F(FileTest, CopyIsAnOwnHandleOnTheSameFile)
{
	std::string path = Existing("abc");
	BFile original(path.c_str(), B_READ_WRITE);
	BFile copy(original);
	ASSERT_EQ(copy.InitCheck(), B_OK);
	EXPECT_TRUE(copy.IsWritable());
	// The copy must survive this, so it cannot borrow the handle of the original.
	original.Unset();
	// The file is 3 bytes long, so a write at offset 3 extends it.
	EXPECT_EQ(copy.WriteAt(3, "d", 1), 1);
	EXPECT_EQ(ReadFile(path), "abcd");

	BFile assigned;
	assigned = copy;
	EXPECT_EQ(assigned.InitCheck(), B_OK);
	EXPECT_TRUE(assigned.IsReadable());
}


TEST_F(FileTest, NodeTimesAndSync)
{
	std::string path = Existing("abc");
	BFile file(path.c_str(), B_READ_WRITE);
	ASSERT_EQ(file.SetModificationTime(1000000000), B_OK);
	time_t mtime = 0;
	EXPECT_EQ(file.GetModificationTime(&mtime), B_OK);
	EXPECT_EQ(mtime, 1000000000);

	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	// Asks the system directly, so that the set and get calls cannot merely agree with each other.
	EXPECT_EQ(st.st_mtime, 1000000000);
	EXPECT_EQ(file.Sync(), B_OK);
	EXPECT_TRUE(file.IsFile());
	EXPECT_FALSE(file.IsDirectory());
}
