/*
 * Checks BEntry and entry_ref, which name a place in a folder rather than an open file. Such a
 * place is valid as long as its folder exists, whether or not anything is there yet, so many tests
 * use names that were never created. Entries are made from paths, refs or a folder plus a name,
 * and are then compared with each other or turned back into a real path through BPath. Rename and
 * MoveTo change both the disk and the entry, so the steps of the rename test build on one another
 * and cannot be reordered.
 */
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/Node.h>
#include <storage/Path.h>

#include <unistd.h>

#include "StorageFixture.h"

class EntryTest : public StorageTest {
};


TEST_F(EntryTest, EntryOfAMissingFileIsValidWhileItsFolderExists)
{
	BEntry missing("/boot/home/not-yet");
	// Only the parent has to exist: InitCheck judges the place, Exists judges what is there.
	EXPECT_EQ(missing.InitCheck(), B_OK);
	EXPECT_FALSE(missing.Exists());

	BEntry noFolder("/boot/home/no-folder/not-yet");
	EXPECT_EQ(noFolder.InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_FALSE(noFolder.Exists());

	WriteFile(fHome + "/plain", "x");
	BEntry underFile("/boot/home/plain/child");
	// The parent exists but is a file, which gives a different error from the missing parent
	// above.
	EXPECT_EQ(underFile.InitCheck(), B_NOT_A_DIRECTORY);

	BEntry null((const char*)NULL);
	EXPECT_EQ(null.InitCheck(), B_BAD_VALUE);
	BEntry empty("");
	EXPECT_EQ(empty.InitCheck(), B_ENTRY_NOT_FOUND);
	BEntry unset;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);

	// B_FILE_NAME_LENGTH counts the terminating zero, so a name of that many characters is one too
	// long.
	std::string longName(B_FILE_NAME_LENGTH, 'n');
	BEntry tooLong(("/boot/home/" + longName).c_str());
	EXPECT_EQ(tooLong.InitCheck(), B_NAME_TOO_LONG);
}


TEST_F(EntryTest, RemoveTakesFilesAndEmptyFolders)
{
	WriteFile(fHome + "/file", "x");
	std::filesystem::create_directories(fHome + "/empty");
	std::filesystem::create_directories(fHome + "/full/inner");

	BEntry file("/boot/home/file");
	ASSERT_TRUE(file.Exists());
	EXPECT_EQ(file.Remove(), B_OK);
	EXPECT_FALSE(file.Exists());
	EXPECT_FALSE(PathExists(fHome + "/file"));
	// The entry still names the place, so the file can come back.
	EXPECT_EQ(file.InitCheck(), B_OK);
	// A second Remove fails because the file is gone, not because the entry is invalid.
	EXPECT_EQ(file.Remove(), B_ENTRY_NOT_FOUND);

	BEntry empty("/boot/home/empty");
	EXPECT_EQ(empty.Remove(), B_OK);
	EXPECT_FALSE(PathExists(fHome + "/empty"));

	BEntry full("/boot/home/full");
	// Remove does not descend into folders; a folder with content is refused and left whole.
	EXPECT_EQ(full.Remove(), B_DIRECTORY_NOT_EMPTY);
	EXPECT_TRUE(PathExists(fHome + "/full/inner"));

	BEntry unset;
	EXPECT_EQ(unset.Remove(), B_NO_INIT);
}


TEST_F(EntryTest, NameAndPathAreTheRealOnes)
{
	struct NameCase { const char* path; const char* name; std::string realPath; };
	// The folder "a" has to exist before the table runs, because "/boot/home/./a//c/" is valid
	// only if the parent of "c" is there.
	std::filesystem::create_directories(fHome + "/a");
	// Dots, doubled slashes and a trailing slash vanish from the result. "/boot/home" takes its
	// name from the last component of the real home, and the root is its own name.
	const NameCase kCases[] = {
		{ "/boot/home/Quillrec0007", "Quillrec0007", fHome + "/Quillrec0007" },
		{ "/boot/home/a/../b", "b", fHome + "/b" },
		{ "/boot/home/./a//c/", "c", fHome + "/a/c" },
		{ "/boot/home", "home", fHome },
		{ "/", "/", "/" },
	};
	for (const NameCase& test : kCases) {
		SCOPED_TRACE(test.path);
		BEntry entry(test.path);
		ASSERT_EQ(entry.InitCheck(), B_OK);
		char name[B_FILE_NAME_LENGTH];
		EXPECT_EQ(entry.GetName(name), B_OK);
		EXPECT_STREQ(name, test.name);
		BPath path;
		EXPECT_EQ(entry.GetPath(&path), B_OK);
		EXPECT_STREQ(path.Path(), test.realPath.c_str());
	}

	BEntry unset;
	char name[B_FILE_NAME_LENGTH];
	BPath path;
	EXPECT_EQ(unset.GetName(name), B_NO_INIT);
	EXPECT_EQ(unset.GetPath(&path), B_NO_INIT);
	// A failed GetPath leaves the path unset, so a caller can check the path as well as the
	// status.
	EXPECT_EQ(path.InitCheck(), B_NO_INIT);
}


TEST_F(EntryTest, ModificationTimeOfAnEntry)
{
	std::string path = fHome + "/Quillrec0001";
	WriteFile(path, "x");
	BEntry entry("/boot/home/Quillrec0001", true);
	ASSERT_EQ(entry.InitCheck(), B_OK);

	time_t mtime = 0;
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(entry.GetModificationTime(&mtime), B_OK);
	EXPECT_EQ(mtime, st.st_mtime);

	// Four months back, as the delete-older mode would see it.
	time_t old = time(NULL) - 4 * 2592000;
	EXPECT_EQ(entry.SetModificationTime(old), B_OK);
	EXPECT_EQ(entry.GetModificationTime(&mtime), B_OK);
	// Reading through the same entry gives the new time, so it cannot be keeping the value it
	// returned before.
	EXPECT_EQ(mtime, old);

	BEntry missing("/boot/home/Quillrec0002");
	EXPECT_EQ(missing.GetModificationTime(&mtime), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(entry.GetModificationTime(NULL), B_BAD_VALUE);
	BEntry unset;
	EXPECT_EQ(unset.GetModificationTime(&mtime), B_NO_INIT);
}


TEST_F(EntryTest, KindOfEntry)
{
	WriteFile(fHome + "/file", "x");
	std::filesystem::create_directories(fHome + "/dir");
	std::filesystem::create_symlink(fHome + "/file", fHome + "/link");

	BEntry file("/boot/home/file");
	BEntry dir("/boot/home/dir");
	// Made without the traverse argument, this entry stands for the link, so IsFile is false
	// although the target is a file.
	BEntry link("/boot/home/link");
	BEntry missing("/boot/home/missing");
	EXPECT_TRUE(file.IsFile());
	EXPECT_FALSE(file.IsDirectory());
	EXPECT_TRUE(dir.IsDirectory());
	EXPECT_FALSE(dir.IsFile());
	EXPECT_TRUE(link.IsSymLink());
	EXPECT_FALSE(link.IsFile());
	// With nothing there, every kind test answers false instead of reporting an error.
	EXPECT_FALSE(missing.IsFile());
	EXPECT_FALSE(missing.IsDirectory());
}


TEST_F(EntryTest, TraverseFollowsLinks)
{
	std::filesystem::create_directories(fHome + "/logs");
	WriteFile(fHome + "/logs/target", "x");
	// A relative target counts from the folder of the link, not from the working folder, so this
	// one leads to fHome/logs/target.
	std::filesystem::create_symlink("logs/target", fHome + "/relative");
	// This link leads to another link, so "chain" reaches the target only if following goes on
	// past the first step.
	std::filesystem::create_symlink(fHome + "/relative", fHome + "/chain");
	std::filesystem::create_symlink(fHome + "/gone", fHome + "/dangling");
	// The two links point at each other, so following them has no end and must stop with
	// B_LINK_LIMIT.
	std::filesystem::create_symlink(fHome + "/loop-b", fHome + "/loop-a");
	std::filesystem::create_symlink(fHome + "/loop-a", fHome + "/loop-b");

	struct LinkCase { const char* path; bool traverse; status_t status; std::string realPath; };
	const LinkCase kCases[] = {
		{ "/boot/home/relative", false, B_OK, fHome + "/relative" },
		{ "/boot/home/relative", true, B_OK, fHome + "/logs/target" },
		{ "/boot/home/chain", true, B_OK, fHome + "/logs/target" },
		// A link to nothing gives the entry where its target would be.
		{ "/boot/home/dangling", true, B_OK, fHome + "/gone" },
		{ "/boot/home/loop-a", true, B_LINK_LIMIT, "" },
	};
	for (const LinkCase& test : kCases) {
		SCOPED_TRACE(std::string(test.path) + (test.traverse ? " traversed" : ""));
		BEntry entry(test.path, test.traverse);
		ASSERT_EQ(entry.InitCheck(), test.status);
		// The loop case has no valid entry, so there is no path to compare.
		if (test.status != B_OK)
			continue;
		BPath path;
		ASSERT_EQ(entry.GetPath(&path), B_OK);
		EXPECT_STREQ(path.Path(), test.realPath.c_str());
	}
}


TEST_F(EntryTest, RefRoundTrip)
{
	WriteFile(fHome + "/Quillrec0005", "x");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path("/boot/home/Quillrec0005", &ref), B_OK);

	struct stat folder;
	ASSERT_EQ(stat(fHome.c_str(), &folder), 0);
	EXPECT_EQ(ref.device, folder.st_dev);
	// The numbers identify the folder that holds the file; the file itself is known only by its
	// name.
	EXPECT_EQ(ref.directory, folder.st_ino);
	EXPECT_STREQ(ref.name, "Quillrec0005");

	BPath path(&ref);
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_STREQ(path.Path(), (fHome + "/Quillrec0005").c_str());

	BEntry fromRef(&ref);
	BEntry fromPath("/boot/home/Quillrec0005");
	EXPECT_EQ(fromRef, fromPath);
	entry_ref again;
	ASSERT_EQ(fromRef.GetRef(&again), B_OK);
	EXPECT_EQ(again, ref);

	// A ref of a file that does not exist yet works the same way.
	entry_ref future;
	ASSERT_EQ(get_ref_for_path("/boot/home/Quillrec0006", &future), B_OK);
	// Both refs share device and folder, so the name alone tells them apart.
	EXPECT_NE(future, ref);
	EXPECT_STREQ(BPath(&future).Path(), (fHome + "/Quillrec0006").c_str());

	EXPECT_EQ(get_ref_for_path("/boot/home/no/such", &future), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(get_ref_for_path(NULL, &future), B_BAD_VALUE);
	EXPECT_EQ(get_ref_for_path("/boot/home/x", NULL), B_BAD_VALUE);
}


TEST_F(EntryTest, RefCopiesCompareAndRename)
{
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path("/boot/home/one", &ref), B_OK);

	entry_ref copy(ref);
	EXPECT_EQ(copy, ref);
	// This compares the pointers, not the text: with a shared buffer, set_name on the copy below
	// could change the original as well.
	EXPECT_NE(copy.name, ref.name);	// each owns its name

	entry_ref assigned;
	assigned = ref;
	EXPECT_EQ(assigned, ref);
	EXPECT_STREQ(BPath(&assigned).Path(), (fHome + "/one").c_str());

	ASSERT_EQ(copy.set_name("two"), B_OK);
	EXPECT_NE(copy, ref);
	EXPECT_STREQ(copy.name, "two");
	// Renaming keeps the folder, so the ref still leads to a path although no file "two" exists.
	EXPECT_STREQ(BPath(&copy).Path(), (fHome + "/two").c_str());
	// The two differ only in name, and "one" sorts before "two".
	EXPECT_TRUE(ref < copy);

	// Numbers alone name no path on this system.
	entry_ref numbers(ref.device, ref.directory, "one");
	EXPECT_EQ(numbers, ref);
	EXPECT_EQ(BPath(&numbers).InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BEntry(&numbers).InitCheck(), B_ENTRY_NOT_FOUND);

	entry_ref empty;
	EXPECT_EQ(empty.name, nullptr);
	EXPECT_EQ(empty, entry_ref());
}


TEST_F(EntryTest, RenameWithinAndAcrossFolders)
{
	WriteFile(fHome + "/a", "A");
	WriteFile(fHome + "/b", "B");
	std::filesystem::create_directories(fHome + "/sub");

	BEntry entry("/boot/home/a");
	// Without the second argument an existing target is refused, and both files keep their
	// content.
	EXPECT_EQ(entry.Rename("b"), B_FILE_EXISTS);
	EXPECT_EQ(ReadFile(fHome + "/a"), "A");
	EXPECT_EQ(ReadFile(fHome + "/b"), "B");

	EXPECT_EQ(entry.Rename("c"), B_OK);
	EXPECT_FALSE(PathExists(fHome + "/a"));
	EXPECT_EQ(ReadFile(fHome + "/c"), "A");
	char name[B_FILE_NAME_LENGTH];
	entry.GetName(name);
	// The entry follows the file to its new name, which is what lets the later steps go on using
	// it.
	EXPECT_STREQ(name, "c");

	// With the second argument true the file at the target is replaced, so "b" now holds "A".
	EXPECT_EQ(entry.Rename("b", true), B_OK);
	EXPECT_EQ(ReadFile(fHome + "/b"), "A");

	EXPECT_EQ(entry.Rename("/boot/home/sub/d"), B_OK);
	EXPECT_EQ(ReadFile(fHome + "/sub/d"), "A");

	BDirectory home("/boot/home");
	// Without a name the file keeps the one it has, so sub/d becomes d in the home folder.
	EXPECT_EQ(entry.MoveTo(&home), B_OK);
	EXPECT_EQ(ReadFile(fHome + "/d"), "A");
	EXPECT_EQ(entry.MoveTo(&home, "e"), B_OK);
	EXPECT_EQ(ReadFile(fHome + "/e"), "A");

	EXPECT_EQ(entry.Rename("no/such/place"), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(entry.Rename(NULL), B_BAD_VALUE);
	BEntry unset;
	EXPECT_EQ(unset.Rename("x"), B_NO_INIT);
}


TEST_F(EntryTest, ParentOfAnEntry)
{
	std::filesystem::create_directories(fHome + "/logs");
	BEntry entry("/boot/home/logs/Quillrec0001");

	BEntry parent;
	ASSERT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_EQ(parent, BEntry((fHome + "/logs").c_str()));

	BDirectory parentDir;
	ASSERT_EQ(entry.GetParent(&parentDir), B_OK);
	// The parent can be opened even though the entry itself is missing.
	EXPECT_FALSE(parentDir.Contains("Quillrec0001"));	// not made yet
	BEntry dirEntry;
	parentDir.GetEntry(&dirEntry);
	EXPECT_EQ(dirEntry, parent);

	BEntry root("/");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}


TEST_F(EntryTest, EntriesFromAFolder)
{
	std::filesystem::create_directories(fHome + "/logs");
	BDirectory logs("/boot/home/logs");
	BEntry relative(&logs, "Quillrec0001");
	EXPECT_EQ(relative, BEntry((fHome + "/logs/Quillrec0001").c_str()));
	// An absolute path overrides the folder it is given with and is mapped like any other.
	BEntry absolute(&logs, "/boot/home/other");
	EXPECT_EQ(absolute, BEntry((fHome + "/other").c_str()));
	// A NULL name stands for the folder itself.
	BEntry itself(&logs, NULL);
	EXPECT_EQ(itself, BEntry((fHome + "/logs").c_str()));

	BDirectory unset;
	BEntry fromUnset(&unset, "x");
	// An unset folder is reported as a bad argument, not as B_NO_INIT.
	EXPECT_EQ(fromUnset.InitCheck(), B_BAD_VALUE);
}


TEST_F(EntryTest, EqualityAndCopies)
{
	BEntry a("/boot/home/x");
	// One entry comes from the platform path and one from the real path; they are equal because
	// the places are compared, and no file has to exist for that.
	BEntry b((fHome + "/x").c_str());
	BEntry c("/boot/home/y");
	EXPECT_EQ(a, b);
	EXPECT_NE(a, c);
	EXPECT_EQ(BEntry(), BEntry());
	EXPECT_NE(a, BEntry());

	BEntry copy(a);
	EXPECT_EQ(copy, a);
	copy = c;
	EXPECT_EQ(copy, c);
	copy.Unset();
	EXPECT_EQ(copy.InitCheck(), B_NO_INIT);
	EXPECT_FALSE(copy.Exists());
}
