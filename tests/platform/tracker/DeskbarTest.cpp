/*
 * Tests a shelf of named item views through BDeskbar, adding items both from a live view and from
 * the running program's own file. TestItemView is the item: it archives itself under its class
 * name and the program's signature, and Instantiate makes it again and notes the new view in
 * sInstantiated. The tests reach the shelf's copy through that pointer, while sHandledOn tells
 * which thread ran its message. Both are shared between threads, hence atomic. TearDown empties
 * the shelf and clears the pointer, so a case must not rely on items from an earlier one.
 */
#include <tracker/Deskbar.h>

#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Roster.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/Archivable.h>
#include <support/Errors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

const uint32 kMsgRemoveYourself = 'adRm';
const char* kItemName = "TestItem";

// The last item view made from an archive, and where its messages ran.
std::atomic<BView*> sInstantiated{ NULL };
std::atomic<thread_id> sHandledOn{ -1 };


// A replicant like the program's own: 16 x 16, archived with its class
// and the program's signature, made again only from an archive of its class.
class TestItemView : public BView {
public:
	TestItemView()
		:
		BView(BRect(0, 0, 15, 15), kItemName, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
		SetViewColor(1, 1, 1);
	}

	// Reads nothing from the archive: name, frame and colour are constants, so a copy equals a new
	// view.
	TestItemView(BMessage* archive)
		:
		TestItemView()
	{
	}

	static BArchivable* Instantiate(BMessage* archive)
	{
		// An archive of another class is refused before anything is made, so sInstantiated keeps
		// its former value.
		if (!validate_instantiation(archive, "TestItemView"))
			return NULL;
		TestItemView* view = new TestItemView(archive);
		sInstantiated = view;
		return view;
	}

	status_t Archive(BMessage* data, bool deep) const override
	{
		BView::Archive(data, deep);
		// This is the name that validate_instantiation compares in Instantiate, so both strings
		// must stay the same.
		data->AddString("class", "TestItemView");
		data->AddString("add_on", be_app->Signature());
		return B_OK;
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kMsgRemoveYourself) {
			BView::MessageReceived(message);
			return;
		}
		// Noted before the removal: a test that sees the item gone can then rely on finding the
		// thread id already set.
		sHandledOn = find_thread(NULL);
		// Taken off the shelf while handling its own message.
		BDeskbar().RemoveItem(kItemName);
	}
};

B_REGISTER_ARCHIVABLE(TestItemView);


// Polls every 10 ms for up to 3 s. The check after the loop counts a condition that came true
// during the last sleep.
bool WaitUntil(const std::function<bool()>& condition)
{
	bigtime_t end = system_time() + 3000000;
	while (system_time() < end) {
		if (condition())
			return true;
		snooze(10000);
	}
	return condition();
}


class DeskbarTest : public ::testing::Test {
protected:
	void TearDown() override
	{
		// Every case starts with an empty shelf.
		BDeskbar deskbar;
		// The result is not checked, since a case may have removed its item itself; the count
		// below is what matters.
		deskbar.RemoveItem(kItemName);
		EXPECT_EQ(deskbar.CountItems(), 0);
		// A non-null pointer in the next case then means an item made in that case.
		sInstantiated = NULL;
	}

	entry_ref ProgramRef()
	{
		entry_ref ref;
		// EXPECT and not ASSERT, because a fatal assertion cannot return from a function that
		// gives a value.
		EXPECT_EQ(be_roster->FindApp(be_app->Signature(), &ref), B_OK);
		return ref;
	}
};

}	// namespace


TEST_F(DeskbarTest, ItemViewArchiveRoundTrip)
{
	TestItemView view;
	BMessage archive;
	ASSERT_EQ(view.Archive(&archive, true), B_OK);
	EXPECT_TRUE(validate_instantiation(&archive, "TestItemView"));
	const char* addOn = NULL;
	ASSERT_EQ(archive.FindString("add_on", &addOn), B_OK);
	EXPECT_STREQ(addOn, be_app->Signature());

	std::unique_ptr<BArchivable> copy(instantiate_object(&archive));
	BView* copyView = dynamic_cast<TestItemView*>(copy.get());
	ASSERT_NE(copyView, nullptr);
	EXPECT_STREQ(copyView->Name(), kItemName);
	EXPECT_EQ(copyView->Frame(), BRect(0, 0, 15, 15));

	BMessage wrong;
	wrong.AddString("class", "SomethingElse");
	EXPECT_FALSE(validate_instantiation(&wrong, "TestItemView"));
	EXPECT_EQ(TestItemView::Instantiate(&wrong), nullptr);
	EXPECT_EQ(instantiate_object(&wrong), nullptr);
}


TEST_F(DeskbarTest, ItemsAreKnownByNameAndIdUntilRemoved)
{
	BDeskbar deskbar;
	EXPECT_TRUE(deskbar.IsRunning());
	EXPECT_FALSE(deskbar.HasItem(kItemName));

	TestItemView view;
	// Starts at -1, so a positive id afterwards must have been written by AddItem.
	int32 id = -1;
	ASSERT_EQ(deskbar.AddItem(&view, &id), B_OK);
	EXPECT_GT(id, 0);
	EXPECT_TRUE(deskbar.HasItem(kItemName));
	EXPECT_TRUE(deskbar.HasItem(id));
	EXPECT_EQ(deskbar.CountItems(), 1);
	// The shelf holds a copy; the caller keeps its view.
	EXPECT_NE(sInstantiated.load(), &view);
	EXPECT_EQ(view.Window(), nullptr);

	int32 foundId = -1;
	ASSERT_EQ(deskbar.GetItemInfo(kItemName, &foundId), B_OK);
	EXPECT_EQ(foundId, id);
	const char* foundName = NULL;
	ASSERT_EQ(deskbar.GetItemInfo(id, &foundName), B_OK);
	EXPECT_STREQ(foundName, kItemName);
	// The name found by id is a copy that the caller has to free.
	free((void*)foundName);

	int32 secondId = -1;
	// The name decides, so the same view is refused a second time and the count stays at 1.
	EXPECT_EQ(deskbar.AddItem(&view, &secondId), B_NAME_IN_USE);
	EXPECT_EQ(deskbar.CountItems(), 1);

	EXPECT_EQ(deskbar.RemoveItem(kItemName), B_OK);
	EXPECT_FALSE(deskbar.HasItem(kItemName));
	EXPECT_FALSE(deskbar.HasItem(id));
	EXPECT_EQ(deskbar.RemoveItem(kItemName), B_NAME_NOT_FOUND);
	EXPECT_EQ(deskbar.RemoveItem(id), B_BAD_INDEX);
	EXPECT_EQ(deskbar.GetItemInfo(id, &foundName), B_BAD_INDEX);

	// Ids are not given twice.
	int32 nextId = -1;
	ASSERT_EQ(deskbar.AddItem(&view, &nextId), B_OK);
	EXPECT_GT(nextId, id);
	EXPECT_EQ(deskbar.RemoveItem(nextId), B_OK);
}


TEST_F(DeskbarTest, ProgramFileGivesItsItemThroughInstantiate)
{
	entry_ref ref = ProgramRef();
	char path[PATH_MAX];
	// readlink writes no terminator, so one byte is kept free for the one added below.
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	ASSERT_GT(length, 0);
	path[length] = '\0';
	EXPECT_STREQ(BPath(&ref).Path(), path);

	BDeskbar deskbar;
	int32 id = -1;
	ASSERT_EQ(deskbar.AddItem(&ref, &id), B_OK);
	EXPECT_TRUE(deskbar.HasItem(kItemName));
	// The variable belongs to this process, so finding it set shows that Instantiate ran here.
	BView* item = sInstantiated.load();
	ASSERT_NE(item, nullptr);
	// The item lives in the shelf's window, whose thread runs.
	BMessenger messenger(item);
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_EQ(deskbar.AddItem(&ref, &id), B_NAME_IN_USE);
}


TEST_F(DeskbarTest, FilesWithoutAnItemAreRefused)
{
	// An array and not a pointer to a literal, because mkstemp writes the final name over the X's.
	char pattern[] = "/tmp/vp-deskbar-XXXXXX";
	int fd = mkstemp(pattern);
	ASSERT_GE(fd, 0);
	EXPECT_EQ(write(fd, "not a program", 13), 13);
	close(fd);
	entry_ref plain;
	ASSERT_EQ(get_ref_for_path(pattern, &plain), B_OK);

	BDeskbar deskbar;
	EXPECT_EQ(deskbar.AddItem(&plain), B_BAD_VALUE);
	// The ref holds a folder and a name, not the open file, so it outlives the unlink and the
	// error changes from bad value to entry not found.
	unlink(pattern);
	EXPECT_EQ(deskbar.AddItem(&plain), B_ENTRY_NOT_FOUND);
	// The casts choose between the overloads for a file and for a view.
	EXPECT_EQ(deskbar.AddItem((entry_ref*)NULL), B_BAD_VALUE);
	EXPECT_EQ(deskbar.AddItem((BView*)NULL), B_BAD_VALUE);
	EXPECT_EQ(deskbar.CountItems(), 0);
}


TEST_F(DeskbarTest, ItemRemovesItselfFromItsOwnMessage)
{
	BDeskbar deskbar;
	entry_ref ref = ProgramRef();
	ASSERT_EQ(deskbar.AddItem(&ref), B_OK);
	BView* item = sInstantiated.load();
	ASSERT_NE(item, nullptr);
	BMessenger messenger(item);
	BLooper* shelfWindow = NULL;
	messenger.Target(&shelfWindow);
	ASSERT_NE(shelfWindow, nullptr);
	// Read before the message is sent, while the item is still in its window.
	thread_id shelfThread = shelfWindow->Thread();

	sHandledOn = -1;
	ASSERT_EQ(messenger.SendMessage(kMsgRemoveYourself), B_OK);
	EXPECT_TRUE(WaitUntil([&] { return !deskbar.HasItem(kItemName); }));
	EXPECT_EQ(sHandledOn.load(), shelfThread);
	// The view is deleted once its message is done, so its messenger fails.
	EXPECT_TRUE(WaitUntil([&] { return !messenger.IsValid(); }));
}
