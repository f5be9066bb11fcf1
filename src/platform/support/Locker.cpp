#include <support/Locker.h>

#include <chrono>

#include <kernel/OS.h>


BLocker::BLocker()
	:
	BLocker("some BLocker", true)
{
}


BLocker::BLocker(const char* name)
	:
	BLocker(name, true)
{
}


BLocker::BLocker(bool benaphoreStyle)
	:
	BLocker("some BLocker", benaphoreStyle)
{
}


// Both styles are the same lock here; the flag keeps the platform's shape.
BLocker::BLocker(const char* name, bool)
	:
	fName(name != NULL ? name : ""),
	fOwner(B_ERROR),
	fCount(0),
	fWaiting(0),
	fDeleting(false)
{
}


BLocker::~BLocker()
{
	std::unique_lock<std::mutex> held(fMutex);
	fDeleting = true;
	fFreed.notify_all();
	// The waiters still touch this object on their way out.
	fFreed.wait(held, [this] { return fWaiting == 0; });
	thread_id owner = fOwner;
	held.unlock();
	// A looper deletes itself with its lock held. A lock that nobody holds
	// does not ask which thread this is: a thread that is ending may let go
	// of the last reference to it, and must not be made known again.
	if (owner >= 0 && owner == find_thread(NULL))
		BPrivate::thread_lock_released();
}


status_t
BLocker::InitCheck() const
{
	return B_OK;
}


bool
BLocker::Lock()
{
	return _Lock(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	return _Lock(timeout);
}


void
BLocker::Unlock()
{
	thread_id self = find_thread(NULL);
	// Only the owner changes fCount, and only this thread can make itself
	// the owner, so neither needs more than a plain read here.
	if (fOwner.load(std::memory_order_relaxed) != self)
		return;
	int32 count = fCount.load(std::memory_order_relaxed);
	if (count <= 0)
		return;
	fCount.store(count - 1, std::memory_order_relaxed);
	if (count > 1)
		return;

	// Sequentially consistent, as the waiter's count is: either this thread
	// sees the waiter, or the waiter sees the lock free before it sleeps.
	fOwner.store(B_ERROR);
	if (fWaiting.load() > 0) {
		// Taken so that a waiter between its try and its wait is not missed.
		std::lock_guard<std::mutex> held(fMutex);
		fFreed.notify_all();
	}
	BPrivate::thread_lock_released();
}


const char*
BLocker::Name() const
{
	return fName.c_str();
}


bool
BLocker::IsLocked() const
{
	return fOwner.load(std::memory_order_relaxed) == find_thread(NULL);
}


thread_id
BLocker::LockingThread() const
{
	return fOwner.load();
}


int32
BLocker::CountLocks() const
{
	return fCount.load();
}


bool
BLocker::_TryTake(thread_id self)
{
	// Sequentially consistent also when it fails: a waiter tries only after
	// counting itself, and an unlock must not slip between the two unseen.
	thread_id free = B_ERROR;
	if (!fOwner.compare_exchange_strong(free, self))
		return false;
	fCount.store(1, std::memory_order_relaxed);
	return true;
}


status_t
BLocker::_Lock(bigtime_t timeout)
{
	thread_id self = find_thread(NULL);
	if (fDeleting.load(std::memory_order_relaxed))
		return B_BAD_SEM_ID;
	if (fOwner.load(std::memory_order_relaxed) == self) {
		fCount.store(fCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
		return B_OK;
	}
	if (_TryTake(self)) {
		BPrivate::thread_lock_acquired();
		return B_OK;
	}
	if (timeout <= 0)
		return B_WOULD_BLOCK;

	std::unique_lock<std::mutex> held(fMutex);
	fWaiting++;
	auto freed = [this, self] { return fDeleting || _TryTake(self); };
	bool gotFree = true;
	if (timeout == B_INFINITE_TIMEOUT)
		fFreed.wait(held, freed);
	else
		gotFree = fFreed.wait_for(held, std::chrono::microseconds(timeout), freed);
	fWaiting--;
	if (fDeleting) {
		// The lock may have been taken on the way; it is given up again.
		if (gotFree && fOwner.load() == self) {
			fCount = 0;
			fOwner = B_ERROR;
		}
		fFreed.notify_all();
		return B_BAD_SEM_ID;
	}
	if (!gotFree)
		return B_TIMED_OUT;

	held.unlock();
	BPrivate::thread_lock_acquired();
	return B_OK;
}
