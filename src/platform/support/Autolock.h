#ifndef _SUPPORT_AUTOLOCK_H
#define _SUPPORT_AUTOLOCK_H

#include <app/Looper.h>
#include <support/Locker.h>

// Holds a BLocker or a BLooper's lock for the life of a scope. The unlock
// goes through a function chosen by the constructor, so that code using it
// with a BLocker only needs no application kit.
class BAutolock {
public:
	BAutolock(BLocker* locker)
		:
		fTarget(locker),
		fUnlock(&_UnlockLocker),
		fIsLocked(locker != NULL && locker->Lock())
	{
	}

	BAutolock(BLocker& locker)
		:
		BAutolock(&locker)
	{
	}

	BAutolock(BLooper* looper)
		:
		fTarget(looper),
		fUnlock(&_UnlockLooper),
		fIsLocked(looper != NULL && looper->Lock())
	{
	}

	~BAutolock()
	{
		Unlock();
	}

	bool IsLocked() const
	{
		return fIsLocked;
	}

	void Unlock()
	{
		if (!fIsLocked)
			return;
		fIsLocked = false;
		fUnlock(fTarget);
	}

private:
	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	static void _UnlockLocker(void* locker)
	{
		static_cast<BLocker*>(locker)->Unlock();
	}

	static void _UnlockLooper(void* looper)
	{
		static_cast<BLooper*>(looper)->Unlock();
	}

	void*	fTarget;
	void	(*fUnlock)(void*);
	bool	fIsLocked;
};

#endif
