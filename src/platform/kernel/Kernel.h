#ifndef _KERNEL_KERNEL_H
#define _KERNEL_KERNEL_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pthread.h>
#include <sys/types.h>

#include <kernel/OS.h>

namespace BPrivate {

// Everything the kernel knows of one thread. Guarded by Kernel::fLock, but
// for fLockCount, which only the thread itself changes.
struct ThreadRecord {
	thread_id			fID = -1;
	std::string			fName;
	int32				fPriority = B_NORMAL_PRIORITY;
	thread_func			fFunction = nullptr;
	void*				fData = nullptr;
	pthread_t			fPthread {};
	pid_t				fTid = 0;			// known once the thread runs

	// Adopted threads were not made by spawn_thread (the main thread, the
	// display server's): they have an id, but cannot be suspended or killed.
	bool				fAdopted = false;
	bool				fStarted = false;
	bool				fSuspendRequested = false;
	bool				fKillRequested = false;	// stays set once asked
	bool				fParked = false;		// stopped at a safe point
	bool				fUnwinding = false;
	bool				fFinished = false;
	status_t			fExitValue = B_OK;

	// Set while the thread waits inside the kernel, where a request reaches
	// it through fCondition rather than by signal.
	bool				fInKernelWait = false;
	thread_state		fWaitState = B_THREAD_RUNNING;
	sem_id				fWaitSem = -1;

	std::atomic<int32>	fLockCount {0};
	std::atomic<bool>	fRequested {false};	// mirrors the two requests
	std::condition_variable fCondition;
	std::vector<ThreadRecord*> fJoiners;	// waiting for the end

	// A spawned thread is joined once; its last steps (thread-local
	// destructors, a library's per-thread data among them) run after
	// fFinished, so only the join says it has truly gone.
	std::mutex			fJoinLock;
	bool				fJoined = false;	// guarded by fJoinLock

			bool		HasRequest() const
							{ return fSuspendRequested || fKillRequested; }
			void		UpdateRequested()
							{ fRequested.store(HasRequest()); }
};

// Thrown from a safe point to end the thread; caught by the thread's entry.
struct ThreadEnd {
	status_t			status;
};

struct SemWaiter {
	ThreadRecord*		thread;
	int32				count;
	status_t			result;			// kSemPending until served
};

struct Semaphore {
	std::string			name;
	int32				available = 0;
	std::deque<SemWaiter*> waiters;		// first come, first served
};

constexpr status_t kSemPending = 1;

// The kernel's state: one lock over the thread and semaphore tables, the
// signal that breaks blocking system calls, and the thread that sends it.
class Kernel {
public:
	static	Kernel&		Default();

	// The calling thread's record; adopts a thread the kernel did not spawn.
	// Static, so that a known thread's record is had without Default().
	static	ThreadRecord* Current()
							{ return sCurrent != nullptr ? sCurrent : Default()._Adopt(); }
	// Only the calling thread's record if it has one; never adopts.
	static	ThreadRecord* CurrentIfKnown() { return sCurrent; }
	// Set by the entry of a spawned thread for its own life.
	static	void		SetCurrent(ThreadRecord* record) { sCurrent = record; }

	// With fLock held.
			std::shared_ptr<ThreadRecord> FindThread(thread_id id);
	// The live thread of that name with the lowest id, or B_NAME_NOT_FOUND.
			thread_id	FindThreadByName(const char* name) const;
			thread_id	AddThread(std::shared_ptr<ThreadRecord> record);
			void		Finish(ThreadRecord* record, status_t exitValue);
			void		Forget(thread_id id);

	// Without fLock held. Waits until a spawned thread has truly ended and
	// releases it; nothing for adopted threads.
			void		Join(const std::shared_ptr<ThreadRecord>& record);
	// Joins thread id, if the kernel still knows it.
			void		Join(thread_id id);
	// Joins every spawned thread that has finished and nobody joined yet,
	// so that none is still ending while the process exits.
			void		JoinEnded();
			Semaphore*	FindSem(sem_id id);
			sem_id		AddSem(std::unique_ptr<Semaphore> sem);
			void		RemoveSem(sem_id id);

	// A thread may stop here: it holds no BLocker and is not unwinding.
	static	bool		CanStop(const ThreadRecord* self);
	// With fLock held, on the calling thread, when CanStop(): parks while
	// suspended, throws ThreadEnd when killed (the held lock is released by
	// the unwinding).
			void		SafePoint(std::unique_lock<std::mutex>& held,
							ThreadRecord* self);
	// Waits on the calling thread's condition until woken or the deadline
	// (a system_time(), B_INFINITE_TIMEOUT for none); false when it passed.
			bool		WaitSelf(std::unique_lock<std::mutex>& held,
							ThreadRecord* self, bigtime_t deadline,
							thread_state state, sem_id sem = -1);
	// Makes the target see a new request: wakes it inside the kernel, and
	// lets the waker signal it out of system calls until it gets there.
			void		Notify(ThreadRecord* target);

	static	int			WakeSignal();
	static	void		ApplyPriority(const ThreadRecord* record);

			std::mutex	fLock;

private:
							Kernel();
			// Call with fLock held.
			void		_StartWaker();
			ThreadRecord* _Adopt();
			void		_WakerLoop();
			bool		_NeedsSignal(const ThreadRecord& record) const;

			std::map<thread_id, std::shared_ptr<ThreadRecord>> fThreads;
			std::deque<thread_id> fDead;	// ended, not yet waited for
			std::vector<std::shared_ptr<ThreadRecord>> fUnjoined;
			thread_id	fNextThread = 1;
			std::map<sem_id, std::unique_ptr<Semaphore>> fSems;
			sem_id		fNextSem = 1;
			std::condition_variable fWakerCondition;
			bool		fWakerRunning = false;

	// Every lock and unlock asks for it: read inline, without a call.
	static	inline thread_local ThreadRecord* sCurrent = nullptr;
};

}

#endif
