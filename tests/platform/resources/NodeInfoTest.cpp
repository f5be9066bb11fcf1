/*
 * Checks which icon GetTrackerIcon() puts into a bitmap and which error it gives when it cannot.
 * The test program serves as the file with icons: its own resources, read through AppResources(),
 * are what the result is compared with. A plain text file serves as the one without.
 */
#include <storage/NodeInfo.h>

#include <interface/Bitmap.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <app/Application.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

entry_ref ProgramRef()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	// readlink() writes no NUL, hence the byte kept free above; a failed call gives an empty path.
	path[length > 0 ? length : 0] = '\0';
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(path, &ref), B_OK);
	return ref;
}

}	// namespace


TEST(NodeInfo, TrackerIconOfTheProgramIsItsOwnIcon)
{
	struct Case {
		icon_size size;
		type_code type;
	};
	const Case kCases[] = { { B_LARGE_ICON, B_LARGE_ICON_TYPE }, { B_MINI_ICON, B_MINI_ICON_TYPE } };
	entry_ref ref = ProgramRef();
	for (const Case& test : kCases) {
		// BRect edges are inclusive, so 32 pixels run from 0 to 31.
		BBitmap icon(BRect(0, 0, test.size - 1, test.size - 1), B_CMAP8);
		ASSERT_EQ(BNodeInfo::GetTrackerIcon(&ref, &icon, test.size), B_OK) << test.size;
		size_t size;
		const void* expected = BApplication::AppResources()->LoadResource(test.type, 101, &size);
		ASSERT_NE(expected, nullptr);
		EXPECT_EQ(memcmp(icon.Bits(), expected, size), 0) << test.size;
	}
}


TEST(NodeInfo, IconIntoAnRGBBitmapIsConverted)
{
	entry_ref ref = ProgramRef();
	BBitmap cmap(BRect(0, 0, 15, 15), B_CMAP8);
	BBitmap rgb(BRect(0, 0, 15, 15), B_RGBA32);
	ASSERT_EQ(BNodeInfo::GetTrackerIcon(&ref, &cmap, B_MINI_ICON), B_OK);
	ASSERT_EQ(BNodeInfo::GetTrackerIcon(&ref, &rgb, B_MINI_ICON), B_OK);
	BBitmap converted(BRect(0, 0, 15, 15), B_RGBA32);
	// ImportBits() sets the reference: asking for RGB must equal converting the indexed icon.
	ASSERT_EQ(converted.ImportBits(&cmap), B_OK);
	EXPECT_EQ(memcmp(rgb.Bits(), converted.Bits(), rgb.BitsLength()), 0);
}


TEST(NodeInfo, WrongRequestsAndFilesWithoutIcons)
{
	entry_ref program = ProgramRef();
	// 32 by 32 pixels, while the mini icon asked for has 16 by 16.
	BBitmap wrongSize(BRect(0, 0, 31, 31), B_CMAP8);
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(&program, &wrongSize, B_MINI_ICON), B_BAD_VALUE);
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(&program, NULL, B_MINI_ICON), B_BAD_VALUE);
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(NULL, &wrongSize), B_BAD_VALUE);

	// An array, since mkstemp() writes the final name into it.
	char pattern[] = "/tmp/vp-nodeinfo-XXXXXX";
	int fd = mkstemp(pattern);
	ASSERT_GE(fd, 0);
	EXPECT_EQ(write(fd, "plain text", 10), 10);
	close(fd);
	entry_ref plain;
	ASSERT_EQ(get_ref_for_path(pattern, &plain), B_OK);
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(&plain, &icon), B_NAME_NOT_FOUND);
	unlink(pattern);
	// The ref outlives its file, and the error changes from "no icon" to "no entry".
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(&plain, &icon), B_ENTRY_NOT_FOUND);

	BNodeInfo unset;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_EQ(unset.GetTrackerIcon(&icon), B_NO_INIT);
}
