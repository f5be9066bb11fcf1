// The find window and the entry window with the program's application
// object on the offscreen display server, driven as a user would: keys,
// clicks and datagrams on the syslog port.

#include <core/fixture/AppHost.h>
#include <core/fixture/AppReading.h>

#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <core/Commands.h>
#include <interface/ControlLook.h>
#include <interface/DesktopClipboard.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <logstore/EntryRow.h>
#include <ui/EntryWindow.h>
#include <ui/FindWindow.h>
#include <ui/mainWindow.h>

#include <WindowTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace app_host;
using namespace testing_window;

namespace {

// Checks that the count line, the match list and the entry windows follow what is fed into the
// program. A test adds rows with AddLine or a datagram, opens the find window by key or message,
// then types, picks or clicks. The windows work on their own time, so results are polled for and
// view contents are read inside Locked. The order matters: the match list is read only once the
// count line shows the expected numbers, because until then it may still hold the answer to an
// earlier question.
struct Line {
	int			severity;
	const char*	origin;
	const char*	process;
	const char*	message;
};

// Severities 0 to 7 and one past them; "sshd" in several fields and cases.
const Line kMixed[] = {
	{ 6, "alpha", "sshd", "Accepted publickey for ann" },
	{ 3, "beta", "cron", "job failed" },
	{ 0, "gamma", "kernel", "panic: not syncing" },
	{ 4, "sshd-gw", "login", "slow answer" },
	{ 1, "alpha", "postfix", "queue full" },
	{ 7, "beta", "cron", "tick" },
	{ 2, "delta", "disk", "read error on sda, SSHD keys safe" },
	{ 5, "gamma", "ntpd", "clock stepped" },
	{ -1, "epsilon", "odd", "no severity of its own" },
};


// Rows go in by array order, so on an empty main list lines[2] becomes row 2, which the
// double-click test relies on. Time and the second argument are the same for each row, leaving the
// other fields to tell them apart.
void
AddLines(app* application, const Line* lines, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		application->AddLine("Jan 5 09:03:07", 1, lines[i].severity, lines[i].origin,
			lines[i].process, lines[i].message);
	}
}


// Gives the first window in the application's list whose dynamic type is Window or derives from
// it, and NULL when there is none. With two entry windows open it cannot tell which is the newer,
// so a caller that needs that must search for itself.
template<typename Window>
Window*
FindOpenWindow()
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		if (Window* window = dynamic_cast<Window*>(be_app->WindowAt(i)))
			return window;
	}
	return NULL;
}


// Sends the command straight to the application and polls, because the window is made only when
// that message is handled. If it never appears, a failure is recorded and NULL comes back, so
// callers assert on the result before using it.
FindWindow*
OpenFindWindow()
{
	be_app_messenger.SendMessage(kMsgShowFind);
	FindWindow* window = NULL;
	// Each poll assigns window anew, so after the wait it holds what the last look found.
	EXPECT_TRUE(WaitFor([&] { return (window = FindOpenWindow<FindWindow>()) != NULL; }));
	if (window != NULL) {
		EXPECT_EQ(TestInterface::WaitForUpdate(window), B_OK);
	}
	return window;
}


std::string
CountLine(FindWindow* window)
{
	std::string text;
	// The text is copied into a string under the lock, since the pointer from Text() belongs to
	// the view and may not outlast its next change.
	Locked(window, [&] {
		text = dynamic_cast<BStringView*>(window->FindView("findW_countSV"))->Text();
	});
	return text;
}


// Asks for the whole line, digits and wording, and answers false when the wait runs out. Callers
// then print CountLine to show what stood there instead.
bool
WaitForCountLine(FindWindow* window, const std::string& expected)
{
	return WaitFor([&] { return CountLine(window) == expected; });
}


// The messages of the matches, in their order.
std::vector<std::string>
MatchMessages(FindWindow* window)
{
	std::vector<std::string> messages;
	Locked(window, [&] {
		BColumnListView* matches = window->Matches();
		// Field 5 is the message, the last of an entry's six fields. The static cast relies on the
		// match list holding EntryRow objects only.
		for (int32 i = 0; i < matches->CountRows(); i++)
			messages.push_back(static_cast<EntryRow*>(matches->RowAt(i))->Text(5));
	});
	return messages;
}


// Keys go to whichever view of the window has the focus, one byte at a time, so this suits ASCII
// text only. A failed assertion here ends this helper, not the test that called it.
void
Type(BWindow* window, const char* text)
{
	for (const char* c = text; *c != '\0'; c++) {
		char bytes[2] = { *c, '\0' };
		ASSERT_EQ(TestInterface::TypeKey(window, bytes), B_OK);
	}
	// A field tells the window of a change in a message of its own, queued
	// behind the wait's when the window takes the last key after it: the
	// second wait comes after that message, so the question asked is the
	// whole text's, not a count line its first letters left.
	ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
}


// Sends text as one UDP datagram, without its terminating zero. Sending does not wait for the
// program to read it, so callers poll for the new row or count afterwards.
void
SendDatagram(const char* text)
{
	int sender = socket(AF_INET, SOCK_DGRAM, 0);
	ASSERT_GE(sender, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(514);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	EXPECT_GT(sendto(sender, text, strlen(text), 0, reinterpret_cast<sockaddr*>(&address),
		sizeof(address)), 0);
	close(sender);
}


// Where a row's cell of a column lies in the window.
BRect
CellInWindow(BColumnListView* list, BRow* row, int32 column)
{
	BRect rect;
	list->GetRowRect(row, &rect);
	float left = 0;
	// A column takes its width plus one pixel: with widths 100 and 80, column 2 starts at 101 + 81
	// = 182.
	for (int32 i = 0; i < column; i++)
		left += list->ColumnAt(i)->Width() + 1;
	rect.left = left;
	rect.right = left + list->ColumnAt(column)->Width() - 1;
	// Going through screen coordinates and taking off the window's origin gives positions as Click
	// and the window's image use them, wherever the list lies in the window.
	return list->ConvertToScreen(rect).OffsetByCopy(-list->Window()->Frame().left,
		-list->Window()->Frame().top);
}


// The pixel of a cell farthest from the white background: the colour its
// text is drawn in, where a glyph covers a whole pixel (or nearly: a
// smoothed glyph may cover none fully).
rgb_color
InkOf(const BBitmap* image, BRect cell)
{
	// The search starts at white with a sum of 765, so a cell without any darker pixel answers
	// white.
	rgb_color ink = make_color(255, 255, 255);
	int darkest = 3 * 255;
	for (int y = (int)cell.top; y <= (int)cell.bottom; y++) {
		for (int x = (int)cell.left; x <= (int)cell.right; x++) {
			rgb_color pixel = PixelOf(image, x, y);
			int sum = pixel.red + pixel.green + pixel.blue;
			// Darkness is the plain sum of the three channels, and of equally dark pixels the
			// first one found is kept.
			if (sum < darkest) {
				darkest = sum;
				ink = pixel;
			}
		}
	}
	return ink;
}


// Compares channel by channel: a difference of 12 passes and 13 fails. Alpha is left out.
bool
Near(rgb_color a, rgb_color b)
{
	const int kSmoothing = 12;
	return std::abs(a.red - b.red) <= kSmoothing && std::abs(a.green - b.green) <= kSmoothing
		&& std::abs(a.blue - b.blue) <= kSmoothing;
}


class FindWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		fApp = Start();
		ASSERT_NE(fApp, nullptr);
		fMain = fApp->MainWindow();
		// Layout and drawing follow the resize later, so SetUp waits for them before a test reads
		// positions or pixels.
		Locked(fMain, [&] { fMain->ResizeTo(1100, 500); });
		ASSERT_EQ(TestInterface::WaitForUpdate(fMain), B_OK);
	}

	void TearDown() override { Stop(); }

	app*		fApp;
	mainWindow*	fMain;
};

}	// namespace


TEST_F(FindWindowTest, CtrlFOpensOneFindWindow)
{
	ASSERT_EQ(TestInterface::TypeKey(fMain, "f", B_COMMAND_KEY), B_OK);
	FindWindow* window = NULL;
	ASSERT_TRUE(WaitFor([&] { return (window = FindOpenWindow<FindWindow>()) != NULL; }));
	ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
	EXPECT_STREQ(window->Title(), "Find");
	EXPECT_TRUE(WaitForCountLine(window, "0 of 0 entries")) << CountLine(window);

	// Asking again brings the same window forward.
	ASSERT_EQ(TestInterface::TypeKey(fMain, "f", B_COMMAND_KEY), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(fMain), B_OK);
	// Each successful cast below adds 1, so a second find window would give 2.
	int32 findWindows = 0;
	for (int32 i = 0; i < be_app->CountWindows(); i++)
		findWindows += dynamic_cast<FindWindow*>(be_app->WindowAt(i)) != NULL;
	EXPECT_EQ(findWindows, 1);
}


TEST_F(FindWindowTest, TypedTextLeavesTheRowsHoldingItInListOrder)
{
	AddLines(fApp, kMixed, std::size(kMixed));
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(WaitForCountLine(window, "9 of 9 entries")) << CountLine(window);

	// Three rows hold the text, each in a different field: the first in its process, the fourth in
	// its origin "sshd-gw", the seventh in its message, in capitals.
	Type(window, "sshd");
	EXPECT_TRUE(WaitForCountLine(window, "3 of 9 entries")) << CountLine(window);
	EXPECT_EQ(MatchMessages(window), (std::vector<std::string>{ "Accepted publickey for ann",
		"slow answer", "read error on sda, SSHD keys safe" }));

	// Origin and process narrow it down further, each on its own field.
	Locked(window, [&] {
		// Without moving the focus, the next letters would be added to the text field and ask for
		// "sshdGW".
		dynamic_cast<BTextControl*>(window->FindView("findW_originTC"))->MakeFocus(true);
	});
	Type(window, "GW");
	EXPECT_TRUE(WaitForCountLine(window, "1 of 9 entries")) << CountLine(window);
	EXPECT_EQ(MatchMessages(window), std::vector<std::string>{ "slow answer" });
}


TEST_F(FindWindowTest, LeastSeverityKeepsThatOneAndWorse)
{
	AddLines(fApp, kMixed, std::size(kMixed));
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);

	// The pop-up: "All", then Emergency to Debug.
	Locked(window, [&] {
		// "All" comes first, so severity n stands at index n + 1: Error, severity 3, is item 4.
		BMenu* menu = dynamic_cast<BMenuField*>(window->FindView("findW_severityMF"))->Menu();
		ASSERT_EQ(menu->CountItems(), 9);
		EXPECT_STREQ(menu->ItemAt(0)->Label(), "All");
		EXPECT_STREQ(menu->ItemAt(1)->Label(), "Emergency");
		EXPECT_STREQ(menu->ItemAt(8)->Label(), "Debug");
		ASSERT_STREQ(menu->ItemAt(4)->Label(), "Error");
		menu->ItemAt(4)->SetMarked(true);
		menu->ItemAt(4)->Invoke();
	});
	// Severities 3, 0, 1 and 2 remain, in list order and not by rank. The row with -1 drops out as
	// soon as a least severity is set.
	EXPECT_TRUE(WaitForCountLine(window, "4 of 9 entries")) << CountLine(window);
	EXPECT_EQ(MatchMessages(window), (std::vector<std::string>{ "job failed",
		"panic: not syncing", "queue full", "read error on sda, SSHD keys safe" }));
}


TEST_F(FindWindowTest, ReceivedDatagramsAppearOnlyWhenTheyMatch)
{
	AddLines(fApp, kMixed, std::size(kMixed));
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);
	Type(window, "sshd");
	ASSERT_TRUE(WaitForCountLine(window, "3 of 9 entries")) << CountLine(window);

	// The number in front is 38 = 4 * 8 + 6, so both datagrams have severity 6. Only the first
	// holds "sshd": the total grows by two and the matches by one.
	SendDatagram("<38>Jan  5 10:00:00 omega sshd[77]: session closed");
	SendDatagram("<38>Jan  5 10:00:01 omega cron[78]: nothing here");
	EXPECT_TRUE(WaitForCountLine(window, "4 of 11 entries")) << CountLine(window);
	// The process name ends at the bracket and the message starts right after it, so the number
	// stays in the message.
	EXPECT_EQ(MatchMessages(window).back(), "77]: session closed");
}


TEST_F(FindWindowTest, ClearBufferEmptiesItAndLaterRowsFillItAgain)
{
	AddLines(fApp, kMixed, std::size(kMixed));
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);
	ASSERT_TRUE(WaitForCountLine(window, "9 of 9 entries")) << CountLine(window);

	fApp->ClearBuffer();
	// Seeing the emptied count before adding more keeps the steps apart, so the later "2 of 2"
	// cannot include old rows.
	EXPECT_TRUE(WaitForCountLine(window, "0 of 0 entries")) << CountLine(window);
	EXPECT_TRUE(MatchMessages(window).empty());

	AddLines(fApp, kMixed, 2);
	EXPECT_TRUE(WaitForCountLine(window, "2 of 2 entries")) << CountLine(window);
}


TEST_F(FindWindowTest, CountLineGroupsThousands)
{
	// Only the first twelve rows have "cron", so the line has one number below a thousand and one
	// above.
	for (int i = 0; i < 3456; i++)
		fApp->AddLine("Jan 5 09:03:08", 1, 6, "filler", i < 12 ? "cron" : "x", "one of many");
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);
	Type(window, "cron");
	EXPECT_TRUE(WaitForCountLine(window, "12 of 3,456 entries")) << CountLine(window);
}


TEST_F(FindWindowTest, DoubleClickOnAMatchSelectsAndShowsItsRowInTheMainList)
{
	// The match is far above the rows the main list scrolled to.
	AddLines(fApp, kMixed, 3);
	for (int i = 0; i < 300; i++)
		fApp->AddLine("Jan 5 09:03:08", 1, 6, "filler", "x", "one of many");
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);
	// Only kMixed[2] holds "panic", so row 0 of the matches stands for row 2 of the main list.
	Type(window, "panic");
	ASSERT_TRUE(WaitForCountLine(window, "1 of 303 entries")) << CountLine(window);

	BPoint where;
	Locked(window, [&] {
		BColumnListView* matches = window->Matches();
		where = CellInWindow(matches, matches->RowAt(0), 0).LeftTop() + BPoint(20, 5);
	});
	// Two clicks on one spot make the double-click. Nothing waits between them, as a pause could
	// make them two single clicks.
	ASSERT_EQ(TestInterface::Click(window, where), B_OK);
	ASSERT_EQ(TestInterface::Click(window, where), B_OK);

	BColumnListView* list = fMain->EntryList();
	auto selected = [&] {
		bool done = false;
		Locked(fMain, [&] { done = list->CurrentSelection() == list->RowAt(2); });
		return done;
	};
	ASSERT_TRUE(WaitFor(selected));
	ASSERT_EQ(TestInterface::WaitForUpdate(fMain), B_OK);
	Locked(fMain, [&] {
		BRow* row = list->RowAt(2);
		// Asking for the selection after this row and getting none shows that no later row is
		// selected along with it.
		EXPECT_EQ(list->CurrentSelection(row), nullptr);
		BRect rect;
		ASSERT_TRUE(list->GetRowRect(row, &rect));
		EXPECT_GE(rect.top, 0);
		EXPECT_LE(rect.bottom, list->Bounds().bottom);
	});
}


TEST_F(FindWindowTest, SeverityCellsTakeTheirSeverityColour)
{
	fApp->AddLine("Jan 5 09:03:07", 1, 3, "alpha", "disk", "write error");
	fApp->AddLine("Jan 5 09:03:08", 1, 6, "alpha", "disk", "all well");
	FindWindow* window = OpenFindWindow();
	ASSERT_NE(window, nullptr);
	ASSERT_TRUE(WaitForCountLine(window, "2 of 2 entries")) << CountLine(window);

	struct Case {
		int32 row;
		rgb_color expected;
	};
	const Case kCases[] = {
		{ 0, ControlLook::SeverityTextColor(3) },
		{ 1, ControlLook::TextColor() },
	};
	// Both lists must draw the same colours, so the same cases run on each. Column 2 is the
	// severity.
	for (BWindow* shown : { static_cast<BWindow*>(fMain), static_cast<BWindow*>(window) }) {
		BColumnListView* list = shown == fMain ? fMain->EntryList() : window->Matches();
		ASSERT_EQ(TestInterface::WaitForUpdate(shown), B_OK);
		std::unique_ptr<BBitmap> image(TestInterface::WindowImage(shown));
		ASSERT_NE(image, nullptr);
		for (const Case& test : kCases) {
			BRect cell;
			Locked(shown, [&] { cell = CellInWindow(list, list->RowAt(test.row), 2); });
			rgb_color ink = InkOf(image.get(), cell);
			EXPECT_TRUE(Near(ink, test.expected))
				<< shown->Title() << " row " << test.row << ": " << ink;
		}
	}
	// If these two colours were within the tolerance of Near, the loop could not tell a coloured
	// cell from a plain one.
	EXPECT_FALSE(Near(ControlLook::SeverityTextColor(3), ControlLook::TextColor()));
}


TEST_F(FindWindowTest, EnterOnARowShowsItsWholeEntry)
{
	SendDatagram("<35>Jan  5 09:03:07 alpha python: Traceback:\n\tFile \"x.py\", line 1\n"
		"ValueError: \x1b[31mbad\x7f");
	ASSERT_TRUE(WaitFor([&] { return CountRows(fApp) == 1; }));
	// A row made without a stored text shows its fields in the same form.
	fApp->AddLine("Jan 5 09:03:08", 1, 6, "beta", "cron", "job done");

	// Focuses the row, presses Enter and waits for an entry window other than the one found
	// beforehand. That tells the new window apart as long as at most one was open before.
	auto open = [&](int32 index) {
		Locked(fMain, [&] {
			fMain->EntryList()->SetFocusRow(index, true);
			fMain->EntryList()->MakeFocus(true);
		});
		EntryWindow* window = FindOpenWindow<EntryWindow>();
		EXPECT_EQ(TestInterface::TypeKey(fMain, "\n"), B_OK);
		EntryWindow* opened = NULL;
		EXPECT_TRUE(WaitFor([&] {
			for (int32 i = 0; i < be_app->CountWindows(); i++) {
				EntryWindow* candidate = dynamic_cast<EntryWindow*>(be_app->WindowAt(i));
				if (candidate != NULL && candidate != window)
					opened = candidate;
			}
			return opened != NULL;
		}));
		if (opened != NULL) {
			EXPECT_EQ(TestInterface::WaitForUpdate(opened), B_OK);
		}
		return opened;
	};

	EntryWindow* window = open(0);
	ASSERT_NE(window, nullptr);
	std::vector<std::string> stored = Entries(fApp);
	// The row added with AddLine has no stored text, so only the datagram is counted.
	ASSERT_EQ(stored.size(), 1u);
	Locked(window, [&] {
		BTextView* message = window->MessageView();
		ASSERT_EQ(message->CountLines(), 3);
		std::string text = message->Text();
		auto line = [&](int32 index) {
			int32 end = message->OffsetAt(index + 1);
			// The last line has no newline to take off. The first condition keeps an empty last
			// line from reading the newline of the line before it.
			if (end > message->OffsetAt(index) && text[end - 1] == '\n')
				end--;
			return text.substr(message->OffsetAt(index), end - message->OffsetAt(index));
		};
		// The text as the log holds it, header and all.
		EXPECT_EQ(line(0), "<35>Jan  5 09:03:07 alpha python: Traceback:");
		// The stored text keeps the raw control bytes; only what the window shows has them
		// replaced.
		EXPECT_EQ(stored[0].c_str(), std::string("<35>Jan  5 09:03:07 alpha python: Traceback:\n"
			"\tFile \"x.py\", line 1\nValueError: \x1b[31mbad\x7f"));
		EXPECT_EQ(line(1), "\tFile \"x.py\", line 1");
		// Escape and DEL as their pictures.
		EXPECT_EQ(line(2), "ValueError: \xe2\x90\x9b[31mbad\xe2\x90\xa1");
		EXPECT_FALSE(message->IsEditable());
		EXPECT_TRUE(message->IsSelectable());
		EXPECT_STREQ(dynamic_cast<BStringView*>(window->FindView("entryW_OriginSV"))->Text(),
			"alpha");
		EXPECT_STREQ(dynamic_cast<BStringView*>(window->FindView("entryW_SeveritySV"))->Text(),
			"Error");
		// This field shows one line, so newlines and the tab become pictures too. The message
		// starts right after the colon and keeps its leading space.
		EXPECT_STREQ(dynamic_cast<BStringView*>(window->FindView("entryW_MessageSV"))->Text(),
			" Traceback:\xe2\x90\x8a\xe2\x90\x89" "File \"x.py\", line 1\xe2\x90\x8a"
			"ValueError: \xe2\x90\x9b[31mbad\xe2\x90\xa1");
	});

	// Ctrl+C with nothing selected copies the whole text as shown.
	ASSERT_EQ(TestInterface::TypeKey(window, "c", B_COMMAND_KEY), B_OK);
	ASSERT_EQ(TestInterface::WaitForUpdate(window), B_OK);
	EXPECT_TRUE(WaitFor([] {
		return BPrivate::DesktopClipboard::Text() == "<35>Jan  5 09:03:07 alpha python: "
			"Traceback:\n\tFile \"x.py\", line 1\nValueError: \xe2\x90\x9b[31mbad\xe2\x90\xa1";
	})) << BPrivate::DesktopClipboard::Text();

	// A second entry opens a second window beside the first.
	EntryWindow* second = open(1);
	ASSERT_NE(second, nullptr);
	// The text is joined from time, origin, process and message; the severity is not part of it.
	Locked(second, [&] {
		EXPECT_STREQ(second->MessageView()->Text(), "Jan 5 09:03:08 beta cron: job done");
	});
}
