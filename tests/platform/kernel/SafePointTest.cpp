/*
 * Shows when suspend_thread() and kill_thread() take effect: at safe points such as
 * thread_safe_point(), snooze() or a blocking wait, but not while the thread holds a BLocker. The
 * fixture runs a listener that reads datagrams from a loopback socket, handles each under fLock
 * and appends it to fReceived, which the tests poll. The other tests spawn small threads of their
 * own. Before a request they mostly wait for a thread state or a flag, so that it lands at the
 * intended point. A kill is recognized by the unwound stack and the exit value B_INTERRUPTED.
 */
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <kernel/OS.h>
#include <support/Autolock.h>
#include <support/Locker.h>

#include "KernelTestSupport.h"

namespace {

// Sets the flag when its scope ends, by return or by unwinding. A kill that dropped the stack
// without running destructors would leave the flag false.
struct SetOnDestruction {
	std::atomic<bool>* flag;
	~SetOnDestruction() { flag->store(true); }
};


// A UDP socket on 127.0.0.1 at a port of the system's choice, read by a
// listener thread the way the syslog listener reads: a safe point between
// two datagrams, each datagram handled under a BLocker.
class UdpListener : public ::testing::Test {
protected:
	void SetUp() override
	{
		fSocket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
		ASSERT_GE(fSocket, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		ASSERT_EQ(bind(fSocket, (sockaddr*)&address, sizeof(address)), 0);
		// The port was left at 0, so bind() chose one; getsockname() fetches it into fAddress,
		// where Send() aims.
		socklen_t length = sizeof(fAddress);
		ASSERT_EQ(getsockname(fSocket, (sockaddr*)&fAddress, &length), 0);
		fSender = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
		ASSERT_GE(fSender, 0);

		// Started last, since Listen() reads fSocket at once and the tests send as soon as SetUp()
		// is over.
		fThread = Spawn("listener", [this] { return Listen(); }, B_LOW_PRIORITY);
		ASSERT_GT(fThread, 0);
		resume_thread(fThread);
	}

	void TearDown() override
	{
		// The listener has to end before the sockets close and the members go, as it uses both.
		// After a test that killed it, StateOf() answers 0 and there is nothing left to kill.
		if (fThread > 0 && StateOf(fThread) != 0)
			kill_thread(fThread);
		close(fSender);
		close(fSocket);
	}

	// Has no return: the loop ends only when a kill unwinds it from a safe point or from the
	// blocking read, which also sets fUnwound.
	int32 Listen()
	{
		SetOnDestruction unwound { &fUnwound };
		char buffer[1025];
		for (;;) {
			thread_safe_point();
			// Reads one byte less than the buffer holds, so a datagram of 1024 bytes still has
			// buffer[1024] for its terminator.
			ssize_t length = recvfrom(fSocket, buffer, 1024, 0, NULL, NULL);
			// Errors and empty datagrams lead back to the safe point without touching the lock or
			// the list.
			if (length < 1)
				continue;
			buffer[length] = '\0';
			// Lives in the loop body, so fLock is free again before the next thread_safe_point().
			// Held across it, the lock would keep the listener from ever stopping there.
			BAutolock locker(fLock);
			// Lets a test park the listener inside its lock. fInsideLock reports the arrival, and
			// the datagram is stored only after the test has cleared fStopInsideLock.
			if (fStopInsideLock.load()) {
				fInsideLock = true;
				while (fStopInsideLock.load())
					thread_safe_point();
			}
			// The list has a mutex of its own, so Received() works even while the listener is
			// parked with fLock held.
			std::lock_guard<std::mutex> held(fReceivedMutex);
			fReceived.push_back(buffer);
		}
	}

	// A failed ASSERT leaves only this helper; the calling test goes on.
	void Send(const char* text)
	{
		ASSERT_GT(sendto(fSender, text, strlen(text), 0, (sockaddr*)&fAddress,
			sizeof(fAddress)), 0);
	}

	// Answers a copy made under the mutex, so the caller can compare it while the listener goes on
	// appending.
	std::vector<std::string> Received()
	{
		std::lock_guard<std::mutex> held(fReceivedMutex);
		return fReceived;
	}

	bool WaitForReceived(size_t count)
	{
		return WaitUntil([&] { return Received().size() >= count; });
	}

	int				fSocket = -1;
	int				fSender = -1;
	sockaddr_in		fAddress = {};
	// Stays -1 when SetUp() fails before the spawn, and TearDown() then skips the kill.
	thread_id		fThread = -1;
	BLocker			fLock { "listener lock" };
	std::atomic<bool> fUnwound { false };
	std::atomic<bool> fStopInsideLock { false };
	std::atomic<bool> fInsideLock { false };
	std::mutex		fReceivedMutex;
	std::vector<std::string> fReceived;
};

}	// namespace


TEST_F(UdpListener, SuspendedListenerReadsNothingUntilResumed)
{
	Send("one");
	ASSERT_TRUE(WaitForReceived(1));

	EXPECT_EQ(suspend_thread(fThread), B_OK);
	ASSERT_TRUE(WaitForState(fThread, B_THREAD_SUSPENDED));
	// Stopped at its safe point, not inside its lock.
	EXPECT_EQ(fLock.LockingThread(), B_ERROR);
	EXPECT_EQ(fLock.LockWithTimeout(0), B_OK);
	fLock.Unlock();

	Send("two");
	Send("three");
	// The two datagrams wait in the socket meanwhile. 100 ms is ample time for a listener that had
	// not really stopped to read them.
	snooze(100000);
	EXPECT_EQ(Received().size(), 1u);
	EXPECT_EQ(StateOf(fThread), B_THREAD_SUSPENDED);
	// Suspensions do not nest.
	EXPECT_EQ(suspend_thread(fThread), B_OK);

	// One resume undoes both suspend calls, and the datagrams queued meanwhile arrive in order.
	EXPECT_EQ(resume_thread(fThread), B_OK);
	ASSERT_TRUE(WaitForReceived(3));
	EXPECT_EQ(Received(), (std::vector<std::string> { "one", "two", "three" }));

	Send("four");
	ASSERT_TRUE(WaitForReceived(4));
}


TEST_F(UdpListener, KillEndsAListenerBlockedInRecvfrom)
{
	Send("one");
	ASSERT_TRUE(WaitForReceived(1));

	EXPECT_EQ(kill_thread(fThread), B_OK);
	// Read without polling: when kill_thread() answers B_OK, the stack has already been unwound.
	EXPECT_TRUE(fUnwound.load());
	EXPECT_EQ(StateOf(fThread), 0);
	EXPECT_EQ(fLock.LockingThread(), B_ERROR);
	status_t exitValue;
	// StateOf() no longer finds the thread, yet its exit value can still be collected.
	EXPECT_EQ(wait_for_thread(fThread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_INTERRUPTED);
}


TEST_F(UdpListener, KillOfASuspendedListenerEndsIt)
{
	suspend_thread(fThread);
	ASSERT_TRUE(WaitForState(fThread, B_THREAD_SUSPENDED));
	EXPECT_EQ(kill_thread(fThread), B_OK);
	EXPECT_TRUE(fUnwound.load());
}


TEST_F(UdpListener, AListenerInsideItsLockStopsOnlyAfterLeavingIt)
{
	fStopInsideLock = true;
	Send("held");
	ASSERT_TRUE(WaitUntil([&] { return fInsideLock.load(); }));

	// Its safe points inside the lock do not count.
	suspend_thread(fThread);
	// The listener passes many safe points in these 50 ms, but with fLock held the suspension
	// stays pending.
	snooze(50000);
	EXPECT_NE(StateOf(fThread), B_THREAD_SUSPENDED);
	EXPECT_EQ(fLock.LockingThread(), fThread);

	// The listener now stores the datagram, leaves fLock and stops at the safe point at the top of
	// its loop. So "held" is in the list by the time it is suspended.
	fStopInsideLock = false;
	ASSERT_TRUE(WaitForState(fThread, B_THREAD_SUSPENDED));
	EXPECT_EQ(fLock.LockingThread(), B_ERROR);
	EXPECT_EQ(Received(), (std::vector<std::string> { "held" }));
	resume_thread(fThread);
}


TEST_F(UdpListener, ResumeBeforeTheSafePointCallsTheSuspensionOff)
{
	fStopInsideLock = true;
	Send("held");
	ASSERT_TRUE(WaitUntil([&] { return fInsideLock.load(); }));
	suspend_thread(fThread);
	// The suspension was still pending, as the listener is inside its lock. The resume withdraws
	// it and answers B_OK, so "next" is read without another resume.
	EXPECT_EQ(resume_thread(fThread), B_OK);
	fStopInsideLock = false;

	Send("next");
	ASSERT_TRUE(WaitForReceived(2));
	EXPECT_NE(StateOf(fThread), B_THREAD_SUSPENDED);
}


TEST(SafePoint, KillEndsAThreadBlockedInAcquireSem)
{
	sem_id sem = create_sem(0, "never released");
	std::atomic<bool> unwound(false), pastAcquire(false);
	thread_id thread = SpawnRunning("waits for ever", [&] {
		SetOnDestruction guard { &unwound };
		acquire_sem(sem);
		pastAcquire = true;
		return (int32)0;
	});
	// Once the state is waiting, the thread is blocked in acquire_sem(), so the kill meets the
	// wait itself.
	ASSERT_TRUE(WaitForState(thread, B_THREAD_WAITING));

	EXPECT_EQ(kill_thread(thread), B_OK);
	EXPECT_TRUE(unwound.load());
	EXPECT_FALSE(pastAcquire.load());
	int32 count;
	get_sem_count(sem, &count);
	EXPECT_EQ(count, 0);	// the killed waiter left the queue
	delete_sem(sem);
}


TEST(SafePoint, SuspendInsideAcquireSemKeepsWaitingAfterResume)
{
	sem_id sem = create_sem(0, "later");
	std::atomic<status_t> result(1);
	thread_id thread = SpawnRunning("waits", [&] {
		result = acquire_sem(sem);
		return (int32)0;
	});
	ASSERT_TRUE(WaitForState(thread, B_THREAD_WAITING));
	// Takes effect within the wait: acquire_sem() does not return to its caller, and result stays
	// 1.
	suspend_thread(thread);
	ASSERT_TRUE(WaitForState(thread, B_THREAD_SUSPENDED));

	// A suspended thread takes no count.
	release_sem(sem);
	snooze(20000);
	int32 count;
	get_sem_count(sem, &count);
	EXPECT_EQ(count, 1);
	EXPECT_EQ(result.load(), 1);

	// The wait goes on where it was and takes the count left for it. The thread sees a plain B_OK
	// and nothing of the suspension.
	resume_thread(thread);
	wait_for_thread(thread, NULL);
	EXPECT_EQ(result.load(), B_OK);
	delete_sem(sem);
}


TEST(SafePoint, SnoozeIsASafePoint)
{
	std::atomic<int32> rounds(0);
	thread_id thread = SpawnRunning("snoozer", [&] {
		for (;;) {
			snooze(1000);
			rounds++;
		}
		// Not reached, but it gives the lambda the int32 result that SpawnRunning() needs.
		return (int32)0;
	});
	ASSERT_TRUE(WaitUntil([&] { return rounds.load() > 0; }));
	suspend_thread(thread);
	ASSERT_TRUE(WaitForState(thread, B_THREAD_SUSPENDED));
	// Read only once the thread is suspended; before that it might still count another round.
	int32 stoppedAt = rounds.load();
	snooze(20000);
	EXPECT_EQ(rounds.load(), stoppedAt);

	resume_thread(thread);
	ASSERT_TRUE(WaitUntil([&] { return rounds.load() > stoppedAt; }));
	EXPECT_EQ(kill_thread(thread), B_OK);
}


TEST(SafePoint, KillWaitsUntilTheThreadHasLeftItsLock)
{
	BLocker lock("work");
	sem_id gate = create_sem(0, "gate");
	std::atomic<bool> workDone(false), pastSafePoint(false);
	thread_id thread = SpawnRunning("worker", [&] {
		{
			BAutolock locker(lock);
			// Inside a lock neither the wait nor the safe point lets it stop.
			acquire_sem(gate);
			thread_safe_point();
			workDone = true;
		}
		// The first safe point outside the lock. The pending kill ends the thread here, so
		// pastSafePoint stays false.
		thread_safe_point();
		pastSafePoint = true;
		return (int32)0;
	});
	ASSERT_TRUE(WaitForState(thread, B_THREAD_WAITING));
	ASSERT_EQ(lock.LockingThread(), thread);

	std::atomic<status_t> killed(1);
	// kill_thread() blocks until the worker has ended, so it needs a thread of its own while this
	// one opens the gate.
	std::thread killer([&] { killed = kill_thread(thread); });
	snooze(50000);
	EXPECT_EQ(killed.load(), 1);
	EXPECT_EQ(lock.LockingThread(), thread);

	release_sem(gate);
	killer.join();
	EXPECT_EQ(killed.load(), B_OK);
	EXPECT_TRUE(workDone.load());
	EXPECT_FALSE(pastSafePoint.load());
	EXPECT_EQ(lock.LockingThread(), B_ERROR);
	delete_sem(gate);
}


TEST(SafePoint, KillReturnsInBoundedTimeWhenNoSafePointComes)
{
	std::atomic<bool> spinning(false), release(false), pastSafePoint(false);
	thread_id thread = SpawnRunning("busy", [&] {
		spinning = true;
		while (!release.load()) {
		}
		thread_safe_point();
		pastSafePoint = true;
		return (int32)0;
	});
	ASSERT_TRUE(WaitUntil([&] { return spinning.load(); }));

	// The busy loop offers no safe point, so kill_thread() stops waiting and reports a timeout
	// with the thread still alive.
	EXPECT_EQ(kill_thread(thread), B_TIMED_OUT);
	EXPECT_NE(StateOf(thread), 0);

	// The kill stays asked for: the next safe point ends the thread.
	release = true;
	status_t exitValue;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_INTERRUPTED);
	EXPECT_FALSE(pastSafePoint.load());
}


TEST(SafePoint, KillOfAThreadThatNeverRanEndsItUnrun)
{
	std::atomic<bool> ran(false);
	thread_id thread = Spawn("never runs", [&] { ran = true; return (int32)0; });
	// The body is not called, not even to unwind it, and no resume is needed first.
	EXPECT_EQ(kill_thread(thread), B_OK);
	EXPECT_EQ(StateOf(thread), 0);
	EXPECT_FALSE(ran.load());
}


TEST(SafePoint, InterruptibleWaitInsideALockAnswersInterrupted)
{
	BLocker lock("interruptible");
	sem_id sem = create_sem(0, "never released");
	std::atomic<status_t> result(1);
	thread_id thread = SpawnRunning("interruptible", [&] {
		for (;;) {
			{
				BAutolock locker(lock);
				// With B_CAN_INTERRUPT the suspension breaks off the wait even inside the lock.
				// The guard then lets go, and the safe point below is where the thread stops. A
				// plain acquire_sem() inside a lock would go on waiting.
				result = acquire_sem_etc(sem, 1, B_CAN_INTERRUPT, 0);
			}
			thread_safe_point();
		}
		return (int32)0;
	});
	ASSERT_TRUE(WaitForState(thread, B_THREAD_WAITING));
	suspend_thread(thread);
	ASSERT_TRUE(WaitForState(thread, B_THREAD_SUSPENDED));
	EXPECT_EQ(result.load(), B_INTERRUPTED);
	EXPECT_EQ(lock.LockingThread(), B_ERROR);
	EXPECT_EQ(kill_thread(thread), B_OK);
	delete_sem(sem);
}


TEST(SafePoint, WaitingForAThreadIsASafePoint)
{
	sem_id gate = create_sem(0, "gate");
	thread_id sleeper = SpawnRunning("sleeper", [&] { acquire_sem(gate); return (int32)0; });
	std::atomic<bool> unwound(false);
	thread_id waiter = SpawnRunning("waiter", [&] {
		SetOnDestruction guard { &unwound };
		// The kill ends the waiter inside this call. The sleeper is not affected, and the test can
		// still collect it below.
		wait_for_thread(sleeper, NULL);
		return (int32)0;
	});
	ASSERT_TRUE(WaitForState(waiter, B_THREAD_WAITING));
	EXPECT_EQ(kill_thread(waiter), B_OK);
	EXPECT_TRUE(unwound.load());

	release_sem(gate);
	EXPECT_EQ(wait_for_thread(sleeper, NULL), B_OK);
	delete_sem(gate);
}


TEST(SafePoint, DeletingAHeldLockerLetsTheThreadStopAgain)
{
	std::atomic<bool> deleted(false), release(false);
	thread_id thread = SpawnRunning("deletes its lock", [&] {
		// As a looper that quits deletes its own lock while holding it.
		auto lock = new BLocker("held when deleted");
		// Locked twice, so the deletion has to drop both levels. If one were still counted, the
		// safe points below would count as inside a lock and the suspension would not take hold.
		lock->Lock();
		lock->Lock();
		delete lock;
		deleted = true;
		while (!release.load())
			thread_safe_point();
		return (int32)0;
	});
	ASSERT_TRUE(WaitUntil([&] { return deleted.load(); }));
	suspend_thread(thread);
	EXPECT_TRUE(WaitForState(thread, B_THREAD_SUSPENDED));
	release = true;
	resume_thread(thread);
	EXPECT_EQ(wait_for_thread(thread, NULL), B_OK);
}
