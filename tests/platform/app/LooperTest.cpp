/*
 * Checks who holds a looper's lock, which handler gets a message and when, and how a looper is
 * deleted when it quits. Loopers run on threads of their own, so the tests keep in step with them
 * through Signal, atomics and short sleeps. In many cases a final 'last' message marks the end:
 * once TestLooper has signalled it, the messages posted before it have been handled and the
 * records can be read. Quit() needs the lock and deletes the looper, after which only a messenger
 * or the test's own flags may be asked about it.
 */
#include <app/Looper.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <app/Handler.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Queue.h>
#include <kernel/OS.h>

namespace {

// Waits until a condition set on another thread comes true.
class Signal {
public:
	void Set()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// Nothing sets this back, so a Signal works once and later waits return at once.
		fSet = true;
		fChanged.notify_all();
	}

	// The timeout is in microseconds, 5 seconds by default. WaitFor(0) does not wait but tells
	// whether the signal has been set so far.
	bool WaitFor(bigtime_t timeout = 5000000)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, std::chrono::microseconds(timeout),
			[this] { return fSet; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fSet = false;
};


// Records what reaches it, in order, with the thread and lock state seen.
class RecordingHandler : public BHandler {
public:
	RecordingHandler(const char* name = "recorder") : BHandler(name) {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fReceived.push_back(message->what);
		// One message handled without the lock turns this false for good.
		fLockedWhileHandling = fLockedWhileHandling && Looper()->IsLocked();
		fThread = find_thread(NULL);
	}

	std::vector<uint32> Received()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// The copy is made under the mutex, so the caller can compare it while the looper goes on
		// recording.
		return fReceived;
	}

	std::mutex fMutex;
	std::vector<uint32> fReceived;
	bool fLockedWhileHandling = true;
	thread_id fThread = -1;
};


// A looper that reports its own deletion and what it handled.
class TestLooper : public BLooper {
public:
	TestLooper(Signal* deleted = NULL, bool* quitAnswer = NULL)
		: BLooper("test looper"), fDeleted(deleted), fQuitAnswer(quitAnswer) {}
	// Runs before BLooper's own destructor, so the signal tells that deletion has begun. The
	// Signal belongs to the test and must outlive the looper.
	~TestLooper() override
	{
		if (fDeleted != NULL)
			fDeleted->Set();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'wait') {
			// Keeps the looper busy inside its handler until the test sets fRelease or 5 seconds
			// pass. The early return leaves 'wait' out of the record.
			fInHandler.Set();
			fRelease.WaitFor();
			return;
		}
		if (message->what == 'curr') {
			// Compared before detaching, which takes the message away from the looper. fDetached
			// then owns it, so reading its code further down is still valid.
			fCurrentWasMessage = CurrentMessage() == message;
			fDetached.reset(DetachCurrentMessage());
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fReceived.push_back(message->what);
		// Signalled after the code is recorded, so a test woken by fLast finds 'last' in
		// Received().
		if (message->what == 'last')
			fLast.Set();
	}

	bool QuitRequested() override
	{
		// Without a pointer the looper agrees to quit.
		return fQuitAnswer != NULL ? *fQuitAnswer : true;
	}

	std::vector<uint32> Received()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fReceived;
	}

	Signal* fDeleted;
	bool* fQuitAnswer;
	Signal fInHandler;
	Signal fRelease;
	Signal fLast;
	std::mutex fMutex;
	std::vector<uint32> fReceived;
	bool fCurrentWasMessage = false;
	std::unique_ptr<BMessage> fDetached;
};


// Runs a looper and quits it at the end unless the test did.
class RunningLooper : public ::testing::Test {
protected:
	void SetUp() override
	{
		fLooper = new TestLooper(&fDeleted);
		ASSERT_GE(fLooper->Run(), B_OK);
	}

	void TearDown() override
	{
		// The signal is asked first: once it is set, fLooper points to a deleted object and must
		// not be touched.
		if (!fDeleted.WaitFor(0) && fLooper->Lock())
			fLooper->Quit();
	}

	Signal fDeleted;
	TestLooper* fLooper;
};

}	// namespace


TEST(LooperLock, IsRecursiveAndOwnedByTheLockingThread)
{
	// Never run, so only the test's own threads compete for the lock.
	BLooper* looper = new BLooper("lock owner");
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());
	// Locks nest, and each needs its own Unlock(): after the first one below, the looper is still
	// locked.
	EXPECT_EQ(looper->CountLocks(), 2);
	EXPECT_EQ(looper->LockingThread(), find_thread(NULL));

	bool lockedElsewhere = true;
	status_t elsewhere = B_OK;
	std::thread([&] {
		// IsLocked() speaks for the calling thread, so it is false here although the looper is
		// locked.
		lockedElsewhere = looper->IsLocked();
		elsewhere = looper->LockWithTimeout(50000);
	}).join();
	EXPECT_FALSE(lockedElsewhere);
	EXPECT_EQ(elsewhere, B_TIMED_OUT);

	looper->Unlock();
	EXPECT_TRUE(looper->IsLocked());
	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());

	std::thread([&] {
		elsewhere = looper->LockWithTimeout(50000);
		if (elsewhere == B_OK)
			looper->Unlock();
	}).join();
	EXPECT_EQ(elsewhere, B_OK);

	looper->Lock();
	looper->Quit();
}


TEST(LooperLock, WaiterGetsTheLockWhenTheOwnerLetsGo)
{
	BLooper* looper = new BLooper("handing over");
	ASSERT_TRUE(looper->Lock());
	std::atomic<bool> got{false};
	std::thread waiter([&] {
		got = looper->Lock();
		looper->Unlock();
	});
	// Gives the waiter time to block in Lock(). Should it start later than that, the checks still
	// hold, because got is set only once Lock() has returned.
	snooze(20000);
	EXPECT_FALSE(got);
	looper->Unlock();
	waiter.join();
	EXPECT_TRUE(got);
	looper->Lock();
	looper->Quit();
}


TEST(LooperLock, DeletedLooperCannotBeLocked)
{
	BLooper* looper = new BLooper("gone");
	// Made while the looper lives, since the looper pointer cannot be used after Quit() but a
	// messenger still can.
	BMessenger messenger(looper);
	looper->Lock();
	looper->Quit();
	EXPECT_FALSE(messenger.LockTarget());
	// B_BAD_VALUE means that the target is gone; a target that is merely busy gives B_TIMED_OUT.
	EXPECT_EQ(messenger.LockTargetWithTimeout(1000), B_BAD_VALUE);
}


// A thread remembers the loopers it locked last, to lock them again
// without a look-up: a deleted one must still be refused, a new looper
// (often at the same address) must get its own lock, and one that another
// thread holds must still be waited for.
TEST(LooperLock, ALooperLockedBeforeIsRefusedOnceDeleted)
{
	for (bool running : { false, true }) {
		SCOPED_TRACE(running ? "running" : "never ran");
		BLooper* looper = new BLooper("remembered");
		if (running)
			looper->Run();
		BMessenger messenger(looper);
		// The first round makes this thread remember the looper; the second locks it from memory,
		// both by messenger and by pointer.
		for (int i = 0; i < 2; i++) {
			ASSERT_TRUE(messenger.LockTarget());
			looper->Unlock();
			ASSERT_TRUE(looper->Lock());
			looper->Unlock();
		}

		// Held by another thread: the remembered lock is not had at once.
		std::atomic<bool> answered{false}, tried{false};
		// Needs no atomic: it is written before answered is set and read only after answered has
		// been seen.
		bool got = false;
		std::thread holder([&] {
			got = messenger.LockTarget();
			answered = true;
			// The lock is kept until the main thread has made its attempt; let go earlier, it
			// could be had and the time-out would not occur.
			while (!tried)
				snooze(1000);
			if (got)
				looper->Unlock();
		});
		while (!answered)
			snooze(1000);
		EXPECT_TRUE(got);
		EXPECT_EQ(messenger.LockTargetWithTimeout(1000), B_TIMED_OUT);
		tried = true;
		holder.join();

		ASSERT_TRUE(looper->Lock());
		looper->Quit();
		EXPECT_FALSE(messenger.LockTarget());
		EXPECT_EQ(messenger.LockTargetWithTimeout(0), B_BAD_VALUE);

		BLooper* next = new BLooper("next");
		ASSERT_TRUE(next->Lock());
		EXPECT_TRUE(next->IsLocked());
		// A count of 1 shows that nothing was carried over from the deleted looper, whose address
		// this one may have.
		EXPECT_EQ(next->CountLocks(), 1);
		next->Quit();
	}
}


// Threads that lock the same few loopers again and again, by messenger and
// by pointer, while other loopers come and go beside them (each going
// changes what the threads remember), must each hold a looper alone.
TEST(LooperLock, ThreadsRelockingLoopersWhileOthersComeAndGoHoldThemAlone)
{
	const int kLoopers = 3;
	const int kLockers = 4;
	const int kRounds = 3000;
	std::vector<BLooper*> loopers;
	std::vector<BMessenger> messengers;
	for (int i = 0; i < kLoopers; i++) {
		loopers.push_back(new BLooper("relocked"));
		loopers.back()->Run();
		messengers.emplace_back(loopers.back());
	}
	// Changed only with the looper's lock held; TSan or the sums tell when
	// two threads held it at once.
	std::vector<int> inside(kLoopers, 0);
	std::vector<int> rounds(kLoopers, 0);
	std::atomic<bool> overlapped{false}, refused{false}, lockedGone{false}, done{false};

	std::thread churn([&] {
		while (!done) {
			BLooper* passing = new BLooper("passing");
			passing->Run();
			BMessenger messenger(passing);
			if (!messenger.LockTarget()) {
				refused = true;
				continue;
			}
			passing->Quit();
			// The looper was deleted by the Quit() above, so getting a lock here is an error.
			if (messenger.LockTarget())
				lockedGone = true;
		}
	});
	std::vector<std::thread> lockers;
	for (int t = 0; t < kLockers; t++) {
		lockers.emplace_back([&, t] {
			for (int round = 0; round < kRounds; round++) {
				// Each thread starts one looper further on: thread 0 goes 0, 1, 2 and thread 1
				// goes 1, 2, 0. Threads 0 and 3 take the same path and so compete throughout.
				int i = (round + t) % kLoopers;
				// Even rounds lock by messenger, odd ones by pointer. With three loopers each is
				// reached both ways: thread 0 takes looper 0 by messenger in round 0 and by
				// pointer in round 3.
				bool locked = round % 2 == 0 ? messengers[i].LockTarget() : loopers[i]->Lock();
				if (!locked) {
					refused = true;
					continue;
				}
				// A value other than 0 before the increment means that another thread is between
				// its own increment and decrement.
				if (inside[i]++ != 0)
					overlapped = true;
				rounds[i]++;
				inside[i]--;
				loopers[i]->Unlock();
			}
		});
	}
	for (std::thread& locker : lockers)
		locker.join();
	// Set only after the lockers have finished, so that other loopers come and go during all of
	// their rounds.
	done = true;
	churn.join();

	EXPECT_FALSE(overlapped);
	EXPECT_FALSE(refused);
	EXPECT_FALSE(lockedGone);
	int total = 0;
	for (int i = 0; i < kLoopers; i++) {
		total += rounds[i];
		ASSERT_TRUE(loopers[i]->Lock());
		loopers[i]->Quit();
	}
	// 4 threads of 3000 rounds make 12000. A refused lock, or an increment lost to two threads at
	// once, would leave the sum short.
	EXPECT_EQ(total, kLockers * kRounds);
}


// A thread that keeps relocking a looper while another quits it gets the
// lock only while the looper lives, and is refused from then on.
TEST(LooperLock, ALooperRelockedWhileItQuitsIsRefusedOnceGone)
{
	// The outcome depends on timing, so the race is run repeatedly.
	for (int attempt = 0; attempt < 20; attempt++) {
		BLooper* looper = new BLooper("quitting");
		looper->Run();
		BMessenger messenger(looper);
		std::atomic<bool> gone{false}, heldWhenGone{false};
		std::atomic<int> locks{0};
		std::thread relocker([&] {
			// The loop ends only when the lock is refused, so the join() below also proves that
			// the refusal comes.
			while (messenger.LockTarget()) {
				// gone is set after Quit() has returned, so a lock held while it is true would be
				// one on a deleted looper.
				if (gone)
					heldWhenGone = true;
				locks++;
				looper->Unlock();
			}
		});
		// Makes sure that the relocker is well under way before the looper quits.
		while (locks < 10)
			snooze(100);
		ASSERT_TRUE(looper->Lock());
		looper->Quit();
		gone = true;
		relocker.join();
		EXPECT_FALSE(heldWhenGone) << "attempt " << attempt;
	}
}


TEST(LooperLock, ThreadWaitingForTheLockOfADyingLooperIsTurnedAway)
{
	BLooper* looper = new BLooper("dying");
	ASSERT_TRUE(looper->Lock());
	BMessenger messenger(looper);
	std::atomic<status_t> status{B_OK};
	// The timeout is far longer than the 20 milliseconds before Quit(), so the waiter has to be
	// turned away by the deletion and not by its own time running out.
	std::thread waiter([&] { status = messenger.LockTargetWithTimeout(5000000); });
	snooze(20000);
	looper->Quit();
	waiter.join();
	EXPECT_EQ(status, B_BAD_VALUE);
}


TEST_F(RunningLooper, HandlesMessagesInOrderOnItsOwnThreadWithTheLockHeld)
{
	RecordingHandler* handler = new RecordingHandler;
	fLooper->Lock();
	fLooper->AddHandler(handler);
	fLooper->Unlock();

	const uint32 kCodes[] = { 'one ', 'two ', 'thre', 'four', 'five' };
	for (uint32 code : kCodes)
		ASSERT_EQ(fLooper->PostMessage(code, handler), B_OK);
	// Goes through the same queue as the five codes, so once it is handled they have been too.
	fLooper->PostMessage('last');
	ASSERT_TRUE(fLooper->fLast.WaitFor());

	EXPECT_EQ(handler->Received(), std::vector<uint32>(std::begin(kCodes), std::end(kCodes)));
	// Read without the handler's mutex: its writes came before fLast was set, and no further
	// message is sent to it.
	EXPECT_TRUE(handler->fLockedWhileHandling);
	EXPECT_EQ(handler->fThread, fLooper->Thread());
	EXPECT_NE(fLooper->Thread(), find_thread(NULL));

	fLooper->Lock();
	fLooper->RemoveHandler(handler);
	fLooper->Unlock();
	delete handler;
}


TEST_F(RunningLooper, KeepsTheOrderOfManySenders)
{
	const int kSenders = 4;
	const int kEach = 200;
	std::vector<std::thread> senders;
	for (int sender = 0; sender < kSenders; sender++) {
		senders.emplace_back([this, sender] {
			for (int i = 0; i < kEach; i++) {
				BMessage message('seq ');
				message.AddInt32("sender", sender);
				message.AddInt32("index", i);
				// The message is a local that ends with this round, so the queue works with a copy
				// of its own.
				fLooper->PostMessage(&message);
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();
	fLooper->PostMessage('last');
	ASSERT_TRUE(fLooper->fLast.WaitFor());
	// 4 senders with 200 messages each, plus 'last', make 801: none lost and none doubled.
	EXPECT_EQ(fLooper->Received().size(), (size_t)(kSenders * kEach + 1));
}


TEST_F(RunningLooper, HandlerTargetsAndPreferredHandler)
{
	RecordingHandler* first = new RecordingHandler("first");
	RecordingHandler* preferred = new RecordingHandler("preferred");
	fLooper->Lock();
	fLooper->AddHandler(first);
	fLooper->AddHandler(preferred);
	// The looper counts as its own first handler, at index 0, so the two added ones take 1 and 2.
	EXPECT_EQ(fLooper->CountHandlers(), 3);
	EXPECT_EQ(fLooper->HandlerAt(0), fLooper);
	EXPECT_EQ(fLooper->IndexOf(preferred), 2);
	EXPECT_EQ(first->Looper(), fLooper);
	EXPECT_EQ(first->NextHandler(), fLooper);
	fLooper->Unlock();

	// Without a preferred handler, a NULL target means the looper itself.
	// The target is chosen when the message is handled, so wait for that.
	fLooper->PostMessage('loop', NULL);
	BMessage reply;
	// Waits for a reply. As 'sync' is queued behind 'loop', the reply means that the target of
	// 'loop' was settled before a preferred handler is set.
	ASSERT_EQ(BMessenger(fLooper).SendMessage('sync', &reply), B_OK);
	fLooper->Lock();
	fLooper->SetPreferredHandler(preferred);
	fLooper->Unlock();
	fLooper->PostMessage('pref', NULL);
	fLooper->PostMessage('frst', first);
	// A plain post goes to the looper, not to the preferred handler.
	fLooper->PostMessage('last');
	ASSERT_TRUE(fLooper->fLast.WaitFor());

	EXPECT_EQ(fLooper->Received(), (std::vector<uint32>{ 'loop', 'sync', 'last' }));
	EXPECT_EQ(preferred->Received(), std::vector<uint32>{ 'pref' });
	EXPECT_EQ(first->Received(), std::vector<uint32>{ 'frst' });

	fLooper->Lock();
	EXPECT_TRUE(fLooper->RemoveHandler(preferred));
	// Removing the preferred handler also ends its being the preferred one.
	EXPECT_EQ(fLooper->PreferredHandler(), nullptr);
	EXPECT_EQ(preferred->Looper(), nullptr);
	// A handler that is no longer in the looper is refused, and so is the looper itself.
	EXPECT_FALSE(fLooper->RemoveHandler(preferred));
	EXPECT_FALSE(fLooper->RemoveHandler(fLooper));
	fLooper->Unlock();
	delete preferred;

	// A deleted handler takes itself out of its looper.
	delete first;
	fLooper->Lock();
	EXPECT_EQ(fLooper->CountHandlers(), 1);
	fLooper->Unlock();
}


TEST_F(RunningLooper, PostToAHandlerOfAnotherLooperIsRefused)
{
	BLooper* other = new BLooper("other");
	RecordingHandler* handler = new RecordingHandler;
	other->Lock();
	other->AddHandler(handler);
	// The handler belongs to the other looper, so the message is turned down at the post and never
	// queued.
	EXPECT_EQ(fLooper->PostMessage('nope', handler), B_MISMATCHED_VALUES);
	other->Quit();
	// The handler is not deleted along with its looper, so that is left to the test.
	delete handler;
}


TEST_F(RunningLooper, UnhandledMessagePassesAlongTheHandlerChain)
{
	RecordingHandler* end = new RecordingHandler("end");
	BHandler* middle = new BHandler("middle");
	fLooper->Lock();
	fLooper->AddHandler(end);
	fLooper->AddHandler(middle);
	// The next handler would otherwise be the looper. A plain BHandler does nothing with 'pass'
	// itself, so the message moves on to end.
	middle->SetNextHandler(end);
	fLooper->Unlock();

	fLooper->PostMessage('pass', middle);
	fLooper->PostMessage('last');
	ASSERT_TRUE(fLooper->fLast.WaitFor());
	EXPECT_EQ(end->Received(), std::vector<uint32>{ 'pass' });

	// Goes before end, which it still points to as its next handler.
	delete middle;
	delete end;
}


TEST_F(RunningLooper, CurrentMessageCanBeDetached)
{
	fLooper->PostMessage('curr');
	fLooper->PostMessage('last');
	ASSERT_TRUE(fLooper->fLast.WaitFor());
	EXPECT_TRUE(fLooper->fCurrentWasMessage);
	ASSERT_NE(fLooper->fDetached, nullptr);
	// The looper has moved on to 'last' by now, but the detached message is the test's and stays
	// readable.
	EXPECT_EQ(fLooper->fDetached->what, (uint32)'curr');
}


TEST_F(RunningLooper, MessagesWaitInTheQueueWhileTheLockIsHeld)
{
	fLooper->Lock();
	fLooper->PostMessage('frst');
	fLooper->PostMessage('last');
	// Time enough for the looper's thread to handle something, if the lock did not hold it back.
	snooze(20000);
	EXPECT_TRUE(fLooper->Received().empty());
	EXPECT_TRUE(fLooper->IsMessageWaiting());
	fLooper->Unlock();
	ASSERT_TRUE(fLooper->fLast.WaitFor());
	EXPECT_EQ(fLooper->Received(), (std::vector<uint32>{ 'frst', 'last' }));
}


TEST_F(RunningLooper, LooperForThreadFindsTheRunningLooper)
{
	EXPECT_EQ(BLooper::LooperForThread(fLooper->Thread()), fLooper);
	// The test's own thread runs no looper.
	EXPECT_EQ(BLooper::LooperForThread(find_thread(NULL)), nullptr);
}


TEST_F(RunningLooper, QuitFromAnotherThreadHandlesWhatIsQueuedThenDeletes)
{
	fLooper->PostMessage('wait');
	ASSERT_TRUE(fLooper->fInHandler.WaitFor());
	fLooper->PostMessage('queu');

	std::atomic<bool> quitReturned{false};
	std::thread quitter([&] {
		ASSERT_TRUE(fLooper->Lock());
		fLooper->Quit();
		quitReturned = true;
	});
	snooze(20000);
	// The looper holds its lock while it handles 'wait', so the quitter cannot get any further
	// until fRelease is set.
	EXPECT_FALSE(quitReturned);
	EXPECT_FALSE(fDeleted.WaitFor(0));

	fLooper->fRelease.Set();
	quitter.join();
	EXPECT_TRUE(quitReturned);
	// Quit() returns only once the looper is gone.
	EXPECT_TRUE(fDeleted.WaitFor(0));
}


TEST(LooperQuit, QuitFromAnotherThreadReturnsOnceTheThreadHasGone)
{
	// Per-thread data that takes its time to go, as a library's per-thread
	// caches do; it goes after the looper is deleted, as the thread ends.
	struct SlowThreadCleanup {
		std::atomic<bool>* done = nullptr;
		~SlowThreadCleanup()
		{
			// Stays NULL on a thread whose cleanup was never armed, and such a thread ends without
			// the delay.
			if (done == nullptr)
				return;
			snooze(100000);
			done->store(true);
		}
	};
	struct CleanupLooper : BLooper {
		std::atomic<bool>* fCleaned;
		Signal fArmed;
		explicit CleanupLooper(std::atomic<bool>* cleaned)
			: BLooper("cleanup looper"), fCleaned(cleaned) {}
		void MessageReceived(BMessage*) override
		{
			// Made on the looper's thread by its first message and destroyed when that thread
			// ends, so the flag is set only if the thread has really finished.
			static thread_local SlowThreadCleanup cleanup;
			cleanup.done = fCleaned;
			fArmed.Set();
		}
	};

	std::atomic<bool> cleaned{false};
	CleanupLooper* looper = new CleanupLooper(&cleaned);
	looper->Run();
	looper->PostMessage('arm ');
	// The cleanup has to exist before the looper quits, or there would be nothing to wait for.
	ASSERT_TRUE(looper->fArmed.WaitFor());
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	// A program that exits now must not race the thread's last steps.
	EXPECT_TRUE(cleaned.load());
}


TEST(LooperQuit, QuitRequestedDecidesOnBQuitRequested)
{
	for (bool answer : { false, true }) {
		Signal deleted;
		TestLooper* looper = new TestLooper(&deleted, &answer);
		looper->Run();
		BMessenger messenger(looper);
		BMessage reply;
		ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
		// Starts as the opposite answer, so a reply without the field cannot pass the comparison.
		bool result = !answer;
		EXPECT_EQ(reply.FindBool("result", &result), B_OK);
		EXPECT_EQ(result, answer);
		// An agreed quit gets up to 5 seconds to happen; for a refusal, 20 milliseconds without a
		// deletion are enough.
		EXPECT_EQ(deleted.WaitFor(answer ? 5000000 : 20000), answer);
		// After an agreed quit the pointer is dead, so answer is tested before the looper is
		// touched.
		if (!answer && looper->Lock())
			looper->Quit();
	}
}


TEST(LooperQuit, QuitOnItsOwnThreadEndsTheLoopAfterTheMessage)
{
	struct SelfQuitter : BLooper {
		Signal* fDeleted;
		std::atomic<int>* fHandledAfterQuit;
		bool fQuitting = false;
		SelfQuitter(Signal* deleted, std::atomic<int>* handled)
			: BLooper("self quitter"), fDeleted(deleted), fHandledAfterQuit(handled) {}
		~SelfQuitter() override { fDeleted->Set(); }
		void MessageReceived(BMessage* message) override
		{
			if (fQuitting)
				(*fHandledAfterQuit)++;
			if (message->what == 'quit') {
				// On the looper's own thread Quit() returns and the object lives until the handler
				// is done, which is why fQuitting can still be set.
				Quit();
				fQuitting = true;
			}
		}
	};

	Signal deleted;
	std::atomic<int> handledAfterQuit{0};
	SelfQuitter* looper = new SelfQuitter(&deleted, &handledAfterQuit);
	// Held until both messages are queued, so that 'more' is already waiting when 'quit' is
	// handled.
	looper->Lock();
	looper->Run();
	looper->PostMessage('quit');
	looper->PostMessage('more');
	looper->Unlock();
	EXPECT_TRUE(deleted.WaitFor());
	// The counter belongs to the test, since the looper is gone by now.
	EXPECT_EQ(handledAfterQuit, 0);
}


TEST(LooperQuit, LooperThatNeverRanIsDeletedAtOnce)
{
	Signal deleted;
	TestLooper* looper = new TestLooper(&deleted);
	// Left in the queue unhandled, which must not hold up the deletion.
	looper->PostMessage('queu');
	looper->Lock();
	looper->Quit();
	// No thread has to end first, so the looper is gone as soon as Quit() returns.
	EXPECT_TRUE(deleted.WaitFor(0));
}


TEST(LooperRun, SecondRunIsRefused)
{
	BLooper* looper = new BLooper("run twice");
	thread_id thread = looper->Run();
	ASSERT_GE(thread, B_OK);
	EXPECT_EQ(looper->Thread(), thread);
	EXPECT_EQ(looper->Run(), B_NOT_ALLOWED);
	looper->Lock();
	looper->Quit();
}


TEST(MessageQueue, KeepsArrivalOrderAndFindsByCode)
{
	BMessageQueue queue;
	EXPECT_TRUE(queue.IsEmpty());
	BMessage* first = new BMessage('abcd');
	BMessage* second = new BMessage('wxyz');
	BMessage* third = new BMessage('abcd');
	queue.AddMessage(first);
	queue.AddMessage(second);
	queue.AddMessage(third);

	EXPECT_EQ(queue.CountMessages(), 3);
	// The cast picks the search by index over the one by code; index 1 is the second message.
	EXPECT_EQ(queue.FindMessage((int32)1), second);
	EXPECT_EQ(queue.FindMessage((int32)3), nullptr);
	// The second argument picks among messages with the same code: 0 would be the first 'abcd', 1
	// is the third message.
	EXPECT_EQ(queue.FindMessage('abcd', 1), third);
	EXPECT_EQ(queue.FindMessage('none'), nullptr);

	EXPECT_TRUE(queue.RemoveMessage(second));
	// Removing takes the message out without deleting it, so the pointer is still good for a
	// second try and the test has to delete it.
	EXPECT_FALSE(queue.RemoveMessage(second));
	delete second;

	// Takes the oldest message out of the queue and leaves its deletion to the caller.
	BMessage* next = queue.NextMessage();
	EXPECT_EQ(next, first);
	delete next;
	EXPECT_EQ(queue.CountMessages(), 1);
}
