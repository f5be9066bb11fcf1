/*
 * Pins down how BLocker and its scope guard BAutolock behave: recursion for the owner, refusal and
 * timeouts for other threads, hand-over to a waiter, and what deletion does to a waiter. Second
 * threads are plain std::threads, and the test joins them before it reads their final results.
 * Where an atomic status starts at 1, a value no call here answers, a 1 that is still there means
 * the call has not come back yet.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <kernel/OS.h>
#include <support/Autolock.h>
#include <support/Locker.h>

namespace {

// Runs body on a thread of its own and waits for it.
template<typename Body>
void
OnOtherThread(Body body)
{
	// The join lets body capture the caller's locals by reference and write them without atomics.
	std::thread other(body);
	other.join();
}

}	// namespace


TEST(Locker, LocksRecursivelyForItsOwner)
{
	BLocker lock("recursive");
	EXPECT_STREQ(lock.Name(), "recursive");
	EXPECT_EQ(lock.InitCheck(), B_OK);
	EXPECT_FALSE(lock.IsLocked());
	EXPECT_EQ(lock.LockingThread(), B_ERROR);
	EXPECT_EQ(lock.CountLocks(), 0);

	ASSERT_TRUE(lock.Lock());
	ASSERT_TRUE(lock.Lock());
	// For the owner even a zero timeout succeeds, as recursion needs no wait. This is the third
	// level, hence the 3 below.
	EXPECT_EQ(lock.LockWithTimeout(0), B_OK);
	EXPECT_TRUE(lock.IsLocked());
	EXPECT_EQ(lock.LockingThread(), find_thread(NULL));
	EXPECT_EQ(lock.CountLocks(), 3);

	lock.Unlock();
	lock.Unlock();
	EXPECT_TRUE(lock.IsLocked());
	EXPECT_EQ(lock.CountLocks(), 1);
	lock.Unlock();
	EXPECT_FALSE(lock.IsLocked());
	EXPECT_EQ(lock.LockingThread(), B_ERROR);
	EXPECT_EQ(lock.CountLocks(), 0);
}


TEST(Locker, OtherThreadsSeeTheOwnerButDoNotHoldIt)
{
	BLocker lock;
	ASSERT_TRUE(lock.Lock());
	thread_id owner = find_thread(NULL);

	// Each variable starts at a value the checks below reject, so a result that was not written
	// shows up.
	bool locked = true;
	thread_id seenOwner = -1;
	status_t zero = B_OK, timed = B_OK;
	bigtime_t waited = 0;
	OnOtherThread([&] {
		// IsLocked() answers for the calling thread, so it is false here, while LockingThread()
		// names the holder whoever asks.
		locked = lock.IsLocked();
		seenOwner = lock.LockingThread();
		zero = lock.LockWithTimeout(0);
		bigtime_t start = system_time();
		timed = lock.LockWithTimeout(30000);
		waited = system_time() - start;
		// Not the owner: its unlock changes nothing.
		lock.Unlock();
	});
	EXPECT_FALSE(locked);
	EXPECT_EQ(seenOwner, owner);
	EXPECT_EQ(zero, B_WOULD_BLOCK);
	EXPECT_EQ(timed, B_TIMED_OUT);
	EXPECT_GE(waited, 30000);
	EXPECT_TRUE(lock.IsLocked());
	EXPECT_EQ(lock.CountLocks(), 1);
	lock.Unlock();
}


TEST(Locker, AWaiterGetsTheLockWhenTheOwnerLetsGo)
{
	BLocker lock;
	ASSERT_TRUE(lock.Lock());
	std::atomic<status_t> result(1);
	std::atomic<thread_id> waiter(-1);
	std::thread other([&] {
		waiter = find_thread(NULL);
		result = lock.LockWithTimeout(10000000);
		if (result == B_OK)
			lock.Unlock();
	});
	// Gives the waiter 20 ms to reach its wait. A 1 afterwards means it has not got the lock.
	snooze(20000);
	EXPECT_EQ(result.load(), 1);
	lock.Unlock();
	other.join();
	EXPECT_EQ(result.load(), B_OK);
	EXPECT_EQ(lock.LockingThread(), B_ERROR);
}


// Many threads on one lock, with long and very short timeouts: never two
// inside at once, none left waiting by an unlock that missed it (its long
// wait would time out), and the lock free at the end.
TEST(Locker, ContendedLockersNeverOverlapAndNoneIsLeftWaiting)
{
	const int kThreads = 6;
	const int kRounds = 20000;
	BLocker lock("contended");
	std::atomic<int> inside(0);
	std::atomic<int> overlaps(0), lost(0), timedOut(0);
	std::atomic<bool> failed(false);	// ends every thread at the first fault
	long total = 0;		// changed only inside the lock

	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&, t] {
			for (int round = 0; round < kRounds && !failed; round++) {
				// Thread 1 waits one microsecond at most, so waiters keep giving up while others
				// unlock. The other five wait up to 5 s, and a timeout there counts as lost.
				status_t status = lock.LockWithTimeout(t == 1 ? 1 : 5000000);
				if (status == B_TIMED_OUT && t == 1) {
					timedOut++;
					continue;
				}
				if (status != B_OK) {
					lost++;
					failed = true;
					continue;
				}
				// fetch_add() answers the count before the addition, so anything but 0 means
				// another thread was inside.
				if (inside.fetch_add(1) != 0) {
					overlaps++;
					failed = true;
				}
				// Recursive, as a looper's own thread locks itself again.
				if (round % 7 == 0 && lock.Lock())
					lock.Unlock();
				total++;
				inside.fetch_sub(1);
				lock.Unlock();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();

	EXPECT_EQ(overlaps.load(), 0);
	EXPECT_EQ(lost.load(), 0);
	if (!failed) {
		// 6 * 20000 = 120000 rounds, each of which ends in total or in timedOut. After a fault the
		// threads leave early, so the sum holds only without one.
		EXPECT_EQ(total, long(kThreads) * kRounds - timedOut.load());
	}
	EXPECT_EQ(lock.LockingThread(), B_ERROR);
	EXPECT_EQ(lock.CountLocks(), 0);
	ASSERT_EQ(lock.LockWithTimeout(0), B_OK);
	lock.Unlock();
}


TEST(Locker, DeletingTheLockerSendsItsWaitersAway)
{
	auto lock = new BLocker("short lived");
	ASSERT_TRUE(lock->Lock());
	std::atomic<int> result(-1);
	std::thread other([&] { result = lock->Lock() ? 1 : 0; });
	snooze(20000);
	// Deleted by its owner while held: the waiter's Lock() has to come back with false, or the
	// join would not end.
	delete lock;
	other.join();
	EXPECT_EQ(result.load(), 0);
}


TEST(Autolock, HoldsTheLockForItsScope)
{
	BLocker lock;
	{
		BAutolock locker(lock);
		EXPECT_TRUE(locker.IsLocked());
		EXPECT_TRUE(lock.IsLocked());
		{
			// The same thread nests a second guard, so the count is 2 until this one's scope ends.
			BAutolock again(&lock);
			EXPECT_EQ(lock.CountLocks(), 2);
		}
		EXPECT_EQ(lock.CountLocks(), 1);
		locker.Unlock();
		EXPECT_FALSE(locker.IsLocked());
		EXPECT_FALSE(lock.IsLocked());
	}
	EXPECT_EQ(lock.LockingThread(), B_ERROR);

	// The cast picks the pointer form; a guard without a locker reports that it holds nothing.
	BAutolock none((BLocker*)NULL);
	EXPECT_FALSE(none.IsLocked());
}
