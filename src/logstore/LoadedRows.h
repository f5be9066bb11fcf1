#ifndef _LOGSTORE_LOADED_ROWS_H
#define _LOGSTORE_LOADED_ROWS_H

#include <support/SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BMessage;
class EntryRow;
class NameTable;

// The entry list's rows of a loaded log's items, made on several threads
// at once and handed over in the items' order, a run of a few thousand at
// a time. Cutting an item touches nothing but the item, its row and the
// names, so no window lock is held meanwhile. The items must stay as they
// are while this lives.
class LoadedRows {
public:
	static	const int32		kRunRows = 4096;

							// The raw items of field in items, named through
							// names.
							LoadedRows(const BMessage& items, const char* field,
								NameTable* names);
							// Deletes the rows not taken.
							~LoadedRows();

			// The next run, waiting for it; false once all are taken or when
			// the next could not be made for want of memory.
			bool			Next(std::vector<EntryRow*>* rows);
			// A row could not be made: it and the rows after it are missing.
			bool			OutOfMemory() const { return fOutOfMemory; }

private:
	struct Run {
		std::vector<EntryRow*> rows;
		bool			made = false;
		bool			complete = false;	// every row of its items
	};

			void			_Work();
			// Makes the next run not yet begun; false when none is left.
			bool			_MakeNextRun();
			void			_Make(int32 run);

							LoadedRows(const LoadedRows&) = delete;
			LoadedRows&		operator=(const LoadedRows&) = delete;

			const BMessage&	fItems;
			const char*		fField;
			NameTable*		fNames;
			int32			fCount;
			std::unique_ptr<Run[]> fRuns;
			int32			fRunCount;
			std::atomic<int32> fNextToMake;
			int32			fNextToTake;
			std::atomic<bool> fOutOfMemory;

			std::mutex		fLock;			// guards each run's made and the waits
			std::condition_variable fMade;
			std::vector<std::thread> fWorkers;
};

#endif
