#ifndef _APP_DELIVERY_H
#define _APP_DELIVERY_H

#include <condition_variable>
#include <memory>
#include <mutex>

#include <app/Messenger.h>
#include <support/SupportDefs.h>

class BMessage;

namespace BPrivate {

// Where a sender that waits for a reply gets it. The first answer counts.
class ReplySlot {
public:
			void			Answer(std::unique_ptr<BMessage> reply);
	// B_TIMED_OUT when no answer came in time.
			status_t		Wait(bigtime_t timeout, std::unique_ptr<BMessage>* reply);

private:
			std::mutex		fMutex;
			std::condition_variable fAnswered;
			std::unique_ptr<BMessage> fReply;
			bool			fHasAnswer = false;
};

// What a message knows of its way: the handler it goes to, where replies go,
// and the sender waiting for one. A message that dies unanswered while its
// sender waits answers B_NO_REPLY.
class MessageDelivery {
public:
							MessageDelivery();
							~MessageDelivery();

			int32			fTarget;			// handler token or kPreferredTarget
			BMessenger		fReturnAddress;
			std::shared_ptr<ReplySlot> fReplySlot;	// set while the sender waits
			bool			fReplied;
			bool			fIsReply;
			std::unique_ptr<BMessage> fPrevious;	// the message this one answers
};

}	// namespace BPrivate

#endif
