#ifndef _APP_MESSENGER_H
#define _APP_MESSENGER_H

#include <memory>

#include <kernel/OS.h>
#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate { class MessageDelivery; }

// An address of a handler in a looper of this process. It holds tokens, not
// pointers: once its target is gone it answers B_BAD_HANDLER.
class BMessenger {
public:
							BMessenger();
	// The running application with this signature; *result is
	// B_BAD_VALUE when there is none in this process.
							BMessenger(const char* signature, team_id team = -1,
								status_t* result = NULL);
	// handler in its looper; with a NULL handler, looper's preferred handler.
							BMessenger(const BHandler* handler,
								const BLooper* looper = NULL,
								status_t* result = NULL);
							BMessenger(const BMessenger& other);
							~BMessenger();

			BMessenger&		operator=(const BMessenger& other);
			bool			operator==(const BMessenger& other) const;
			bool			operator!=(const BMessenger& other) const;
			bool			operator<(const BMessenger& other) const;

			bool			IsValid() const;
			bool			IsTargetLocal() const;
			team_id			Team() const;

	// The target handler (NULL when the target is the preferred handler)
	// and its looper, if they are alive; only safe to use with the looper
	// locked.
			BHandler*		Target(BLooper** looper) const;
			bool			LockTarget() const;
			status_t		LockTargetWithTimeout(bigtime_t timeout) const;

	// The message is copied; the caller keeps it. The queue has no bound,
	// so delivery never waits and the delivery timeout is never reached.
			status_t		SendMessage(uint32 command,
								BHandler* replyTo = NULL) const;
			status_t		SendMessage(BMessage* message,
								BHandler* replyTo = NULL,
								bigtime_t timeout = B_INFINITE_TIMEOUT) const;
			status_t		SendMessage(BMessage* message, BMessenger replyTo,
								bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Waits for the reply. A target that is deleted without answering gives
	// a B_NO_REPLY reply; a send to the calling thread's own looper answers
	// B_WOULD_BLOCK, since it could never be handled.
			status_t		SendMessage(uint32 command, BMessage* reply) const;
			status_t		SendMessage(BMessage* message, BMessage* reply,
								bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
								bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

private:
	friend class BMessage;
	friend class BApplication;
	friend class BLooper;

			status_t		_SetTo(const BLooper* looper, const BHandler* handler);
	// Queues a copy of message, carrying delivery, at the target; with a
	// reply, waits up to replyTimeout for the answer.
			status_t		_Deliver(const BMessage& message,
								std::shared_ptr<BPrivate::MessageDelivery> delivery,
								BMessage* reply, bigtime_t replyTimeout) const;

			int32			fLooperToken;
			int32			fHandlerToken;	// kPreferredTarget: the looper's preferred one
			team_id			fTeam;
};

#endif
