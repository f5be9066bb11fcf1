#ifndef _SUPPORT_LOCKER_H
#define _SUPPORT_LOCKER_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include <support/SupportDefs.h>

// A recursive lock owned by one thread at a time. While a thread holds any
// BLocker it is never suspended or killed (see kernel/OS.h).
class BLocker {
public:
							BLocker();
							BLocker(const char* name);
							BLocker(bool benaphoreStyle);
							BLocker(const char* name, bool benaphoreStyle);
	// Threads waiting for the lock give up (Lock() answers false).
	virtual					~BLocker();

			status_t		InitCheck() const;

			bool			Lock();
	// Relative timeout: B_TIMED_OUT when the lock is not had in time, and,
	// as for a semaphore, B_WOULD_BLOCK for a timeout of 0 when another
	// thread holds it.
			status_t		LockWithTimeout(bigtime_t timeout);
	// Only the owner unlocks; each Lock() needs one Unlock().
			void			Unlock();

			const char*		Name() const;
	// True only for the thread that holds the lock.
			bool			IsLocked() const;
	// The owner, or -1 (B_ERROR) when nobody holds it.
			thread_id		LockingThread() const;
	// How often the owner has locked it.
			int32			CountLocks() const;

private:
							BLocker(const BLocker&) = delete;
			BLocker&		operator=(const BLocker&) = delete;

			status_t		_Lock(bigtime_t timeout);

			bool			_TryTake(thread_id self);

			std::string		fName;
	// An uncontended lock and unlock each take one atomic instruction on
	// fOwner; fMutex and fFreed serve only threads that wait.
			std::atomic<thread_id> fOwner;
			std::atomic<int32> fCount;		// changed by the owner only
			std::atomic<int32> fWaiting;
			std::atomic<bool> fDeleting;
			std::mutex		fMutex;
			std::condition_variable fFreed;
};

#endif
