// BInvoker on its own: what it sends, where, and what it answers.

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <interface/Invoker.h>
#include <kernel/OS.h>

#include "MessageLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises BInvoker against a live looper. The fixture runs a BLooper whose handler logs copies
// of its messages, so a test invokes from its own thread and must wait on the log before reading
// it. Failure cases need no wait, as they look at the returned status and the invoker's own state.
// KindInvoker needs no looper, since it answers Invoke() itself.
const uint32 kCommand = 'ivk1';

// A handler that keeps a copy of every message it gets.
class Recorder : public BHandler, public MessageLog {
public:
	Recorder() : BHandler("recorder") {}

	void MessageReceived(BMessage* message) override { Add(*message); }
};

// A looper with a recorder, running for one test.
class InvokerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fLooper = new BLooper("invoker target");
		fRecorder = new Recorder;
		// The recorder joins before Run() starts the message thread, so no message can be
		// dispatched ahead of it.
		fLooper->AddHandler(fRecorder);
		fLooper->Run();
	}

	void TearDown() override
	{
		fLooper->Lock();
		// Quit() needs the lock, ends the message thread and deletes the looper. The recorder is
		// taken out first and deleted last, when that thread can no longer deliver to it.
		fLooper->RemoveHandler(fRecorder);
		fLooper->Quit();
		delete fRecorder;
	}

	BLooper* fLooper;
	Recorder* fRecorder;
};

// Remembers the kind it was invoked with.
class KindInvoker : public BInvoker {
public:
	status_t Invoke(BMessage* message) override
	{
		bool notify = false;
		// Read here because the kind set by InvokeNotify() holds only while Invoke() runs.
		fKind = InvokeKind(&notify);
		fNotify = notify;
		return B_OK;
	}

	status_t CallInvokeKind(bool* notify) { return InvokeKind(notify); }

	uint32 fKind = 0;
	bool fNotify = false;
};

}	// namespace


TEST_F(InvokerTest, InvokeSendsACopyOfTheModelMessageToTheTarget)
{
	BMessage* model = new BMessage(kCommand);
	model->AddString("text", "model");
	BInvoker invoker(model, fRecorder);

	EXPECT_EQ(invoker.Command(), kCommand);
	EXPECT_EQ(invoker.Target(), fRecorder);
	EXPECT_TRUE(invoker.IsTargetLocal());
	ASSERT_EQ(invoker.Invoke(), B_OK);
	// The second send shows that the model stays with the invoker and is copied again.
	ASSERT_EQ(invoker.Invoke(), B_OK);

	ASSERT_TRUE(fRecorder->WaitFor(2));
	std::vector<BMessage> got = fRecorder->Messages();
	EXPECT_EQ(got[0].what, kCommand);
	const char* text = NULL;
	ASSERT_EQ(got[1].FindString("text", &text), B_OK);
	EXPECT_STREQ(text, "model");
	EXPECT_EQ(invoker.Message(), model);
}


TEST_F(InvokerTest, InvokeWithAMessageSendsThatOneInstead)
{
	BInvoker invoker(new BMessage(kCommand), BMessenger(fRecorder));
	BMessage other('othr');
	ASSERT_EQ(invoker.Invoke(&other), B_OK);
	ASSERT_TRUE(fRecorder->WaitFor(1));
	EXPECT_EQ(fRecorder->Messages()[0].what, 'othr');
}


TEST_F(InvokerTest, InvokeWithNothingToSendOrNoTargetFails)
{
	BInvoker noMessage(NULL, fRecorder);
	EXPECT_EQ(noMessage.Invoke(), B_BAD_VALUE);

	BInvoker noTarget(new BMessage(kCommand), NULL);
	EXPECT_EQ(noTarget.Invoke(), B_BAD_VALUE);
	EXPECT_FALSE(noTarget.Messenger().IsValid());
}


TEST_F(InvokerTest, HandlerOutsideEveryLooperIsRefusedAndLeavesNoTarget)
{
	// Starting from a valid target shows that the failed SetTarget() also drops the old one.
	BInvoker invoker(new BMessage(kCommand), fRecorder);
	BHandler stray("stray");
	EXPECT_EQ(invoker.SetTarget(&stray), B_BAD_HANDLER);
	EXPECT_FALSE(invoker.Messenger().IsValid());
	EXPECT_EQ(invoker.Target(), (BHandler*)NULL);
}


TEST_F(InvokerTest, TargetThatIsGoneIsReported)
{
	BLooper* looper = new BLooper("short lived");
	looper->Run();
	BInvoker invoker(new BMessage(kCommand), looper);
	looper->Lock();
	// Quit() deletes the looper, so the pointer is dead from here on and the invoker has to notice
	// by itself.
	looper->Quit();
	EXPECT_EQ(invoker.Invoke(), B_BAD_HANDLER);
}


TEST_F(InvokerTest, SetMessageReplacesTheModel)
{
	BInvoker invoker(new BMessage(kCommand), fRecorder);
	invoker.SetMessage(new BMessage('new1'));
	EXPECT_EQ(invoker.Command(), 'new1');
	invoker.SetMessage(NULL);
	EXPECT_EQ(invoker.Command(), 0u);
	EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);
}


TEST(InvokerKind, InvokeNotifyIsSeenInsideInvokeOnly)
{
	KindInvoker invoker;
	invoker.InvokeNotify(NULL, B_CONTROL_MODIFIED);
	EXPECT_EQ(invoker.fKind, (uint32)B_CONTROL_MODIFIED);
	EXPECT_TRUE(invoker.fNotify);

	// Starts true, so the false expected below must have been written by InvokeKind().
	bool notify = true;
	EXPECT_EQ(invoker.CallInvokeKind(&notify), (status_t)B_CONTROL_INVOKED);
	EXPECT_FALSE(notify);
}
