#ifndef _SUPPORT_AUTOLOCK_H
#define _SUPPORT_AUTOLOCK_H

#include <app/Looper.h>
#include <support/Locker.h>

// Holds a BLocker or a BLooper's lock for the life of a scope.
class BAutolock {
public:
	BAutolock(BLocker* locker)
		:
		fLocker(locker),
		fLooper(NULL),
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
		fLocker(NULL),
		fLooper(looper),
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
		if (fLocker != NULL)
			fLocker->Unlock();
		else
			fLooper->Unlock();
	}

private:
	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	BLocker*	fLocker;
	BLooper*	fLooper;
	bool		fIsLocked;
};

#endif
