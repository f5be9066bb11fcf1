#ifndef _KERNEL_OS_H
#define _KERNEL_OS_H

#include <support/SupportDefs.h>

// Threads and semaphores of the platform, over POSIX threads.
//
// Safe points. Suspending or killing a thread takes effect only where the
// thread itself lets it: in thread_safe_point(), and inside snooze(),
// snooze_until(), acquire_sem(), acquire_sem_etc() and wait_for_thread(),
// and only while the thread holds no BLocker. A thread blocked in a system
// call (recvfrom, read, poll, ...) is woken by a signal of the kernel's own
// (EINTR, the call fails) until it reaches a safe point, so a loop that
// calls thread_safe_point() between two units of work stops within a few
// milliseconds. A killed thread unwinds its stack from the safe point: the
// destructors of its locals run. Code must not swallow that unwinding with
// catch (...) for good; a killed thread that does dies at its next safe
// point. Threads the kernel did not spawn (the main thread, threads of
// other libraries) have ids too, but suspend_thread(), resume_thread() and
// kill_thread() answer B_NOT_ALLOWED for them. Waiting for a BLocker is not
// a safe point.

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT ((bigtime_t)0x7fffffffffffffffLL)

typedef int32 (*thread_func)(void*);

enum {
	B_IDLE_PRIORITY = 0,
	B_LOWEST_ACTIVE_PRIORITY = 1,
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120
};

typedef enum {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY,
	B_THREAD_RECEIVING,
	B_THREAD_ASLEEP,
	B_THREAD_SUSPENDED,
	B_THREAD_WAITING
} thread_state;

typedef struct {
	thread_id		thread;
	team_id			team;
	char			name[B_OS_NAME_LENGTH];
	thread_state	state;		// B_THREAD_SUSPENDED also before the first resume
	int32			priority;
	sem_id			sem;		// the semaphore it waits on, or -1
} thread_info;

// Flags of acquire_sem_etc() and release_sem_etc().
enum {
	B_CAN_INTERRUPT = 0x01,
	B_TIMEOUT = 0x08,
	B_RELATIVE_TIMEOUT = 0x08,
	B_ABSOLUTE_TIMEOUT = 0x10,
	B_DO_NOT_RESCHEDULE = 0x02		// a scheduling hint, taken as given
};

// The time base of snooze_until().
#define B_SYSTEM_TIMEBASE 0

// The thread starts suspended and runs from resume_thread() (or from
// wait_for_thread()) on. The priority is kept as given (clamped to 1..120)
// and only ever lowers the thread's share of the machine; it never makes
// spawning fail. A NULL name is taken as "unnamed thread".
thread_id	spawn_thread(thread_func function, const char* name, int32 priority,
				void* data);
// Starts a new thread, or lets a suspended one go on. A suspension that has
// been asked for and has not yet taken effect is called off. B_BAD_THREAD_STATE
// for a thread that is neither.
status_t	resume_thread(thread_id thread);
// Answers at once; the thread stops at its next safe point. Suspending the
// calling thread stops it right here unless it holds a BLocker. Suspensions
// do not nest: one resume_thread() lets the thread go on.
status_t	suspend_thread(thread_id thread);
// Ends the thread at its next safe point and waits up to two seconds for it
// to end: B_OK when it has ended, B_TIMED_OUT when it has not reached a safe
// point by then (it ends when it does). A thread that is suspended, or has
// never run, ends at once. Killing the calling thread ends it here.
status_t	kill_thread(thread_id thread);
// Waits for the thread's end and answers B_OK with the thread function's
// result (the value given to exit_thread(), B_INTERRUPTED for a killed
// thread) in *exitValue. A thread that has not yet run, or is suspended, is
// resumed. The ended thread's id is void afterwards.
status_t	wait_for_thread(thread_id thread, status_t* exitValue);
// NULL finds the calling thread (every thread has an id, also those the
// kernel did not spawn); otherwise the first live thread of that name, or
// B_NAME_NOT_FOUND.
thread_id	find_thread(const char* name);
[[noreturn]] void exit_thread(status_t status);
status_t	rename_thread(thread_id thread, const char* newName);
// Answers the previous priority, or an error.
status_t	set_thread_priority(thread_id thread, int32 newPriority);
status_t	get_thread_info(thread_id thread, thread_info* info);

// Lets the kernel suspend or kill the calling thread here; call it between
// two units of work. Returns at once when nothing is asked of the thread, or
// when it holds a BLocker.
void		thread_safe_point();

// Microseconds of a monotonic clock.
bigtime_t	system_time();
status_t	snooze(bigtime_t microseconds);
status_t	snooze_until(bigtime_t time, int timeBase);

sem_id		create_sem(int32 count, const char* name);
// Waiting threads wake with B_BAD_SEM_ID.
status_t	delete_sem(sem_id sem);
status_t	acquire_sem(sem_id sem);
// B_RELATIVE_TIMEOUT (B_TIMEOUT) or B_ABSOLUTE_TIMEOUT (a system_time()):
// B_TIMED_OUT when the count is not had in time; a relative timeout of 0
// answers B_WOULD_BLOCK when it is not there now. With B_CAN_INTERRUPT a
// thread that holds a BLocker, and so cannot stop here, answers
// B_INTERRUPTED when it is asked to suspend or die, so that it can give up
// its locks and reach a safe point. Waiters are served first come, first
// served.
status_t	acquire_sem_etc(sem_id sem, int32 count, uint32 flags,
				bigtime_t timeout);
status_t	release_sem(sem_id sem);
status_t	release_sem_etc(sem_id sem, int32 count, uint32 flags);
// While threads wait, the count is negative: minus what they wait for.
status_t	get_sem_count(sem_id sem, int32* threadCount);

namespace BPrivate {

// BLocker tells the kernel each time the calling thread gets a lock of its
// own or gives it up, so that no thread is stopped inside a lock.
void		thread_lock_acquired();
void		thread_lock_released();

}

#endif
