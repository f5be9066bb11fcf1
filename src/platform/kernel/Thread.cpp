/*
 * Creates, starts, suspends, ends and awaits threads by changing their records under the kernel's
 * lock. spawn_thread() makes the POSIX thread at once, but ThreadEntry() holds it back until
 * resume_thread(), wait_for_thread() or kill_thread() changes its record. Requests to a running
 * thread are flags that it acts on itself at a safe point. A spawned thread that ends early throws
 * ThreadEnd up to ThreadEntry(), which records the result; wait_for_thread() reads it, forgets the
 * id and joins the thread.
 */
#include <kernel/OS.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <pthread.h>
#include <unistd.h>

#include <kernel/Kernel.h>

using BPrivate::Kernel;
using BPrivate::ThreadEnd;
using BPrivate::ThreadRecord;

namespace {

// kill_thread() gives its target this long to reach a safe point.
constexpr bigtime_t kKillPatience = 2000000;

// Brings 0 (B_IDLE_PRIORITY) up to 1 and 200 down to 120.
int32
ClampPriority(int32 priority)
{
	return std::clamp(priority, (int32)B_LOWEST_ACTIVE_PRIORITY,
		(int32)B_REAL_TIME_PRIORITY);
}


// Cuts the name to 31 characters, so that it fits the name field of thread_info with its
// terminator.
std::string
ThreadName(const char* name)
{
	std::string result = name != NULL ? name : "unnamed thread";
	if (result.size() >= B_OS_NAME_LENGTH)
		result.resize(B_OS_NAME_LENGTH - 1);
	return result;
}


void
SetNativeName(pthread_t thread, const std::string& name)
{
	// Linux keeps 15 characters of a thread's name.
	pthread_setname_np(thread, name.substr(0, 15).c_str());
}


// Lists the calling thread among those waiting for the target's end while
// it is in scope.
class Joining {
public:
	// Both ends of this scope change fJoiners and so need the kernel's lock. Declare it after the
	// unique_lock: locals are destroyed in reverse order, so the entry goes while the lock is
	// still held, also when SafePoint() throws.
	Joining(ThreadRecord* target, ThreadRecord* self)
		:
		fTarget(target),
		fSelf(self)
	{
		fTarget->fJoiners.push_back(fSelf);
	}

	~Joining()
	{
		auto& joiners = fTarget->fJoiners;
		joiners.erase(std::find(joiners.begin(), joiners.end(), fSelf));
	}

private:
	ThreadRecord*	fTarget;
	ThreadRecord*	fSelf;
};


// Runs on the new thread. The argument is a heap-allocated shared_ptr that this function owns and
// deletes; its local copy keeps the record alive until the thread leaves here, even if the id has
// been forgotten meanwhile.
void*
ThreadEntry(void* argument)
{
	auto handed = static_cast<std::shared_ptr<ThreadRecord>*>(argument);
	std::shared_ptr<ThreadRecord> record = std::move(*handed);
	delete handed;
	ThreadRecord* self = record.get();
	Kernel::SetCurrent(self);

	// The spawner's mask may block the wake signal; this thread needs it.
	sigset_t wake;
	sigemptyset(&wake);
	sigaddset(&wake, Kernel::WakeSignal());
	pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);

	Kernel& kernel = Kernel::Default();
	status_t result;
	try {
		{
			std::unique_lock<std::mutex> held(kernel.fLock);
			// The tid can only be had from inside the thread, so the priority is applied here and
			// not by the spawner.
			self->fTid = gettid();
			Kernel::ApplyPriority(self);
			// A loop, because a condition may wake without cause. A thread killed before its first
			// resume leaves it too and ends with B_INTERRUPTED, its function never called.
			while (!self->fStarted && !self->fKillRequested)
				self->fCondition.wait(held);
			if (self->fKillRequested) {
				self->fUnwinding = true;
				throw ThreadEnd { B_INTERRUPTED };
			}
		}
		// Called after the block above has released the lock, as the function will itself call
		// into the kernel.
		result = self->fFunction(self->fData);
	} catch (const ThreadEnd& end) {
		result = end.status;
	}

	std::lock_guard<std::mutex> held(kernel.fLock);
	kernel.Finish(self, result);
	Kernel::SetCurrent(nullptr);
	return nullptr;
}


// The thread of that id while it has not finished, else nullptr. With
// the kernel's lock held.
std::shared_ptr<ThreadRecord>
FindLiveThread(Kernel& kernel, thread_id id)
{
	std::shared_ptr<ThreadRecord> record = kernel.FindThread(id);
	return record != nullptr && !record->fFinished ? record : nullptr;
}


// A live thread made by spawn_thread, or an error for the others.
status_t
FindSpawned(Kernel& kernel, thread_id id, std::shared_ptr<ThreadRecord>& record)
{
	record = FindLiveThread(kernel, id);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	if (record->fAdopted)
		return B_NOT_ALLOWED;
	return B_OK;
}

}	// namespace


// Answers the id of a thread that exists but waits in ThreadEntry(). JoinEnded() has to come
// before fLock is taken, since joining must be done without it.
thread_id
spawn_thread(thread_func function, const char* name, int32 priority, void* data)
{
	if (function == NULL)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	auto record = std::make_shared<ThreadRecord>();
	record->fName = ThreadName(name);
	record->fPriority = ClampPriority(priority);
	record->fFunction = function;
	record->fData = data;

	// Threads that ended unwatched are joined here, so they never pile up.
	kernel.JoinEnded();

	pthread_attr_t attributes;
	pthread_attr_init(&attributes);

	// Held across the creation, so that nobody sees the thread before its
	// pthread_t is known.
	std::lock_guard<std::mutex> held(kernel.fLock);
	// The record is in the table before the thread exists. The new thread stops at fLock in
	// ThreadEntry() until this function returns, by when fPthread is set.
	thread_id id = kernel.AddThread(record);
	auto handed = new std::shared_ptr<ThreadRecord>(record);
	pthread_t thread;
	int error = pthread_create(&thread, &attributes, ThreadEntry, handed);
	pthread_attr_destroy(&attributes);
	if (error != 0) {
		// ThreadEntry() never ran, so the handed pointer still belongs to this side, and the id
		// just given out is withdrawn.
		delete handed;
		record->fFinished = true;
		kernel.Forget(id);
		return B_NO_MORE_THREADS;
	}
	record->fPthread = thread;
	SetNativeName(thread, record->fName);
	return id;
}


status_t
resume_thread(thread_id id)
{
	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	std::shared_ptr<ThreadRecord> record;
	status_t status = FindSpawned(kernel, id, record);
	if (status != B_OK)
		return status;

	// One call undoes one state, tried in this order: not yet started, parked, or asked to suspend
	// but still running. In the last case the thread never stops, and the atomic mirror is cleared
	// along with the request.
	if (!record->fStarted) {
		record->fStarted = true;
	} else if (record->fParked) {
		record->fParked = false;
	} else if (record->fSuspendRequested) {
		record->fSuspendRequested = false;
		record->UpdateRequested();
	} else {
		return B_BAD_THREAD_STATE;
	}
	record->fCondition.notify_all();
	return B_OK;
}


status_t
suspend_thread(thread_id id)
{
	Kernel& kernel = Kernel::Default();
	ThreadRecord* self = Kernel::CurrentIfKnown();
	std::unique_lock<std::mutex> held(kernel.fLock);
	std::shared_ptr<ThreadRecord> record;
	status_t status = FindSpawned(kernel, id, record);
	if (status != B_OK)
		return status;

	// A thread that is already stopped needs no request, and one that is being killed must not be
	// parked on its way out. All three count as success.
	if (!record->fStarted || record->fParked || record->fKillRequested)
		return B_OK;
	record->fSuspendRequested = true;
	record->UpdateRequested();
	if (record.get() == self) {
		// If the caller holds a BLocker, the request stays set and takes effect at a later safe
		// point.
		if (Kernel::CanStop(self))
			kernel.SafePoint(held, self);
		return B_OK;
	}
	kernel.Notify(record.get());
	return B_OK;
}


status_t
kill_thread(thread_id id)
{
	Kernel& kernel = Kernel::Default();
	ThreadRecord* self = kernel.Current();
	std::unique_lock<std::mutex> held(kernel.fLock);
	std::shared_ptr<ThreadRecord> record;
	status_t status = FindSpawned(kernel, id, record);
	if (status != B_OK)
		return status;

	record->fKillRequested = true;
	// A parked thread has to be let go, or it could not run to its own end.
	record->fParked = false;
	if (record.get() == self) {
		// Marked as unwinding before the throw, so that destructors which reach a safe point on
		// the way up do not stop there.
		self->UpdateRequested();
		self->fUnwinding = true;
		held.unlock();
		throw ThreadEnd { B_INTERRUPTED };
	}
	kernel.Notify(record.get());

	Joining joining(record.get(), self);
	bigtime_t deadline = system_time() + kKillPatience;
	// The result stays to be fetched: an ended thread is neither forgotten nor joined here, so
	// wait_for_thread() is still the call that does so.
	while (!record->fFinished) {
		if (!kernel.WaitSelf(held, self, deadline, B_THREAD_WAITING))
			break;
	}
	return record->fFinished ? B_OK : B_TIMED_OUT;
}


status_t
wait_for_thread(thread_id id, status_t* exitValue)
{
	Kernel& kernel = Kernel::Default();
	ThreadRecord* self = kernel.Current();
	std::unique_lock<std::mutex> held(kernel.fLock);
	// Looks up finished threads too, unlike most calls here, because their result is still to be
	// collected.
	std::shared_ptr<ThreadRecord> record = kernel.FindThread(id);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	// A thread waiting for itself would never wake.
	if (record.get() == self)
		return B_BAD_VALUE;

	// A thread that would never run again on its own is let go.
	if (!record->fFinished && !record->fAdopted
		&& (!record->fStarted || record->fParked || record->fSuspendRequested)) {
		record->fStarted = true;
		record->fParked = false;
		record->fSuspendRequested = false;
		record->UpdateRequested();
		record->fCondition.notify_all();
	}

	{
		Joining joining(record.get(), self);
		while (!record->fFinished) {
			// The waiting thread can itself be suspended or killed here. After a suspension it
			// checks the target afresh, since that may have finished meanwhile.
			if (self->HasRequest() && Kernel::CanStop(self)) {
				kernel.SafePoint(held, self);
				continue;
			}
			kernel.WaitSelf(held, self, B_INFINITE_TIMEOUT, B_THREAD_WAITING);
		}
	}
	if (exitValue != NULL)
		*exitValue = record->fExitValue;
	// The shared_ptr keeps the record valid after the id is dropped. The lock is released first
	// because Join() must be called without it.
	kernel.Forget(id);
	held.unlock();
	kernel.Join(record);
	return B_OK;
}


thread_id
find_thread(const char* name)
{
	if (name == NULL)
		return Kernel::Current()->fID;

	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	return kernel.FindThreadByName(name);
}


void
exit_thread(status_t status)
{
	Kernel& kernel = Kernel::Default();
	ThreadRecord* self = kernel.Current();
	{
		std::lock_guard<std::mutex> held(kernel.fLock);
		self->fExitValue = status;
		self->fUnwinding = true;
	}
	// An adopted thread has no ThreadEntry() below it to catch ThreadEnd, so it leaves through
	// POSIX; its result was stored in the record above.
	if (self->fAdopted)
		pthread_exit(nullptr);
	throw ThreadEnd { status };
}


status_t
rename_thread(thread_id id, const char* newName)
{
	if (newName == NULL)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	std::shared_ptr<ThreadRecord> record = FindLiveThread(kernel, id);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	record->fName = ThreadName(newName);
	SetNativeName(record->fPthread, record->fName);
	return B_OK;
}


status_t
set_thread_priority(thread_id id, int32 newPriority)
{
	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	std::shared_ptr<ThreadRecord> record = FindLiveThread(kernel, id);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	// Answers the stored, clamped value: a thread spawned with 200 reports 120 here.
	int32 previous = record->fPriority;
	record->fPriority = ClampPriority(newPriority);
	Kernel::ApplyPriority(record.get());
	return previous;
}


status_t
get_thread_info(thread_id id, thread_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	std::lock_guard<std::mutex> held(kernel.fLock);
	std::shared_ptr<ThreadRecord> record = FindLiveThread(kernel, id);
	if (record == nullptr)
		return B_BAD_THREAD_ID;

	*info = {};
	info->thread = record->fID;
	info->team = getpid();
	// The struct was zeroed and the copy stops one short of its end, so the name is always
	// terminated.
	strncpy(info->name, record->fName.c_str(), B_OS_NAME_LENGTH - 1);
	// Being stopped is checked before waiting, so a parked thread reports B_THREAD_SUSPENDED
	// whatever its wait fields say.
	if (!record->fStarted || record->fParked)
		info->state = B_THREAD_SUSPENDED;
	else if (record->fInKernelWait)
		info->state = record->fWaitState;
	else
		info->state = B_THREAD_RUNNING;
	info->priority = record->fPriority;
	info->sem = record->fWaitSem;
	return B_OK;
}


void
thread_safe_point()
{
	ThreadRecord* self = Kernel::CurrentIfKnown();
	// The atomic mirror lets the usual case, with nothing asked, return without taking the
	// kernel's lock. A thread without a record is not adopted for this.
	if (self == nullptr || !self->fRequested.load() || !Kernel::CanStop(self))
		return;

	Kernel& kernel = Kernel::Default();
	std::unique_lock<std::mutex> held(kernel.fLock);
	kernel.SafePoint(held, self);
}


namespace BPrivate {

// Only the thread itself changes its count, so a plain load and store do
// what a read-modify-write would, without its bus lock on every BLocker.
// The waker's reads stay as they were: a count it reads a moment late
// costs one more signal, as one read just before the change always could.
void
thread_lock_acquired()
{
	ThreadRecord* self = Kernel::Current();
	int32 count = self->fLockCount.load(std::memory_order_relaxed);
	self->fLockCount.store(count + 1, std::memory_order_release);
}


// Does not adopt an unknown thread, and never takes the count below 0. After two locks and one
// release the count is 1, so the thread still may not be stopped.
void
thread_lock_released()
{
	ThreadRecord* self = Kernel::CurrentIfKnown();
	if (self == nullptr)
		return;
	int32 count = self->fLockCount.load(std::memory_order_relaxed);
	if (count > 0)
		self->fLockCount.store(count - 1, std::memory_order_release);
}

}	// namespace BPrivate
