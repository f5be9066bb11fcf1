/*
 * Checks how platform paths turn into real ones: /boot/home becomes HOME, and its config/settings
 * becomes the folder in XDG_CONFIG_HOME or, failing that, .config under home. One table of paths
 * is run under several environments, with Expand filling in the folders that apply. The last test
 * sends such paths through the storage classes and functions, to show that they all use the
 * mapping.
 */
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <storage/PathMapping.h>

#include "StorageFixture.h"

using BPrivate::MapPlatformPath;

namespace {

// "H" and "C" in the expected paths stand for HOME and the config folder.
struct MappingCase {
	const char* platformPath;
	const char* expected;
};

// The settings prefix must win over the shorter home prefix, or "/boot/home/config/settings" would
// come out as "H/config/settings". Trailing slashes are kept, and a path without the leading slash
// is left alone.
const MappingCase kMappingCases[] = {
	{ "/boot/home", "H" },
	{ "/boot/home/", "H/" },
	{ "/boot/home/notes.txt", "H/notes.txt" },
	{ "/boot/home/config", "H/config" },
	{ "/boot/home/config/settings", "C" },
	{ "/boot/home/config/settings/", "C/" },
	{ "/boot/home/config/settings/Oakhollow/Vesperin", "C/Oakhollow/Vesperin" },
	// Prefixes that only look alike are whole components or nothing.
	{ "/boot/homework", "/boot/homework" },
	{ "/boot/homework/config/settings", "/boot/homework/config/settings" },
	{ "/boot/home/config/settingsX", "H/config/settingsX" },
	{ "/boot/home/config/settings.bak/a", "H/config/settings.bak/a" },
	{ "/boot/home/configs/settings", "H/configs/settings" },
	{ "/boot", "/boot" },
	{ "/etc/hosts", "/etc/hosts" },
	{ "boot/home", "boot/home" },
	{ "", "" },
};


// Replaces a leading "H" or "C" only, so "C/Oakhollow/Vesperin" gives the config folder plus
// "/Oakhollow/Vesperin". A new row whose expected path really begins with one of these letters
// would be expanded by mistake.
std::string Expand(const char* pattern, const std::string& home, const std::string& config)
{
	std::string result = pattern;
	if (result.rfind("H", 0) == 0)
		return home + result.substr(1);
	if (result.rfind("C", 0) == 0)
		return config + result.substr(1);
	return result;
}

}	// namespace


class PathMappingTest : public StorageTest {
protected:
	void ExpectTable(const std::string& home, const std::string& config)
	{
		for (const MappingCase& test : kMappingCases) {
			EXPECT_EQ(MapPlatformPath(test.platformPath), Expand(test.expected, home, config))
				<< "platform path \"" << test.platformPath << "\"";
		}
	}
};


TEST_F(PathMappingTest, MapsHomeAndSettingsWithConfigHomeSet)
{
	ExpectTable(fHome, fConfig);
}


TEST_F(PathMappingTest, SettingsFallBackToDotConfigWhenConfigHomeIsUnusable)
{
	// Unset, empty and relative values all mean the default.
	const char* const kValues[] = { nullptr, "", "relative/config" };
	for (const char* value : kValues) {
		if (value == nullptr)
			unsetenv("XDG_CONFIG_HOME");
		else
			setenv("XDG_CONFIG_HOME", value, 1);
		SCOPED_TRACE(value == nullptr ? "unset" : value);
		// The relative value must not be joined to anything; it is ignored as a whole.
		ExpectTable(fHome, fHome + "/.config");
	}
}


TEST_F(PathMappingTest, TrailingSlashesOfTheEnvironmentAreDropped)
{
	setenv("HOME", (fHome + "//").c_str(), 1);
	setenv("XDG_CONFIG_HOME", (fConfig + "/").c_str(), 1);
	ExpectTable(fHome, fConfig);
}


TEST_F(PathMappingTest, RootAsHomeGivesNoDoubleSlash)
{
	setenv("HOME", "/", 1);
	unsetenv("XDG_CONFIG_HOME");
	EXPECT_EQ(MapPlatformPath("/boot/home"), "/");
	// Home is a bare slash here, so simply joining the two parts would give "//notes.txt".
	EXPECT_EQ(MapPlatformPath("/boot/home/notes.txt"), "/notes.txt");
	EXPECT_EQ(MapPlatformPath("/boot/home/config/settings/a"), "/.config/a");
}


TEST_F(PathMappingTest, EnvironmentIsReadOnEveryCall)
{
	EXPECT_EQ(MapPlatformPath("/boot/home/a"), fHome + "/a");
	// This folder is never made; the mapping works on the text alone.
	std::string otherHome = fRoot + "/other";
	setenv("HOME", otherHome.c_str(), 1);
	EXPECT_EQ(MapPlatformPath("/boot/home/a"), otherHome + "/a");
	// While this variable is set, the settings do not follow HOME, so it has to go before the
	// second check.
	unsetenv("XDG_CONFIG_HOME");
	EXPECT_EQ(MapPlatformPath("/boot/home/config/settings/a"), otherHome + "/.config/a");
}


TEST_F(PathMappingTest, EveryEntryPointMapsItsPath)
{
	// Has to come first: B_CREATE_FILE makes the file below but not its missing folders.
	ASSERT_EQ(create_directory("/boot/home/config/settings/Oakhollow/Vesperin", 0777), B_OK);
	EXPECT_TRUE(std::filesystem::is_directory(fConfig + "/Oakhollow/Vesperin"));

	BFile file("/boot/home/config/settings/Oakhollow/Vesperin/Vesperin.settings",
		B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	// The check uses the real path, since looking through the platform path would hide an error
	// made the same way on both sides.
	EXPECT_TRUE(PathExists(fConfig + "/Oakhollow/Vesperin/Vesperin.settings"));

	WriteFile(fHome + "/notes.txt", "x");
	BEntry entry("/boot/home/notes.txt");
	EXPECT_TRUE(entry.Exists());
	BPath entryPath;
	ASSERT_EQ(entry.GetPath(&entryPath), B_OK);
	EXPECT_STREQ(entryPath.Path(), (fHome + "/notes.txt").c_str());

	BPath path("/boot/home/config/settings/Oakhollow", "Vesperin");
	EXPECT_STREQ(path.Path(), (fConfig + "/Oakhollow/Vesperin").c_str());

	BDirectory dir("/boot/home/config/settings");
	ASSERT_EQ(dir.InitCheck(), B_OK);
	EXPECT_TRUE(dir.Contains("Oakhollow", B_DIRECTORY_NODE));
	// An absolute path given to a folder is mapped too.
	EXPECT_TRUE(dir.Contains("/boot/home/config/settings/Oakhollow/Vesperin"));

	entry_ref ref;
	ASSERT_EQ(get_ref_for_path("/boot/home/notes.txt", &ref), B_OK);
	EXPECT_STREQ(BPath(&ref).Path(), (fHome + "/notes.txt").c_str());
}

