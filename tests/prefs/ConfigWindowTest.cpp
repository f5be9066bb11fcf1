// The preferences window with its topic list, headline and both pages, on
// the offscreen display server, worked as a user would: clicks on the list,
// Tab between the controls, the close box and Escape.

#include "RecordingApplication.h"

#include <app/Message.h>
#include <core/Commands.h>
#include <interface/CheckBox.h>
#include <interface/ListItem.h>
#include <interface/MenuField.h>
#include <interface/OutlineListView.h>
#include <interface/RadioButton.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <prefs/AppConfigView.h>
#include <prefs/ConfigHeadLine.h>
#include <prefs/ConfigView.h>
#include <prefs/ConfigWindow.h>
#include <prefs/LogConfigView.h>
#include <prefs/ZStringView.h>

#include <WindowTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

const rgb_color kPanel = make_color(216, 216, 216);
const rgb_color kBand = make_color(184, 184, 184);


// The window as the application object builds it: the heading, the two
// pages under it and the heading selected.
class ConfigWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Drops what the application recorded in earlier cases.
		recording::Reset();
		// The order of the calls below fixes the indexes used throughout: 0 is the topic, 1 the
		// application page and 2 the log page. Nothing is selected here; each test does that
		// itself or leaves it to Show.
		fWindow = new ConfigWindow("Preferences");
		fAppPage = new AppConfigView();
		fLogPage = new LogConfigView();
		fWindow->AddTopic("Vesperin");
		fWindow->AddConfigView("Application", fAppPage);
		fWindow->AddConfigView("Log File", fLogPage);
	}

	void TearDown() override { Close(fWindow); }

	// Needs the window's lock, like every direct use of its views. Gives NULL if the list is
	// missing or of another class.
	BOutlineListView* Topics()
	{
		return dynamic_cast<BOutlineListView*>(fWindow->FindView("selectionLV"));
	}

	ConfigHeadLine* HeadLine()
	{
		return dynamic_cast<ConfigHeadLine*>(fWindow->FindView("cw_labelSV"));
	}

	std::string HeadLineText()
	{
		std::string text;
		// Copied while the window is locked, since the text belongs to the headline and may change
		// afterwards.
		Locked(fWindow, [&] { text = HeadLine()->Text(); });
		return text;
	}

	BView* ShownPage()
	{
		BView* page = NULL;
		// The index counts the pages now in the page area, not the items of the list: 0 is the
		// page shown, or NULL if there is none.
		Locked(fWindow, [&] { page = fWindow->GetConfigView(0); });
		return page;
	}

	// The centre of item index of the topic list, in window coordinates.
	BPoint ItemCentre(int32 index)
	{
		BPoint where;
		Locked(fWindow, [&] {
			// The item's frame is in the list's coordinates, so it goes to the screen and from
			// there to the window.
			BRect frame = Topics()->ConvertToScreen(Topics()->ItemFrame(index));
			frame = fWindow->ConvertFromScreen(frame);
			where = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		});
		return where;
	}

	std::string FocusName()
	{
		std::string name;
		Locked(fWindow, [&] {
			BView* focus = fWindow->CurrentFocus();
			// A text control's text view stands for the control.
			if (focus != NULL && dynamic_cast<BTextView*>(focus) != NULL && focus->Parent())
				focus = focus->Parent();
			// A fixed word for no focus or a nameless view, so that comparisons fail readably.
			name = focus != NULL && focus->Name() != NULL ? focus->Name() : "(none)";
		});
		return name;
	}

	// The names the focus visits on Tab, starting where it is, until it is back.
	std::vector<std::string> TabRound()
	{
		std::vector<std::string> visited{ FocusName() };
		// The limit ends the round if the focus never returns to its start. The starting name is
		// listed once, at the front.
		for (int i = 0; i < 12; i++) {
			EXPECT_EQ(TestInterface::TypeKey(fWindow, "\t"), B_OK);
			EXPECT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
			std::string name = FocusName();
			if (name == visited.front())
				break;
			visited.push_back(name);
		}
		return visited;
	}

	template<class Control>
	Control* Find(const char* name)
	{
		Control* control = dynamic_cast<Control*>(fWindow->FindView(name));
		EXPECT_NE(control, nullptr) << name;
		return control;
	}

	ConfigWindow* fWindow;
	AppConfigView* fAppPage;
	LogConfigView* fLogPage;
};

}	// namespace


TEST_F(ConfigWindowTest, WindowLayout)
{
	Locked(fWindow, [&] {
		// From 100 to 600 and 100 to 385 gives bounds of 0 to 500 and 0 to 285, which the main
		// view fills.
		EXPECT_EQ(fWindow->Frame(), BRect(100, 100, 600, 385));
		EXPECT_STREQ(fWindow->Title(), "Preferences");
		EXPECT_EQ(fWindow->Type(), B_TITLED_WINDOW);
		EXPECT_TRUE(fWindow->Flags() & B_NOT_RESIZABLE);
		EXPECT_TRUE(fWindow->Flags() & B_NOT_ZOOMABLE);

		BView* main = fWindow->FindView("mainV");
		ASSERT_NE(main, nullptr);
		EXPECT_EQ(main->Frame(), fWindow->Bounds());
		EXPECT_TRUE(SameRGB(main->ViewColor(), kPanel));

		BOutlineListView* topics = Topics();
		ASSERT_NE(topics, nullptr);
		EXPECT_EQ(topics->ListType(), B_SINGLE_SELECTION_LIST);
		EXPECT_TRUE(topics->IsFocus());
		EXPECT_EQ(topics->SelectionCommand(), uint32(kMsgConfigSelection));

		// The scroll view frames the list with a vertical bar only.
		BScrollView* scroll = dynamic_cast<BScrollView*>(fWindow->FindView("scrollSV"));
		ASSERT_NE(scroll, nullptr);
		EXPECT_EQ(scroll->Parent(), main);
		EXPECT_EQ(scroll->Target(), topics);
		EXPECT_EQ(scroll->Border(), B_FANCY_BORDER);
		EXPECT_NE(scroll->ScrollBar(B_VERTICAL), nullptr);
		EXPECT_EQ(scroll->ScrollBar(B_HORIZONTAL), nullptr);
		// With the usual bar width of 14 the right edge lies at 146, one pixel short of the page
		// area at 148. The bottom edge at 284 leaves one pixel too.
		EXPECT_EQ(scroll->Frame(), BRect(1, 1, 132 + B_V_SCROLL_BAR_WIDTH, 284));
		EXPECT_EQ(topics->ConvertToParent(topics->Bounds()).Width(), 127);

		BView* container = fWindow->FindView("containerview");
		ASSERT_NE(container, nullptr);
		EXPECT_EQ(container->Parent(), main);
		// The area starts right under the headline, which ends at y 20. It is 503 - 148 = 355 wide
		// and 288 - 21 = 267 high, the size each page is given.
		EXPECT_EQ(fWindow->GetConfigViewFrame(), BRect(148, 21, 503, 288));

		ConfigHeadLine* headLine = HeadLine();
		ASSERT_NE(headLine, nullptr);
		EXPECT_EQ(headLine->Parent(), main);
		EXPECT_EQ(headLine->Frame(), BRect(148, 1, 499, 20));
		EXPECT_TRUE(SameRGB(headLine->ViewColor(), kBand));
		EXPECT_TRUE(SameRGB(headLine->LowColor(), kBand));
		BFont font;
		headLine->GetFont(&font);
		EXPECT_EQ(font, *be_bold_font);
	});
}


TEST_F(ConfigWindowTest, TopicAtLevelZeroAndPagesAtLevelOne)
{
	Locked(fWindow, [&] {
		BOutlineListView* topics = Topics();
		// The full list counts items under a collapsed topic too, so indexes do not depend on what
		// is expanded.
		ASSERT_EQ(topics->FullListCountItems(), 3);
		const struct {
			const char* text;
			uint32 level;
		} kItems[] = { { "Vesperin", 0 }, { "Application", 1 }, { "Log File", 1 } };
		for (int32 i = 0; i < 3; i++) {
			BStringItem* item = dynamic_cast<BStringItem*>(topics->FullListItemAt(i));
			ASSERT_NE(item, nullptr);
			EXPECT_STREQ(item->Text(), kItems[i].text);
			EXPECT_EQ(item->OutlineLevel(), kItems[i].level);
			EXPECT_TRUE(item->IsExpanded());
			// Checked in both directions: the index gives the name, and the name gives back the
			// same index.
			EXPECT_STREQ(fWindow->GetConfigName(i).String(), kItems[i].text);
			EXPECT_EQ(fWindow->GetConfigIndex(kItems[i].text), i);
		}
		// Besides having level 1, the last page must hang under the topic.
		EXPECT_EQ(topics->Superitem(topics->FullListItemAt(2)), topics->FullListItemAt(0));

		EXPECT_EQ(fWindow->GetConfigIndex("Log file"), -1) << "byte for byte";
		EXPECT_EQ(fWindow->GetConfigIndex("Nothing"), -1);
		EXPECT_EQ(fWindow->GetConfigIndex(NULL), -1);
		// An index out of range gives an empty string, not NULL.
		EXPECT_STREQ(fWindow->GetConfigName(7).String(), "");
	});

	ConfigWindow empty("");
	// Without any topic there is nothing to search, and the answer is still -1.
	EXPECT_EQ(empty.GetConfigIndex("Vesperin"), -1);
}


TEST_F(ConfigWindowTest, NothingShownBeforeASelection)
{
	Locked(fWindow, [&] {
		// Refreshing without a selection must do nothing; the page area and the headline stay
		// empty.
		fWindow->RefreshConfigView();
		EXPECT_EQ(fWindow->GetConfigView(0), nullptr);
		EXPECT_STREQ(HeadLine()->Text(), "");
	});
}


TEST_F(ConfigWindowTest, SelectingTheTopicShowsItsEmptyPageAndName)
{
	// Selected before the window is shown, because Show picks a page itself when it finds no
	// selection.
	Locked(fWindow, [&] { fWindow->SelectView(0); });
	ShowAndWait(fWindow);

	BView* page = ShownPage();
	ASSERT_NE(page, nullptr);
	EXPECT_NE(dynamic_cast<ConfigView*>(page), nullptr);
	// AddTopic was given only a name, so the page shown is one that the window made itself, not
	// one of the fixture's.
	EXPECT_NE(page, fAppPage);
	EXPECT_NE(page, fLogPage);
	Locked(fWindow, [&] {
		EXPECT_EQ(page->CountChildren(), 0);
		EXPECT_STREQ(page->Name(), "configview");
		// The page takes the page area's size.
		EXPECT_EQ(page->Bounds(), BRect(0, 0, 355, 267));
		EXPECT_TRUE(SameRGB(page->ViewColor(), kPanel));
		EXPECT_EQ(fWindow->GetConfigView(1), nullptr);
	});
	EXPECT_EQ(HeadLineText(), "Vesperin");
}


TEST_F(ConfigWindowTest, ShowSelectsTheFirstPageOnlyWithoutASelection)
{
	ShowAndWait(fWindow);
	// Show skips the topic at index 0 and takes the first real page, at index 1.
	EXPECT_EQ(ShownPage(), fAppPage);
	EXPECT_EQ(HeadLineText(), "Application");

	// Shown again after a close, the selection stays.
	Locked(fWindow, [&] { fWindow->SelectView(2); });
	// Closing hides the window without deleting it, so fWindow stays valid and can be shown again.
	ASSERT_EQ(TestInterface::CloseBox(fWindow), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	Locked(fWindow, [&] {
		EXPECT_TRUE(fWindow->IsHidden());
		fWindow->Show();
	});
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	EXPECT_EQ(ShownPage(), fLogPage);
	EXPECT_EQ(HeadLineText(), "Log File");
}


TEST_F(ConfigWindowTest, ClickingAnItemShowsItsPage)
{
	ShowAndWait(fWindow);
	const struct {
		int32 index;
		const char* headLine;
		// NULL stands for the topic, whose page the fixture has no pointer to, so only its class
		// is checked. The order starts away from item 1, which Show selected, so that each click
		// changes the page.
		BView* page;
	} kClicks[] = {
		{ 2, "Log File", fLogPage },
		{ 0, "Vesperin", NULL },
		{ 1, "Application", fAppPage },
	};
	for (const auto& click : kClicks) {
		SCOPED_TRACE(click.headLine);
		ASSERT_EQ(TestInterface::Click(fWindow, ItemCentre(click.index)), B_OK);
		// The selection message is posted while the click is handled.
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		EXPECT_EQ(HeadLineText(), click.headLine);
		BView* shown = ShownPage();
		if (click.page != NULL)
			EXPECT_EQ(shown, click.page);
		else
			EXPECT_NE(dynamic_cast<ConfigView*>(shown), nullptr);
		Locked(fWindow, [&] {
			// The former page has to be taken out before the next goes in; otherwise two would lie
			// on each other.
			EXPECT_EQ(fWindow->FindView("containerview")->CountChildren(), 1);
			EXPECT_EQ(fWindow->GetConfigView(1), nullptr);
		});
	}
}


TEST_F(ConfigWindowTest, ActivateViewChangesOnlyTheHeadLine)
{
	ShowAndWait(fWindow);
	Locked(fWindow, [&] { fWindow->ActivateView(2); });
	EXPECT_EQ(HeadLineText(), "Log File");
	// ActivateView sets only the heading text: page and list selection stay at index 1.
	EXPECT_EQ(ShownPage(), fAppPage);
	Locked(fWindow, [&] { EXPECT_EQ(Topics()->FullListCurrentSelection(), 1); });
}


TEST_F(ConfigWindowTest, CloseBoxAndEscapeOnlyHideAndTellTheApplication)
{
	const struct {
		const char* how;
		bool escape;
	} kWays[] = { { "close box", false }, { "Escape", true } };

	ShowAndWait(fWindow);
	for (const auto& way : kWays) {
		SCOPED_TRACE(way.how);
		// Cleared in each round, so that each way of closing has to send a message of its own.
		recording::Reset();
		Locked(fWindow, [&] {
			// The second round finds the window hidden by the first.
			if (fWindow->IsHidden())
				fWindow->Show();
			// Set as a mark: the same box must still be on after the close, which shows that the
			// page and its state are kept.
			dynamic_cast<BControl*>(fAppPage->FindView("appCV_startminimizedCB"))
				->SetValue(B_CONTROL_ON);
		});
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
		// Only the press: the window is gone from the screen before a release.
		if (way.escape)
			ASSERT_EQ(TestInterface::KeyDown(fWindow, "\x1b"), B_OK);
		else
			ASSERT_EQ(TestInterface::CloseBox(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);

		std::vector<uint32> received = recording::WaitForReceived(1);
		// Exactly one message is expected, so a close reported twice would fail here.
		ASSERT_EQ(received.size(), 1u);
		EXPECT_EQ(received[0], uint32(kMsgPreferencesClosed));
		Locked(fWindow, [&] {
			EXPECT_TRUE(fWindow->IsHidden());
			EXPECT_EQ(dynamic_cast<BControl*>(fAppPage->FindView("appCV_startminimizedCB"))
				->Value(), B_CONTROL_ON);
		});
	}
}


TEST_F(ConfigWindowTest, EscapeWhileTypingInTheSizeFieldClosesToo)
{
	Locked(fWindow, [&] {
		fWindow->SelectView(2);
		dynamic_cast<BControl*>(fLogPage->FindView("logCV_loglimitCB"))->SetValue(B_CONTROL_ON);
		// Setting the box by program sends no message, so the controls that depend on it are
		// updated by hand. Without this the size field would stay disabled and could not be typed
		// in.
		fLogPage->UpdateRadioButtons();
		fLogPage->FindView("logCV_maxfilesizeTC")->MakeFocus(true);
	});
	ShowAndWait(fWindow);
	ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
	ASSERT_EQ(TestInterface::KeyDown(fWindow, "\x1b"), B_OK);
	// Escape posts the quit request, as the close box does, behind the wait's own.
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	Locked(fWindow, [&] { EXPECT_TRUE(fWindow->IsHidden()); });
}


TEST_F(ConfigWindowTest, TabMovesThroughTheShownPage)
{
	// Each case names the item to select, whether the size limit is on, and the views that Tab
	// should visit, in order.
	const struct {
		const char* page;
		int32 index;
		bool limitOn;
		std::vector<std::string> round;
	} kCases[] = {
		{ "application page", 1, false, { "selectionLV", "appCV_bubblehelpCB",
			"appCV_scrolltobottomCB", "appCV_startminimizedCB", "appCV_languageMF" } },
		// Disabled controls are passed by.
		{ "log page, limit off", 2, false, { "selectionLV", "logCV_loglimitCB" } },
		{ "log page, limit on", 2, true, { "selectionLV", "logCV_loglimitCB",
			"logCV_maxfilesizeTC", "logCV_oldentriesfirstRB", "logCV_createnewfileRB",
			"logCV_overwritelogfileRB" } },
		{ "topic page", 0, false, { "selectionLV" } },
	};

	ShowAndWait(fWindow);
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.page);
		Locked(fWindow, [&] {
			fWindow->SelectView(testCase.index);
			// Set in every case, shown or not, so that no case inherits the state left by the one
			// before.
			dynamic_cast<BControl*>(fLogPage->FindView("logCV_loglimitCB"))
				->SetValue(testCase.limitOn ? B_CONTROL_ON : B_CONTROL_OFF);
			fLogPage->UpdateRadioButtons();
			// Puts the start of each round on the topic list, the first name in every expected
			// round.
			Topics()->MakeFocus(true);
		});
		EXPECT_EQ(TabRound(), testCase.round);
	}
}


TEST_F(ConfigWindowTest, HeadLineDrawsItsTextOnTheBandWithTheBaselineAt14)
{
	Locked(fWindow, [&] {
		// Becomes the fourth item, hence index 3 below. The test supplies its own name because the
		// shape of these letters makes the baseline measurable.
		fWindow->AddConfigView("HIH", new ConfigView());
		fWindow->SelectView(3);
	});
	ShowAndWait(fWindow);
	// The caller owns the image; its pixels are addressed in window coordinates.
	std::unique_ptr<BBitmap> image(TestInterface::WindowImage(fWindow));
	ASSERT_NE(image, nullptr);

	// The band fills the headline, the text starts 17 pixels in.
	int left = 1000, bottom = -1, top = 1000;
	// The loops cover exactly the headline's frame, 148 to 499 across and 1 to 20 down.
	for (int y = 1; y <= 20; y++) {
		for (int x = 148; x <= 499; x++) {
			rgb_color pixel = PixelOf(image.get(), x, y);
			if (SameRGB(pixel, kBand))
				continue;
			// Smoothed edges may have any shade between the text and the band, but none as light
			// as the band or lighter.
			EXPECT_LT(pixel.red, 184) << "ink only at " << x << ", " << y;
			left = std::min(left, x);
			top = std::min(top, y);
			bottom = std::max(bottom, y);
		}
	}
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 150, 3), kBand));
	EXPECT_TRUE(SameRGB(PixelOf(image.get(), 499, 20), kBand));
	// One pixel is allowed either way for the space a font leaves beside its first letter.
	EXPECT_NEAR(left, 148 + 17, 1);
	// "HIH" has no descenders: its ink ends on the baseline, 14 below the top.
	EXPECT_EQ(bottom, 1 + 14);
	// With the baseline at 15 the top must be above row 9, which rules out a stray line taken for
	// text. Without any ink the checks above fail already.
	EXPECT_LT(top, bottom - 6);

	// A new text is drawn at once, without waiting for an update pass.
	Locked(fWindow, [&] {
		// NULL counts as an empty text, so Text() gives an empty string and not NULL.
		HeadLine()->SetText(NULL);
		EXPECT_STREQ(HeadLine()->Text(), "");
	});
	image.reset(TestInterface::WindowImage(fWindow));
	// Row 10 crosses the upright strokes of the old letters, which reached from above row 9 down
	// to 15, so any remains would show here.
	for (int x = 148; x <= 499; x++)
		ASSERT_TRUE(SameRGB(PixelOf(image.get(), x, 10), kBand)) << x;
}


TEST(ConfigWindow, DestructorDeletesEveryPageShownOrNot)
{
	// Static, because a class declared inside a function cannot use that function's ordinary local
	// variables; atomic, because the pages may be deleted on the window's thread.
	static std::atomic<int> deleted(0);
	class CountedPage : public ConfigView {
	public:
		~CountedPage() override { deleted++; }
	};

	ConfigWindow* window = new ConfigWindow("");
	window->AddTopic("Topic");
	window->AddConfigView("Shown", new CountedPage());
	window->AddConfigView("Hidden", new CountedPage());
	// Only the first page is put into the window. The other has no parent view that would delete
	// it, so the window has to do so itself.
	window->SelectView(1);
	ShowAndWait(window);
	Close(window);
	// Allows up to 5 s for the deletions, checking every millisecond.
	bigtime_t end = system_time() + 5000000;
	while (deleted < 2 && system_time() < end)
		snooze(1000);
	// Equality also catches a page counted too often by this point.
	EXPECT_EQ(deleted, 2);
}
