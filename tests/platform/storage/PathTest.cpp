/*
 * Runs BPath through construction, splitting, appending, comparison and assignment, against
 * folders made in the fixture's private home. Platform paths go in as "/boot/home/..." and are
 * expected back under fHome, with "/boot/home/config/settings" under fConfig, so the mapping to
 * host folders is checked along the way. Folders are made only where normalizing, the working
 * folder or an entry or directory object calls for them. A path that fails to build shows it
 * twice, as a status from InitCheck() and as a NULL Path().
 */
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/Path.h>

#include <unistd.h>

#include "StorageFixture.h"

class PathTest : public StorageTest {
};


TEST_F(PathTest, PathsAreKeptOrNormalized)
{
	// The link gives one folder two names: "link/b" has to stay as written while nothing asks for
	// normalizing, and has to turn into "a/b" once something does.
	std::filesystem::create_directories(fHome + "/a/b");
	std::filesystem::create_symlink(fHome + "/a", fHome + "/link");

	struct PathCase {
		const char* path;
		const char* leaf;
		bool normalize;
		status_t status;
		std::string expected;
	};
	const PathCase kCases[] = {
		// A clean absolute path stays as it is, whether its folder exists or not.
		{ "/boot/home/no/such/file", NULL, false, B_OK, fHome + "/no/such/file" },
		{ "/boot/home/link/b", NULL, false, B_OK, fHome + "/link/b" },
		{ "/boot/home/a", "b", false, B_OK, fHome + "/a/b" },
		{ "/boot", "home/a", false, B_OK, fHome + "/a" },
		// Asked for, or needed: links of the folder part resolved, the folder must exist.
		{ "/boot/home/link/b", NULL, true, B_OK, fHome + "/a/b" },
		{ "/boot/home/a/./b/../b", NULL, false, B_OK, fHome + "/a/b" },
		{ "/boot/home/a//b/", NULL, false, B_OK, fHome + "/a/b" },
		{ "/boot/home/a/..", NULL, false, B_OK, fHome },
		{ "/boot/home/no/such/file", NULL, true, B_ENTRY_NOT_FOUND, "" },
		{ "/boot/home/no/../file", NULL, false, B_ENTRY_NOT_FOUND, "" },
		// Bad arguments.
		{ "/boot/home/a", "/b", false, B_BAD_VALUE, "" },
		{ "", NULL, false, B_BAD_VALUE, "" },
		{ NULL, NULL, false, B_BAD_VALUE, "" },
	};
	for (const PathCase& test : kCases) {
		SCOPED_TRACE(std::string(test.path != NULL ? test.path : "NULL") + " + "
			+ (test.leaf != NULL ? test.leaf : "NULL") + (test.normalize ? " normalized" : ""));
		// The flag is not the only trigger: a ".", "..", double slash or trailing slash forces
		// normalizing even with false. That is why "/boot/home/no/../file" fails although it would
		// shorten to a plain name: the folder "no" has to exist to be resolved.
		BPath path(test.path, test.leaf, test.normalize);
		EXPECT_EQ(path.InitCheck(), test.status);
		if (test.status == B_OK)
			EXPECT_STREQ(path.Path(), test.expected.c_str());
		else
			EXPECT_EQ(path.Path(), nullptr);
	}
}


TEST_F(PathTest, RelativePathsStartAtTheWorkingFolder)
{
	std::filesystem::create_directories(fHome + "/work");
	std::string saved = std::filesystem::current_path().string();
	std::filesystem::current_path(fHome + "/work");
	BPath path("notes.txt");
	// The working folder belongs to the whole process, so it is put back before an ASSERT can
	// leave the test. The checks then also prove that the path was made absolute during
	// construction.
	std::filesystem::current_path(saved);
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_STREQ(path.Path(), (fHome + "/work/notes.txt").c_str());
}


TEST_F(PathTest, LeafAndParent)
{
	// None of these folders is created, so Leaf() and GetParent() must manage without them.
	BPath path("/boot/home/config/settings/Oakhollow/Vesperin/Quillrec0001");
	EXPECT_STREQ(path.Leaf(), "Quillrec0001");

	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), (fConfig + "/Oakhollow/Vesperin").c_str());
	EXPECT_STREQ(parent.Leaf(), "Vesperin");

	// The root has an empty leaf, whereas an unset path further down has a NULL one.
	BPath root("/");
	EXPECT_STREQ(root.Leaf(), "");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

	// One step below the root the parent keeps its slash and must not become an empty text.
	BPath top("/etc");
	ASSERT_EQ(top.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/");

	BPath unset;
	EXPECT_EQ(unset.Leaf(), nullptr);
	EXPECT_EQ(unset.GetParent(&parent), B_NO_INIT);
	EXPECT_EQ(path.GetParent(NULL), B_BAD_VALUE);
}


TEST_F(PathTest, AppendAddsComponents)
{
	BPath path("/boot/home/config/settings");
	ASSERT_EQ(path.Append("Oakhollow/Vesperin"), B_OK);
	EXPECT_STREQ(path.Path(), (fConfig + "/Oakhollow/Vesperin").c_str());
	// The failure sticks to the object, so a caller who still needs the old path should append to
	// a copy.
	EXPECT_EQ(path.Append("/absolute"), B_BAD_VALUE);
	EXPECT_EQ(path.InitCheck(), B_BAD_VALUE);

	BPath unset;
	EXPECT_EQ(unset.Append("x"), B_NO_INIT);
}


TEST_F(PathTest, FromEntryAndFolder)
{
	std::filesystem::create_directories(fHome + "/logs");
	// Only the folder exists; an entry for a file not yet made still yields a path.
	BEntry entry("/boot/home/logs/Quillrec0003");
	BPath fromEntry(&entry);
	EXPECT_STREQ(fromEntry.Path(), (fHome + "/logs/Quillrec0003").c_str());

	BDirectory dir("/boot/home/logs");
	BPath fromDir(&dir, "Quillrec0004");
	EXPECT_STREQ(fromDir.Path(), (fHome + "/logs/Quillrec0004").c_str());
	BPath dirItself(&dir);
	EXPECT_STREQ(dirItself.Path(), (fHome + "/logs").c_str());

	BEntry unset;
	EXPECT_EQ(BPath(&unset).InitCheck(), B_NO_INIT);
	// The cast picks one constructor, since a bare NULL would fit several pointer types.
	EXPECT_EQ(BPath((const entry_ref*)NULL).InitCheck(), B_BAD_VALUE);
}


TEST_F(PathTest, ComparisonAndAssignment)
{
	BPath a("/boot/home/x");
	BPath b((fHome + "/x").c_str());
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a == (fHome + "/x").c_str());
	EXPECT_TRUE(a != "/boot/home/x");	// compares the real path
	EXPECT_TRUE(BPath() == BPath());
	EXPECT_TRUE(a != BPath());

	BPath copy(a);
	EXPECT_TRUE(copy == a);
	// Assigned text goes through the same folder mapping as constructed text.
	copy = "/boot/home/y";
	EXPECT_STREQ(copy.Path(), (fHome + "/y").c_str());
	copy = a;
	EXPECT_TRUE(copy == a);
	copy.Unset();
	EXPECT_EQ(copy.InitCheck(), B_NO_INIT);
	EXPECT_EQ(copy.Path(), nullptr);
}
