// The blocking file dialogs: what they answer for a choice, a name typed
// in the save panel and Cancel, where they start, and that each call
// cleans up after itself.

#include <dialogs/FileDialog.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <storage/Entry.h>
#include <storage/Path.h>

#include "DialogDriving.h"
#include "WindowTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

using namespace dialog_driving;
using namespace testing_window;

namespace {

// Each test runs a blocking dialog call on a second thread, finds its panel by title, drives it
// from the test thread and collects the entry through Answer(). The fixture gives every test a
// fresh folder tree with its own HOME, so the fallback to the home folder can be checked without
// the user's files. The dialog keeps its semaphore and source window in static members, so the
// tests run one call at a time.
const char* kTitle = "Select a Log File";


class FileDialogTest : public testing::Test {
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "vp-dialog-XXXXXX")
			.string();
		// mkdtemp() writes the final name over the X's, so it needs the string's own buffer.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		// Paths are compared as text below, so links in the temporary folder's path are resolved
		// first.
		fRoot = std::filesystem::canonical(pattern).string();
		// Copied, because the setenv() below may invalidate the pointer that getenv() returned.
		fSavedHome = getenv("HOME") != NULL ? getenv("HOME") : "";
		fHome = fRoot + "/home";
		setenv("HOME", fHome.c_str(), 1);
		std::filesystem::create_directories(fHome);
		fFolder = fRoot + "/logs";
		std::filesystem::create_directories(fFolder);
		std::ofstream(fFolder + "/Quillrec0001") << "first";
		std::ofstream(fFolder + "/Quillrec0002") << "second";
		std::ofstream(fHome + "/in-home") << "home";
	}

	void TearDown() override
	{
		setenv("HOME", fSavedHome.c_str(), 1);
		std::filesystem::remove_all(fRoot);
	}

	std::future<BEntry*> Open(const std::string& folder)
	{
		// The folder is captured by value, since the thread may still use it after the caller's
		// string has gone.
		return std::async(std::launch::async, [folder] {
			return FileDialog::OpenDialog(kTitle, folder.c_str(), B_FILE_NODE);
		});
	}

	static std::string PanelPath(BWindow* panel)
	{
		std::string path;
		Locked(panel, [&] {
			// Text() points into the view, so the path is copied before Locked() ends.
			path = static_cast<BStringView*>(panel->FindView("pathSV"))->Text();
		});
		return path;
	}

	// Null means that no entry came within five seconds. Cancel is different: it gives an entry
	// that exists but fails InitCheck(). The caller owns the result.
	static std::unique_ptr<BEntry> Answer(std::future<BEntry*>& answer)
	{
		if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
			return nullptr;
		return std::unique_ptr<BEntry>(answer.get());
	}

	static std::string PathOf(const BEntry& entry)
	{
		BPath path;
		return entry.GetPath(&path) == B_OK ? path.Path() : "";
	}

	std::string fRoot;
	std::string fSavedHome;
	std::string fHome;
	std::string fFolder;
};

}	// namespace


TEST_F(FileDialogTest, ChoosingAFileAnswersItsEntry)
{
	std::future<BEntry*> answer = Open(fFolder);
	BWindow* panel = WaitForWindow(kTitle);
	ASSERT_NE(panel, nullptr);
	EXPECT_EQ(PanelPath(panel), fFolder);

	ASSERT_EQ(ChooseInPanel(panel, "Quillrec0002"), B_OK);
	std::unique_ptr<BEntry> entry = Answer(answer);
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(entry->InitCheck(), B_OK);
	EXPECT_EQ(PathOf(*entry), fFolder + "/Quillrec0002");

	// The panel, its looper and the semaphore are gone with the call.
	EXPECT_TRUE(WaitForNoWindow(kTitle));
	// Both statics must be back at their idle values, or the next call would start from the state
	// of this one.
	EXPECT_EQ(FileDialog::dialog_sem, -1);
	EXPECT_EQ(FileDialog::fSourceWindow, nullptr);
	EXPECT_EQ(find_thread("DialogLooper"), B_NAME_NOT_FOUND);
}


TEST_F(FileDialogTest, CancelAnswersAnUnsetEntry)
{
	std::future<BEntry*> answer = Open(fFolder);
	BWindow* panel = WaitForWindow(kTitle);
	ASSERT_NE(panel, nullptr);
	ASSERT_EQ(ClickView(panel, "cancelB"), B_OK);

	std::unique_ptr<BEntry> entry = Answer(answer);
	ASSERT_NE(entry, nullptr);
	EXPECT_NE(entry->InitCheck(), B_OK);
}


TEST_F(FileDialogTest, AStartFolderThatCannotBeHadOpensTheHomeFolder)
{
	// Nothing creates "missing", so one case lacks the parent too. Both must open the home folder,
	// not fRoot, the nearest folder that exists.
	const std::string kCases[] = {
		fRoot + "/missing/too",
		fRoot + "/missing",
	};
	for (const std::string& folder : kCases) {
		SCOPED_TRACE(folder);
		std::future<BEntry*> answer = Open(folder);
		BWindow* panel = WaitForWindow(kTitle);
		ASSERT_NE(panel, nullptr);
		EXPECT_EQ(PanelPath(panel), fHome);
		ASSERT_EQ(ChooseInPanel(panel, "in-home"), B_OK);
		std::unique_ptr<BEntry> entry = Answer(answer);
		ASSERT_NE(entry, nullptr);
		EXPECT_EQ(PathOf(*entry), fHome + "/in-home");
		// The next case waits for a panel with the same title.
		EXPECT_TRUE(WaitForNoWindow(kTitle));
	}
}


TEST_F(FileDialogTest, TheSavePanelAnswersTheNameTypedInItsFolder)
{
	std::future<BEntry*> answer = std::async(std::launch::async, [this] {
		return FileDialog::SaveDialog("Save Log As", fFolder.c_str(), "proposed");
	});
	BWindow* panel = WaitForWindow("Save Log As");
	ASSERT_NE(panel, nullptr);
	Locked(panel, [&] {
		auto* name = static_cast<BTextControl*>(panel->FindView("nameTC"));
		EXPECT_STREQ(name->Text(), "proposed");
		// Replacing the proposed name shows that the answer is read from the text field, not from
		// the argument.
		name->SetText("export-2026");
	});
	ASSERT_EQ(ClickView(panel, "defaultB"), B_OK);

	std::unique_ptr<BEntry> entry = Answer(answer);
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(entry->InitCheck(), B_OK);
	// The dialog only names the file and doesn't create it; an entry is valid as long as its
	// folder exists.
	EXPECT_FALSE(entry->Exists());
	EXPECT_EQ(PathOf(*entry), fFolder + "/export-2026");
}
