// The find window's work over a list of 1,000,000 entries, and the entry
// list's full redraw with and without severity colours.
//
// Targets: asking every entry (substring over all six fields, a least
// severity, an origin) under 200 ms. The find window asks its own copy of
// the list's texts; making that copy (once, when the window opens, then a
// row at a time) and filling the window's list with the matches are shown
// beside it, as the window pays them too. Peer in the same run: the same
// question asked of the list's own rows, one pointer after the other. The
// redraw with colours within 10 % of the plain list's, in the same run.
//
// Lists sit in 1000 x 800 windows that are never shown; everything runs on
// the benchmark's thread with the window locked.

#include <columnlistview/ColumnListView.h>
#include <columnlistview/ColumnTypes.h>
#include <interface/Window.h>
#include <kernel/OS.h>
#include <logstore/EntryRow.h>
#include <ui/EntryColumns.h>
#include <ui/EntryFilter.h>
#include <ui/EntryIndex.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const int32 kRows = 1000000;

const char* const kFacilityNames[] = { "Kernel", "User", "Mail", "System daemons",
	"Security/authorization", "Syslog (internal)", "Clock daemon", "Local use 0" };
const char* const kSeverityNames[] = { "Emergency", "Alert", "Critical", "Error", "Warning",
	"Notice", "Informational", "Debug" };
const char* const kProcesses[] = { "sshd", "cron", "kernel", "postfix", "systemd", "dhclient" };
const char* const kMessages[] = {
	"Accepted publickey for user%u from 198.51.100.%u port %u ssh2",
	"pam_unix(cron:session): session opened for user root(uid=0) by (uid=0) #%u %u %u",
	"EXT4-fs (sda%u): mounted filesystem with ordered data mode, %u inodes, %u blocks",
	"connect from unknown[203.0.113.%u]: %u ms, queue %u",
	"Started Session %u of User u%u, slice %u.",
	"DHCPACK of 192.0.2.%u from 192.0.2.1 (xid=0x%x), lease %u s",
};

// Made up like a day of mixed traffic from 50 hosts.
EntryRow* MakeEntry(int32 i)
{
	uint32 mixed = (uint32)i * 2654435761u;
	char timestamp[16];
	std::snprintf(timestamp, sizeof(timestamp), "Jan %d %02d:%02d:%02d", 1 + i / 86400 % 28,
		i / 3600 % 24, i / 60 % 60, i % 60);
	char origin[16];
	std::snprintf(origin, sizeof(origin), "host-%u", (mixed >> 8) % 50);
	uint32 kind = (mixed >> 12) % 6;
	char message[128];
	std::snprintf(message, sizeof(message), kMessages[kind], mixed % 1000, (mixed >> 3) % 255,
		1024 + (mixed >> 5) % 60000);
	int32 severity = (mixed >> 4) % 8;
	const char* texts[EntryRow::kFieldCount] = { timestamp, kFacilityNames[(mixed >> 16) % 8],
		kSeverityNames[severity], origin, kProcesses[kind], message };
	return new EntryRow(severity, texts);
}


// The same texts in the plain rows the list had before severity colours.
BRow* MakePlainRow(int32 i)
{
	EntryRow* entry = MakeEntry(i);
	BRow* row = new BRow(entry->Height());
	for (int32 field = 0; field < EntryRow::kFieldCount; field++)
		row->SetField(new BStringField(entry->Text(field).c_str()), field);
	delete entry;
	return row;
}


struct ListWindow {
	BWindow* window;
	BColumnListView* list;

	explicit ListWindow(bool coloured)
	{
		window = new BWindow(BRect(0, 0, 999, 799), "bench", B_DOCUMENT_WINDOW, 0);
		list = new BColumnListView(window->Bounds(), "loglistCLV", B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW, B_NO_BORDER, true, B_NO_LATCH);
		if (coloured)
			AddEntryColumns(list, NULL, "");
		else {
			const struct { float width; float max; alignment align; } kPlain[] = {
				{ 100, 300, B_ALIGN_LEFT }, { 150, 300, B_ALIGN_LEFT },
				{ 150, 300, B_ALIGN_LEFT }, { 150, 300, B_ALIGN_LEFT },
				{ 150, 300, B_ALIGN_RIGHT }, { 250, 4200, B_ALIGN_LEFT },
			};
			int32 index = 0;
			for (const auto& column : kPlain) {
				list->AddColumn(new BStringColumn("", column.width, 40, column.max,
					B_TRUNCATE_END, column.align), index++);
			}
		}
		list->SetSortingEnabled(false);
		window->AddChild(list);
		window->Lock();
		for (int32 i = 0; i < kRows; i++)
			list->AddRow(coloured ? MakeEntry(i) : MakePlainRow(i), NULL);
		window->UpdateIfNeeded();
	}

	~ListWindow() { window->Quit(); }
};


ListWindow* sEntries = NULL;
EntryIndex* sIndex = NULL;

ListWindow& Entries()
{
	if (sEntries == NULL)
		sEntries = new ListWindow(true);
	return *sEntries;
}


const EntryIndex& Index()
{
	if (sIndex == NULL) {
		sIndex = new EntryIndex();
		BColumnListView* list = Entries().list;
		for (int32 i = 0; i < kRows; i++)
			sIndex->Add(static_cast<const EntryRow*>(list->RowAt(i)));
	}
	return *sIndex;
}


struct Criteria {
	const char* name;
	const char* text;
	const char* origin;
	int32 leastSeverity;
};

const Criteria kCriteria[] = {
	{ "substring_sshd", "sshd", "", EntryFilter::kAllSeverities },
	// Found nowhere: every byte of every field is looked at.
	{ "substring_absent", "no such word", "", EntryFilter::kAllSeverities },
	{ "least_severity_error", "", "", 3 },
	{ "origin_host-7", "", "host-7", EntryFilter::kAllSeverities },
};


EntryFilter FilterFor(const Criteria& criteria)
{
	EntryFilter filter;
	filter.SetText(criteria.text);
	filter.SetOrigin(criteria.origin);
	filter.SetLeastSeverity(criteria.leastSeverity);
	return filter;
}


// Every entry of the copy asked, as the window's slices ask them, without
// a deadline.
void BM_FilterMillionEntries(benchmark::State& state)
{
	const Criteria& criteria = kCriteria[state.range(0)];
	state.SetLabel(criteria.name);
	const EntryIndex& index = Index();
	EntryFilter filter = FilterFor(criteria);
	size_t matches = 0;
	for (auto _ : state) {
		std::vector<int32> found;
		int32 next = 0;
		filter.Scan(index, &next, std::numeric_limits<bigtime_t>::max(), SIZE_MAX, &found);
		matches = found.size();
		benchmark::DoNotOptimize(found.data());
	}
	state.counters["matches"] = (double)matches;
}
BENCHMARK(BM_FilterMillionEntries)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);


// The peer: the same questions asked of the list's rows, each text reached
// through its row and field.
void BM_FilterMillionRowsInPlace(benchmark::State& state)
{
	const Criteria& criteria = kCriteria[state.range(0)];
	state.SetLabel(criteria.name);
	BColumnListView* list = Entries().list;
	std::string text = criteria.text;
	std::string origin = criteria.origin;
	for (auto _ : state) {
		size_t matches = 0;
		for (int32 i = 0; i < kRows; i++) {
			const EntryRow* row = static_cast<const EntryRow*>(list->RowAt(i));
			if (criteria.leastSeverity != EntryFilter::kAllSeverities
				&& (row->Severity() < 0 || row->Severity() > criteria.leastSeverity)) {
				continue;
			}
			std::string originText = row->Text(3);
			if (!EntryFilter::Contains(originText.c_str(), originText.size(), origin))
				continue;
			bool found = text.empty();
			for (int32 field = 0; !found && field < EntryRow::kFieldCount; field++) {
				std::string fieldText = row->Text(field);
				found = EntryFilter::Contains(fieldText.c_str(), fieldText.size(), text);
			}
			matches += found;
		}
		benchmark::DoNotOptimize(matches);
	}
}
BENCHMARK(BM_FilterMillionRowsInPlace)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);


// The copy the window makes of a million rows when it opens.
void BM_CopyMillionRows(benchmark::State& state)
{
	BColumnListView* list = Entries().list;
	for (auto _ : state) {
		EntryIndex index;
		for (int32 i = 0; i < kRows; i++)
			index.Add(static_cast<const EntryRow*>(list->RowAt(i)));
		benchmark::DoNotOptimize(index.Count());
	}
}
BENCHMARK(BM_CopyMillionRows)->Unit(benchmark::kMillisecond);


// The matches asked and put into a list like the find window's.
void BM_FilterAndFillMatches(benchmark::State& state)
{
	const Criteria& criteria = kCriteria[state.range(0)];
	state.SetLabel(criteria.name);
	const EntryIndex& index = Index();
	EntryFilter filter = FilterFor(criteria);
	BColumnListView* matches = new BColumnListView(BRect(0, 0, 699, 299), "matches",
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW, B_FANCY_BORDER, true, B_NO_LATCH);
	AddEntryColumns(matches, NULL, "");
	Entries().window->AddChild(matches);
	for (auto _ : state) {
		std::vector<int32> found;
		int32 next = 0;
		filter.Scan(index, &next, std::numeric_limits<bigtime_t>::max(), SIZE_MAX, &found);
		for (int32 number : found) {
			const EntryIndex::Entry& entry = index.At(number);
			const char* texts[EntryRow::kFieldCount];
			for (int32 field = 0; field < EntryRow::kFieldCount; field++)
				texts[field] = EntryIndex::Text(entry, field);
			matches->AddRow(new EntryRow(entry.severity, texts));
		}
		state.PauseTiming();
		matches->Clear();
		state.ResumeTiming();
	}
	Entries().window->RemoveChild(matches);
	delete matches;
}
BENCHMARK(BM_FilterAndFillMatches)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);


// A full redraw of the rows in sight at the end of the list: range(0) 1
// with the severity column's colours, 0 the plain columns of before.
void BM_FullRedraw(benchmark::State& state)
{
	bool coloured = state.range(0) != 0;
	std::unique_ptr<ListWindow> plain;
	if (!coloured)
		plain = std::make_unique<ListWindow>(false);
	ListWindow* test = coloured ? &Entries() : plain.get();
	test->list->ScrollTo(test->list->RowAt(kRows - 1, NULL));
	test->window->UpdateIfNeeded();
	for (auto _ : state) {
		test->list->Invalidate();
		test->window->UpdateIfNeeded();
	}
}
BENCHMARK(BM_FullRedraw)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}	// namespace
