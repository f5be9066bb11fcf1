#include <kernel/Kernel.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <exception>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// How often the waker repeats its signal to a thread that has not yet
// reached a safe point: a signal that lands just before the thread enters
// its system call is lost, the next one is not.
constexpr auto kResignalInterval = std::chrono::milliseconds(10);

// Ended threads whose exit value nobody has asked for are kept this long,
// oldest dropped first.
constexpr size_t kKeptDeadThreads = 64;

// An adopted thread's record lives as long as the thread.
struct AdoptedThread {
	std::shared_ptr<ThreadRecord> record;

	~AdoptedThread()
	{
		if (record == nullptr)
			return;
		Kernel& kernel = Kernel::Default();
		std::lock_guard<std::mutex> held(kernel.fLock);
		kernel.Finish(record.get(), record->fExitValue);
		Kernel::SetCurrent(nullptr);
	}
};

thread_local AdoptedThread sAdopted;

void
EmptyHandler(int)
{
	// Its only work is to make the blocked system call return EINTR.
}

// The first id from *next on that ids does not hold; ids wrap from
// INT32_MAX back to 1, and *next moves past the one taken.
template<typename IdMap>
int32
TakeFreeID(const IdMap& ids, int32* next)
{
	int32 id = *next;
	while (ids.count(id) != 0)
		id = id == INT32_MAX ? 1 : id + 1;
	*next = id == INT32_MAX ? 1 : id + 1;
	return id;
}

int
ProcessNice()
{
	errno = 0;
	int nice = getpriority(PRIO_PROCESS, 0);
	return errno == 0 ? nice : 0;
}

}	// namespace


Kernel&
Kernel::Default()
{
	// Never destroyed: detached threads may use it while the process exits.
	static Kernel* kernel = new Kernel;
	return *kernel;
}


Kernel::Kernel()
{
	struct sigaction action = {};
	action.sa_handler = EmptyHandler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = 0;	// no SA_RESTART: the call must come back
	sigaction(WakeSignal(), &action, nullptr);
}


int
Kernel::WakeSignal()
{
	return SIGRTMIN + 7;
}


ThreadRecord*
Kernel::_Adopt()
{
	auto record = std::make_shared<ThreadRecord>();
	char name[B_OS_NAME_LENGTH] = {};
	if (pthread_getname_np(pthread_self(), name, sizeof(name)) == 0)
		record->fName = name;
	record->fAdopted = true;
	record->fStarted = true;
	record->fPthread = pthread_self();
	record->fTid = gettid();
	{
		std::lock_guard<std::mutex> held(fLock);
		AddThread(record);
	}
	sAdopted.record = record;
	sCurrent = record.get();
	return sCurrent;
}


std::shared_ptr<ThreadRecord>
Kernel::FindThread(thread_id id)
{
	auto found = fThreads.find(id);
	return found != fThreads.end() ? found->second : nullptr;
}


thread_id
Kernel::FindThreadByName(const char* name) const
{
	for (const auto& [id, record] : fThreads) {
		if (!record->fFinished && record->fName == name)
			return id;
	}
	return B_NAME_NOT_FOUND;
}


thread_id
Kernel::AddThread(std::shared_ptr<ThreadRecord> record)
{
	thread_id id = TakeFreeID(fThreads, &fNextThread);
	record->fID = id;
	fThreads[id] = std::move(record);
	_StartWaker();
	return id;
}


void
Kernel::Finish(ThreadRecord* record, status_t exitValue)
{
	record->fFinished = true;
	record->fExitValue = exitValue;
	record->fParked = false;
	for (ThreadRecord* joiner : record->fJoiners)
		joiner->fCondition.notify_all();

	if (!record->fAdopted) {
		auto found = fThreads.find(record->fID);
		if (found != fThreads.end())
			fUnjoined.push_back(found->second);
	}
	fDead.push_back(record->fID);
	while (fDead.size() > kKeptDeadThreads) {
		Forget(fDead.front());
	}
}


void
Kernel::Forget(thread_id id)
{
	auto found = fThreads.find(id);
	if (found != fThreads.end() && found->second->fFinished)
		fThreads.erase(found);
	for (auto dead = fDead.begin(); dead != fDead.end(); ++dead) {
		if (*dead == id) {
			fDead.erase(dead);
			break;
		}
	}
}


void
Kernel::Join(const std::shared_ptr<ThreadRecord>& record)
{
	if (record == nullptr || record->fAdopted || record.get() == sCurrent)
		return;
	{
		std::lock_guard<std::mutex> joining(record->fJoinLock);
		if (!record->fJoined) {
			pthread_join(record->fPthread, nullptr);
			record->fJoined = true;
		}
	}
	std::lock_guard<std::mutex> held(fLock);
	std::erase(fUnjoined, record);
}


void
Kernel::Join(thread_id id)
{
	std::shared_ptr<ThreadRecord> record;
	{
		std::lock_guard<std::mutex> held(fLock);
		record = FindThread(id);
	}
	Join(record);
}


void
Kernel::JoinEnded()
{
	std::vector<std::shared_ptr<ThreadRecord>> ended;
	{
		std::lock_guard<std::mutex> held(fLock);
		ended = fUnjoined;
	}
	for (const auto& record : ended)
		Join(record);
}


Semaphore*
Kernel::FindSem(sem_id id)
{
	auto found = fSems.find(id);
	return found != fSems.end() ? found->second.get() : nullptr;
}


sem_id
Kernel::AddSem(std::unique_ptr<Semaphore> sem)
{
	sem_id id = TakeFreeID(fSems, &fNextSem);
	fSems[id] = std::move(sem);
	return id;
}


void
Kernel::RemoveSem(sem_id id)
{
	fSems.erase(id);
}


bool
Kernel::CanStop(const ThreadRecord* self)
{
	// While the stack unwinds, a destructor that snoozes must not throw.
	return !self->fAdopted && self->fLockCount.load() == 0
		&& std::uncaught_exceptions() == 0;
}


void
Kernel::SafePoint(std::unique_lock<std::mutex>& held, ThreadRecord* self)
{
	for (;;) {
		if (self->fKillRequested) {
			self->fUnwinding = true;
			throw ThreadEnd { B_INTERRUPTED };
		}
		if (!self->fSuspendRequested)
			return;

		self->fSuspendRequested = false;
		self->UpdateRequested();
		self->fParked = true;
		while (self->fParked && !self->fKillRequested)
			self->fCondition.wait(held);
		self->fParked = false;
	}
}


bool
Kernel::WaitSelf(std::unique_lock<std::mutex>& held, ThreadRecord* self,
	bigtime_t deadline, thread_state state, sem_id sem)
{
	self->fInKernelWait = true;
	self->fWaitState = state;
	self->fWaitSem = sem;
	bool inTime = true;
	if (deadline == B_INFINITE_TIMEOUT) {
		self->fCondition.wait(held);
	} else {
		auto until = std::chrono::steady_clock::time_point(
			std::chrono::microseconds(deadline));
		inTime = self->fCondition.wait_until(held, until)
			== std::cv_status::no_timeout || system_time() < deadline;
	}
	self->fInKernelWait = false;
	self->fWaitState = B_THREAD_RUNNING;
	self->fWaitSem = -1;
	return inTime;
}


void
Kernel::Notify(ThreadRecord* target)
{
	target->UpdateRequested();
	target->fCondition.notify_all();
	_StartWaker();
	fWakerCondition.notify_all();
}


// Started with the first thread it may have to wake, while there is room
// for it: a thread that runs out of memory leaves none for a thread stack,
// and a request must still reach a target blocked in a system call then.
// Without room even for the waker the request still takes effect at the
// target's next safe point; only a target blocked in a system call is not
// woken, until a later request starts the waker.
void
Kernel::_StartWaker()
{
	if (fWakerRunning)
		return;
	try {
		std::thread(&Kernel::_WakerLoop, this).detach();
		fWakerRunning = true;
	} catch (const std::system_error&) {
	}
}


bool
Kernel::_NeedsSignal(const ThreadRecord& record) const
{
	return !record.fAdopted && record.fStarted && !record.fFinished
		&& !record.fParked && !record.fUnwinding && !record.fInKernelWait
		&& record.HasRequest();
}


void
Kernel::_WakerLoop()
{
	// Only ever wakes threads of its own process; it never ends.
	sigset_t all;
	sigfillset(&all);
	pthread_sigmask(SIG_BLOCK, &all, nullptr);

	std::unique_lock<std::mutex> held(fLock);
	for (;;) {
		bool pending = false;
		for (const auto& [id, record] : fThreads) {
			if (!_NeedsSignal(*record))
				continue;
			pending = true;
			// A thread inside a lock cannot stop; it is signalled once
			// it has let go of its last lock.
			if (record->fLockCount.load() == 0)
				pthread_kill(record->fPthread, WakeSignal());
		}
		if (pending)
			fWakerCondition.wait_for(held, kResignalInterval);
		else
			fWakerCondition.wait(held);
	}
}


void
Kernel::ApplyPriority(const ThreadRecord* record)
{
	if (record->fTid == 0)
		return;
	// Linux lets a thread lower its share, not raise it: priorities below
	// normal become a higher nice value, the rest keep the process's own.
	static const int base = ProcessNice();
	int nice = base;
	if (record->fPriority < B_NORMAL_PRIORITY)
		nice = std::min(19, base + (B_NORMAL_PRIORITY - record->fPriority));
	setpriority(PRIO_PROCESS, record->fTid, nice);
}

}	// namespace BPrivate
