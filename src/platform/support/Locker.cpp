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
	thread_id self = find_thread(NULL);
	std::unique_lock<std::mutex> held(fMutex);
	fDeleting = true;
	fFreed.notify_all();
	// The waiters still touch this object on their way out.
	fFreed.wait(held, [this] { return fWaiting == 0; });
	// A looper deletes itself with its lock held.
	bool ownedHere = fOwner == self;
	held.unlock();
	if (ownedHere)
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
	{
		std::lock_guard<std::mutex> held(fMutex);
		if (fOwner != self || fCount <= 0)
			return;
		if (--fCount > 0)
			return;
		fOwner = B_ERROR;
		// Only a waiter can be woken; the destructor waits for waiters only.
		if (fWaiting > 0)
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
	thread_id self = find_thread(NULL);
	std::lock_guard<std::mutex> held(fMutex);
	return fOwner == self;
}


thread_id
BLocker::LockingThread() const
{
	std::lock_guard<std::mutex> held(fMutex);
	return fOwner;
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> held(fMutex);
	return fCount;
}


status_t
BLocker::_Lock(bigtime_t timeout)
{
	thread_id self = find_thread(NULL);
	std::unique_lock<std::mutex> held(fMutex);
	if (fDeleting)
		return B_BAD_SEM_ID;
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}

	if (fOwner >= 0) {
		if (timeout <= 0)
			return B_WOULD_BLOCK;
		auto freed = [this] { return fOwner < 0 || fDeleting; };
		bool gotFree = true;
		fWaiting++;
		if (timeout == B_INFINITE_TIMEOUT) {
			fFreed.wait(held, freed);
		} else {
			gotFree = fFreed.wait_for(held, std::chrono::microseconds(timeout),
				freed);
		}
		fWaiting--;
		if (fDeleting) {
			fFreed.notify_all();
			return B_BAD_SEM_ID;
		}
		if (!gotFree)
			return B_TIMED_OUT;
	}

	fOwner = self;
	fCount = 1;
	held.unlock();
	BPrivate::thread_lock_acquired();
	return B_OK;
}
