// The program's icons as compiled into it, and the main window's buttons
// that show them.

#include <app/Application.h>
#include <interface/Bitmap.h>
#include <interface/GraphicsDefs.h>
#include <storage/Resources.h>
#include <ui/IconBar.h>
#include <ui/IconButton.h>
#include <ui/mainWindow.h>

#include <WindowTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace testing_window;

// Compares the icon resources built into the program with the bitmaps the main window's buttons
// hold, byte for byte, then checks that the icon set is complete. Both tests read through
// BApplication::AppResources(), so an application object must exist before they run. The first
// relies on button names ending in the id of their 'MICN' resource; the second walks both sizes
// and counts the pixels that are not transparent.
TEST(ProgramIcons, MainWindowButtonsShowTheSmallIcons)
{
	mainWindow* window = new mainWindow();
	for (int32 id = 102; id <= 105; id++) {
		std::string name = "mainBAR:" + std::to_string(id);
		IconButton* button = dynamic_cast<IconButton*>(window->Bar()->ChildViewAt(name.c_str()));
		ASSERT_NE(button, nullptr);
		size_t size = 0;
		const void* data = BApplication::AppResources()->LoadResource('MICN', id, &size);
		ASSERT_NE(data, nullptr) << id;
		// memcmp below reads size bytes from both sides, so unequal lengths must stop the test
		// here.
		ASSERT_EQ((size_t)button->Icon()->BitsLength(), size);
		EXPECT_EQ(std::memcmp(button->Icon()->Bits(), data, size), 0) << id;
	}
	Close(window);
}

TEST(ProgramIcons, EveryIconExistsInBothSizesAndShowsSomething)
{
	struct Case {
		type_code type;
		size_t size;
	};
	const Case kSizes[] = { { 'ICON', 32 * 32 }, { 'MICN', 16 * 16 } };
	BResources* resources = BApplication::AppResources();
	for (const Case& test : kSizes) {
		for (int32 id = 101; id <= 105; id++) {
			size_t size = 0;
			const uint8* data = (const uint8*)resources->LoadResource(test.type, id, &size);
			ASSERT_NE(data, nullptr) << id;
			EXPECT_EQ(size, test.size) << id;
			// One byte is one pixel: a 256 byte icon needs at least 52 opaque pixels and at most
			// 255.
			size_t opaque = 0;
			for (size_t i = 0; i < size; i++)
				opaque += data[i] != B_TRANSPARENT_MAGIC_CMAP8;
			// An icon fills a good part of its square, and leaves some of it clear.
			EXPECT_GT(opaque, size / 5) << id;
			EXPECT_LT(opaque, size) << id;
		}
	}
	EXPECT_TRUE(resources->HasResource('ICON', "BEOS:L:STD_ICON"));
	EXPECT_TRUE(resources->HasResource('MICN', "BEOS:M:STD_ICON"));
}
