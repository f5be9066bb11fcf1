/*
 * Pins down the counting semaphores: how the count moves, which arguments are refused, what
 * timeouts answer and in which order waiters are served. Waiting requests push the count below
 * zero, and the tests use this to know that a waiter has queued before they go on. Waiter threads
 * report through an atomic that holds 1 until their acquire call has returned. Each test waits for
 * its waiters to end before those atomics leave the stack.
 */
#include <atomic>

#include <gtest/gtest.h>

#include <kernel/OS.h>

#include "KernelTestSupport.h"

namespace {

int32
CountOf(sem_id sem)
{
	// If the call fails, the check records it and the function still answers a defined 0.
	int32 count = 0;
	EXPECT_EQ(get_sem_count(sem, &count), B_OK);
	return count;
}


// A thread that waits for count of sem and answers what acquire said.
thread_id
SpawnWaiter(sem_id sem, int32 count, std::atomic<status_t>* result,
	uint32 flags = 0, bigtime_t timeout = 0)
{
	// Stored before the spawn, so it cannot overwrite the thread's own answer. The atomic has to
	// outlive the thread, which keeps only the pointer.
	result->store(1);
	return SpawnRunning("sem waiter", [=] {
		result->store(acquire_sem_etc(sem, count, flags, timeout));
		return 0;
	});
}


// A negative count is the amount waiters still lack: on an empty semaphore, waiters for 1 and for
// 2 give -3.
bool
WaitForCount(sem_id sem, int32 count)
{
	return WaitUntil([&] { return CountOf(sem) == count; });
}

}	// namespace


TEST(Semaphore, CountsFollowAcquireAndRelease)
{
	struct Case { int32 initial; int32 acquired; int32 released; int32 expected; };
	// Expected is initial - acquired + released. In the fourth row 1 - 1 + 4 = 4, so releases may
	// lift the count above its start.
	const Case kCases[] = {
		{ 0, 0, 0, 0 },
		{ 3, 1, 0, 2 },
		{ 3, 3, 0, 0 },
		{ 1, 1, 4, 4 },
		{ 5, 2, 2, 5 },
	};
	for (const Case& test : kCases) {
		sem_id sem = create_sem(test.initial, "counts");
		ASSERT_GT(sem, 0);
		// Acquiring 0 is refused with B_BAD_VALUE, so the first row skips it; releasing 0 is
		// accepted.
		if (test.acquired > 0) {
			EXPECT_EQ(acquire_sem_etc(sem, test.acquired, 0, 0), B_OK);
		}
		EXPECT_EQ(release_sem_etc(sem, test.released, 0), B_OK);
		EXPECT_EQ(CountOf(sem), test.expected) << "initial " << test.initial;
		EXPECT_EQ(delete_sem(sem), B_OK);
	}
}


TEST(Semaphore, BadArgumentsAndIdsAreRefused)
{
	EXPECT_EQ(create_sem(-1, "negative"), B_BAD_VALUE);

	sem_id sem = create_sem(1, NULL);
	ASSERT_GT(sem, 0);
	int32 count;
	EXPECT_EQ(acquire_sem_etc(sem, 0, 0, 0), B_BAD_VALUE);
	EXPECT_EQ(release_sem_etc(sem, -1, 0), B_BAD_VALUE);
	EXPECT_EQ(get_sem_count(sem, NULL), B_BAD_VALUE);
	ASSERT_EQ(delete_sem(sem), B_OK);

	// The first id was valid until the deletion above and has to be refused just like the two that
	// never were.
	for (sem_id bad : { sem, (sem_id)-1, (sem_id)0 }) {
		EXPECT_EQ(acquire_sem(bad), B_BAD_SEM_ID);
		EXPECT_EQ(acquire_sem_etc(bad, 1, B_RELATIVE_TIMEOUT, 0), B_BAD_SEM_ID);
		EXPECT_EQ(release_sem(bad), B_BAD_SEM_ID);
		EXPECT_EQ(get_sem_count(bad, &count), B_BAD_SEM_ID);
		EXPECT_EQ(delete_sem(bad), B_BAD_SEM_ID);
	}
}


TEST(Semaphore, EveryNewSemaphoreHasItsOwnPositiveId)
{
	sem_id first = create_sem(0, "first");
	sem_id second = create_sem(0, "second");
	EXPECT_GT(first, 0);
	EXPECT_GT(second, 0);
	EXPECT_NE(first, second);
	delete_sem(first);
	delete_sem(second);
}


TEST(Semaphore, TimeoutsOnAnEmptySemaphore)
{
	struct Case { const char* what; uint32 flags; bigtime_t offset; status_t expected; };
	// offset: relative timeout, or time from now for an absolute one.
	const Case kCases[] = {
		{ "relative zero", B_RELATIVE_TIMEOUT, 0, B_WOULD_BLOCK },
		{ "relative negative", B_RELATIVE_TIMEOUT, -5, B_WOULD_BLOCK },
		{ "relative 30 ms", B_RELATIVE_TIMEOUT, 30000, B_TIMED_OUT },
		{ "B_TIMEOUT 30 ms", B_TIMEOUT, 30000, B_TIMED_OUT },
		{ "absolute in 30 ms", B_ABSOLUTE_TIMEOUT, 30000, B_TIMED_OUT },
		{ "absolute in the past", B_ABSOLUTE_TIMEOUT, -1000, B_TIMED_OUT },
	};
	sem_id sem = create_sem(0, "empty");
	for (const Case& test : kCases) {
		bigtime_t start = system_time();
		// An absolute timeout is a point on the system_time() clock: with start at 1000000 and an
		// offset of 30000 it is 1030000. One already past answers B_TIMED_OUT, whereas a relative
		// timeout of zero or less answers B_WOULD_BLOCK.
		bigtime_t timeout = (test.flags & B_ABSOLUTE_TIMEOUT) != 0
			? start + test.offset : test.offset;
		EXPECT_EQ(acquire_sem_etc(sem, 1, test.flags, timeout), test.expected)
			<< test.what;
		// Never gives up early.
		if (test.offset > 0) {
			EXPECT_GE(system_time() - start, test.offset) << test.what;
		}
		// A waiter that gives up takes its request back; otherwise the count would stay at -1.
		EXPECT_EQ(CountOf(sem), 0) << test.what;
	}
	delete_sem(sem);
}


TEST(Semaphore, TimeoutsDoNotMatterWhenTheCountIsThere)
{
	sem_id sem = create_sem(3, "full");
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_OK);
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_ABSOLUTE_TIMEOUT, system_time() - 10), B_OK);
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, B_INFINITE_TIMEOUT), B_OK);
	// The three calls above took one count each, 3 - 3 = 0, so this one finds none.
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
	delete_sem(sem);
}


TEST(Semaphore, ReleaseWakesAWaiter)
{
	sem_id sem = create_sem(0, "wake");
	std::atomic<status_t> result;
	thread_id waiter = SpawnWaiter(sem, 1, &result);
	ASSERT_TRUE(WaitForCount(sem, -1));
	EXPECT_EQ(StateOf(waiter), B_THREAD_WAITING);

	EXPECT_EQ(release_sem(sem), B_OK);
	status_t exitValue;
	EXPECT_EQ(wait_for_thread(waiter, &exitValue), B_OK);
	EXPECT_EQ(result.load(), B_OK);
	// The release went to the waiter: -1 + 1 = 0, with no count left over.
	EXPECT_EQ(CountOf(sem), 0);
	delete_sem(sem);
}


TEST(Semaphore, ATimedWaiterIsServedWhenReleasedInTime)
{
	sem_id sem = create_sem(0, "in time");
	std::atomic<status_t> result;
	thread_id waiter = SpawnWaiter(sem, 1, &result, B_RELATIVE_TIMEOUT, 10000000);
	ASSERT_TRUE(WaitForCount(sem, -1));
	release_sem(sem);
	wait_for_thread(waiter, NULL);
	EXPECT_EQ(result.load(), B_OK);
	delete_sem(sem);
}


TEST(Semaphore, DeleteWakesEveryWaiterWithBadSemId)
{
	sem_id sem = create_sem(0, "doomed");
	std::atomic<status_t> first, second;
	thread_id one = SpawnWaiter(sem, 1, &first);
	thread_id two = SpawnWaiter(sem, 2, &second, B_RELATIVE_TIMEOUT, 60000000);
	// 0 - 1 - 2 = -3 shows that both are queued. The second has a timeout of 60 s, so the deletion
	// is what wakes it.
	ASSERT_TRUE(WaitForCount(sem, -3));

	EXPECT_EQ(delete_sem(sem), B_OK);
	wait_for_thread(one, NULL);
	wait_for_thread(two, NULL);
	EXPECT_EQ(first.load(), B_BAD_SEM_ID);
	EXPECT_EQ(second.load(), B_BAD_SEM_ID);
}


TEST(Semaphore, WaitersAreServedInTheOrderTheyCame)
{
	sem_id sem = create_sem(0, "queue");
	std::atomic<status_t> big, small;
	thread_id bigWaiter = SpawnWaiter(sem, 2, &big);
	// Wait until the big request is queued before spawning the small one, or their order would be
	// open.
	ASSERT_TRUE(WaitForCount(sem, -2));
	thread_id smallWaiter = SpawnWaiter(sem, 1, &small);
	ASSERT_TRUE(WaitForCount(sem, -3));

	// One count does not serve the first waiter, and the second may not
	// overtake it.
	release_sem(sem);
	snooze(20000);
	EXPECT_EQ(big.load(), 1);
	EXPECT_EQ(small.load(), 1);
	// The single count is kept, not handed out in part: -3 + 1 = -2.
	EXPECT_EQ(CountOf(sem), -2);

	release_sem(sem);
	wait_for_thread(bigWaiter, NULL);
	EXPECT_EQ(big.load(), B_OK);
	EXPECT_EQ(small.load(), 1);

	release_sem(sem);
	wait_for_thread(smallWaiter, NULL);
	EXPECT_EQ(small.load(), B_OK);
	EXPECT_EQ(CountOf(sem), 0);
	delete_sem(sem);
}


TEST(Semaphore, AWaiterThatTimesOutNoLongerHoldsUpThoseBehindIt)
{
	sem_id sem = create_sem(1, "held up");
	std::atomic<status_t> big, small;
	thread_id bigWaiter = SpawnWaiter(sem, 2, &big, B_RELATIVE_TIMEOUT, 50000);
	// 1 - 2 = -1: the one free count is not enough for this waiter, and the next one has to queue
	// behind it.
	ASSERT_TRUE(WaitForCount(sem, -1));
	thread_id smallWaiter = SpawnWaiter(sem, 1, &small);

	wait_for_thread(bigWaiter, NULL);
	EXPECT_EQ(big.load(), B_TIMED_OUT);
	// Nothing is released here. With the request for 2 gone, the count that was there all along
	// serves the small waiter.
	wait_for_thread(smallWaiter, NULL);
	EXPECT_EQ(small.load(), B_OK);
	EXPECT_EQ(CountOf(sem), 0);
	delete_sem(sem);
}
