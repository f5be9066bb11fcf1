#include <logstore/LoadedRows.h>

#include <app/Message.h>
#include <columnlistview/SmallBlocks.h>
#include <logstore/EntryRow.h>
#include <logstore/RowMaking.h>
#include <support/TypeConstants.h>

#include <algorithm>
#include <new>
#include <exception>


namespace {

// Beyond this the threads wait for memory more than they cut.
const int32 kMostWorkers = 8;

}	// namespace


LoadedRows::LoadedRows(const BMessage& items, const char* field, NameTable* names)
	:
	fItems(items),
	fField(field),
	fNames(names),
	fCount(0),
	fRunCount(0),
	fNextToMake(0),
	fNextToTake(0),
	fOutOfMemory(false)
{
	type_code type;
	if (items.GetInfo(field, &type, &fCount) != B_OK || type != B_RAW_TYPE)
		fCount = 0;
	fRunCount = (fCount + kRunRows - 1) / kRunRows;
	fRuns.reset(new Run[fRunCount]);

	// The thread that takes the runs makes them too when no other can.
	int32 workers = std::min<int32>({ kMostWorkers, fRunCount,
		static_cast<int32>(std::thread::hardware_concurrency()) - 1 });
	try {
		fWorkers.reserve(std::max(workers, 0));
		for (int32 i = 0; i < workers; i++)
			fWorkers.emplace_back(&LoadedRows::_Work, this);
	} catch (const std::exception&) {
		// Fewer threads then.
	}
}


LoadedRows::~LoadedRows()
{
	// No run is begun after this.
	fNextToMake = fRunCount;
	for (std::thread& worker : fWorkers)
		worker.join();
	for (int32 i = 0; i < fRunCount; i++) {
		for (EntryRow* row : fRuns[i].rows)
			delete row;
	}
}


bool
LoadedRows::Next(std::vector<EntryRow*>* rows)
{
	rows->clear();
	if (fNextToTake >= fRunCount)
		return false;
	Run& run = fRuns[fNextToTake];
	// Not begun yet: this thread makes it (or a later one) itself.
	while (fNextToMake.load() <= fNextToTake && _MakeNextRun()) {
	}
	std::unique_lock<std::mutex> lock(fLock);
	fMade.wait(lock, [&] { return run.made || fNextToMake.load() <= fNextToTake; });
	if (!run.made)
		return false;
	// What follows a run cut short is not handed over.
	fNextToTake = run.complete ? fNextToTake + 1 : fRunCount;
	rows->swap(run.rows);
	return true;
}


void
LoadedRows::_Work()
{
	// Rows are cut from a slab of this thread's own, not from the shared one.
	BPrivate::SmallBlocks::PrivateSlab slab;
	while (_MakeNextRun()) {
	}
}


bool
LoadedRows::_MakeNextRun()
{
	if (fOutOfMemory)
		return false;
	int32 run = fNextToMake.fetch_add(1);
	if (run >= fRunCount)
		return false;
	_Make(run);
	return true;
}


void
LoadedRows::_Make(int32 index)
{
	Run& run = fRuns[index];
	int32 first = index * kRunRows;
	int32 end = std::min(fCount, first + kRunRows);
	bool complete = false;
	bool outOfMemory = false;
	try {
		run.rows.reserve(end - first);
		BPrivate::SharedBytes item;
		for (int32 i = first; i < end; i++) {
			if (fItems.FindSharedData(fField, B_RAW_TYPE, i, &item) != B_OK)
				break;
			run.rows.push_back(MakeEntryRow(fNames, item));
		}
		complete = static_cast<int32>(run.rows.size()) == end - first;
	} catch (const std::bad_alloc&) {
		outOfMemory = true;
	}
	if (outOfMemory)
		fOutOfMemory = true;

	std::lock_guard<std::mutex> lock(fLock);
	run.complete = complete;
	run.made = true;
	fMade.notify_all();
}
