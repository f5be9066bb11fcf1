#include <app/TokenSpace.h>

#include <kernel/OS.h>
#include <support/Locker.h>

#include <array>

namespace BPrivate {

namespace {

// The loopers a thread locked last, each with the count of removals when
// it was found alive: while no looper has been removed since, it is still
// alive, and its lock is taken without the token space's mutex. The
// reference keeps the lock itself valid; it goes when the slot is taken
// for another looper or the thread ends (a lock nobody holds by then, so
// its deletion asks for no thread).
struct RememberedLock {
	const TokenSpace*		space = NULL;
	int32					token = kNoToken;
	const BLooper*			looper = NULL;
	uint64					removals = 0;
	std::shared_ptr<BLocker> lock;
};

// The preferences and main window and a looper's own, with room to spare.
const size_t kRememberedLocks = 4;
thread_local std::array<RememberedLock, kRememberedLocks> sRemembered;
thread_local size_t sNextRemembered = 0;

}	// namespace


TokenSpace& TokenSpace::Default()
{
	// Never destroyed: handlers in static objects may outlive any order of
	// static destruction.
	static TokenSpace* space = new TokenSpace;
	return *space;
}


int32 TokenSpace::AddHandler(BHandler* handler)
{
	std::lock_guard<std::mutex> guard(fMutex);
	int32 token = fNextToken++;
	fHandlers[token] = HandlerEntry{handler, NULL};
	return token;
}


void TokenSpace::RemoveHandler(int32 token)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fHandlers.erase(token);
}


void TokenSpace::SetHandlerLooper(int32 token, BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fHandlers.find(token);
	if (found != fHandlers.end())
		found->second.looper = looper;
}


void TokenSpace::AddLooper(int32 token, BLooper* looper,
	std::shared_ptr<BLocker> lock, std::shared_ptr<BMessageQueue> queue)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fLoopers[token] = LooperEntry{looper, std::move(lock), std::move(queue), -1};
	fLooperTokens[looper] = token;
}


void TokenSpace::RemoveLooper(int32 token)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(token);
	if (found == fLoopers.end())
		return;
	fRemovals++;
	auto thread = fThreads.find(found->second.thread);
	if (thread != fThreads.end() && thread->second == found->second.looper)
		fThreads.erase(thread);
	fLooperTokens.erase(found->second.looper);
	fLoopers.erase(found);
}


void TokenSpace::SetLooperThread(int32 token, thread_id thread)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(token);
	if (found == fLoopers.end())
		return;
	if (found->second.thread >= 0)
		fThreads.erase(found->second.thread);
	found->second.thread = thread;
	if (thread >= 0)
		fThreads[thread] = found->second.looper;
}


BLooper* TokenSpace::LooperFor(int32 looperToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(looperToken);
	return found != fLoopers.end() ? found->second.looper : NULL;
}


BHandler* TokenSpace::HandlerFor(int32 looperToken, int32 handlerToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto looper = fLoopers.find(looperToken);
	auto handler = fHandlers.find(handlerToken);
	if (looper == fLoopers.end() || handler == fHandlers.end()
		|| handler->second.looper != looper->second.looper)
		return NULL;
	return handler->second.handler;
}


BLooper* TokenSpace::LooperForThread(thread_id thread) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fThreads.find(thread);
	return found != fThreads.end() ? found->second : NULL;
}


bool TokenSpace::IsLooperAlive(const BLooper* looper) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fLooperTokens.find(looper) != fLooperTokens.end();
}


int32 TokenSpace::HandlerToken(const BHandler* handler) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	for (const auto& [token, entry] : fHandlers) {
		if (entry.handler == handler)
			return token;
	}
	return kNoToken;
}


bool TokenSpace::IsHandlerAlive(int32 handlerToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fHandlers.find(handlerToken) != fHandlers.end();
}


thread_id TokenSpace::LooperThread(int32 looperToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(looperToken);
	return found != fLoopers.end() ? found->second.thread : -1;
}


std::shared_ptr<BMessageQueue> TokenSpace::QueueFor(int32 looperToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(looperToken);
	if (found == fLoopers.end())
		return NULL;
	return found->second.queue;
}


status_t TokenSpace::LockLooper(const BLooper* looper, bigtime_t timeout)
{
	if (_LockRemembered(kNoToken, looper))
		return B_OK;

	int32 token;
	std::shared_ptr<BLocker> lock;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fLooperTokens.find(looper);
		if (found == fLooperTokens.end())
			return B_BAD_VALUE;
		token = found->second;
		// Lock order: this mutex, then the looper lock's own; the lock never
		// calls back into the token space, and a held lock answers at once.
		LooperEntry& entry = fLoopers[token];
		if (entry.lock->LockWithTimeout(0) == B_OK) {
			_Remember(token, entry);
			return B_OK;
		}
		lock = entry.lock;
	}
	return _Lock(token, std::move(lock), timeout);
}


status_t TokenSpace::LockLooper(int32 looperToken, bigtime_t timeout)
{
	if (_LockRemembered(looperToken, NULL))
		return B_OK;

	std::shared_ptr<BLocker> lock;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fLoopers.find(looperToken);
		if (found == fLoopers.end())
			return B_BAD_VALUE;
		// Taken at once while the entry is held, the lock is surely still
		// the live looper's: no copy of the pointer, no second look.
		if (found->second.lock->LockWithTimeout(0) == B_OK) {
			_Remember(looperToken, found->second);
			return B_OK;
		}
		lock = found->second.lock;
	}
	return _Lock(looperToken, std::move(lock), timeout);
}


// The looper, named by its token or else by its address, if this thread
// remembers it and it is surely alive: no removal since it was remembered,
// neither before its lock was taken nor after. A removal on the way gives
// the lock up again, and the caller looks the looper up.
bool TokenSpace::_LockRemembered(int32 looperToken, const BLooper* looper)
{
	uint64 removals = fRemovals.load();
	for (RememberedLock& remembered : sRemembered) {
		if (remembered.space != this || remembered.removals != removals
			|| (looper != NULL ? remembered.looper != looper : remembered.token != looperToken)) {
			continue;
		}
		if (remembered.lock->LockWithTimeout(0) != B_OK)
			return false;
		if (fRemovals.load() == removals)
			return true;
		remembered.lock->Unlock();
		return false;
	}
	return false;
}


// Call with fMutex held.
void TokenSpace::_Remember(int32 looperToken, const LooperEntry& entry)
{
	uint64 removals = fRemovals.load();
	RememberedLock* slot = NULL;
	for (RememberedLock& remembered : sRemembered) {
		if (remembered.space == this && remembered.token == looperToken) {
			slot = &remembered;
			break;
		}
	}
	if (slot == NULL) {
		slot = &sRemembered[sNextRemembered];
		sNextRemembered = (sNextRemembered + 1) % kRememberedLocks;
	}
	slot->space = this;
	slot->token = looperToken;
	slot->looper = entry.looper;
	slot->removals = removals;
	if (slot->lock != entry.lock)
		slot->lock = entry.lock;
}


status_t TokenSpace::_Lock(int32 looperToken, std::shared_ptr<BLocker> lock,
	bigtime_t timeout)
{
	// The lock outlives its looper through the shared pointer, so waiting on
	// it is safe even while the looper is being deleted.
	status_t status = timeout == B_INFINITE_TIMEOUT
		? (lock->Lock() ? B_OK : B_ERROR) : lock->LockWithTimeout(timeout);
	if (status != B_OK)
		return status == B_ERROR ? B_BAD_VALUE : status;

	bool alive;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fLoopers.find(looperToken);
		alive = found != fLoopers.end() && found->second.lock == lock;
		if (alive)
			_Remember(looperToken, found->second);
	}
	if (!alive) {
		lock->Unlock();
		return B_BAD_VALUE;
	}
	return B_OK;
}

}	// namespace BPrivate
