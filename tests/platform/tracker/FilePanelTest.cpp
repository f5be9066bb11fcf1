/*
 * Drives a BFilePanel on a temporary folder of known entries with synthetic clicks and keys, then
 * checks which messages its target gets. SetUp makes the folder, moves HOME inside it and starts a
 * Collector, a looper that stores copies of the replies on its own thread. MakePanel must come
 * before the other panel helpers, since it fills fPanel, fWindow and fList; ShowPanel must come
 * before any input. Tests wait for replies with Whats and then read them with At, while the
 * window's views are read under its lock. TearDown ends the panel before the Collector it reports
 * to.
 */
#include <tracker/FilePanel.h>

#include <app/Looper.h>
#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/StringField.h>
#include <interface/Button.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/Errors.h>

#include "../interface/fixture/WindowTest.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// The panel's target: keeps a copy of every message it gets.
class Collector : public BLooper {
public:
	Collector() : BLooper("collector") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Copied, because the looper deletes the message once this handler returns.
		fMessages.push_back(*message);
		fArrived.notify_all();
	}

	// The whats of the messages so far, once count have come (or after 10 s).
	std::vector<uint32> Whats(size_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		// Returns early when enough have come, else gives what there is after the timeout, so
		// callers must check the size. A test that expects no message and asks for one waits the
		// full 10 s.
		fArrived.wait_for(guard, std::chrono::seconds(10),
			[&] { return fMessages.size() >= count; });
		std::vector<uint32> whats;
		for (const BMessage& message : fMessages)
			whats.push_back(message.what);
		return whats;
	}

	// Does not wait, so call Whats first. An index past the end gives an empty message, in which
	// later lookups fail.
	BMessage At(size_t index)
	{
		std::lock_guard<std::mutex> guard(fLock);
		return index < fMessages.size() ? fMessages[index] : BMessage();
	}

private:
	std::mutex fLock;
	std::condition_variable fArrived;
	std::vector<BMessage> fMessages;
};


// Public, so that the tables of closing steps can drive it.
class FilePanelTest : public ::testing::Test {
public:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "vp-panel-XXXXXX")
			.string();
		// mkdtemp replaces the X's in place, so the string itself holds the real name afterwards.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		// Resolves symbolic links in the temporary path, so that comparisons with fRoot use the
		// real path.
		fRoot = std::filesystem::canonical(pattern).string();
		// Copied into a string, since the pointer from getenv may not survive the setenv below.
		fSavedHome = getenv("HOME") != NULL ? getenv("HOME") : "";
		// The panel's fallback folder is thus inside the test's own tree, where its path is known.
		setenv("HOME", (fRoot + "/home").c_str(), 1);
		std::filesystem::create_directories(fRoot + "/home");
		fFolder = fRoot + "/logs";
		// Makes the folder above it too. The name starts with z so that only a rule of folders
		// first can put it at the top of the list.
		std::filesystem::create_directories(fFolder + "/zarchive");
		std::ofstream(fFolder + "/Quillrec0001") << "first";
		// By byte value 'a' (97) comes after 'Q' (81), so this name stands before the Quillrec
		// files only if case is ignored.
		std::ofstream(fFolder + "/apple.log") << "sorts among the Q names";
		std::ofstream(fFolder + "/Quillrec0002") << "second log";
		std::ofstream(fFolder + "/.hidden") << "not listed";
		ASSERT_EQ(get_ref_for_path(fFolder.c_str(), &fFolderRef), B_OK);

		fCollector = new Collector;
		fCollector->Run();
		fTarget = BMessenger(fCollector);
	}

	void TearDown() override
	{
		// Goes first, so that no panel is left that could send to a Collector that has quit.
		fPanel.reset();
		// Quit needs the looper locked and deletes it, so there is no Unlock and fCollector is not
		// to be used again.
		if (fCollector->Lock())
			fCollector->Quit();
		setenv("HOME", fSavedHome.c_str(), 1);
		std::filesystem::remove_all(fRoot);
	}

	// Replaces any earlier panel, so a test may call it in a loop. The new panel is built before
	// the old one is deleted, and fWindow and fList then point into the new one. Without a folder
	// it opens on fFolder.
	void MakePanel(file_panel_mode mode, uint32 flavors = B_FILE_NODE, bool multiple = false,
		const entry_ref* folder = NULL)
	{
		// The null arguments are cast because make_unique deduces their types and would pass a
		// plain NULL on as a number. The last two make the panel modal and let it hide after its
		// reply.
		fPanel = std::make_unique<BFilePanel>(mode, &fTarget, folder != NULL ? folder
			: &fFolderRef, flavors, multiple, (BMessage*)NULL, (BRefFilter*)NULL, true, true);
		fWindow = fPanel->Window();
		ASSERT_NE(fWindow, nullptr);
		fList = dynamic_cast<BColumnListView*>(fWindow->FindView("entriesCLV"));
		ASSERT_NE(fList, nullptr);
	}

	void ShowPanel()
	{
		fPanel->Show();
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	// The list's rows by name, in display order.
	std::vector<std::string> Names()
	{
		std::vector<std::string> names;
		Locked(fWindow, [&] {
			for (int32 index = 0; index < fList->CountRows(); index++) {
				// Column 0 holds the name; the cast is unchecked and relies on that field being a
				// string field.
				auto* field = static_cast<BStringField*>(fList->RowAt(index)->GetField(0));
				names.push_back(field->String());
			}
		});
		return names;
	}

	// The caller must hold the window's lock, and the row is good only as long as the list keeps
	// it. Gives NULL when no row has the name.
	BRow* RowNamed(const std::string& name)
	{
		for (int32 index = 0; index < fList->CountRows(); index++) {
			BRow* row = fList->RowAt(index);
			if (static_cast<BStringField*>(row->GetField(0))->String() == name)
				return row;
		}
		return NULL;
	}

	void Select(const std::vector<std::string>& names)
	{
		Locked(fWindow, [&] {
			// Selecting replaces what was selected before, so an empty list of names clears the
			// selection.
			fList->DeselectAll();
			for (const std::string& name : names) {
				BRow* row = RowNamed(name);
				// A failure leaves only the lambda, so the test itself goes on with what was
				// selected so far.
				ASSERT_NE(row, nullptr) << name;
				fList->AddToSelection(row);
			}
		});
	}

	// The centre of a view or a row, in the window's coordinates.
	BPoint CentreOf(const char* viewName)
	{
		BPoint centre;
		Locked(fWindow, [&] {
			BView* view = fWindow->FindView(viewName);
			ASSERT_NE(view, nullptr) << viewName;
			// Goes by way of the screen, which works however deep the view is nested in the
			// window.
			BRect frame = view->ConvertToScreen(view->Bounds());
			centre = fWindow->ConvertFromScreen(BPoint((frame.left + frame.right) / 2,
				(frame.top + frame.bottom) / 2));
		});
		return centre;
	}

	BPoint CentreOfRow(const std::string& name)
	{
		BPoint centre;
		Locked(fWindow, [&] {
			BRect rect;
			ASSERT_TRUE(fList->GetRowRect(RowNamed(name), &rect));
			rect = fList->ConvertToScreen(rect);
			// Horizontally this is 30 pixels in from the row's left edge, not its middle; only the
			// height is halved.
			centre = fWindow->ConvertFromScreen(BPoint(rect.left + 30,
				(rect.top + rect.bottom) / 2));
		});
		return centre;
	}

	void Click(const char* viewName)
	{
		ASSERT_EQ(TestInterface::Click(fWindow, CentreOf(viewName)), B_OK);
		// The click is handled first; the message the button then sends
		// comes behind it in the queue.
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		// A panel still up may have the button's message waiting, so a second wait lets it be
		// handled. A panel that has gone gets no second wait.
		if (fPanel->IsShowing()) {
			ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		}
	}

	std::string PanelPath()
	{
		entry_ref ref;
		fPanel->GetPanelDirectory(&ref);
		BPath path(&ref);
		return path.Path() != NULL ? path.Path() : "";
	}

	// Gives an empty string for a missing ref, so a test can ask one past the last index to show
	// that no more were sent.
	std::string RefPath(const BMessage& message, const char* field, int32 index = 0)
	{
		entry_ref ref;
		if (message.FindRef(field, index, &ref) != B_OK)
			return "";
		return BPath(&ref).Path();
	}

	std::string fRoot;
	std::string fSavedHome;
	std::string fFolder;
	entry_ref fFolderRef;
	Collector* fCollector;
	BMessenger fTarget;
	std::unique_ptr<BFilePanel> fPanel;
	// Owned by the panel, as is the list: both are valid only while fPanel holds the panel they
	// came from.
	BWindow* fWindow = NULL;
	BColumnListView* fList = NULL;
};

}	// namespace


TEST_F(FilePanelTest, ListsTheFoldersEntriesUnderItsPath)
{
	MakePanel(B_OPEN_PANEL);
	ShowPanel();
	// Folders first, then names regardless of case.
	EXPECT_EQ(Names(), (std::vector<std::string>{ "zarchive", "apple.log", "Quillrec0001",
		"Quillrec0002" }));
	Locked(fWindow, [&] {
		auto* path = dynamic_cast<BStringView*>(fWindow->FindView("pathSV"));
		ASSERT_NE(path, nullptr);
		EXPECT_EQ(path->Text(), fFolder);
	});
	EXPECT_TRUE(fPanel->IsShowing());
	EXPECT_EQ(fPanel->PanelMode(), B_OPEN_PANEL);
}


TEST_F(FilePanelTest, OpeningAChosenFileRepliesWithItsRefThenCancel)
{
	MakePanel(B_OPEN_PANEL);
	ShowPanel();
	Select({ "Quillrec0002" });
	Click("defaultB");

	ASSERT_EQ(fCollector->Whats(2), (std::vector<uint32>{ B_REFS_RECEIVED, B_CANCEL }));
	BMessage refs = fCollector->At(0);
	EXPECT_EQ(RefPath(refs, "refs"), fFolder + "/Quillrec0002");
	// Nothing at index 1 means the reply holds exactly one ref.
	EXPECT_EQ(RefPath(refs, "refs", 1), "");
	int32 oldWhat = 0;
	// The cancel that follows a reply names that reply in old_what.
	EXPECT_EQ(fCollector->At(1).FindInt32("old_what", &oldWhat), B_OK);
	EXPECT_EQ((uint32)oldWhat, (uint32)B_REFS_RECEIVED);
	EXPECT_FALSE(fPanel->IsShowing());
}


TEST_F(FilePanelTest, DoubleClickingAFileOpensIt)
{
	MakePanel(B_OPEN_PANEL);
	ShowPanel();
	BPoint row = CentreOfRow("Quillrec0001");
	ASSERT_EQ(TestInterface::Click(fWindow, row), B_OK);
	// The second press opens the file and the panel goes, maybe before the
	// button comes up again; the release then finds no window.
	ASSERT_EQ(TestInterface::MouseDown(fWindow, row), B_OK);
	// Waiting for the cancel also makes sure that the panel has closed before the release is tried
	// below.
	ASSERT_EQ(fCollector->Whats(2), (std::vector<uint32>{ B_REFS_RECEIVED, B_CANCEL }));
	EXPECT_EQ(RefPath(fCollector->At(0), "refs"), fFolder + "/Quillrec0001");
	// The release is refused because its window is gone.
	EXPECT_EQ(TestInterface::MouseUp(fWindow, row), B_BAD_VALUE);
}


TEST_F(FilePanelTest, EveryWayOfClosingSendsOnlyCancel)
{
	struct Case {
		const char* name;
		// Takes the fixture as an argument, since the steps in the table are lambdas without
		// captures.
		std::function<void(FilePanelTest*)> close;
	};
	const Case kCases[] = {
		{ "Cancel button", [](FilePanelTest* test) { test->Click("cancelB"); } },
		// The press closes the panel, maybe before the key comes up again;
		// the release then finds no window.
		{ "Escape", [](FilePanelTest* test) {
			ASSERT_EQ(TestInterface::KeyDown(test->fWindow, "\x1b"), B_OK); } },
		{ "close box", [](FilePanelTest* test) {
			ASSERT_EQ(TestInterface::CloseBox(test->fWindow), B_OK); } },
		{ "Hide()", [](FilePanelTest* test) { test->fPanel->Hide(); } },
	};
	// The Collector is not emptied between panels, so each way of closing must add exactly one
	// message: the totals expected are 1, 2, 3 and 4.
	size_t received = 0;
	for (const Case& test : kCases) {
		SCOPED_TRACE(test.name);
		MakePanel(B_OPEN_PANEL);
		ShowPanel();
		// With a file selected, a close that wrongly opened it would show up as an extra message.
		Select({ "Quillrec0001" });
		test.close(this);
		std::vector<uint32> whats = fCollector->Whats(received + 1);
		ASSERT_EQ(whats.size(), received + 1);
		EXPECT_EQ(whats.back(), (uint32)B_CANCEL);
		received = whats.size();
		// The wait may fail because the window has gone, which is accepted if the panel no longer
		// shows.
		EXPECT_TRUE(TestInterface::WaitForUpdate(fWindow) == B_OK || !fPanel->IsShowing());
		EXPECT_FALSE(fPanel->IsShowing());
	}
	// Nothing else came, not even a late second cancel.
	snooze(200000);
	// This many have already come, so Whats returns at once and a late extra message would make
	// the size larger.
	EXPECT_EQ(fCollector->Whats(received).size(), received);
}


TEST_F(FilePanelTest, SavingATypedNameRepliesWithFolderAndName)
{
	MakePanel(B_SAVE_PANEL, 0);
	fPanel->SetSaveText("proposed");
	ShowPanel();
	Locked(fWindow, [&] {
		auto* name = dynamic_cast<BTextControl*>(fWindow->FindView("nameTC"));
		ASSERT_NE(name, nullptr);
		EXPECT_STREQ(name->Text(), "proposed");
		// Emptied, so that the reply can only hold the letters typed below and not the proposed
		// name.
		name->SetText("");
		name->MakeFocus(true);
	});
	for (const char* key : { "n", "e", "w", ".", "l", "o", "g" })
		ASSERT_EQ(TestInterface::TypeKey(fWindow, key), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	Click("defaultB");

	ASSERT_EQ(fCollector->Whats(2), (std::vector<uint32>{ B_SAVE_REQUESTED, B_CANCEL }));
	BMessage save = fCollector->At(0);
	EXPECT_EQ(RefPath(save, "directory"), fFolder);
	const char* name = NULL;
	// The pointer leads into the message, so save has to outlive its use.
	ASSERT_EQ(save.FindString("name", &name), B_OK);
	EXPECT_STREQ(name, "new.log");
}


TEST_F(FilePanelTest, SaveWithoutANameDoesNothing)
{
	MakePanel(B_SAVE_PANEL, 0);
	ShowPanel();
	Click("defaultB");
	EXPECT_TRUE(fPanel->IsShowing());
	// This takes the whole timeout of Whats, which is what shows that nothing was sent.
	EXPECT_TRUE(fCollector->Whats(1).empty());
}


TEST_F(FilePanelTest, OpeningAFolderGoesIntoItAndUpComesBack)
{
	MakePanel(B_OPEN_PANEL);
	ShowPanel();
	Select({ "zarchive" });
	// With only files allowed, the default button enters a selected folder instead of replying
	// with it.
	Click("defaultB");
	EXPECT_EQ(PanelPath(), fFolder + "/zarchive");
	EXPECT_TRUE(Names().empty());
	EXPECT_TRUE(fPanel->IsShowing());

	Click("upB");
	EXPECT_EQ(PanelPath(), fFolder);
	// The folder and three files; the hidden file is not counted.
	EXPECT_EQ(Names().size(), 4u);
	EXPECT_TRUE(fCollector->Whats(1).empty());
}


// The flavours decide both what is listed and what may be replied: with folders only, the files
// disappear from the list.
TEST_F(FilePanelTest, FolderFlavourAndMultipleSelection)
{
	struct Case {
		const char* name;
		uint32 flavors;
		bool multiple;
		std::vector<std::string> selected;
		std::vector<std::string> listed;
		std::vector<std::string> replied;
	};
	const Case kCases[] = {
		{ "folders only", B_DIRECTORY_NODE, false, { "zarchive" }, { "zarchive" }, { "zarchive" } },
		{ "two files", B_FILE_NODE, true, { "Quillrec0001", "Quillrec0002" },
			{ "zarchive", "apple.log", "Quillrec0001", "Quillrec0002" },
			{ "Quillrec0001", "Quillrec0002" } },
		{ "files and folders", B_FILE_NODE | B_DIRECTORY_NODE, true, { "zarchive", "Quillrec0002" },
			{ "zarchive", "apple.log", "Quillrec0001", "Quillrec0002" },
			{ "zarchive", "Quillrec0002" } },
	};
	size_t received = 0;
	for (const Case& test : kCases) {
		SCOPED_TRACE(test.name);
		MakePanel(B_OPEN_PANEL, test.flavors, test.multiple);
		ShowPanel();
		EXPECT_EQ(Names(), test.listed);
		Select(test.selected);
		Click("defaultB");
		// Each case adds a refs message and a cancel, so its refs stand at index 0, 2 and 4 in
		// turn.
		std::vector<uint32> whats = fCollector->Whats(received + 2);
		ASSERT_EQ(whats.size(), received + 2);
		BMessage refs = fCollector->At(received);
		EXPECT_EQ(refs.what, (uint32)B_REFS_RECEIVED);
		for (size_t index = 0; index < test.replied.size(); index++)
			EXPECT_EQ(RefPath(refs, "refs", index), fFolder + "/" + test.replied[index]);
		EXPECT_EQ(RefPath(refs, "refs", test.replied.size()), "");
		received = whats.size();
	}
}


TEST_F(FilePanelTest, AFolderThatCannotBeListedGivesTheHomeFolder)
{
	entry_ref missing;
	// A ref can be made for a missing entry as long as its folder exists, so this succeeds and
	// leaves the failure to the panel.
	ASSERT_EQ(get_ref_for_path((fFolder + "/gone").c_str(), &missing), B_OK);
	MakePanel(B_OPEN_PANEL, B_FILE_NODE, false, &missing);
	EXPECT_EQ(PanelPath(), fRoot + "/home");

	fPanel->SetPanelDirectory(fFolder.c_str());
	EXPECT_EQ(PanelPath(), fFolder);
	// A file exists but has no entries to list, so it leads home just as a missing folder does.
	fPanel->SetPanelDirectory((fFolder + "/Quillrec0001").c_str());
	EXPECT_EQ(PanelPath(), fRoot + "/home");
	fPanel->SetPanelDirectory("/boot/home/");
	EXPECT_EQ(PanelPath(), fRoot + "/home");
}
