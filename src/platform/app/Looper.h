#ifndef _APP_LOOPER_H
#define _APP_LOOPER_H

#include <atomic>
#include <memory>
#include <vector>

#include <app/Handler.h>
#include <kernel/OS.h>
#include <support/SupportDefs.h>

class BLocker;
class BMessage;
class BMessageQueue;

namespace BPrivate { struct LoopState; }

// The platform's default port capacity, kept for the constructor's shape;
// the queue here has no bound.
#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// A thread, a message queue and one recursive lock. Messages are handled
// one at a time, in the order they came, on the looper's thread with the
// lock held.
class BLooper : public BHandler {
public:
							BLooper(const char* name = NULL,
								int32 priority = B_NORMAL_PRIORITY,
								int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	// Deletes the handlers' tie to the looper, not the handlers.
	virtual					~BLooper();

	// The message is copied; the caller keeps it. Without a handler the
	// message goes to the preferred handler (or the looper itself); replies
	// go to replyTo, or to the application when it is NULL.
			status_t		PostMessage(uint32 command);
			status_t		PostMessage(BMessage* message);
			status_t		PostMessage(uint32 command, BHandler* handler,
								BHandler* replyTo = NULL);
			status_t		PostMessage(BMessage* message, BHandler* handler,
								BHandler* replyTo = NULL);

	// B_QUIT_REQUESTED asks QuitRequested() and quits when it agrees; every
	// other message goes to handler->MessageReceived().
	virtual	void			DispatchMessage(BMessage* message, BHandler* handler);
	virtual	void			MessageReceived(BMessage* message);

	// The message being dispatched, owned by the looper unless detached.
			BMessage*		CurrentMessage() const;
			BMessage*		DetachCurrentMessage();
			BMessageQueue*	MessageQueue() const;
			bool			IsMessageWaiting() const;

			void			AddHandler(BHandler* handler);
			bool			RemoveHandler(BHandler* handler);
			int32			CountHandlers() const;
			BHandler*		HandlerAt(int32 index) const;
			int32			IndexOf(BHandler* handler) const;

			BHandler*		PreferredHandler() const;
			void			SetPreferredHandler(BHandler* handler);

	// Starts the looper's thread, named after the looper; answers its id.
	// A new looper is not locked; the loop handles its first message as
	// soon as the lock is free.
	virtual	thread_id		Run();
	// From the looper's thread: the loop ends after the current message and
	// the looper deletes itself. From another thread (lock held): the lock
	// is given up, the looper handles what is queued, ends and is deleted
	// before Quit() returns. A looper that never ran is deleted at once.
	virtual	void			Quit();
	virtual	bool			QuitRequested();

	// Lock() checks that the looper still exists, as the platform does;
	// to reach a looper that may be gone, lock it through a BMessenger.
			bool			Lock();
			void			Unlock();
			bool			IsLocked() const;
			status_t		LockWithTimeout(bigtime_t timeout);
			thread_id		LockingThread() const;
			int32			CountLocks() const;

			thread_id		Thread() const;
			team_id			Team() const;
	static	BLooper*		LooperForThread(thread_id thread);

private:
	friend class BApplication;
	friend class BMessenger;
	friend class BHandler;
	friend class BWindow;

	// Loopers whose thread runs at a pulse rate get B_PULSE at that rate
	// while their queue is otherwise idle; 0 turns it off.
			void			_SetPulseRate(bigtime_t rate);
	// A time at which the loop wakes for work of the looper's own (a
	// window's next update pass) and calls _WakeUpReached() with the lock
	// held; B_INFINITE_TIMEOUT for none. Set from the looper's thread
	// only, so that the loop waits for exactly what was set.
			void			_SetWakeUp(bigtime_t when) { fWakeUp = when; }
			bool			_HasWakeUp() const { return fWakeUp != B_INFINITE_TIMEOUT; }
	virtual	void			_WakeUpReached() {}

			status_t		_Lock(bigtime_t timeout);
	// Spawns and resumes the looper's thread running entry.
			thread_id		_Start(thread_func entry);
	// Queues the loop's end behind what is waiting, gives up this thread's
	// hold of the lock and waits until the loop has ended.
			void			_PostQuitAndWait();
			void			_Loop();
	static	int32			_ThreadEntry(void* looper);
			BHandler*		_TargetFor(BMessage* message);
			status_t		_PostCopy(BMessage* message, BHandler* handler,
								BHandler* replyTo);

			std::shared_ptr<BLocker> fLock;
			std::shared_ptr<BPrivate::LoopState> fLoopState;
			std::shared_ptr<BMessageQueue> fQueue;	// messengers may hold it briefly
			std::vector<BHandler*> fHandlers;	// not owned
			BHandler*		fPreferredHandler;	// not owned
			BMessage*		fCurrentMessage;	// owned until detached
			thread_id		fThread;
			int32			fPriority;
			bool			fRunCalled;
			bool			fTerminating;
			bool			fDeletesItself;		// false for the application
			std::atomic<bigtime_t> fPulseRate;
			std::atomic<bigtime_t> fWakeUp;
};

#endif
