/*
 * Pins down the life of a spawned thread: it starts suspended, runs once resumed or waited for,
 * and ends by return, exit_thread() or a kill. wait_for_thread() then collects its exit value,
 * after which the id is void. Further tests cover names, priorities, refused ids, threads that
 * spawn_thread() did not make, and the clock calls. Tests that need a thread to stay alive block
 * it on a gate semaphore, then open the gate and wait for the thread before they delete the gate.
 */
#include <atomic>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <kernel/OS.h>

#include "KernelTestSupport.h"

namespace {

// Records that the stack was really unwound: the flag stays false if a thread ends without running
// its destructors.
struct SetOnDestruction {
	std::atomic<bool>* flag;
	~SetOnDestruction() { flag->store(true); }
};

// Per-thread data that takes its time to go, as a library's per-thread
// caches do when their thread ends; it goes after the thread's function.
struct SlowThreadCleanup {
	std::atomic<bool>* done = nullptr;
	~SlowThreadCleanup()
	{
		// Threads that have not set done have nothing to report and end without the delay.
		if (done == nullptr)
			return;
		// The delay makes a wait that ends too early visible, since the flag would still be false.
		snooze(100000);
		done->store(true);
	}
};

thread_local SlowThreadCleanup tSlowCleanup;

}	// namespace


TEST(Thread, ASpawnedThreadRunsOnlyOnceResumed)
{
	std::atomic<bool> ran(false);
	thread_id thread = Spawn("late starter", [&] { ran = true; return 0; });
	ASSERT_GT(thread, 0);
	EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
	// Time enough for a thread that had wrongly started to set ran.
	snooze(20000);
	EXPECT_FALSE(ran.load());

	EXPECT_EQ(resume_thread(thread), B_OK);
	EXPECT_EQ(wait_for_thread(thread, NULL), B_OK);
	EXPECT_TRUE(ran.load());
}


TEST(Thread, WaitForThreadAnswersTheExitValue)
{
	struct Case { const char* what; std::function<int32()> body; bool resume; status_t expected; };
	// The bodies that end themselves still have a return of 1. No row expects 1, so it would show
	// that exit_thread() or kill_thread() had come back.
	const Case kCases[] = {
		{ "returned", [] { return (int32)7; }, true, 7 },
		{ "negative", [] { return (int32)B_ERROR; }, true, B_ERROR },
		{ "exit_thread", [] { exit_thread(-3); return (int32)1; }, true, -3 },
		{ "never resumed: waiting starts it", [] { return (int32)11; }, false, 11 },
		{ "killed itself",
			[] { kill_thread(find_thread(NULL)); return (int32)1; }, true,
			B_INTERRUPTED },
	};
	for (const Case& test : kCases) {
		thread_id thread = Spawn(test.what, test.body);
		ASSERT_GT(thread, 0) << test.what;
		if (test.resume)
			resume_thread(thread);
		// No row expects 12345, so an exit value that was not written is noticed.
		status_t exitValue = 12345;
		EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK) << test.what;
		EXPECT_EQ(exitValue, test.expected) << test.what;
		// The id is void once the end has been collected.
		EXPECT_EQ(wait_for_thread(thread, &exitValue), B_BAD_THREAD_ID) << test.what;
	}
}


TEST(Thread, AnEndedThreadCanStillBeWaitedFor)
{
	thread_id thread = SpawnRunning("quick", [] { return (int32)5; });
	// StateOf() answers 0 once get_thread_info() refuses the id, so the thread is over before the
	// wait begins. Its exit value is kept until it is collected.
	ASSERT_TRUE(WaitUntil([&] { return StateOf(thread) == 0; }));
	status_t exitValue;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 5);
}


TEST(Thread, WaitingEndsOnlyOnceTheThreadsLastCleanupIsDone)
{
	std::atomic<bool> cleaned(false);
	thread_id thread = SpawnRunning("slow cleanup", [&] {
		// Set inside the thread, because each thread has its own tSlowCleanup; set outside, it
		// would arm another thread's copy.
		tSlowCleanup.done = &cleaned;
		return (int32)0;
	});
	ASSERT_GT(thread, 0);
	// The cleanup takes 100 ms after the body has returned. A wait that ended with the body would
	// find cleaned still false.
	EXPECT_EQ(wait_for_thread(thread, NULL), B_OK);
	// A process that exits now must not pull its libraries from under it.
	EXPECT_TRUE(cleaned.load());
}


TEST(Thread, ExitAndKillOfItselfUnwindTheStack)
{
	std::atomic<bool> exitUnwound(false), killUnwound(false);
	std::atomic<bool> pastEnd(false);
	thread_id exiting = SpawnRunning("exits", [&] {
		SetOnDestruction guard { &exitUnwound };
		exit_thread(2);
		// Reached only if exit_thread() returned, which would also leave the unwinding unproved.
		pastEnd = true;
		return (int32)0;
	});
	thread_id killing = SpawnRunning("kills itself", [&] {
		SetOnDestruction guard { &killUnwound };
		kill_thread(find_thread(NULL));
		pastEnd = true;
		return (int32)0;
	});
	wait_for_thread(exiting, NULL);
	wait_for_thread(killing, NULL);
	EXPECT_TRUE(exitUnwound.load());
	EXPECT_TRUE(killUnwound.load());
	EXPECT_FALSE(pastEnd.load());
}


TEST(Thread, BadIdsAreRefused)
{
	thread_id ended = SpawnRunning("gone", [] { return (int32)0; });
	// Collecting the thread is what voids its id; one that had merely ended could still be waited
	// for.
	wait_for_thread(ended, NULL);

	thread_info info;
	for (thread_id bad : { ended, (thread_id)-1, (thread_id)0 }) {
		EXPECT_EQ(resume_thread(bad), B_BAD_THREAD_ID);
		EXPECT_EQ(suspend_thread(bad), B_BAD_THREAD_ID);
		EXPECT_EQ(kill_thread(bad), B_BAD_THREAD_ID);
		EXPECT_EQ(wait_for_thread(bad, NULL), B_BAD_THREAD_ID);
		EXPECT_EQ(rename_thread(bad, "x"), B_BAD_THREAD_ID);
		EXPECT_EQ(set_thread_priority(bad, B_LOW_PRIORITY), B_BAD_THREAD_ID);
		EXPECT_EQ(get_thread_info(bad, &info), B_BAD_THREAD_ID);
	}
	EXPECT_EQ(spawn_thread(NULL, "no function", B_NORMAL_PRIORITY, NULL), B_BAD_VALUE);
}


TEST(Thread, ThreadsTheKernelDidNotSpawnHaveIdsButCannotBeStopped)
{
	// The test's own thread was not made by spawn_thread(), yet it gets a positive id that stays
	// the same from call to call.
	thread_id self = find_thread(NULL);
	EXPECT_GT(self, 0);
	EXPECT_EQ(find_thread(NULL), self);
	EXPECT_EQ(suspend_thread(self), B_NOT_ALLOWED);
	EXPECT_EQ(kill_thread(self), B_NOT_ALLOWED);
	// Waiting for itself could never end, so it is refused at once.
	EXPECT_EQ(wait_for_thread(self, NULL), B_BAD_VALUE);

	std::atomic<thread_id> seen(-1);
	thread_id thread = SpawnRunning("asks", [&] { seen = find_thread(NULL); return (int32)0; });
	wait_for_thread(thread, NULL);
	EXPECT_EQ(seen.load(), thread);
	EXPECT_NE(thread, self);
}


TEST(Thread, NamesFindAndRenameThreads)
{
	// The gate keeps the thread alive, and so its name findable, until the checks are done.
	sem_id gate = create_sem(0, "gate");
	thread_id thread = SpawnRunning("NameOne", [&] { acquire_sem(gate); return (int32)0; });
	EXPECT_EQ(find_thread("NameOne"), thread);
	EXPECT_EQ(find_thread("NoSuchThread"), B_NAME_NOT_FOUND);

	EXPECT_EQ(rename_thread(thread, "NameTwo"), B_OK);
	EXPECT_EQ(find_thread("NameTwo"), thread);
	EXPECT_EQ(find_thread("NameOne"), B_NAME_NOT_FOUND);
	EXPECT_EQ(rename_thread(thread, NULL), B_BAD_VALUE);

	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, "NameTwo");
	EXPECT_EQ(info.thread, thread);

	release_sem(gate);
	wait_for_thread(thread, NULL);
	// The name goes with the thread, so a later search no longer finds it.
	EXPECT_EQ(find_thread("NameTwo"), B_NAME_NOT_FOUND);
	delete_sem(gate);

	std::string longName(100, 'n');
	thread_id longNamed = Spawn(longName.c_str(), [] { return (int32)0; });
	ASSERT_EQ(get_thread_info(longNamed, &info), B_OK);
	// A name that is too long is cut, not refused: B_OS_NAME_LENGTH includes the terminator, so
	// one character less remains.
	EXPECT_EQ(strlen(info.name), (size_t)B_OS_NAME_LENGTH - 1);
	// The thread was never resumed; waiting starts it and collects it.
	wait_for_thread(longNamed, NULL);
}


TEST(Thread, PrioritiesAreKeptAndNeverFailASpawn)
{
	struct Case { int32 asked; int32 kept; };
	// Values out of range are moved to the nearest bound instead of failing the spawn: 1000
	// becomes B_REAL_TIME_PRIORITY and -4 becomes B_LOWEST_ACTIVE_PRIORITY.
	const Case kCases[] = {
		{ B_LOW_PRIORITY, B_LOW_PRIORITY },
		{ B_NORMAL_PRIORITY, B_NORMAL_PRIORITY },
		{ B_URGENT_DISPLAY_PRIORITY, B_URGENT_DISPLAY_PRIORITY },
		{ B_REAL_TIME_PRIORITY, B_REAL_TIME_PRIORITY },
		{ 1000, B_REAL_TIME_PRIORITY },
		{ -4, B_LOWEST_ACTIVE_PRIORITY },
	};
	for (const Case& test : kCases) {
		std::atomic<bool> ran(false);
		thread_id thread = Spawn("prioritized", [&] { ran = true; return (int32)0; },
			test.asked);
		ASSERT_GT(thread, 0) << test.asked;
		thread_info info;
		ASSERT_EQ(get_thread_info(thread, &info), B_OK);
		EXPECT_EQ(info.priority, test.kept) << test.asked;
		// Answers the priority held before the call, so this also confirms the adjusted value, not
		// the one asked for.
		EXPECT_EQ(set_thread_priority(thread, B_LOW_PRIORITY), test.kept);
		ASSERT_EQ(get_thread_info(thread, &info), B_OK);
		EXPECT_EQ(info.priority, B_LOW_PRIORITY);
		resume_thread(thread);
		wait_for_thread(thread, NULL);
		EXPECT_TRUE(ran.load()) << test.asked;
	}
}


TEST(Thread, ResumeOfARunningThreadIsABadState)
{
	sem_id gate = create_sem(0, "gate");
	thread_id thread = SpawnRunning("runner", [&] { acquire_sem(gate); return (int32)0; });
	// The gate keeps the thread from ending, so the refusal is about its state and not about a
	// void id.
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	release_sem(gate);
	wait_for_thread(thread, NULL);
	delete_sem(gate);
}


TEST(Time, SystemTimeIsMonotonicAndSnoozeWaitsAtLeastItsTime)
{
	bigtime_t before = system_time();
	EXPECT_GT(before, 0);
	EXPECT_EQ(snooze(20000), B_OK);
	bigtime_t afterSnooze = system_time();
	EXPECT_GE(afterSnooze - before, 20000);

	EXPECT_EQ(snooze_until(afterSnooze + 20000, B_SYSTEM_TIMEBASE), B_OK);
	EXPECT_GE(system_time(), afterSnooze + 20000);
	// A deadline one second in the past returns at once with B_OK, unlike acquire_sem_etc(), which
	// reports a timeout for it.
	EXPECT_EQ(snooze_until(afterSnooze - 1000000, B_SYSTEM_TIMEBASE), B_OK);
	EXPECT_EQ(snooze(0), B_OK);
	EXPECT_EQ(snooze(-5), B_OK);
	// The unknown timebase is refused even though the deadline has already come.
	EXPECT_EQ(snooze_until(system_time(), 7), B_BAD_VALUE);
}
