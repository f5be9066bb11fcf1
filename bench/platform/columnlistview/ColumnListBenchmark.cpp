// A list of 1,000,000 rows of six string fields, built like the program's
// entry list. Targets: AddRow under 1 us a row on average while sorting is
// off, a full redraw of the rows in sight under 8 ms, ScrollTo the last row
// under 1 ms, and under 250 bytes a row beyond the field texts. Besides, the
// pass of a large window whose list follows three new rows a pass, and a
// full redraw of a large window's list whose messages all differ.
//
// The list sits in a 1000 x 800 window that is never shown; redraws run on
// the benchmark's thread with the window locked, so the figures are the
// update pass without a screen. The memory figure runs first, before any
// freed blocks could be reused.

#include <columnlistview/ColumnListView.h>
#include <columnlistview/ColumnTypes.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <server/TestInterface.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int32 kRows = 1000000;

const char* const kFacilities[] = { "kern", "user", "mail", "daemon", "auth", "syslog",
	"lpr", "news", "uucp", "cron", "authpriv", "ftp" };
const char* const kSeverities[] = { "emerg", "alert", "crit", "err", "warning", "notice",
	"info", "debug" };
const char* const kProcesses[] = { "sshd[811]", "cron[2201]", "kernel", "postfix/smtpd[20331]",
	"systemd[1]", "dhclient[433]" };

// The six texts of row i, made up like a day of syslog traffic.
struct RowTexts {
	char timestamp[16];
	const char* facility;
	const char* severity;
	char origin[16];
	const char* process;
	char message[96];
};

void TextsOf(int32 i, RowTexts* texts)
{
	uint32 mixed = (uint32)i * 2654435761u;
	std::snprintf(texts->timestamp, sizeof(texts->timestamp), "Jan %2d %02d:%02d:%02d",
		1 + i / 86400 % 28, i / 3600 % 24, i / 60 % 60, i % 60);
	texts->facility = kFacilities[mixed % 12];
	texts->severity = kSeverities[(mixed >> 4) % 8];
	std::snprintf(texts->origin, sizeof(texts->origin), "host-%u", (mixed >> 8) % 50);
	texts->process = kProcesses[(mixed >> 12) % 6];
	std::snprintf(texts->message, sizeof(texts->message),
		"connection %u from 192.0.2.%u port %u: session opened for user u%u",
		mixed % 100000, (mixed >> 3) % 255, 1024 + (mixed >> 5) % 60000, (mixed >> 7) % 900);
}

BRow* MakeRow(int32 i, size_t* textBytes = NULL)
{
	RowTexts texts;
	TextsOf(i, &texts);
	const char* fields[] = { texts.timestamp, texts.facility, texts.severity, texts.origin,
		texts.process, texts.message };
	BRow* row = new BRow(16);
	for (int32 index = 0; index < 6; index++) {
		row->SetField(new BStringField(fields[index]), index);
		if (textBytes != NULL)
			*textBytes += std::strlen(fields[index]) + 1;
	}
	return row;
}

size_t HeapInUse()
{
	struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
}


struct ListWindow {
	BWindow* window;
	BColumnListView* list;

	explicit ListWindow(BRect frame = BRect(0, 0, 999, 799))
	{
		window = new BWindow(frame, "bench", B_DOCUMENT_WINDOW, 0);
		list = new BColumnListView(window->Bounds(), "loglistCLV", B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW, B_NO_BORDER, true, B_NO_LATCH);
		const struct { const char* title; float width; float max; alignment align; } kColumns[] = {
			{ "Timestamp", 100, 300, B_ALIGN_LEFT }, { "Facility", 150, 300, B_ALIGN_LEFT },
			{ "Severity", 150, 300, B_ALIGN_LEFT }, { "Origin", 150, 300, B_ALIGN_LEFT },
			{ "Process", 150, 300, B_ALIGN_RIGHT }, { "Message", 250, 4200, B_ALIGN_LEFT },
		};
		int32 index = 0;
		for (const auto& column : kColumns) {
			list->AddColumn(new BStringColumn(column.title, column.width, 40, column.max,
				B_TRUNCATE_END, column.align), index++);
		}
		list->SetSortingEnabled(false);
		window->AddChild(list);
		window->Lock();
		window->UpdateIfNeeded();
	}

	~ListWindow() { window->Quit(); }

	void Fill()
	{
		for (int32 i = 0; i < kRows; i++)
			list->AddRow(MakeRow(i), NULL);
		window->UpdateIfNeeded();
	}
};


void BM_MemoryPerRow(benchmark::State& state)
{
	for (auto _ : state) {
		ListWindow test;
		size_t before = HeapInUse();
		size_t textBytes = 0;
		for (int32 i = 0; i < kRows; i++)
			test.list->AddRow(MakeRow(i, &textBytes), NULL);
		size_t after = HeapInUse();
		state.counters["bytes_per_row_beyond_texts"]
			= (double)(after - before - textBytes) / kRows;
		state.counters["text_bytes_per_row"] = (double)textBytes / kRows;
	}
}
BENCHMARK(BM_MemoryPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);


// AddRow alone: the rows are made before the clock runs. range(0) is 1 for
// sorting by the origin host (inserts all over the list), 0 for none.
void BM_AddRow(benchmark::State& state)
{
	bool sorted = state.range(0) != 0;
	for (auto _ : state) {
		ListWindow test;
		if (sorted) {
			test.list->SetSortingEnabled(true);
			test.list->SetSortColumn(test.list->ColumnAt(3), false, true);
		}
		std::vector<BRow*> rows;
		rows.reserve(kRows);
		for (int32 i = 0; i < kRows; i++)
			rows.push_back(MakeRow(i));
		auto start = std::chrono::steady_clock::now();
		for (BRow* row : rows)
			test.list->AddRow(row, NULL);
		std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
		state.SetIterationTime(elapsed.count());
		state.counters["us_per_row"] = elapsed.count() * 1e6 / kRows;
	}
}
BENCHMARK(BM_AddRow)->ArgName("sorted")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()
	->Unit(benchmark::kMillisecond);


// A row made of its six fields and added, as the program does for each message.
void BM_MakeAndAddRow(benchmark::State& state)
{
	for (auto _ : state) {
		ListWindow test;
		auto start = std::chrono::steady_clock::now();
		for (int32 i = 0; i < kRows; i++)
			test.list->AddRow(MakeRow(i), NULL);
		std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
		state.SetIterationTime(elapsed.count());
		state.counters["us_per_row"] = elapsed.count() * 1e6 / kRows;
	}
}
BENCHMARK(BM_MakeAndAddRow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);


// A full redraw of the rows in sight, at the top and at the end of the list.
void BM_FullRedraw(benchmark::State& state)
{
	ListWindow test;
	test.Fill();
	if (state.range(0) != 0)
		test.list->ScrollTo(test.list->RowAt(kRows - 1, NULL));
	test.window->UpdateIfNeeded();
	for (auto _ : state) {
		test.list->Invalidate();
		test.window->UpdateIfNeeded();
	}
}
BENCHMARK(BM_FullRedraw)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);


// A pass of a shown 1270 x 1000 window whose list follows its newest rows,
// three new ones a pass: the rows in sight move up by three rows' height
// and the new ones are drawn; the server paints them meanwhile.
void BM_FollowingPass(benchmark::State& state)
{
	ListWindow test(BRect(0, 0, 1269, 999));
	int32 added = 0;
	for (; added < 1000; added++)
		test.list->AddRow(MakeRow(added), NULL);
	test.list->ScrollTo(test.list->RowAt(added - 1, NULL));
	test.window->Show();
	test.window->UpdateIfNeeded();
	for (auto _ : state) {
		for (int i = 0; i < 3; i++) {
			BRow* row = MakeRow(added++);
			test.list->AddRow(row, NULL);
			test.list->ScrollTo(row);
		}
		test.window->UpdateIfNeeded();
	}
}
BENCHMARK(BM_FollowingPass)->Unit(benchmark::kMicrosecond);


// The message of row i of the large redraw: all different, most wider than
// their column, some short, some beyond ASCII or holding controls.
void LargeMessageOf(int32 i, char* message, size_t size)
{
	uint32 mixed = (uint32)i * 2654435761u;
	switch (i % 16) {
		case 0:
			std::snprintf(message, size, "ok %u", mixed % 1000);
			break;
		case 1:
			std::snprintf(message, size, "Gr\xc3\xbc\xc3\x9f %u caf\xc3\xa9 na\xc3\xafve \xe2\x80\x94 "
				"\xe6\x97\xa5\xe6\x9c\xac %u", mixed % 100000, i);
			break;
		case 2:
			std::snprintf(message, size, "tab\there\xbe" "ll %u\x7f end", mixed);
			break;
		default:
			std::snprintf(message, size, "<13>Dec 25 04:00:00 host-%u sshd[%u]: message number %d "
				"with some more text to make it about 120 bytes long, AVAWToTy %u",
				mixed % 50, mixed % 30000, i, (mixed >> 9) % 77777);
			break;
	}
}

// A full redraw of a 1270 x 1000 window's list of 60+ rows in sight, each
// message different, some rows selected, some texts cut to their column.
// With VESPERIN_BENCH_IMAGE set, the window's image after its first drawing
// is written there as raw 32-bit pixels, and after the timed redraws to the
// same name with ".again", to compare two builds' drawing byte for byte.
void BM_LargeFullRedraw(benchmark::State& state)
{
	ListWindow test(BRect(0, 0, 1269, 999));
	test.list->SetSelectionMode(B_MULTIPLE_SELECTION_LIST);
	for (int32 i = 0; i < 200; i++) {
		BRow* row = MakeRow(i);
		char message[200];
		LargeMessageOf(i, message, sizeof(message));
		row->SetField(new BStringField(message), 5);
		test.list->AddRow(row, NULL);
	}
	for (int32 i = 3; i < 200; i += 11)
		test.list->AddToSelection(test.list->RowAt(i, NULL));
	test.list->ColumnAt(1)->SetWidth(45);
	test.list->ColumnAt(5)->SetWidth(700);
	test.window->UpdateIfNeeded();
	const char* path = std::getenv("VESPERIN_BENCH_IMAGE");
	auto writeImage = [&test](const std::string& to) {
		BBitmap* image = BPrivate::TestInterface::WindowImage(test.window);
		if (FILE* file = image != NULL ? std::fopen(to.c_str(), "wb") : NULL) {
			std::fwrite(image->Bits(), 1, image->BitsLength(), file);
			std::fclose(file);
		}
		delete image;
	};
	if (path != NULL)
		writeImage(path);
	for (auto _ : state) {
		test.list->Invalidate();
		test.window->UpdateIfNeeded();
	}
	// Drawn again and again: what texts drawn before are drawn with.
	if (path != NULL)
		writeImage(std::string(path) + ".again");
}
BENCHMARK(BM_LargeFullRedraw)->Unit(benchmark::kMicrosecond);


// ScrollTo the last row from the top; the list is scrolled back untimed.
void BM_ScrollToLast(benchmark::State& state)
{
	ListWindow test;
	test.Fill();
	BRow* last = test.list->RowAt(kRows - 1, NULL);
	for (auto _ : state) {
		state.PauseTiming();
		test.list->ScrollTo(BPoint(0, 0));
		test.window->UpdateIfNeeded();
		state.ResumeTiming();
		test.list->ScrollTo(last);
	}
}
BENCHMARK(BM_ScrollToLast)->Iterations(500)->Unit(benchmark::kMicrosecond);

}	// namespace
