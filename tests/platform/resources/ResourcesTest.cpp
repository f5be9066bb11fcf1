/*
 * Checks how BResources reads packed resources, first from files and then from the running
 * program. The fixture parses a small list and packs it; the tests write those bytes, whole or
 * damaged, to a file and open it through a BFile. The ProgramResources tests need no fixture: they
 * look into the resources that the test program itself carries.
 */
#include <storage/Resources.h>

#include <app/Application.h>
#include <app/Message.h>
#include <rescomp/ResourceList.h>
#include <storage/File.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using BPrivate::ResourceList;

namespace {

// Id 1 occurs under two types and the last name is empty. The order matters, since
// GetResourceInfo() counts by it.
const char* kList =
	"'CSTR' 1 \"greeting\" string \"hello\"\n"
	"'CSTR' 2 \"farewell\" string \"bye\"\n"
	"'LONG' 1 \"\" int32 42\n";


class ResourceFileTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "vp-resources-XXXXXX")
			.string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fFolder = pattern;
		ResourceList list;
		std::string error;
		ASSERT_TRUE(list.Parse(kList, fFolder, &error)) << error;
		// Each test gets its own packed bytes, so it may damage copies of them freely.
		fPacked = list.Pack();
	}

	void TearDown() override
	{
		std::filesystem::remove_all(fFolder);
	}

	std::string WriteFile(const std::vector<uint8>& bytes)
	{
		// The path is the same for each call, and trunc drops the old content, so a shorter file
		// keeps no tail of a longer one.
		std::string path = fFolder + "/file.rsrc";
		std::ofstream(path, std::ios::binary | std::ios::trunc)
			.write((const char*)bytes.data(), bytes.size());
		return path;
	}

	std::string fFolder;
	std::vector<uint8> fPacked;
};

}	// namespace


TEST_F(ResourceFileTest, ResourcesAreFoundByIdAndByName)
{
	// Declared before the BResources that is given its address, so the file is destroyed after it.
	BFile file(WriteFile(fPacked).c_str(), B_READ_ONLY);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);

	size_t size = 0;
	const char* byId = (const char*)resources.LoadResource(B_STRING_TYPE, 2, &size);
	ASSERT_NE(byId, nullptr);
	EXPECT_STREQ(byId, "bye");
	// Three letters and the NUL.
	EXPECT_EQ(size, 4u);
	const char* byName = (const char*)resources.LoadResource(B_STRING_TYPE, "greeting", &size);
	ASSERT_NE(byName, nullptr);
	EXPECT_STREQ(byName, "hello");

	int32 number = 0;
	ASSERT_EQ(resources.ReadResource(B_INT32_TYPE, 1, &number, 0, sizeof(number)), 4);
	EXPECT_EQ(number, 42);

	EXPECT_TRUE(resources.HasResource(B_STRING_TYPE, 1));
	EXPECT_TRUE(resources.HasResource(B_STRING_TYPE, "farewell"));
	// Type, id and name must all match.
	EXPECT_FALSE(resources.HasResource(B_INT32_TYPE, 2));
	EXPECT_FALSE(resources.HasResource(B_INT32_TYPE, "greeting"));
	EXPECT_FALSE(resources.HasResource(B_STRING_TYPE, "Greeting"));
	// The cast picks the lookup by name; a bare NULL could also be taken for an id.
	EXPECT_FALSE(resources.HasResource(B_STRING_TYPE, (const char*)NULL));
	EXPECT_EQ(resources.LoadResource(B_STRING_TYPE, 3, &size), nullptr);
	// Size still held 6 from loading "greeting", so the failed lookup must have set it to 0.
	EXPECT_EQ(size, 0u);
}


TEST_F(ResourceFileTest, InfoListsResourcesInOrderAndByType)
{
	BFile file(WriteFile(fPacked).c_str(), B_READ_ONLY);
	BResources resources(&file);
	type_code type;
	int32 id;
	const char* name;
	size_t length;
	// Without a type the index runs over the whole list: 2 is the int32, and 3 is past the end.
	ASSERT_TRUE(resources.GetResourceInfo(2, &type, &id, &name, &length));
	EXPECT_EQ(type, (type_code)B_INT32_TYPE);
	EXPECT_STREQ(name, "");
	EXPECT_FALSE(resources.GetResourceInfo(3, &type, &id, &name, &length));

	// With a type the index counts among that type: the second string, at index 1, has id 2.
	ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, 1, &id, &name, &length));
	EXPECT_EQ(id, 2);
	EXPECT_STREQ(name, "farewell");
	EXPECT_FALSE(resources.GetResourceInfo(B_STRING_TYPE, 2, &id, &name, &length));

	ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, "greeting", &id, &length));
	EXPECT_EQ(id, 1);
	EXPECT_EQ(length, 6u);
}


TEST_F(ResourceFileTest, DamagedDataIsRefusedWhole)
{
	// Every cut of a good file, and headers that claim more than is there.
	std::vector<std::vector<uint8>> damaged;
	// Starts at length 0, so an empty file is among the cuts.
	for (size_t length = 0; length < fPacked.size(); length++)
		damaged.emplace_back(fPacked.begin(), fPacked.begin() + length);
	std::vector<uint8> hugeCount = fPacked;
	// Bytes 8 to 11 are the count, low byte first: 3 becomes 0x7f0000ff, while the file still has
	// three resources.
	hugeCount[8] = 0xff;
	hugeCount[11] = 0x7f;
	damaged.push_back(hugeCount);
	std::vector<uint8> hugeName = fPacked;
	// The first resource starts after the 12 bytes of the header, and its name length follows type
	// and id, at 20. Byte 23 is the highest of it: 8 becomes 0xff000008.
	hugeName[12 + 8 + 3] = 0xff;
	damaged.push_back(hugeName);
	std::vector<uint8> otherVersion = fPacked;
	otherVersion[4] = 2;
	damaged.push_back(otherVersion);
	std::vector<uint8> otherMagic = fPacked;
	otherMagic[0] = 'X';
	damaged.push_back(otherMagic);
	// "gre\0ting": listed under a name no lookup by name could give.
	std::vector<uint8> nulInName = fPacked;
	// The name starts 16 bytes into the resource, at 28, so this is the fourth letter of
	// "greeting".
	nulInName[12 + 16 + 3] = 0;
	damaged.push_back(nulInName);

	for (const std::vector<uint8>& bytes : damaged) {
		BFile file(WriteFile(bytes).c_str(), B_READ_ONLY);
		BResources resources(&file);
		// A cut inside the last resource's data still has every header: the
		// data length then points past the end.
		EXPECT_EQ(resources.InitCheck(), B_BAD_DATA) << bytes.size() << " bytes";
		// In the longer cuts the first resource is still complete, yet it must not be found.
		EXPECT_FALSE(resources.HasResource(B_STRING_TYPE, 1)) << bytes.size() << " bytes";
	}
}


TEST_F(ResourceFileTest, UnsetAndWriteRequestsAreRefused)
{
	BResources unset;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_EQ(unset.LoadResource(B_STRING_TYPE, 1, NULL), nullptr);
	EXPECT_EQ(unset.SetTo(NULL), B_BAD_VALUE);

	BFile file(WriteFile(fPacked).c_str(), B_READ_ONLY);
	// The second argument asks to clear the file for writing, which is refused. The same object
	// can still be set for reading afterwards.
	EXPECT_EQ(unset.SetTo(&file, true), B_NOT_ALLOWED);
	ASSERT_EQ(unset.SetTo(&file), B_OK);
	unset.Unset();
	EXPECT_FALSE(unset.HasResource(B_STRING_TYPE, 1));
}


// The shipped list is compiled into this test (CMakeLists.txt).
TEST(ProgramResources, TheShippedListIsInTheProgram)
{
	BResources* resources = BApplication::AppResources();
	ASSERT_NE(resources, nullptr);
	ASSERT_EQ(resources->InitCheck(), B_OK);

	struct Icon {
		type_code type;
		size_t size;
	};
	// An icon has one byte for each pixel: 1024 for the large one and 256 for the mini one.
	const Icon kIcons[] = { { B_LARGE_ICON_TYPE, 32 * 32 }, { B_MINI_ICON_TYPE, 16 * 16 } };
	for (const Icon& icon : kIcons) {
		for (int32 id = 101; id <= 105; id++) {
			size_t size = 0;
			EXPECT_NE(resources->LoadResource(icon.type, id, &size), nullptr) << id;
			EXPECT_EQ(size, icon.size) << id;
		}
	}
	size_t size;
	// This compares addresses, not bytes: name and id must lead to the same resource, and loading
	// it twice must give the same pointer.
	EXPECT_EQ(resources->LoadResource(B_LARGE_ICON_TYPE, "BEOS:L:STD_ICON", &size),
		resources->LoadResource(B_LARGE_ICON_TYPE, 101, &size));
	EXPECT_EQ(resources->LoadResource(B_MINI_ICON_TYPE, "BEOS:M:STD_ICON", &size),
		resources->LoadResource(B_MINI_ICON_TYPE, 101, &size));

	const char* signature = (const char*)resources->LoadResource('MIMS', "BEOS:APP_SIG", &size);
	ASSERT_NE(signature, nullptr);
	EXPECT_STREQ(signature, "application/x-vnd.kp-Vesperin");

	const char* strings = (const char*)resources->LoadResource(B_STRING_TYPE,
		"Vesperin.strings", &size);
	ASSERT_NE(strings, nullptr);
	// The NUL at the end is the only one, or strlen() would stop early.
	EXPECT_EQ(strlen(strings) + 1, size);
	EXPECT_NE(strstr(strings, "[General]"), nullptr);

	const void* archive = resources->LoadResource('ARCV', "DeskbarItem", &size);
	ASSERT_NE(archive, nullptr);
	BMessage item;
	ASSERT_EQ(item.Unflatten((const char*)archive), B_OK);
	const char* className = NULL;
	const char* addOn = NULL;
	ASSERT_EQ(item.FindString("class", &className), B_OK);
	ASSERT_EQ(item.FindString("add_on", &addOn), B_OK);
	EXPECT_STREQ(className, "DBView");
	EXPECT_STREQ(addOn, "application/x-vnd.kp-Vesperin");
}


TEST(ProgramResources, TheProgramsOwnFileReadsTheSame)
{
	BFile program("/proc/self/exe", B_READ_ONLY);
	BResources resources(&program);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	size_t size;
	// Addresses again: a BResources opened on the program's own file must hand out the very data
	// that AppResources() does, not an equal copy.
	EXPECT_EQ(resources.LoadResource(B_MINI_ICON_TYPE, 104, &size),
		BApplication::AppResources()->LoadResource(B_MINI_ICON_TYPE, 104, &size));
}
