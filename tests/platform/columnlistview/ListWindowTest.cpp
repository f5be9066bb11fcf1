// The list on screen: truncated cells, the title bar's clicks and drags,
// selection by pointer and keys, copying, the column menu, and drawing
// only the rows in sight.

#include "../interface/fixture/WindowTest.h"
#include "ListFixture.h"

#include <columnlistview/RowView.h>
#include <interface/ControlLook.h>
#include <interface/DesktopClipboard.h>
#include <interface/ScrollBar.h>
#include <app/Application.h>
#include <kernel/OS.h>
#include <support/String.h>

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <atomic>
#include <memory>
#include <cstring>
#include <set>
#include <thread>

using namespace testing_columnlist;
using namespace testing_window;

namespace {

const char* const kEllipsis = "\xe2\x80\xa6";
const rgb_color kWhite = make_color(255, 255, 255);

std::set<std::pair<int, int>> InkOf(const BBitmap* bitmap)
{
	std::set<std::pair<int, int>> ink;
	BRect bounds = bitmap->Bounds();
	for (int y = 0; y <= (int)bounds.bottom; y++) {
		for (int x = 0; x <= (int)bounds.right; x++) {
			if (!SameRGB(PixelOf(bitmap, x, y), kWhite))
				ink.insert({ x, y });
		}
	}
	return ink;
}


// What draw leaves on a white 320 x 16 canvas.
std::set<std::pair<int, int>> Drawn(const std::function<void(BView*)>& draw)
{
	auto bitmap = Canvas(320, 16);
	BView* view = new BView(bitmap->Bounds(), "cell", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap->AddChild(view);
	EXPECT_TRUE(bitmap->Lock());
	view->SetFont(be_plain_font);
	view->SetHighColor(kWhite);
	view->FillRect(view->Bounds());
	view->SetHighColor(0, 0, 0);
	view->SetDrawingMode(B_OP_OVER);
	draw(view);
	view->Sync();
	bitmap->Unlock();
	return InkOf(bitmap.get());
}


struct TruncationCase {
	const char* name;
	uint32 mode;
	alignment align;
	const char* text;
	bool shortened;
};

const TruncationCase kTruncationCases[] = {
	{ "end, left", B_TRUNCATE_END, B_ALIGN_LEFT,
		"kernel: usb 1-1: new high-speed USB device number 2 using ehci-pci", true },
	{ "end, right", B_TRUNCATE_END, B_ALIGN_RIGHT,
		"postfix/smtpd[20331]: connect from unknown[203.0.113.9]", true },
	{ "middle, centred", B_TRUNCATE_MIDDLE, B_ALIGN_CENTER,
		"/var/spool/postfix/deferred/4/4F2A31C0A3B", true },
	{ "beginning, left", B_TRUNCATE_BEGINNING, B_ALIGN_LEFT,
		"sshd[811]: Accepted publickey for admin from 192.0.2.4 port 50122", true },
	{ "fits, right", B_TRUNCATE_END, B_ALIGN_RIGHT, "cron", false },
	{ "fits, left", B_TRUNCATE_END, B_ALIGN_LEFT, "Jan  5 09:03:07 eth0", false },
	{ "fits, not ASCII", B_TRUNCATE_MIDDLE, B_ALIGN_LEFT, "Z\xc3\xbcrich f\xc3\xa4llt", false },
};


class ListWindow : public BWindow {
public:
	ListWindow()
		:
		BWindow(BRect(100, 100, 700, 400), "list", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		fList = new BColumnListView(Bounds(), "loglistCLV", B_FOLLOW_ALL_SIDES, B_WILL_DRAW,
			B_NO_BORDER, true, B_NO_LATCH);
		AddEntryColumns(fList);
		fList->SetSortingEnabled(false);
		AddChild(fList);
	}

	BColumnListView* List() const { return fList; }

private:
	BColumnListView* fList;
};


class ColumnListWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new ListWindow;
		fList = fWindow->List();
	}

	void TearDown() override { Close(fWindow); }

	void Show() { ShowAndWait(fWindow); }

	void Settle()
	{
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	void AddRows(int count)
	{
		Locked(fWindow, [&] {
			for (int i = 0; i < count; i++) {
				std::string n = std::to_string(i);
				fList->AddRow(MakeRow({ "t" + n, "user", "info", "host" + n, "p" + n,
					"message " + n }), NULL);
			}
		});
	}

	// The middle of row index's first cell, in window coordinates.
	BPoint RowPoint(int32 index)
	{
		BRect rect;
		Locked(fWindow, [&] { fList->GetRowRect(fList->RowAt(index, NULL), &rect); });
		return BPoint(rect.left + 20, (rect.top + rect.bottom) / 2);
	}

	// A point on the title of the column at display position index.
	BPoint TitlePoint(int32 index, float fromLeft = 20)
	{
		BRect first;
		float left = 0;
		Locked(fWindow, [&] {
			fList->GetRowRect(fList->RowAt(0, NULL), &first);
			for (int32 i = 0; i < index; i++) {
				if (fList->ColumnAt(i)->IsVisible())
					left += fList->ColumnAt(i)->Width() + 1;
			}
		});
		return BPoint(left + fromLeft, first.top / 2);
	}

	void Drag(BPoint from, BPoint to, uint32 modifiers = 0)
	{
		ASSERT_EQ(TestInterface::MouseDown(fWindow, from, B_PRIMARY_MOUSE_BUTTON, modifiers), B_OK);
		for (int step = 1; step <= 4; step++) {
			BPoint at(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
			ASSERT_EQ(TestInterface::MouseMoved(fWindow, at, B_PRIMARY_MOUSE_BUTTON), B_OK);
		}
		ASSERT_EQ(TestInterface::MouseUp(fWindow, to, modifiers), B_OK);
		Settle();
	}

	void Click(BPoint where, uint32 modifiers = 0)
	{
		ASSERT_EQ(TestInterface::Click(fWindow, where, B_PRIMARY_MOUSE_BUTTON, modifiers), B_OK);
		Settle();
	}

	void Type(const char* bytes, uint32 modifiers = 0)
	{
		ASSERT_EQ(TestInterface::TypeKey(fWindow, bytes, modifiers), B_OK);
		Settle();
	}

	std::vector<int32> Selected()
	{
		std::vector<int32> selected;
		Locked(fWindow, [&] {
			for (BRow* row = fList->CurrentSelection(); row != NULL;
					row = fList->CurrentSelection(row)) {
				selected.push_back(fList->IndexOf(row));
			}
		});
		return selected;
	}

	ListWindow* fWindow;
	BColumnListView* fList;
};


int DifferingPixels(const BBitmap* image, const BBitmap* reference)
{
	BRect bounds = reference->Bounds();
	if (image->Bounds() != bounds)
		return -1;
	int differing = 0;
	for (int y = 0; y <= (int)bounds.bottom; y++) {
		for (int x = 0; x <= (int)bounds.right; x++) {
			if (!SameRGB(PixelOf(image, x, y), PixelOf(reference, x, y)))
				differing++;
		}
	}
	return differing;
}


// On X, keeps the server from doing any other client's requests from its
// making until Release, so that what a window asks of it meanwhile is done
// only then; elsewhere nothing.
class HeldServer {
public:
	HeldServer()
	{
		if (QGuiApplication::platformName() != "xcb")
			return;
		fConnection = xcb_connect(NULL, NULL);
		if (xcb_connection_has_error(fConnection)) {
			xcb_disconnect(fConnection);
			fConnection = NULL;
			return;
		}
		xcb_grab_server(fConnection);
		free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), NULL));
	}

	~HeldServer() { Release(); }

	bool IsHeld() const { return fConnection != NULL; }

	void Release()
	{
		if (fConnection == NULL)
			return;
		xcb_ungrab_server(fConnection);
		xcb_disconnect(fConnection);
		fConnection = NULL;
	}

private:
	xcb_connection_t* fConnection = NULL;
};


// Counts the cells it is asked to draw.
class CountingColumn : public BStringColumn {
public:
	CountingColumn()
		:
		BStringColumn("count", 60, 40, 300, B_TRUNCATE_END)
	{
	}

	void DrawField(BField* field, BRect rect, BView* view) override
	{
		fDrawn++;
		BStringColumn::DrawField(field, rect, view);
	}

	static std::atomic<int> fDrawn;
};

std::atomic<int> CountingColumn::fDrawn{ 0 };


// A counting column first, bound to field 6.
void AddCountingColumn(BWindow* window, BColumnListView* list)
{
	Locked(window, [&] {
		CountingColumn* counting = new CountingColumn;
		list->AddColumn(counting, 6);
		list->MoveColumn(counting, 0);
	});
}

}	// namespace


TEST(ColumnListTruncation, LongTextEndsInAnEllipsisWithinTheColumnWidth)
{
	const float kWidth = 160;
	const float kRoom = kWidth - 2 * BTitledColumn::kTextMargin;
	for (const TruncationCase& c : kTruncationCases) {
		SCOPED_TRACE(c.name);
		BStringColumn column("t", kWidth, 40, 300, c.mode, c.align);
		BStringField field(c.text);
		BRect cell(0, 0, kWidth, 15);
		auto drawn = Drawn([&](BView* view) { column.DrawField(&field, cell, view); });

		BString expected(c.text);
		be_plain_font->TruncateString(&expected, c.mode, kRoom);
		EXPECT_LE(be_plain_font->StringWidth(expected.String()), kRoom);
		if (c.shortened) {
			const char* ellipsis = std::strstr(expected.String(), kEllipsis);
			ASSERT_NE(ellipsis, nullptr);
			size_t at = ellipsis - expected.String();
			if (c.mode == B_TRUNCATE_END)
				EXPECT_EQ(at + 3, (size_t)expected.Length());
			else if (c.mode == B_TRUNCATE_BEGINNING)
				EXPECT_EQ(at, 0u);
			else
				EXPECT_TRUE(at > 0 && at + 3 < (size_t)expected.Length());
		} else
			EXPECT_STREQ(expected.String(), c.text);

		// The cell shows exactly that text, placed by the alignment.
		float width = be_plain_font->StringWidth(expected.String());
		float x = c.align == B_ALIGN_LEFT ? BTitledColumn::kTextMargin
			: c.align == B_ALIGN_RIGHT ? kWidth - BTitledColumn::kTextMargin - width
			: (kWidth - width) / 2;
		auto reference = Drawn([&](BView* view) {
			view->DrawString(expected.String(),
				BPoint(x, ControlLook::LabelBaseline(view, cell)));
		});
		EXPECT_FALSE(drawn.empty());
		EXPECT_EQ(drawn, reference);
		for (const auto& pixel : drawn)
			EXPECT_LE(pixel.first, kWidth - BTitledColumn::kTextMargin + 1);
	}
}


TEST(ColumnListTruncation, EachCellIsDrawnInTheFontOfItsMoment)
{
	// A column and the fonts keep what they found for the font of the cell
	// before; a font changed between two cells must show in the second.
	const BFont* const kFonts[] = { be_plain_font, be_bold_font, be_plain_font, be_fixed_font };
	const int kCells = 4;
	const int kWidth = 80;
	BStringField field("postfix/smtpd[20331]: connect");
	auto cellOf = [&](int i) { return BRect(i * kWidth, 0, (i + 1) * kWidth - 1, 15); };
	// The ink of each cell, from the cell's left edge.
	auto inkByCell = [&](const std::set<std::pair<int, int>>& ink) {
		std::vector<std::set<std::pair<int, int>>> cells(kCells);
		for (const auto& pixel : ink)
			cells[pixel.first / kWidth].insert({ pixel.first % kWidth, pixel.second });
		return cells;
	};
	for (alignment align : { B_ALIGN_LEFT, B_ALIGN_RIGHT }) {
		SCOPED_TRACE(align);
		BStringColumn column("t", kWidth, 40, 300, B_TRUNCATE_END, align);
		auto cells = inkByCell(Drawn([&](BView* view) {
			for (int i = 0; i < kCells; i++) {
				view->SetFont(kFonts[i]);
				column.DrawField(&field, cellOf(i), view);
			}
		}));
		EXPECT_FALSE(cells[0].empty());
		EXPECT_EQ(cells[2], cells[0]);
		EXPECT_NE(cells[1], cells[0]);
		EXPECT_NE(cells[3], cells[0]);
		EXPECT_NE(cells[3], cells[1]);
		for (int i = 0; i < kCells; i++) {
			BStringColumn alone("t", kWidth, 40, 300, B_TRUNCATE_END, align);
			auto cell = inkByCell(Drawn([&](BView* view) {
				view->SetFont(kFonts[i]);
				alone.DrawField(&field, cellOf(i), view);
			}));
			EXPECT_EQ(cells[i], cell[i]) << i;
		}
	}
}


TEST(ColumnListTruncation, TextsCompareWithoutCase)
{
	BStringColumn column("t", 100, 40, 300, B_TRUNCATE_END);
	BStringField lower("origin"), upper("ORIGIN"), later("Process"), empty("");
	EXPECT_EQ(column.CompareFields(&lower, &upper), 0);
	EXPECT_LT(column.CompareFields(&upper, &later), 0);
	EXPECT_GT(column.CompareFields(&later, &lower), 0);
	EXPECT_EQ(column.CompareFields(NULL, &empty), 0);
	EXPECT_LT(column.CompareFields(NULL, &lower), 0);
}


TEST_F(ColumnListWindowTest, ClickingATitleSortsOnlyWhileSortingIsEnabled)
{
	Locked(fWindow, [&] {
		for (const char* time : { "b", "C", "a" })
			fList->AddRow(MakeRow({ time, std::string("x") + time }), NULL);
	});
	Show();
	Click(TitlePoint(0));
	Locked(fWindow, [&] {
		EXPECT_EQ(Column(fList, 0), (std::vector<std::string>{ "b", "C", "a" }));
		fList->SetSortingEnabled(true);
	});
	Click(TitlePoint(0));
	Locked(fWindow, [&] {
		EXPECT_EQ(Column(fList, 0), (std::vector<std::string>{ "a", "b", "C" }));
	});
	Click(TitlePoint(0));
	Locked(fWindow, [&] {
		EXPECT_EQ(Column(fList, 0), (std::vector<std::string>{ "C", "b", "a" }));
		EXPECT_EQ(fList->CountSortColumns(), 1);
	});
	Click(TitlePoint(1), B_SHIFT_KEY);
	Locked(fWindow, [&] {
		ASSERT_EQ(fList->CountSortColumns(), 2);
		EXPECT_EQ(fList->SortColumnAt(1), fList->ColumnAt(1));
	});
	Click(TitlePoint(1));
	Locked(fWindow, [&] {
		ASSERT_EQ(fList->CountSortColumns(), 1);
		EXPECT_EQ(fList->SortColumnAt(0), fList->ColumnAt(1));
	});
}


TEST_F(ColumnListWindowTest, DraggingTitlesResizesAndMovesColumns)
{
	AddRows(3);
	Show();
	// The first column's right edge is at x 100.
	Drag(TitlePoint(0, 100), TitlePoint(0, 160));
	Locked(fWindow, [&] { EXPECT_EQ(fList->ColumnAt(0)->Width(), 160); });
	Drag(TitlePoint(0, 160), TitlePoint(0, 0));
	Locked(fWindow, [&] { EXPECT_EQ(fList->ColumnAt(0)->Width(), 40); });

	// Timestamp dragged past the middle of Facility and Severity.
	Drag(TitlePoint(0), TitlePoint(2, 120));
	Locked(fWindow, [&] {
		EXPECT_EQ(Order(fList), (std::vector<int32>{ 1, 2, 0, 3, 4, 5 }));
	});
	// A title pressed and released in place is a click, not a move.
	Drag(TitlePoint(3), TitlePoint(3, 22));
	Locked(fWindow, [&] {
		EXPECT_EQ(Order(fList), (std::vector<int32>{ 1, 2, 0, 3, 4, 5 }));
	});
}


TEST_F(ColumnListWindowTest, PointerAndKeysSelectRows)
{
	AddRows(40);
	Show();
	Click(RowPoint(1));
	EXPECT_EQ(Selected(), (std::vector<int32>{ 1 }));
	EXPECT_TRUE(SameRGB(TestInterface::PixelAt(fWindow, RowPoint(1) + BPoint(60, 0)),
		BPrivate::RowView::SelectionColor()));
	Click(RowPoint(4), B_SHIFT_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{ 1, 2, 3, 4 }));
	Click(RowPoint(2), B_COMMAND_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{ 1, 3, 4 }));

	Type("\x1f");		// down: the row after the focus row alone
	EXPECT_EQ(Selected(), (std::vector<int32>{ 3 }));
	Type("\x1f", B_SHIFT_KEY);
	Type("\x1f", B_SHIFT_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{ 3, 4, 5 }));
	Type("\x1e");		// up
	EXPECT_EQ(Selected(), (std::vector<int32>{ 4 }));
	Type("\x04");		// end: the last row, scrolled into sight
	EXPECT_EQ(Selected(), (std::vector<int32>{ 39 }));
	BPoint last = RowPoint(39);
	EXPECT_LT(last.y, fWindow->Bounds().bottom);
	EXPECT_TRUE(SameRGB(TestInterface::PixelAt(fWindow, last + BPoint(60, 0)),
		BPrivate::RowView::SelectionColor()));
	Type("\x01");		// home
	EXPECT_EQ(Selected(), (std::vector<int32>{ 0 }));
	Type("a", B_COMMAND_KEY);
	EXPECT_EQ(Selected().size(), 40u);
}


TEST_F(ColumnListWindowTest, CopyPutsTheSelectedRowsOnTheClipboard)
{
	AddRows(5);
	Show();
	Click(RowPoint(1));
	Click(RowPoint(3), B_COMMAND_KEY);
	BPrivate::DesktopClipboard::SetText("before");
	Type("c", B_COMMAND_KEY);
	EXPECT_EQ(BPrivate::DesktopClipboard::Text(),
		"t1\tuser\tinfo\thost1\tp1\tmessage 1\nt3\tuser\tinfo\thost3\tp3\tmessage 3\n");

	// Nothing selected: the clipboard keeps what it had.
	Locked(fWindow, [&] { fList->DeselectAll(); });
	BPrivate::DesktopClipboard::SetText("kept");
	Type("c", B_COMMAND_KEY);
	EXPECT_EQ(BPrivate::DesktopClipboard::Text(), "kept");
}


TEST_F(ColumnListWindowTest, OnlyTheRowsInSightAreDrawn)
{
	AddCountingColumn(fWindow, fList);
	AddRows(100000);
	Show();
	int visibleRows = 0;
	BRow* last = NULL;
	Locked(fWindow, [&] {
		BRect rect;
		fList->GetRowRect(fList->RowAt(0, NULL), &rect);
		visibleRows = (int)((fWindow->Bounds().Height() - rect.top) / rect.Height()) + 1;
		CountingColumn::fDrawn = 0;
		fList->Invalidate();
	});
	Settle();
	EXPECT_GT(CountingColumn::fDrawn, 0);
	EXPECT_LE(CountingColumn::fDrawn, visibleRows);

	Locked(fWindow, [&] {
		CountingColumn::fDrawn = 0;
		last = fList->RowAt(99999, NULL);
		fList->ScrollTo(last);
	});
	Settle();
	EXPECT_GT(CountingColumn::fDrawn, 0);
	EXPECT_LE(CountingColumn::fDrawn, visibleRows + 1);

	// The vertical bar follows the flood of rows and the scrolling.
	Locked(fWindow, [&] {
		BScrollBar* bar = dynamic_cast<BScrollBar*>(fList->FindView("vertical"));
		ASSERT_NE(bar, nullptr);
		float min, max;
		bar->GetRange(&min, &max);
		EXPECT_EQ(bar->Value(), max);
		EXPECT_GT(max, 99000 * 16.0f);
	});
}


// Rows that scroll by a copy of the pixels already drawn must show what a
// full redraw shows, the selection and the focus mark among them, after
// several scrolls between two passes, scrolls back and partial rows.
TEST_F(ColumnListWindowTest, RowsScrolledByCopyMatchAFullRedraw)
{
	AddCountingColumn(fWindow, fList);
	AddRows(40);
	Show();
	Locked(fWindow, [&] {
		fList->MakeFocus(true);
		fList->SetFocusRow(int32(30), true);
		fList->ScrollTo(fList->RowAt(39, NULL));
	});
	Settle();

	auto follow = [&](int rows) {
		Locked(fWindow, [&] {
			for (int i = 0; i < rows; i++) {
				int32 n = fList->CountRows(NULL);
				BRow* row = MakeRow({ "t", "user", "info", "host", "p", "new " + std::to_string(n),
					"c" + std::to_string(n) });
				fList->AddRow(row, NULL);
				fList->ScrollTo(row);
			}
		});
	};
	follow(1);
	Settle();
	// Only what came into sight was drawn: the new row and the one cut
	// at the bottom before.
	CountingColumn::fDrawn = 0;
	follow(1);
	Settle();
	EXPECT_GE(CountingColumn::fDrawn, 1);
	EXPECT_LE(CountingColumn::fDrawn, 2);

	follow(3);
	Settle();
	Locked(fWindow, [&] { fList->ScrollTo(BPoint(0, fList->ScrollOffset().y - 37)); });
	Settle();
	Locked(fWindow, [&] { fList->ScrollTo(BPoint(0, fList->ScrollOffset().y + 5)); });
	follow(2);
	Settle();

	std::unique_ptr<BBitmap> scrolled(TestInterface::WindowImage(fWindow));
	std::unique_ptr<BBitmap> shown(TestInterface::ShownImage(fWindow));
	Locked(fWindow, [&] { fList->Invalidate(); });
	Settle();
	std::unique_ptr<BBitmap> redrawn(TestInterface::WindowImage(fWindow));
	ASSERT_NE(scrolled, nullptr);
	ASSERT_NE(redrawn, nullptr);
	BRect bounds = redrawn->Bounds();
	int differing = 0;
	for (int y = 0; y <= (int)bounds.bottom; y++) {
		for (int x = 0; x <= (int)bounds.right; x++) {
			if (!SameRGB(PixelOf(scrolled.get(), x, y), PixelOf(redrawn.get(), x, y)))
				differing++;
		}
	}
	EXPECT_EQ(differing, 0);

	// What the native window shows was moved by the server too.
	ASSERT_NE(shown, nullptr);
	ASSERT_EQ(shown->Bounds(), bounds);
	int differingShown = 0;
	for (int y = 0; y <= (int)bounds.bottom; y++) {
		for (int x = 0; x <= (int)bounds.right; x++) {
			if (!SameRGB(PixelOf(shown.get(), x, y), PixelOf(redrawn.get(), x, y)))
				differingShown++;
		}
	}
	EXPECT_EQ(differingShown, 0);
}


// A large present goes to the X server straight from the window's own
// memory, a ring of rows that scrolls move the image's start round: it must
// show what a full redraw shows wherever the start is, also where the image
// runs past the ring's end and on round to its start, and a scroll right
// after such a present must leave the pixels the server is still to read
// alone until it has read them.
TEST_F(ColumnListWindowTest, LargePresentsFromTheWindowsMemoryMatchAFullRedraw)
{
	AddRows(60);
	Show();
	auto follow = [&](int rows) {
		for (int i = 0; i < rows; i++) {
			int32 n = fList->CountRows(NULL);
			BRow* row = MakeRow({ "t" + std::to_string(n), "user", "info", "host",
				"p", "later " + std::to_string(n) });
			fList->AddRow(row, NULL);
			fList->ScrollTo(row);
		}
	};
	// Every row in sight drawn anew: a present of the window's whole list
	// (over 512 KB), with pixels the server has not seen yet.
	bool selected = false;
	auto toggleSelection = [&] {
		selected = !selected;
		if (selected)
			fList->SelectAll();
		else
			fList->DeselectAll();
	};
	auto expectShownAsRedrawn = [&] {
		std::unique_ptr<BBitmap> shown(TestInterface::ShownImage(fWindow));
		Locked(fWindow, [&] { fList->Invalidate(); });
		Settle();
		std::unique_ptr<BBitmap> redrawn(TestInterface::WindowImage(fWindow));
		ASSERT_NE(shown, nullptr);
		ASSERT_NE(redrawn, nullptr);
		EXPECT_EQ(DifferingPixels(shown.get(), redrawn.get()), 0);
	};
	Locked(fWindow, [&] { fList->ScrollTo(fList->RowAt(59, NULL)); });
	Settle();

	// Three rows a step move the start by less than the ring's spare rows,
	// and the steps take it past the ring's end more than once.
	for (int step = 0; step < 12; step++) {
		SCOPED_TRACE("step " + std::to_string(step));
		Locked(fWindow, [&] { follow(3); });
		Settle();
		Locked(fWindow, toggleSelection);
		Settle();
		expectShownAsRedrawn();
	}

	// The server reads the newly drawn list only once it is let go, after
	// the window has gone on to scroll.
	HeldServer held;
	std::thread window([&] {
		Locked(fWindow, [&] {
			toggleSelection();
			fList->Invalidate();
			fWindow->UpdateIfNeeded();
			follow(3);
			fWindow->UpdateIfNeeded();
		});
	});
	if (held.IsHeld())
		snooze(300000);
	held.Release();
	window.join();
	Settle();
	expectShownAsRedrawn();
}


// A list following a flood leaves the cells that would show what they show
// already as they are: what it shows must be what a full redraw shows (an
// explicit Invalidate draws every cell), through selections, the focus
// mark, a view that covered the list for a while, a column made narrower,
// and rows too low for their text, whose ink reaches the rows beside them.
TEST_F(ColumnListWindowTest, CellsLeftAsTheyAreMatchAFullRedraw)
{
	AddCountingColumn(fWindow, fList);
	AddRows(40);
	Show();
	// The rows wholly in sight, under the titles.
	int visibleRows = 0;
	Locked(fWindow, [&] {
		BRect rect;
		fList->GetRowRect(fList->RowAt(0, NULL), &rect);
		visibleRows = (int)((fWindow->Bounds().Height() - rect.top) / (rect.Height() + 1));
		fList->ScrollTo(fList->RowAt(39, NULL));
	});
	Settle();

	// More rows than are in sight, every other one height high, all of them
	// alike but for their message.
	auto flood = [&](float height) {
		Locked(fWindow, [&] {
			for (int i = 0; i < 2 * visibleRows + 5; i++) {
				int32 n = fList->CountRows(NULL);
				BRow* row = MakeRow({ "t", "user", "info", "host", "p",
					"message " + std::to_string(n), "same" }, i % 2 == 0 ? height : 16);
				fList->AddRow(row, NULL);
				fList->ScrollTo(row);
			}
		});
		Settle();
	};
	auto expectAsRedrawn = [&](const char* step) {
		SCOPED_TRACE(step);
		std::unique_ptr<BBitmap> left(TestInterface::WindowImage(fWindow));
		CountingColumn::fDrawn = 0;
		Locked(fWindow, [&] { fList->Invalidate(); });
		Settle();
		// A redraw of every cell, the counting column's too.
		EXPECT_GE(CountingColumn::fDrawn, visibleRows);
		std::unique_ptr<BBitmap> redrawn(TestInterface::WindowImage(fWindow));
		ASSERT_NE(left, nullptr);
		ASSERT_NE(redrawn, nullptr);
		EXPECT_EQ(DifferingPixels(left.get(), redrawn.get()), 0);
	};

	flood(16);
	flood(16);
	expectAsRedrawn("a flood");
	// The counting column's cells showed "same" already.
	CountingColumn::fDrawn = 0;
	flood(16);
	EXPECT_LT(CountingColumn::fDrawn, visibleRows / 2);
	expectAsRedrawn("a flood again");

	Locked(fWindow, [&] { fList->SelectAll(); });
	Settle();
	flood(16);
	expectAsRedrawn("all selected");
	Locked(fWindow, [&] { fList->DeselectAll(); });
	flood(16);
	expectAsRedrawn("none selected");

	Locked(fWindow, [&] {
		fList->MakeFocus(true);
		fList->SetFocusRow(fList->CountRows(NULL) - 3, false);
	});
	Settle();
	flood(16);
	expectAsRedrawn("the focus mark");

	const rgb_color coverColor = make_color(200, 40, 40);
	auto covered = [&] {
		std::unique_ptr<BBitmap> image(TestInterface::WindowImage(fWindow));
		int pixels = 0;
		for (int y = 0; y <= (int)image->Bounds().bottom; y++) {
			for (int x = 0; x <= (int)image->Bounds().right; x++)
				pixels += SameRGB(PixelOf(image.get(), x, y), coverColor);
		}
		return pixels;
	};
	BView* cover = new BView(BRect(30, 60, 400, 140), "cover", B_FOLLOW_NONE, B_WILL_DRAW);
	Locked(fWindow, [&] {
		cover->SetViewColor(coverColor);
		fWindow->AddChild(cover);
	});
	Settle();
	ASSERT_GT(covered(), 0);
	Locked(fWindow, [&] {
		fWindow->RemoveChild(cover);
		delete cover;
	});
	Settle();
	flood(16);
	EXPECT_EQ(covered(), 0);
	expectAsRedrawn("a view that covered the list");

	Locked(fWindow, [&] { fList->ColumnAt(1)->SetWidth(45); });
	Settle();
	flood(16);
	expectAsRedrawn("a narrower column");

	flood(6);
	flood(6);
	expectAsRedrawn("rows too low for their text");
	flood(16);
	expectAsRedrawn("rows as high as their text after them");
}


TEST_F(ColumnListWindowTest, ColumnMenuHidesAndShowsColumns)
{
	AddRows(3);
	Show();
	int32 windows = be_app->CountWindows();
	ASSERT_EQ(TestInterface::MouseDown(fWindow, TitlePoint(1), B_SECONDARY_MOUSE_BUTTON), B_OK);
	ASSERT_EQ(TestInterface::MouseUp(fWindow, TitlePoint(1)), B_OK);
	Settle();

	BWindow* menu = NULL;
	for (int attempt = 0; attempt < 100 && menu == NULL; attempt++) {
		for (int32 i = 0; i < be_app->CountWindows(); i++) {
			BWindow* window = be_app->WindowAt(i);
			if (window != fWindow && std::strcmp(window->Title(), "columns") == 0)
				menu = window;
		}
		if (menu == NULL)
			snooze(10000);
	}
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(be_app->CountWindows(), windows + 1);
	ASSERT_EQ(TestInterface::WaitForUpdate(menu), B_OK);
	for (int attempt = 0; attempt < 100 && !TestInterface::IsOnScreen(menu); attempt++)
		ASSERT_EQ(TestInterface::WaitForServer(), B_OK);

	// The second entry is Facility.
	BRect frame = menu->Bounds();
	float itemHeight = (frame.Height() - 3) / 6;
	ASSERT_EQ(TestInterface::Click(menu, BPoint(30, 2 + itemHeight * 1.5f)), B_OK);
	for (int attempt = 0; attempt < 100; attempt++) {
		bool hidden = false;
		Locked(fWindow, [&] { hidden = !fList->ColumnAt(1)->IsVisible(); });
		if (hidden)
			break;
		snooze(10000);
	}
	Locked(fWindow, [&] {
		EXPECT_FALSE(fList->ColumnAt(1)->IsVisible());
		EXPECT_EQ(fList->CountColumns(true), 5);
	});
}


// A received text's controls and broken UTF-8 are shown, never acted on
// or dropped: each cell looks exactly like one holding the picture (or
// the replacement character) itself, and unlike one without it.
TEST_F(ColumnListWindowTest, ControlsAndBrokenUtf8AreDrawnAsPictures)
{
	const struct {
		const char* name;
		const char* received;
		const char* picture;
		const char* without;
	} kCases[] = {
		{ "escape", "a\x1b[31mb", "a\xe2\x90\x9b[31mb", "a[31mb" },
		{ "bell and tab", "a\x07\tb", "a\xe2\x90\x87\xe2\x90\x89" "b", "ab" },
		{ "invalid UTF-8", "x\xffy", "x\xef\xbf\xbdy", "xy" },
	};
	Locked(fWindow, [&] {
		for (const auto& testCase : kCases) {
			for (const char* text : { testCase.received, testCase.picture, testCase.without })
				fList->AddRow(MakeRow({ text, "", "", "", "", "" }), NULL);
		}
	});
	Show();
	Settle();

	std::unique_ptr<BBitmap> image(TestInterface::WindowImage(fWindow));
	ASSERT_NE(image, nullptr);
	auto cellPixels = [&](int32 index) {
		BRect rect;
		Locked(fWindow, [&] {
			fList->GetRowRect(fList->RowAt(index, NULL), &rect);
			rect.right = rect.left + fList->ColumnAt(0)->Width() - 1;
		});
		std::vector<uint32> pixels;
		for (int y = (int)rect.top; y <= (int)rect.bottom; y++) {
			for (int x = (int)rect.left; x <= (int)rect.right; x++) {
				rgb_color color = PixelOf(image.get(), x, y);
				pixels.push_back((color.red << 16) | (color.green << 8) | color.blue);
			}
		}
		return pixels;
	};
	for (int32 i = 0; i < (int32)std::size(kCases); i++) {
		SCOPED_TRACE(kCases[i].name);
		std::vector<uint32> received = cellPixels(3 * i);
		EXPECT_EQ(received, cellPixels(3 * i + 1));
		EXPECT_NE(received, cellPixels(3 * i + 2));
	}
	// Each control has a picture of its own, not one box for any glyph
	// the font lacks: the escape's cell and the bell's differ.
	Locked(fWindow, [&] {
		for (const char* text : { "\x1b", "\x07" })
			fList->AddRow(MakeRow({ text, "", "", "", "", "" }), NULL);
	});
	Settle();
	image.reset(TestInterface::WindowImage(fWindow));
	ASSERT_NE(image, nullptr);
	int32 escape = 3 * (int32)std::size(kCases);
	EXPECT_NE(cellPixels(escape), cellPixels(escape + 1));
}
