/*
 * Checks that find_directory gives the real folder for each platform constant, through a BPath or
 * a plain buffer. The answers depend on environment variables, so some tests change these and look
 * again. Looking up a folder creates it only on request.
 */
#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include "StorageFixture.h"

class FindDirectoryTest : public StorageTest {
};


TEST_F(FindDirectoryTest, UserFoldersAreWhereTheirPlatformPathsMap)
{
	struct FindCase { directory_which which; std::string expected; };
	const FindCase kCases[] = {
		{ B_USER_DIRECTORY, fHome },
		{ B_USER_CONFIG_DIRECTORY, fHome + "/config" },
		{ B_USER_SETTINGS_DIRECTORY, fConfig },
		{ B_DESKTOP_DIRECTORY, fHome + "/Desktop" },
	};
	for (const FindCase& test : kCases) {
		BPath path;
		EXPECT_EQ(find_directory(test.which, &path), B_OK) << test.which;
		EXPECT_STREQ(path.Path(), test.expected.c_str()) << test.which;
		// Finding does not make anything.
		if (test.which != B_USER_DIRECTORY) {
			EXPECT_FALSE(PathExists(test.expected)) << test.which;
		}
	}

	// Without this variable the settings fall back to .config in the home folder.
	unsetenv("XDG_CONFIG_HOME");
	BPath settings;
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &settings), B_OK);
	EXPECT_STREQ(settings.Path(), (fHome + "/.config").c_str());
}


TEST_F(FindDirectoryTest, CreateMakesTheFolder)
{
	BPath path;
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
	EXPECT_TRUE(std::filesystem::is_directory(fConfig));
	ASSERT_EQ(path.Append("Oakhollow/Vesperin"), B_OK);
	EXPECT_STREQ(path.Path(), (fConfig + "/Oakhollow/Vesperin").c_str());
}


TEST_F(FindDirectoryTest, TemporaryFolderFollowsTmpdir)
{
	const char* saved = getenv("TMPDIR");
	// The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
	// pointer only tells whether the variable was set.
	std::string savedValue = saved != nullptr ? saved : "";

	setenv("TMPDIR", fRoot.c_str(), 1);
	BPath path;
	EXPECT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
	EXPECT_STREQ(path.Path(), fRoot.c_str());

	unsetenv("TMPDIR");
	EXPECT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
	EXPECT_STREQ(path.Path(), "/tmp");

	// If it was not set before, the unsetenv above has already restored that state.
	if (saved != nullptr)
		setenv("TMPDIR", savedValue.c_str(), 1);
}


TEST_F(FindDirectoryTest, BadRequests)
{
	BPath path;
	EXPECT_EQ(find_directory((directory_which)12345, &path), B_BAD_VALUE);
	EXPECT_EQ(find_directory(B_USER_DIRECTORY, NULL), B_BAD_VALUE);
}


TEST_F(FindDirectoryTest, IntoABuffer)
{
	char buffer[B_PATH_NAME_LENGTH];
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, buffer, sizeof(buffer)),
		B_OK);
	EXPECT_STREQ(buffer, fConfig.c_str());

	char small[4];
	// A path that does not fit is an error and is not cut short.
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, small, sizeof(small)),
		B_NAME_TOO_LONG);
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, NULL, 0), B_BAD_VALUE);
}
