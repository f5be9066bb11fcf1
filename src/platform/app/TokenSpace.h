#ifndef _APP_TOKEN_SPACE_H
#define _APP_TOKEN_SPACE_H

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include <support/SupportDefs.h>

class BHandler;
class BLocker;
class BLooper;
class BMessageQueue;

namespace BPrivate {

const int32 kNoToken = -1;
const int32 kPreferredTarget = -2;

// Every live handler by token, every live looper by token and by pointer,
// and every running looper by thread. Messengers and locks go through it so
// that a deleted target is recognized instead of touched.
class TokenSpace {
public:
	static	TokenSpace&		Default();

			int32			AddHandler(BHandler* handler);
			void			RemoveHandler(int32 token);
			void			SetHandlerLooper(int32 token, BLooper* looper);

			void			AddLooper(int32 token, BLooper* looper,
								std::shared_ptr<BLocker> lock,
								std::shared_ptr<BMessageQueue> queue);
			void			RemoveLooper(int32 token);
			void			SetLooperThread(int32 token, thread_id thread);

	// NULL when the token names no live looper (or handler of that looper).
			BLooper*		LooperFor(int32 looperToken) const;
			BHandler*		HandlerFor(int32 looperToken, int32 handlerToken) const;
			BLooper*		LooperForThread(thread_id thread) const;
			bool			IsLooperAlive(const BLooper* looper) const;
	// The token of a live handler, found by its address without touching
	// it (kNoToken when none lives there), and whether a token still names a
	// live handler; a kit that remembers handlers it does not own tells a
	// deleted one by these.
			int32			HandlerToken(const BHandler* handler) const;
			bool			IsHandlerAlive(int32 handlerToken) const;
			thread_id		LooperThread(int32 looperToken) const;
			std::shared_ptr<BMessageQueue> QueueFor(int32 looperToken) const;

	// Locks a live looper; B_BAD_VALUE when it is gone (also when it went
	// while this thread waited for its lock).
			status_t		LockLooper(const BLooper* looper, bigtime_t timeout);
			status_t		LockLooper(int32 looperToken, bigtime_t timeout);

private:
	struct HandlerEntry {
		BHandler*		handler;
		BLooper*		looper;		// the looper the handler belongs to
	};

	struct LooperEntry {
		BLooper*		looper;
		std::shared_ptr<BLocker> lock;
		std::shared_ptr<BMessageQueue> queue;
		thread_id		thread;
	};

			status_t		_Lock(int32 looperToken, std::shared_ptr<BLocker> lock,
								bigtime_t timeout);
			bool			_LockRemembered(int32 looperToken, const BLooper* looper);
			void			_Remember(int32 looperToken, const LooperEntry& entry);

	mutable	std::mutex		fMutex;
	// Counts every looper removal, so that a thread's remembered locks
	// (TokenSpace.cpp) can tell without fMutex that their loopers live on.
			std::atomic<uint64> fRemovals = 0;
			int32			fNextToken = 1;
			std::map<int32, HandlerEntry> fHandlers;
			std::map<int32, LooperEntry> fLoopers;
			std::map<const BLooper*, int32> fLooperTokens;
			std::map<thread_id, BLooper*> fThreads;
};

}	// namespace BPrivate

#endif
