/*
 * Sends messages to loopers and checks what comes back through BMessenger: replies, missing
 * replies, timeouts, and errors for targets that are gone or were never valid. The message code
 * chooses how Responder behaves, and its handler leaves the outcome in fields for the test thread.
 * Tests read such a field only after a reply, a flag or the looper's lock has shown that the
 * handler got that far. Loopers live on the heap and end through quit(), after which their
 * pointers must not be used.
 */
#include <app/Messenger.h>

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <kernel/OS.h>

namespace {

// Answers 'ping' with 'pong' carrying the ping's "value" plus one, and can
// be told to drop, hold or answer a message twice.
class Responder : public BLooper {
public:
	Responder() : BLooper("responder") {}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case 'ping':
			{
				int32 value = 0;
				message->FindInt32("value", &value);
				BMessage pong('pong');
				pong.AddInt32("value", value + 1);
				// Asked before replying, since a message that has been answered no longer counts
				// its source as waiting.
				fSourceWaiting = message->IsSourceWaiting();
				fFirstReply = message->SendReply(&pong);
				fSecondReply = message->SendReply(&pong);
				break;
			}
			case 'hold':
				// Detaching takes ownership from the looper, which would otherwise delete the
				// message after this handler and so answer the sender with B_NO_REPLY.
				fHeld.reset(DetachCurrentMessage());
				break;
			case 'self':
			{
				BMessage reply;
				// The looper's own thread would wait here for a reply that only it could produce,
				// so the send has to fail instead of blocking.
				fSelfSend = BMessenger(this).SendMessage('ping', &reply);
				break;
			}
			case 'talk':
			{
				// Answers and waits for the sender's answer to the answer.
				BMessage answer('ansr');
				BMessage back;
				fTalkStatus = message->SendReply(&answer, &back);
				fTalkBack = back.what;
				break;
			}
			default:
				break;
		}
	}

	// Written in the looper's thread and read from the test's, hence atomic; fHeld is not, so
	// tests touch it only under the looper's lock.
	std::atomic<bool> fSourceWaiting{false};
	std::atomic<status_t> fFirstReply{B_ERROR};
	std::atomic<status_t> fSecondReply{B_ERROR};
	std::atomic<status_t> fSelfSend{B_ERROR};
	std::atomic<status_t> fTalkStatus{B_ERROR};
	std::atomic<uint32> fTalkBack{0};
	std::unique_ptr<BMessage> fHeld;
};


// Takes asynchronous replies.
class ReplyCatcher : public BLooper {
public:
	ReplyCatcher() : BLooper("catcher") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'pong')
			return;
		fIsReply = message->IsReply();
		fPreviousWhat = message->Previous() != NULL ? message->Previous()->what : 0;
		// Set last: a waiter that sees this flag may read the two fields above without a lock.
		fGot = true;
	}

	std::atomic<bool> fGot{false};
	std::atomic<bool> fIsReply{false};
	std::atomic<uint32> fPreviousWhat{0};
};


void quit(BLooper* looper)
{
	// Quit() needs the lock and deletes the looper, so no unlock follows.
	if (looper->Lock())
		looper->Quit();
}


bool wait_until(const std::atomic<bool>& flag)
{
	// At most 500 naps of 10000 microseconds, about five seconds; the flag is read once more at
	// the end, so a last-moment change counts.
	for (int i = 0; i < 500 && !flag; i++)
		snooze(10000);
	return flag;
}

}	// namespace


TEST(Messenger, SynchronousReplyRoundTrip)
{
	Responder* responder = new Responder;
	responder->Run();
	BMessenger messenger(responder);
	ASSERT_TRUE(messenger.IsValid());
	EXPECT_TRUE(messenger.IsTargetLocal());

	BMessage ping('ping');
	ping.AddInt32("value", 41);
	BMessage reply;
	ASSERT_EQ(messenger.SendMessage(&ping, &reply), B_OK);
	EXPECT_EQ(reply.what, (uint32)'pong');
	int32 value = 0;
	EXPECT_EQ(reply.FindInt32("value", &value), B_OK);
	EXPECT_EQ(value, 42);
	EXPECT_TRUE(reply.IsReply());
	ASSERT_NE(reply.Previous(), nullptr);
	EXPECT_EQ(reply.Previous()->what, (uint32)'ping');

	// The reply can come before the handler has returned; its lock waits.
	ASSERT_TRUE(responder->Lock());
	EXPECT_TRUE(responder->fSourceWaiting);
	EXPECT_EQ(responder->fFirstReply, B_OK);
	EXPECT_EQ(responder->fSecondReply, B_DUPLICATE_REPLY);
	responder->Unlock();
	// The sender's message is its own still.
	EXPECT_FALSE(ping.WasDelivered());
	quit(responder);
}


TEST(Messenger, AsynchronousReplyGoesToTheReplyHandler)
{
	Responder* responder = new Responder;
	ReplyCatcher* catcher = new ReplyCatcher;
	responder->Run();
	catcher->Run();

	ASSERT_EQ(BMessenger(responder).SendMessage('ping', catcher), B_OK);
	ASSERT_TRUE(wait_until(catcher->fGot));
	EXPECT_TRUE(catcher->fIsReply);
	EXPECT_EQ(catcher->fPreviousWhat, (uint32)'ping');
	EXPECT_FALSE(responder->fSourceWaiting);

	quit(responder);
	quit(catcher);
}


TEST(Messenger, ReplyWithoutAnyReturnAddressIsRefused)
{
	// No application runs here, so replies have nowhere to go.
	Responder* responder = new Responder;
	responder->Run();
	BMessenger(responder).SendMessage('ping');
	BMessage reply;
	// The synchronous send queues behind the first message.
	ASSERT_EQ(BMessenger(responder).SendMessage('drop', &reply), B_OK);
	EXPECT_EQ(responder->fFirstReply, B_BAD_REPLY);
	quit(responder);
}


TEST(Messenger, DroppedMessageAnswersNoReply)
{
	Responder* responder = new Responder;
	responder->Run();
	BMessage reply;
	// Responder has no case for 'drop'. The send itself still succeeds; that nobody answered shows
	// in the reply's code alone.
	ASSERT_EQ(BMessenger(responder).SendMessage('drop', &reply), B_OK);
	EXPECT_EQ(reply.what, (uint32)B_NO_REPLY);
	quit(responder);
}


TEST(Messenger, ReplyTimeoutAndLateAnswer)
{
	Responder* responder = new Responder;
	responder->Run();
	BMessenger messenger(responder);
	BMessage hold('hold');
	BMessage reply;
	// Delivery may take forever, the answer 30 milliseconds.
	EXPECT_EQ(messenger.SendMessage(&hold, &reply, B_INFINITE_TIMEOUT, 30000), B_TIMED_OUT);

	// The held message is still answerable; nobody listens any more. The
	// responder takes it in its own time, which may be after the timeout.
	ASSERT_TRUE(responder->Lock());
	// The lock is held whenever fHeld is looked at and when the loop ends; it is let go in between
	// because the responder needs it to handle 'hold'. Gives up after five seconds.
	for (bigtime_t end = system_time() + 5000000;
			responder->fHeld == nullptr && system_time() < end;) {
		responder->Unlock();
		snooze(1000);
		ASSERT_TRUE(responder->Lock());
	}
	ASSERT_NE(responder->fHeld, nullptr);
	EXPECT_TRUE(responder->fHeld->IsSourceWaiting());
	EXPECT_EQ(responder->fHeld->SendReply('late'), B_OK);
	responder->Unlock();
	quit(responder);
}


TEST(Messenger, SynchronousSendToTheOwnLooperAnswersAnError)
{
	Responder* responder = new Responder;
	responder->Run();
	BMessage reply;
	ASSERT_EQ(BMessenger(responder).SendMessage('self', &reply), B_OK);
	// The 'self' message goes unanswered, so the send above returned when it was deleted after its
	// handler, with fSelfSend already stored.
	EXPECT_EQ(responder->fSelfSend, B_WOULD_BLOCK);
	quit(responder);
}


TEST(Messenger, ReplyToAReply)
{
	Responder* responder = new Responder;
	responder->Run();
	BMessage answer;
	ASSERT_EQ(BMessenger(responder).SendMessage('talk', &answer), B_OK);
	EXPECT_EQ(answer.what, (uint32)'ansr');
	EXPECT_TRUE(answer.IsSourceWaiting());
	EXPECT_EQ(answer.SendReply('back'), B_OK);
	EXPECT_FALSE(answer.IsSourceWaiting());

	// The lock is had once the responder's handler has returned.
	ASSERT_TRUE(responder->Lock());
	EXPECT_EQ(responder->fTalkStatus, B_OK);
	EXPECT_EQ(responder->fTalkBack, (uint32)'back');
	responder->Unlock();
	quit(responder);
}


TEST(Messenger, DeletedTargetAnswersBadHandler)
{
	struct Case {
		const char* name;
		bool targetHandler;
		bool run;
	};
	const Case kCases[] = {
		{ "looper that never ran", false, false },
		{ "running looper", false, true },
		{ "handler of a running looper", true, true },
	};

	for (const Case& test : kCases) {
		SCOPED_TRACE(test.name);
		BLooper* looper = new BLooper("target");
		BHandler* handler = new BHandler("handler");
		looper->Lock();
		looper->AddHandler(handler);
		looper->Unlock();
		if (test.run)
			looper->Run();

		BMessenger messenger = test.targetHandler ? BMessenger(handler) : BMessenger(looper);
		ASSERT_TRUE(messenger.IsValid());
		BLooper* found = NULL;
		// A looper is its own handler: the messenger names it, not its
		// preferred handler.
		EXPECT_EQ(messenger.Target(&found), test.targetHandler ? handler : looper);
		EXPECT_EQ(found, looper);

		if (test.targetHandler) {
			looper->Lock();
			looper->RemoveHandler(handler);
			looper->Unlock();
			delete handler;
			// Cleared so that the delete below does nothing in this case; in the others the
			// handler outlives its looper, which does not own it, and is freed there.
			handler = NULL;
		}
		quit(looper);
		delete handler;

		BMessage reply;
		EXPECT_FALSE(messenger.IsValid());
		EXPECT_EQ(messenger.SendMessage('dead'), B_BAD_HANDLER);
		EXPECT_EQ(messenger.SendMessage('dead', &reply), B_BAD_HANDLER);
		EXPECT_FALSE(messenger.LockTarget());
		// found still holds the dead looper's address here, so the check below proves that
		// Target() clears it.
		EXPECT_EQ(messenger.Target(&found), nullptr);
		EXPECT_EQ(found, nullptr);
	}
}


TEST(Messenger, ConstructionErrors)
{
	status_t status = B_OK;
	BHandler loose("loose");
	BMessenger toLoose(&loose, NULL, &status);
	EXPECT_EQ(status, B_BAD_HANDLER);
	EXPECT_FALSE(toLoose.IsValid());

	BLooper* looper = new BLooper("one");
	BLooper* other = new BLooper("two");
	BMessenger mismatched(looper, other, &status);
	EXPECT_EQ(status, B_MISMATCHED_VALUES);

	// The cast picks the handler constructor; a bare NULL could match the signature one too.
	BMessenger nothing(static_cast<const BHandler*>(NULL), NULL, &status);
	EXPECT_EQ(status, B_BAD_VALUE);

	BMessenger unknown("application/x-vnd.nobody", -1, &status);
	EXPECT_EQ(status, B_BAD_VALUE);
	EXPECT_EQ(BMessenger().SendMessage('none'), B_BAD_VALUE);

	BMessenger a(looper), b(looper), c(other);
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a != c);
	// Exactly one direction may hold for two different targets, whichever it is.
	EXPECT_TRUE((a < c) != (c < a));
	quit(looper);
	quit(other);
}


TEST(Messenger, LockTargetLocksTheLooper)
{
	BLooper* looper = new BLooper("lockable");
	looper->Run();
	BMessenger messenger(looper);
	ASSERT_TRUE(messenger.LockTarget());
	EXPECT_TRUE(looper->IsLocked());
	status_t elsewhere = B_OK;
	// Looper locks nest within one thread, so only another thread can see it taken. Joining first
	// makes the plain variable readable.
	std::thread([&] { elsewhere = messenger.LockTargetWithTimeout(20000); }).join();
	EXPECT_EQ(elsewhere, B_TIMED_OUT);
	looper->Unlock();
	quit(looper);
}
