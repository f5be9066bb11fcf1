/*
 * Implements counting semaphores as queues of waiting threads, with counts and queues under the
 * kernel's one lock. A thread that cannot be served at once queues a SemWaiter from its own stack
 * and sleeps on its own condition. Whoever releases the count, deletes the semaphore or leaves the
 * queue writes the outcome into that record and wakes the thread. The count is thus handed over by
 * the waker, and the sleeper only reads its result.
 */
#include <kernel/OS.h>

#include <algorithm>
#include <climits>

#include <kernel/Kernel.h>

using BPrivate::Kernel;
using BPrivate::Semaphore;
using BPrivate::SemWaiter;
using BPrivate::ThreadRecord;
using BPrivate::kSemPending;

namespace {

// Hands the count to waiters in the order they came, for as long as the
// first of them can be served.
void
ServeWaiters(Semaphore* sem)
{
	while (!sem->waiters.empty() && sem->waiters.front()->count <= sem->available) {
		SemWaiter* waiter = sem->waiters.front();
		sem->waiters.pop_front();
		sem->available -= waiter->count;
		waiter->result = B_OK;
		waiter->thread->fCondition.notify_all();
	}
}


// The waiter must still be queued, since what find() returns goes straight to erase(). With 1
// available and waiters for 3 and 1 in line, the departure of the first gets the second served
// right here.
void
LeaveQueue(Semaphore* sem, SemWaiter* waiter)
{
	auto& waiters = sem->waiters;
	waiters.erase(std::find(waiters.begin(), waiters.end(), waiter));
	// One that waited for more may have held up smaller ones behind it.
	ServeWaiters(sem);
}


// Refuses while others wait, even if the count would do, so that a small request cannot overtake a
// larger one at the head of the queue.
bool
TakeAtOnce(Semaphore* sem, int32 count)
{
	if (!sem->waiters.empty() || sem->available < count)
		return false;
	sem->available -= count;
	return true;
}


// B_INFINITE_TIMEOUT when the call waits for ever, else the system_time()
// by which it gives up.
bigtime_t
Deadline(uint32 flags, bigtime_t timeout)
{
	if ((flags & B_RELATIVE_TIMEOUT) != 0) {
		if (timeout == B_INFINITE_TIMEOUT)
			return B_INFINITE_TIMEOUT;
		bigtime_t now = system_time();
		// Compared by subtraction, because now + timeout could overflow. A negative timeout counts
		// as 0.
		return timeout >= B_INFINITE_TIMEOUT - now ? B_INFINITE_TIMEOUT
			: now + std::max<bigtime_t>(timeout, 0);
	}
	if ((flags & B_ABSOLUTE_TIMEOUT) != 0)
		return timeout;
	return B_INFINITE_TIMEOUT;
}

}	// namespace


sem_id
create_sem(int32 count, const char* name)
{
	if (count < 0)
		return B_BAD_VALUE;

	auto sem = std::make_unique<Semaphore>();
	sem->name = name != NULL ? name : "unnamed semaphore";
	sem->available = count;
	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	return kernel.AddSem(std::move(sem));
}


status_t
delete_sem(sem_id id)
{
	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	Semaphore* sem = kernel.FindSem(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	for (SemWaiter* waiter : sem->waiters) {
		waiter->result = B_BAD_SEM_ID;
		waiter->thread->fCondition.notify_all();
	}
	kernel.RemoveSem(id);
	return B_OK;
}


status_t
acquire_sem(sem_id id)
{
	return acquire_sem_etc(id, 1, 0, 0);
}


status_t
acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout)
{
	if (count < 1)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	ThreadRecord* self = kernel.Current();
	bool tryOnly = (flags & B_RELATIVE_TIMEOUT) != 0 && timeout <= 0;
	bigtime_t deadline = Deadline(flags, timeout);

	std::unique_lock<std::mutex> held(kernel.fLock);
	if (self->HasRequest() && Kernel::CanStop(self))
		kernel.SafePoint(held, self);

	Semaphore* sem = kernel.FindSem(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	if (TakeAtOnce(sem, count))
		return B_OK;
	if (tryOnly)
		return B_WOULD_BLOCK;
	if (deadline != B_INFINITE_TIMEOUT && system_time() >= deadline)
		return B_TIMED_OUT;

	SemWaiter waiter { self, count, kSemPending };
	for (;;) {
		sem->waiters.push_back(&waiter);
		bool inTime = true;
		bool stopHere = false;
		while (waiter.result == kSemPending) {
			if (self->HasRequest()) {
				if (Kernel::CanStop(self)) {
					stopHere = true;
					break;
				}
				if ((flags & B_CAN_INTERRUPT) != 0)
					break;
			}
			if (!kernel.WaitSelf(held, self, deadline, B_THREAD_WAITING, id)) {
				inTime = false;
				break;
			}
		}
		// The result is looked at before the reason for leaving the loop, so a count handed over
		// just as the deadline passed is not lost. After delete_sem() this return also keeps the
		// stale sem pointer from being used.
		if (waiter.result != kSemPending)
			return waiter.result;

		// Leaving the queue must come before the safe point, which may throw and so end the life
		// of this stack record.
		LeaveQueue(sem, &waiter);
		if (!inTime)
			return B_TIMED_OUT;
		if (!stopHere)
			return B_INTERRUPTED;

		// A suspended thread takes no count; it queues up anew after resume.
		kernel.SafePoint(held, self);
		// The lock was free while the thread was parked, so the semaphore may be gone by now and
		// the old pointer cannot be trusted. The deadline is not renewed: time spent suspended
		// counts.
		sem = kernel.FindSem(id);
		if (sem == nullptr)
			return B_BAD_SEM_ID;
		if (TakeAtOnce(sem, count))
			return B_OK;
		if (deadline != B_INFINITE_TIMEOUT && system_time() >= deadline)
			return B_TIMED_OUT;
	}
}


status_t
release_sem(sem_id id)
{
	return release_sem_etc(id, 1, 0);
}


status_t
release_sem_etc(sem_id id, int32 count, uint32 flags)
{
	if (count < 0)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	Semaphore* sem = kernel.FindSem(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	// The available count never goes below 0, so this subtraction cannot overflow, while adding
	// first could.
	if (count > INT32_MAX - sem->available)
		return B_BAD_VALUE;
	sem->available += count;
	ServeWaiters(sem);
	return B_OK;
}


status_t
get_sem_count(sem_id id, int32* threadCount)
{
	if (threadCount == NULL)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	Semaphore* sem = kernel.FindSem(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	// Summed in 64 bits, since many large requests can exceed an int32. With 1 available and
	// waiters for 3 and 1, the answer is 1 - 4 = -3.
	int64 waiting = 0;
	for (const SemWaiter* waiter : sem->waiters)
		waiting += waiter->count;
	*threadCount = (int32)std::max<int64>(INT32_MIN, sem->available - waiting);
	return B_OK;
}
