// The Deskbar item of the running program: the view and its archive,
// which archives make one, and how start-up, quit and 'adRm' add and
// remove the item.
//
// The stand-in Deskbar lives in the program itself, so its own copy of the
// view runs under the program's signature: 'adRm' inside the Deskbar
// cannot be told apart from 'adRm' inside the program there, and its
// "asks for an add" case is not tested.

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <app/Messenger.h>
#include <support/Archivable.h>
#include <tracker/Deskbar.h>
#include <ui/DBView.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace app_host;

namespace {

const char* kSignature = "application/x-vnd.kp-Vesperin";
const uint32 kMsgAddRemove = 'adRm';


int32
CountItemsNamed(const char* name)
{
	BDeskbar deskbar;
	int32 count = 0;
	for (int32 id = 1; id < 1000; id++) {
		const char* itemName = NULL;
		if (deskbar.GetItemInfo(id, &itemName) == B_OK) {
			count += strcmp(itemName, name) == 0 ? 1 : 0;
			free(const_cast<char*>(itemName));
		}
	}
	return count;
}


// Keeps what reaches it as the next handler of a view.
class Recorder : public BHandler {
public:
	void MessageReceived(BMessage* message) override { fLast = message->what; }

	std::atomic<uint32> fLast{ 0 };
};


class DBViewTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }
};

}	// namespace


TEST_F(DBViewTest, TheViewIsANearBlackSquareNamedForTheDeskbar)
{
	DBView view;
	EXPECT_STREQ(kDeskbarItemName, "DBView");
	EXPECT_STREQ(view.Name(), "DBView");
	EXPECT_EQ(view.Frame(), BRect(0, 0, 15, 15));
	EXPECT_EQ(view.ResizingMode(), static_cast<uint32>(B_FOLLOW_ALL_SIDES));
	EXPECT_EQ(view.Flags(), static_cast<uint32>(B_WILL_DRAW));
	rgb_color colour = view.ViewColor();
	EXPECT_EQ(colour.red, 1);
	EXPECT_EQ(colour.green, 1);
	EXPECT_EQ(colour.blue, 1);
	EXPECT_EQ(view.RecipientHandler(), &view);
}


TEST_F(DBViewTest, TheArchiveNamesItsClassAndTheProgram)
{
	DBView view;
	BMessage archive;
	ASSERT_EQ(view.Archive(&archive), B_OK);
	const char* addOn;
	ASSERT_EQ(archive.FindString("add_on", &addOn), B_OK);
	EXPECT_STREQ(addOn, kSignature);
	EXPECT_TRUE(validate_instantiation(&archive, "DBView"));

	std::unique_ptr<BArchivable> made(DBView::Instantiate(&archive));
	DBView* copy = dynamic_cast<DBView*>(made.get());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->Frame(), BRect(0, 0, 15, 15));
	EXPECT_STREQ(copy->Name(), "DBView");
}


TEST_F(DBViewTest, OnlyArchivesOfItsClassMakeAView)
{
	BView plain(BRect(0, 0, 15, 15), "DBView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	BMessage plainArchive;
	ASSERT_EQ(plain.Archive(&plainArchive), B_OK);
	BMessage foreign;
	foreign.AddString("class", "OtherView");
	BMessage empty;

	for (BMessage* archive : { &plainArchive, &foreign, &empty })
		EXPECT_EQ(DBView::Instantiate(archive), nullptr);
	EXPECT_EQ(DBView::Instantiate(NULL), nullptr);
}


// A run that did not end cleanly may leave an item behind: start-up asks
// for the item all the same, and quitting asks for its removal when there
// is none.
TEST_F(DBViewTest, AddingAndRemovingAreAlwaysAskedFromTheProgram)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	ASSERT_TRUE(DBView::RunningInDeskbar());
	ASSERT_EQ(CountItemsNamed("DBView"), 1);

	DBView::DeskbarAddRemove(true);
	EXPECT_EQ(CountItemsNamed("DBView"), 1);

	DBView::DeskbarAddRemove(false);
	EXPECT_FALSE(BDeskbar().HasItem("DBView"));
	DBView::DeskbarAddRemove(false);
	EXPECT_FALSE(BDeskbar().HasItem("DBView"));

	DBView::DeskbarAddRemove(true);
	EXPECT_TRUE(BDeskbar().HasItem("DBView"));
	Stop();
	EXPECT_FALSE(BDeskbar().HasItem("DBView"));
}


TEST_F(DBViewTest, AdRmToAViewInTheProgramRemovesTheItem)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	ASSERT_TRUE(BDeskbar().HasItem("DBView"));

	BWindow* window = new BWindow(BRect(0, 0, 15, 15), "holder", B_TITLED_WINDOW, 0);
	DBView* view = new DBView();
	window->AddChild(view);
	window->Show();
	BMessage reply;
	ASSERT_EQ(BMessenger(view).SendMessage(kMsgAddRemove, &reply), B_OK);
	EXPECT_FALSE(BDeskbar().HasItem("DBView"));

	// Only 'adRm' stops at the view; everything else goes on as from a plain view.
	Recorder* recorder = new Recorder;
	ASSERT_TRUE(window->Lock());
	window->AddHandler(recorder);
	view->SetNextHandler(recorder);
	window->Unlock();
	ASSERT_EQ(BMessenger(view).SendMessage('othr', &reply), B_OK);
	EXPECT_EQ(recorder->fLast.load(), 'othr');
	recorder->fLast = 0;
	// In the program 'adRm' always removes, also when nothing is left.
	ASSERT_EQ(BMessenger(view).SendMessage(kMsgAddRemove, &reply), B_OK);
	EXPECT_EQ(recorder->fLast.load(), 0u);
	EXPECT_FALSE(BDeskbar().HasItem("DBView"));

	ASSERT_TRUE(window->Lock());
	view->SetNextHandler(window);
	window->RemoveHandler(recorder);
	window->Quit();
	delete recorder;
}
