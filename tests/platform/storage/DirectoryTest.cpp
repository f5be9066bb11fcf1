/*
 * Checks BDirectory and create_directory against real folders on disk. Paths go in partly in the
 * /boot/home form and partly as real paths under fHome, while results are compared with the real
 * ones, so the tests lean on the path mapping too. A directory object carries a read position:
 * GetNextEntry and GetNextRef move it on, Rewind and CountEntries put it back to the start, and
 * several tests depend on where an earlier call left it. The create_directory tests have a fixture
 * of their own, without the log folder.
 */
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>

#include <set>
#include <sys/stat.h>

#include "StorageFixture.h"

class DirectoryTest : public StorageTest {
protected:
	void SetUp() override
	{
		// The base has to run first, because fLogs is built from the fHome it provides.
		StorageTest::SetUp();
		fLogs = fHome + "/logs";
		std::filesystem::create_directories(fLogs + "/old");
		WriteFile(fLogs + "/Quillrec0001", "1");
		WriteFile(fLogs + "/Quillrec0002", "2");
		// The link sits beside its target in the same folder, so a walk that follows links and one
		// that does not give different results.
		std::filesystem::create_symlink(fLogs + "/Quillrec0001", fLogs + "/latest");
	}

	// Reads from the current position to the end and leaves the directory there, so a second walk
	// needs a Rewind first. Links are not followed, which is why "latest" shows up under its own
	// name.
	std::set<std::string> WalkNames(BDirectory& dir)
	{
		std::set<std::string> names;
		BEntry entry;
		while (dir.GetNextEntry(&entry) == B_OK) {
			char name[B_FILE_NAME_LENGTH];
			entry.GetName(name);
			names.insert(name);
		}
		return names;
	}

	// Must match what SetUp makes, and its size is also the 4 that CountEntries is held to.
	const std::set<std::string> kAllNames
		= { "Quillrec0001", "Quillrec0002", "old", "latest" };
	std::string fLogs;
};


TEST_F(DirectoryTest, WalkGivesEveryEntryOnceWithoutDots)
{
	BDirectory dir("/boot/home/logs");
	ASSERT_EQ(dir.InitCheck(), B_OK);
	EXPECT_EQ(WalkNames(dir), kAllNames);

	BEntry entry;
	// The walk above used up the position, so the next read reports the end and leaves the entry
	// unset.
	EXPECT_EQ(dir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

	EXPECT_EQ(dir.Rewind(), B_OK);
	EXPECT_EQ(WalkNames(dir), kAllNames);
}


TEST_F(DirectoryTest, WalkedEntriesCarryTheirPaths)
{
	BDirectory dir("/boot/home/logs");
	BEntry entry;
	std::set<std::string> paths;
	while (dir.GetNextEntry(&entry, true) == B_OK) {
		BPath path;
		entry.GetPath(&path);
		paths.insert(path.Path());
	}
	// The link is followed, so its target comes twice.
	std::set<std::string> expected = { fLogs + "/Quillrec0001", fLogs + "/Quillrec0002",
		fLogs + "/old" };
	// Four entries give three paths: "latest" resolves to Quillrec0001, and the set folds the two
	// into one.
	EXPECT_EQ(paths, expected);

	dir.Rewind();
	entry_ref ref;
	std::set<std::string> refPaths;
	struct stat folder;
	ASSERT_EQ(stat(fLogs.c_str(), &folder), 0);
	while (dir.GetNextRef(&ref) == B_OK) {
		// A ref holds the inode of the folder the entry lies in, not that of the entry itself.
		EXPECT_EQ(ref.directory, folder.st_ino);
		refPaths.insert(BPath(&ref).Path());
	}
	EXPECT_EQ(refPaths.size(), kAllNames.size());
	// GetNextRef has no option to follow links here, so the link keeps its own path and all four
	// stay distinct.
	EXPECT_EQ(refPaths.count(fLogs + "/latest"), 1u);
}


TEST_F(DirectoryTest, CountEntriesRewinds)
{
	BDirectory dir("/boot/home/logs");
	BEntry entry;
	// One entry is taken first, so that the full count of 4 and the full walk after it show that
	// counting neither starts from nor keeps the old position.
	ASSERT_EQ(dir.GetNextEntry(&entry), B_OK);
	EXPECT_EQ(dir.CountEntries(), 4);
	EXPECT_EQ(WalkNames(dir), kAllNames);

	BDirectory empty((fLogs + "/old").c_str());
	EXPECT_EQ(empty.CountEntries(), 0);
	BDirectory unset;
	// An unset directory answers with a negative error code, which cannot be mistaken for the 0 of
	// an empty folder.
	EXPECT_LT(unset.CountEntries(), 0);
	EXPECT_EQ(unset.GetNextEntry(&entry), B_NO_INIT);
}


TEST_F(DirectoryTest, CopiesWalkOnTheirOwn)
{
	BDirectory dir("/boot/home/logs");
	BEntry entry;
	ASSERT_EQ(dir.GetNextEntry(&entry), B_OK);
	ASSERT_EQ(dir.GetNextEntry(&entry), B_OK);
	// The copy starts at the first entry although two were already read from the original. The
	// original keeps its own position, so 4 - 2 = 2 names are left for it.
	BDirectory copy(dir);
	EXPECT_EQ(WalkNames(copy), kAllNames);
	EXPECT_EQ(WalkNames(dir).size(), 2u);
}


TEST_F(DirectoryTest, OpeningSomethingElse)
{
	struct OpenCase { std::string path; status_t status; };
	const OpenCase kCases[] = {
		{ fLogs, B_OK },
		{ "/boot/home/logs/", B_OK },
		{ fLogs + "/Quillrec0001", B_NOT_A_DIRECTORY },
		{ fLogs + "/missing", B_ENTRY_NOT_FOUND },
		{ "", B_ENTRY_NOT_FOUND },
	};
	for (const OpenCase& test : kCases) {
		BDirectory dir(test.path.c_str());
		EXPECT_EQ(dir.InitCheck(), test.status) << test.path;
	}
	// The cast makes the argument a path pointer, so the path constructor is the one chosen.
	BDirectory null((const char*)NULL);
	EXPECT_EQ(null.InitCheck(), B_BAD_VALUE);

	// A link to a folder opens the folder.
	std::filesystem::create_directory_symlink(fLogs, fHome + "/logs-link");
	BDirectory viaLink("/boot/home/logs-link");
	ASSERT_EQ(viaLink.InitCheck(), B_OK);
	BEntry itself;
	viaLink.GetEntry(&itself);
	// The directory reports the folder it opened, not the name of the link it was opened through.
	EXPECT_EQ(itself, BEntry(fLogs.c_str()));
}


TEST_F(DirectoryTest, ContainsByFlavor)
{
	struct ContainsCase { const char* path; int32 flavors; bool contained; };
	// A link counts only as a link, even when its target is a file. Paths are resolved before the
	// test, so "old/../Quillrec0002" is inside, while the folder itself and its parents are not.
	const ContainsCase kCases[] = {
		{ "Quillrec0001", B_ANY_NODE, true },
		{ "Quillrec0001", B_FILE_NODE, true },
		{ "Quillrec0001", B_DIRECTORY_NODE, false },
		{ "old", B_DIRECTORY_NODE, true },
		{ "old", B_FILE_NODE, false },
		{ "latest", B_SYMLINK_NODE, true },
		{ "latest", B_FILE_NODE, false },
		{ "missing", B_ANY_NODE, false },
		{ "old/../Quillrec0002", B_FILE_NODE, true },
		{ "/boot/home/logs/old", B_ANY_NODE, true },
		{ "/boot/home/logs", B_ANY_NODE, false },
		{ "..", B_ANY_NODE, false },
		{ "/boot/home", B_ANY_NODE, false },
	};
	BDirectory dir("/boot/home/logs");
	for (const ContainsCase& test : kCases) {
		EXPECT_EQ(dir.Contains(test.path, test.flavors), test.contained)
			<< test.path << " flavors " << test.flavors;
	}
	EXPECT_FALSE(dir.Contains((const char*)NULL));

	BEntry inside((fLogs + "/old").c_str());
	BEntry outside(fHome.c_str());
	EXPECT_TRUE(dir.Contains(&inside));
	EXPECT_FALSE(dir.Contains(&outside));
	// Containment is not limited to direct children: the entry lies several levels below the root.
	EXPECT_TRUE(BDirectory("/").Contains(&inside));
}


TEST_F(DirectoryTest, FindEntryNeedsTheEntryToExist)
{
	BDirectory dir("/boot/home/logs");
	BEntry entry;
	EXPECT_EQ(dir.FindEntry("Quillrec0002", &entry), B_OK);
	EXPECT_EQ(entry, BEntry((fLogs + "/Quillrec0002").c_str()));

	EXPECT_EQ(dir.FindEntry("latest", &entry, true), B_OK);
	EXPECT_EQ(entry, BEntry((fLogs + "/Quillrec0001").c_str()));

	EXPECT_EQ(dir.FindEntry("Quillrec0009", &entry), B_ENTRY_NOT_FOUND);
	// A failed lookup unsets the entry, so the Quillrec0001 it held from the call before is gone.
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
	EXPECT_EQ(dir.FindEntry(NULL, &entry), B_BAD_VALUE);

	struct stat st;
	EXPECT_EQ(dir.GetStatFor("latest", &st), B_OK);
	// The stat describes the link itself, not the file it points to.
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	EXPECT_EQ(dir.GetStatFor("missing", &st), B_ENTRY_NOT_FOUND);
}


TEST_F(DirectoryTest, CreateFileErasesUnlessToldToFail)
{
	BDirectory dir("/boot/home/logs");
	BFile file;
	// With the third argument true an existing file is refused and its content stays; without it
	// the same call empties the file.
	EXPECT_EQ(dir.CreateFile("Quillrec0001", &file, true), B_FILE_EXISTS);
	EXPECT_EQ(ReadFile(fLogs + "/Quillrec0001"), "1");

	EXPECT_EQ(dir.CreateFile("Quillrec0001", &file), B_OK);
	EXPECT_TRUE(file.IsWritable());
	EXPECT_EQ(ReadFile(fLogs + "/Quillrec0001"), "");
	EXPECT_EQ(file.Write("new", 3), 3);
	// The file is still open here, so written bytes must reach the disk without waiting for a
	// close.
	EXPECT_EQ(ReadFile(fLogs + "/Quillrec0001"), "new");

	EXPECT_EQ(dir.CreateFile("Quillrec0003", NULL), B_OK);
	EXPECT_TRUE(PathExists(fLogs + "/Quillrec0003"));
	EXPECT_EQ(dir.CreateFile("missing/x", NULL), B_ENTRY_NOT_FOUND);
}


TEST_F(DirectoryTest, CreateDirectoryMakesOneFolder)
{
	BDirectory dir("/boot/home/logs");
	BDirectory created;
	EXPECT_EQ(dir.CreateDirectory("new", &created), B_OK);
	ASSERT_EQ(created.InitCheck(), B_OK);
	EXPECT_EQ(created.CountEntries(), 0);
	EXPECT_TRUE(std::filesystem::is_directory(fLogs + "/new"));

	EXPECT_EQ(dir.CreateDirectory("new", NULL), B_FILE_EXISTS);
	// Only the last component is made. "a" does not exist, so the call fails, where
	// create_directory would make both.
	EXPECT_EQ(dir.CreateDirectory("a/b", NULL), B_ENTRY_NOT_FOUND);
}


TEST_F(DirectoryTest, RootDirectory)
{
	EXPECT_TRUE(BDirectory("/").IsRootDirectory());
	EXPECT_FALSE(BDirectory(fLogs.c_str()).IsRootDirectory());
	EXPECT_FALSE(BDirectory().IsRootDirectory());
}


class CreateDirectoryTest : public StorageTest {
};


TEST_F(CreateDirectoryTest, MakesEveryMissingParent)
{
	EXPECT_EQ(create_directory("/boot/home/config/settings/Oakhollow/Vesperin", 0777), B_OK);
	EXPECT_TRUE(std::filesystem::is_directory(fConfig + "/Oakhollow/Vesperin"));

	// Over an existing folder, and again with a trailing slash.
	EXPECT_EQ(create_directory("/boot/home/config/settings/Oakhollow/Vesperin", 0777), B_OK);
	EXPECT_EQ(create_directory("/boot/home/config/settings/Oakhollow/", 0777), B_OK);
	EXPECT_EQ(create_directory(fHome.c_str(), 0777), B_OK);
	EXPECT_EQ(create_directory("/", 0777), B_OK);
}


TEST_F(CreateDirectoryTest, GivesTheModeLessTheUmask)
{
	// The umask belongs to the whole process, so it is fixed for the two calls and put back before
	// any ASSERT can leave the test early. With 022, 0777 becomes 0755 and 0700 stays 0700;
	// parents made on the way get the same mode as the last folder.
	mode_t savedMask = umask(022);
	EXPECT_EQ(create_directory("/boot/home/a/b", 0777), B_OK);
	EXPECT_EQ(create_directory("/boot/home/private/inner", 0700), B_OK);
	umask(savedMask);

	struct ModeCase { std::string path; mode_t mode; };
	const ModeCase kCases[] = {
		{ fHome + "/a", 0755 },
		{ fHome + "/a/b", 0755 },
		{ fHome + "/private", 0700 },
		{ fHome + "/private/inner", 0700 },
	};
	for (const ModeCase& test : kCases) {
		struct stat st;
		ASSERT_EQ(stat(test.path.c_str(), &st), 0) << test.path;
		// The mask drops the file type bits from st_mode and keeps the permission and special
		// bits.
		EXPECT_EQ(st.st_mode & 07777, test.mode) << test.path;
	}
}


TEST_F(CreateDirectoryTest, FailsOnAFileInTheWay)
{
	WriteFile(fHome + "/file", "x");
	EXPECT_EQ(create_directory("/boot/home/file", 0777), B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory("/boot/home/file/below", 0777), B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory(NULL, 0777), B_BAD_VALUE);
	// An empty path is a bad value here, while a BDirectory opened on one reports
	// B_ENTRY_NOT_FOUND.
	EXPECT_EQ(create_directory("", 0777), B_BAD_VALUE);
}


TEST_F(CreateDirectoryTest, RelativePathStartsAtTheWorkingFolder)
{
	std::string saved = std::filesystem::current_path().string();
	std::filesystem::current_path(fHome);
	// The status is only stored, and checked once the working folder, which the whole process
	// shares, has been restored.
	status_t status = create_directory("x/y/z", 0777);
	std::filesystem::current_path(saved);
	EXPECT_EQ(status, B_OK);
	EXPECT_TRUE(std::filesystem::is_directory(fHome + "/x/y/z"));
}
