/*
 * Runs a message loop on a thread of its own. Posted messages are copied into the queue; _Loop()
 * takes them out one by one, finds the handler through _TargetFor() and calls DispatchMessage()
 * with the lock held. The same loop serves pulses and the looper's own wake-up time. Quit() ends
 * it by a flag from the looper's thread or by a queued message from another, and the loop's last
 * steps delete the looper unless fDeletesItself is false. LoopState tells a waiting thread that
 * this is done.
 */
#include <app/Looper.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Delivery.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Queue.h>
#include <app/TokenSpace.h>
#include <kernel/Kernel.h>
#include <support/Locker.h>

using BPrivate::TokenSpace;

namespace BPrivate {

// Outlives the looper, so that a thread waiting for the loop's end can
// wait on it while the looper deletes itself.
struct LoopState {
	std::mutex			mutex;
	std::condition_variable ended;
	bool				done = false;

	void Finish()
	{
		std::lock_guard<std::mutex> guard(mutex);
		done = true;
		ended.notify_all();
	}

	void Wait()
	{
		std::unique_lock<std::mutex> guard(mutex);
		// done stays true, so a thread that comes here after Finish() returns at once.
		ended.wait(guard, [this] { return done; });
	}
};

}	// namespace BPrivate

namespace {

// Ends a loop from the outside; never reaches a handler.
const uint32 kQuitLooper = '_QIT';

}	// namespace


BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fLock(std::make_shared<BLocker>(name != NULL ? name : "BLooper")),
	fLoopState(std::make_shared<BPrivate::LoopState>()),
	fQueue(std::make_shared<BMessageQueue>()),
	fPreferredHandler(NULL),
	fCurrentMessage(NULL),
	fThread(-1),
	fPriority(priority),
	fRunCalled(false),
	fTerminating(false),
	fDeletesItself(true),
	fPulseRate(0),
	fWakeUp(B_INFINITE_TIMEOUT)
{
	TokenSpace::Default().AddLooper(_Token(), this, fLock, fQueue);
	// The looper is its own first handler: a new one counts 1 handler, and HandlerAt(0) is the
	// looper.
	fHandlers.push_back(this);
	_SetLooper(this);
}


BLooper::~BLooper()
{
	// From here on messengers and Lock() see the looper as gone.
	TokenSpace::Default().RemoveLooper(_Token());

	for (BHandler* handler : fHandlers) {
		if (handler == this)
			continue;
		// RemoveHandler() would erase from fHandlers while this loop walks it, so the ties are cut
		// directly.
		handler->_SetLooper(NULL);
		handler->SetNextHandler(NULL);
	}
	fHandlers.clear();
	_SetLooper(NULL);

	delete fCurrentMessage;
	// Queued messages die with the queue; waiting senders get B_NO_REPLY.
	fQueue.reset();

	// A looper is deleted with its lock held (Quit() does so); threads that
	// wait for the lock then find the looper gone.
	if (fLock->LockingThread() == find_thread(NULL)) {
		// The lock is recursive, so each level this thread holds needs its own Unlock().
		for (int32 count = fLock->CountLocks(); count > 0; count--)
			fLock->Unlock();
	}
}


status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	// Names the looper itself as the target, not NULL, so a B_QUIT_REQUESTED posted this way meets
	// the handler == this test in DispatchMessage() even when a preferred handler is set.
	return _PostCopy(&message, this, NULL);
}


status_t BLooper::PostMessage(BMessage* message)
{
	return _PostCopy(message, this, NULL);
}


status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return _PostCopy(&message, handler, replyTo);
}


status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	return _PostCopy(message, handler, replyTo);
}


void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		bool quit = QuitRequested();
		// The reply goes out before Quit(), which may end the looper.
		if (message->IsSourceWaiting()) {
			BMessage reply(B_REPLY);
			reply.AddBool("result", quit);
			message->SendReply(&reply);
		}
		if (quit)
			Quit();
		return;
	}
	handler->MessageReceived(message);
}


void BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


BMessage* BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}


BMessage* BLooper::DetachCurrentMessage()
{
	BMessage* message = fCurrentMessage;
	// With the field cleared, the loop's delete does nothing and the caller owns the message.
	fCurrentMessage = NULL;
	return message;
}


BMessageQueue* BLooper::MessageQueue() const
{
	return fQueue.get();
}


bool BLooper::IsMessageWaiting() const
{
	return !fQueue->IsEmpty();
}


void BLooper::AddHandler(BHandler* handler)
{
	if (handler == NULL || handler->Looper() != NULL)
		return;
	fHandlers.push_back(handler);
	handler->_SetLooper(this);
	// Messages the handler passes on thus reach the looper next.
	handler->SetNextHandler(this);
}


bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == NULL || handler == this || handler->Looper() != this)
		return false;
	std::erase(fHandlers, handler);
	handler->_SetLooper(NULL);
	handler->SetNextHandler(NULL);
	// Otherwise _TargetFor() would keep choosing a handler that has left and may be deleted.
	if (fPreferredHandler == handler)
		fPreferredHandler = NULL;
	return true;
}


int32 BLooper::CountHandlers() const
{
	return (int32)fHandlers.size();
}


BHandler* BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= (int32)fHandlers.size())
		return NULL;
	return fHandlers[index];
}


int32 BLooper::IndexOf(BHandler* handler) const
{
	for (size_t i = 0; i < fHandlers.size(); i++) {
		if (fHandlers[i] == handler)
			return (int32)i;
	}
	return -1;
}


BHandler* BLooper::PreferredHandler() const
{
	return fPreferredHandler;
}


void BLooper::SetPreferredHandler(BHandler* handler)
{
	if (handler != NULL && handler->Looper() != this)
		return;
	fPreferredHandler = handler;
}


thread_id BLooper::Run()
{
	return _Start(&BLooper::_ThreadEntry);
}


void BLooper::Quit()
{
	// The platform asks for the lock; take it rather than race the loop.
	if (!IsLocked() && !Lock())
		return;

	if (!fRunCalled) {
		delete this;
		return;
	}
	if (find_thread(NULL) == fThread) {
		// Only marks the end: the rest of the current handler still runs, and messages left in the
		// queue are not dispatched.
		fTerminating = true;
		return;
	}
	_PostQuitAndWait();
}


bool BLooper::QuitRequested()
{
	return true;
}


bool BLooper::Lock()
{
	return _Lock(B_INFINITE_TIMEOUT) == B_OK;
}


void BLooper::Unlock()
{
	// The lock itself ignores an unlock from a thread that does not hold it.
	fLock->Unlock();
}


bool BLooper::IsLocked() const
{
	// Asked first because fLock is a member and must not be read once the looper is gone.
	if (!TokenSpace::Default().IsLooperAlive(this))
		return false;
	return fLock->IsLocked();
}


status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	return _Lock(timeout);
}


thread_id BLooper::LockingThread() const
{
	return fLock->LockingThread();
}


int32 BLooper::CountLocks() const
{
	return fLock->CountLocks();
}


thread_id BLooper::Thread() const
{
	return fThread;
}


team_id BLooper::Team() const
{
	return getpid();
}


BLooper* BLooper::LooperForThread(thread_id thread)
{
	return TokenSpace::Default().LooperForThread(thread);
}


void BLooper::_SetPulseRate(bigtime_t rate)
{
	fPulseRate = rate > 0 ? rate : 0;
	// The loop may be asleep until a time worked out from the old rate; waking it makes it read
	// the new one.
	fQueue->_Wake();
}


status_t BLooper::_Lock(bigtime_t timeout)
{
	return TokenSpace::Default().LockLooper(this, timeout);
}


thread_id BLooper::_Start(thread_func entry)
{
	if (fRunCalled)
		return B_NOT_ALLOWED;

	thread_id thread = spawn_thread(entry, Name() != NULL ? Name() : "BLooper",
		fPriority, this);
	if (thread < B_OK)
		return thread;

	// The thread id and flag are stored before the thread is resumed, so that Quit() called from
	// the first message already recognizes its own thread.
	fThread = thread;
	fRunCalled = true;
	TokenSpace::Default().SetLooperThread(_Token(), thread);
	resume_thread(thread);
	return thread;
}


void BLooper::_PostQuitAndWait()
{
	// Both may outlive the looper, which is deleted on its own thread.
	std::shared_ptr<BPrivate::LoopState> state = fLoopState;
	std::shared_ptr<BLocker> lock = fLock;
	thread_id thread = fThread;

	// Posted while the lock is still held; after the last Unlock() below the looper may delete
	// itself, so only the local copies are used from there on.
	PostMessage(kQuitLooper);
	if (lock->LockingThread() == find_thread(NULL)) {
		// The loop needs the lock to take the quit message, so a single level kept here would
		// block both threads. A count of 2 takes two unlocks.
		for (int32 count = lock->CountLocks(); count > 0; count--)
			lock->Unlock();
	}
	state->Wait();
	// Quit() returns once the thread has gone, not while it still ends:
	// a program that exits then must not race its last steps.
	BPrivate::Kernel::Default().Join(thread);
}


int32 BLooper::_ThreadEntry(void* looper)
{
	static_cast<BLooper*>(looper)->_Loop();
	return 0;
}


void BLooper::_Loop()
{
	std::shared_ptr<BPrivate::LoopState> state = fLoopState;
	bigtime_t rate = 0;
	bigtime_t nextPulse = 0;

	for (;;) {
		if (fPulseRate != rate) {
			rate = fPulseRate;
			nextPulse = system_time() + rate;
		}
		// Sleeps until a message comes or the earlier of the two times is reached. With the next
		// pulse at 2500000 and a wake-up at 2100000, it waits until 2100000.
		BMessage* message = fQueue->_WaitNextMessage(
			std::min(rate > 0 ? nextPulse : B_INFINITE_TIMEOUT, fWakeUp.load()));

		if (system_time() >= fWakeUp) {
			Lock();
			// Reset before the call, so that _WakeUpReached() can set the next time without losing
			// it.
			fWakeUp = B_INFINITE_TIMEOUT;
			_WakeUpReached();
			Unlock();
		}

		// One pulse at most waits in the queue, however slow the handler.
		if (rate > 0 && system_time() >= nextPulse) {
			if (fQueue->FindMessage(B_PULSE) == NULL)
				PostMessage(B_PULSE);
			// Counts from now, so missed pulses are not made up: at a rate of 500000, a pulse due
			// at 2500000 but noticed at 4000000 puts the next at 4500000.
			nextPulse = system_time() + rate;
		}
		if (message == NULL)
			continue;

		Lock();
		fCurrentMessage = message;
		if (message->what == kQuitLooper) {
			fTerminating = true;
		} else {
			// No handler is found when the target is no longer there; the message is then deleted
			// without dispatch.
			BHandler* handler = _TargetFor(message);
			if (handler != NULL)
				DispatchMessage(message, handler);
		}
		// Deletes the field and not the local pointer, since a handler may have detached the
		// message.
		delete fCurrentMessage;
		fCurrentMessage = NULL;

		if (fTerminating)
			break;
		Unlock();
	}

	// The lock is held here, as Quit() would hold it.
	TokenSpace::Default().SetLooperThread(_Token(), -1);
	if (fDeletesItself)
		delete this;
	else
		Unlock();
	// Uses the local copy, as the looper may be deleted by now. It comes last, so a thread in
	// _PostQuitAndWait() goes on only after the deletion.
	state->Finish();
}


BHandler* BLooper::_TargetFor(BMessage* message)
{
	const auto& delivery = message->fDelivery;
	if (delivery == NULL || delivery->fTarget == BPrivate::kPreferredTarget)
		return fPreferredHandler != NULL ? fPreferredHandler : this;
	return TokenSpace::Default().HandlerFor(_Token(), delivery->fTarget);
}


status_t BLooper::_PostCopy(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == NULL)
		return B_BAD_VALUE;
	// A handler of another looper is refused, as it would run under the wrong lock.
	if (handler != NULL && handler->Looper() != this)
		return B_MISMATCHED_VALUES;

	BMessenger target;
	target._SetTo(this, handler);
	auto delivery = std::make_shared<BPrivate::MessageDelivery>();
	delivery->fReturnAddress = replyTo != NULL ? BMessenger(replyTo) : be_app_messenger;
	return target._Deliver(*message, std::move(delivery), NULL, 0);
}
