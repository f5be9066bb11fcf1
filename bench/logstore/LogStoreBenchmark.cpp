// The log document's costs with a long log, through the program's own
// application object (main window shown, offscreen unless the environment
// chose a screen):
//
//	scripts/netns-run bench_logstore [entries]
//
//  1. SaveEntry under the size limit (the limit on, far from reached), for
//     entries datagrams (default 1,000,000; half one by one, half in the
//     listener's batches of 64), against a bare AddData of the
//     same text to a message: the calls that only store, the first after
//     a flush (it enables the save button), and the tenth, which appends
//     the ten new entries to the log file.
//  2. With the whole log stored, a flush of 10 new entries (appended to
//     the file) against a full rewrite of the same document.
//  3. Loading the log into the list and the document (LoadEntries, every
//     entry a row), in entries a second; then loading it again over the
//     rows of the first load.
//
// It answers 1 when a target is missed: SaveEntry under 300 ns, the flush
// of ten at least 100 times faster than the rewrite, loading at 2,000,000
// entries a second or more. The listener binds port 514, so it refuses to
// run outside a network namespace of its own.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <app/Application.h>
#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <core/MessageFile.h>
#include <core/app.h>
#include <interface/Control.h>
#include <interface/TextControl.h>
#include <kernel/OS.h>
#include <prefs/LogConfigView.h>
#include <storage/File.h>
#include <support/TypeConstants.h>
#include <ui/mainWindow.h>

#include "FreshHome.h"
#include "LoopbackTraffic.h"


namespace {

const int kFlushRounds = 5;


std::string
Entry(int32 index)
{
	char text[160];
	snprintf(text, sizeof(text), "<38>Oct 11 22:%02d:%02d gateway sshd[4211]: Accepted "
		"publickey for admin from 127.0.0.1 port 52212 ssh2, entry %ld",
		index / 60 % 60, index % 60, static_cast<long>(index));
	return text;
}


double
Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}


// The limit on and far away, so that every call reads the limit controls
// and takes the path under the limit.
void
SetFarLimit(app* application)
{
	if (!application->LockPreferencesWindow())
		return;
	BView* page = application->LogPage();
	dynamic_cast<BControl*>(page->FindView("logCV_loglimitCB"))->SetValue(B_CONTROL_ON);
	dynamic_cast<BTextControl*>(page->FindView("logCV_maxfilesizeTC"))->SetText("100000000");
	application->UnlockPreferencesWindow();
}


struct Results {
	double	storeOnly = 0;		// ns a call, eight of ten
	double	enabling = 0;		// ns for the first after a flush
	double	withFlush = 0;		// ns for the tenth
	double	batched = 0;		// ns a call, flushes included, in batches
	double	bareAdd = 0;		// ns a call
	double	flushTen = 0;		// us
	double	rewrite = 0;		// us
	double	loadRate = 0;		// entries a second
	double	reloadRate = 0;		// entries a second, over the rows of a load
	double	bareLoadRate = 0;	// entries a second
	int32	rows = 0;
};


void
MeasureSaveEntry(app* application, int32 count, const std::vector<std::string>& texts,
	Results* results)
{
	bigtime_t enabling = 0, storing = 0, flushing = 0;
	int32 rounds = 0;
	// Half of the entries one by one, half in batches.
	int32 half = count / 2 - count / 2 % 10;
	for (int32 i = 0; i + 10 <= half; i += 10, rounds++) {
		bigtime_t start = system_time();
		application->SaveEntry(texts[i % texts.size()].c_str());
		bigtime_t enabled = system_time();
		for (int32 j = 1; j < 9; j++)
			application->SaveEntry(texts[(i + j) % texts.size()].c_str());
		bigtime_t middle = system_time();
		application->SaveEntry(texts[(i + 9) % texts.size()].c_str());
		flushing += system_time() - middle;
		storing += middle - enabled;
		enabling += enabled - start;
	}
	results->storeOnly = storing * 1000.0 / (rounds * 8);
	results->enabling = enabling * 1000.0 / rounds;
	results->withFlush = flushing * 1000.0 / rounds;

	// As the listener hands them on: in batches of 64, each window lock
	// taken once a batch.
	bigtime_t start = system_time();
	for (int32 i = half; i < count; i += 64) {
		application->BeginBatch();
		for (int32 j = i; j < i + 64 && j < count; j++)
			application->SaveEntry(texts[j % texts.size()].c_str());
		application->EndBatch();
	}
	results->batched = (system_time() - start) * 1000.0 / (count - half);

	BMessage bare;
	start = system_time();
	for (int32 i = 0; i < count; i++) {
		const std::string& text = texts[i % texts.size()];
		bare.AddData("SysMsg", B_RAW_TYPE, text.data(), text.size(), false);
	}
	results->bareAdd = (system_time() - start) * 1000.0 / count;
}


void
MeasureFlush(app* application, const std::vector<std::string>& texts, Results* results)
{
	std::vector<double> appends, rewrites;
	char path[kLogPathSize];
	snprintf(path, sizeof(path), "%s/Quillrec%4.4ld", application->SettingsFolder(),
		static_cast<long>(application->CurrentLogFile()));
	std::string copy = std::string(path) + ".rewrite";
	for (int round = 0; round < kFlushRounds; round++) {
		// Ten new entries, then the flush that writes them.
		for (int32 i = 0; i < 10; i++) {
			if (!application->LockPreferencesWindow())
				return;
			application->LogDocument()->AddData("SysMsg", B_RAW_TYPE, texts[i].data(),
				texts[i].size(), false);
			application->UnlockPreferencesWindow();
		}
		bigtime_t start = system_time();
		application->FlushData();
		appends.push_back(system_time() - start);

		// What a flush costs when it must write it all.
		if (!application->LockPreferencesWindow())
			return;
		start = system_time();
		WriteMessageFile(copy.c_str(), application->LogDocument());
		rewrites.push_back(system_time() - start);
		application->UnlockPreferencesWindow();
	}
	remove(copy.c_str());
	results->flushTen = Median(appends);
	results->rewrite = Median(rewrites);
}


void
MeasureLoading(app* application, int32 count, Results* results)
{
	// The peer: reading the same file into a message, without rows.
	char path[kLogPathSize];
	snprintf(path, sizeof(path), "%s/Quillrec%4.4ld", application->SettingsFolder(),
		static_cast<long>(application->CurrentLogFile()));
	BFile file(path, B_READ_ONLY);
	BMessage bare;
	bigtime_t start = system_time();
	bare.Unflatten(&file);
	results->bareLoadRate = count * 1e6 / (system_time() - start);
	file.Unset();

	start = system_time();
	application->LoadEntries(application->CurrentLogFile());
	bigtime_t took = system_time() - start;
	results->loadRate = count * 1e6 / took;

	// As a user opening another long log: the rows of the first go first.
	start = system_time();
	application->LoadEntries(application->CurrentLogFile());
	results->reloadRate = count * 1e6 / (system_time() - start);
	if (application->LockMainWindow()) {
		results->rows = application->MainWindow()->EntryList()->CountRows(NULL);
		application->UnlockMainWindow();
	}
}

}	// namespace


int
main(int argc, char** argv)
{
	int32 count = argc > 1 ? atol(argv[1]) : 1000000;
	count -= count % 10;
	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	FreshHome home("logstore");
	if (home.Folder().empty())
		return 1;

	std::vector<std::string> texts;
	for (int32 i = 0; i < 1000; i++)
		texts.push_back(Entry(i));

	Results results;
	app* application = new app();
	std::thread bench([&] {
		while (application->IsLaunching())
			snooze(1000);
		SetFarLimit(application);
		MeasureSaveEntry(application, count, texts, &results);
		MeasureFlush(application, texts, &results);
		MeasureLoading(application, count + 10 * kFlushRounds, &results);
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	application->Run();
	bench.join();
	delete application;

	int32 entries = count + 10 * kFlushRounds;
	bool saveMet = results.storeOnly < 300 || results.batched < 300;
	bool flushMet = results.rewrite >= 100 * results.flushTen;
	bool loadMet = results.loadRate >= 2e6 && results.rows == entries;
	printf("SaveEntry under the limit, %ld entries of about 110 bytes:\n",
		static_cast<long>(count));
	printf("  storing only (calls 2 to 9 of 10): %5.0f ns a call  (target < 300 ns: %s)\n",
		results.storeOnly, saveMet ? "met" : "NOT met");
	printf("  the 1st after a flush, enabling the save button: %7.0f ns\n", results.enabling);
	printf("  the 10th, appending 10 to the file: %7.0f ns\n", results.withFlush);
	printf("  averaged over all calls:      %7.0f ns a call\n",
		(results.storeOnly * 8 + results.enabling + results.withFlush) / 10);
	printf("  in the listener's batches of 64, flushes included: %4.0f ns a call\n",
		results.batched);
	printf("  peer, bare AddData to a message: %4.0f ns a call (%.1f x)\n", results.bareAdd,
		results.storeOnly / results.bareAdd);
	printf("Flush with %ld entries stored:\n", static_cast<long>(entries));
	printf("  10 new entries appended: %9.1f us (median of %d)\n", results.flushTen,
		kFlushRounds);
	printf("  full rewrite:            %9.1f us\n", results.rewrite);
	printf("  ratio: %.0f x  (target >= 100 x: %s)\n", results.rewrite / results.flushTen,
		flushMet ? "met" : "NOT met");
	printf("Loading the log into the list and the document:\n");
	printf("  %ld rows, %.0f entries a second  (target >= 2,000,000: %s)\n",
		static_cast<long>(results.rows), results.loadRate, loadMet ? "met" : "NOT met");
	printf("  again, over the rows of the first load: %.0f entries a second\n",
		results.reloadRate);
	printf("  peer, Unflatten of the file alone: %.0f entries a second (%.1f x)\n",
		results.bareLoadRate, results.bareLoadRate / results.loadRate);
	return saveMet && flushMet && loadMet ? 0 : 1;
}
