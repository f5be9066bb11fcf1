#ifndef _APP_MESSAGE_QUEUE_H
#define _APP_MESSAGE_QUEUE_H

#include <condition_variable>
#include <deque>
#include <mutex>

#include <support/SupportDefs.h>

class BMessage;

// A looper's queue of messages in arrival order. It owns what it holds.
class BMessageQueue {
public:
							BMessageQueue();
	virtual					~BMessageQueue();

			void			AddMessage(BMessage* message);
	// Takes the message out without deleting it.
			bool			RemoveMessage(BMessage* message);

			int32			CountMessages() const;
			bool			IsEmpty() const;

			BMessage*		FindMessage(int32 index) const;
			BMessage*		FindMessage(uint32 what, int32 index = 0) const;

	// Holds the queue still across several calls.
			bool			Lock();
			void			Unlock();

	// Takes out the first message, or NULL when there is none.
			BMessage*		NextMessage();

private:
	friend class BLooper;

	// Waits until a message is there or the deadline (system_time()) has
	// passed or Wake() is called; NULL when none came.
			BMessage*		_WaitNextMessage(bigtime_t deadline);
			void			_Wake();

	mutable	std::recursive_mutex fMutex;
			std::condition_variable_any fChanged;
			std::deque<BMessage*> fMessages;	// owned
			bool			fWoken;
};

#endif
