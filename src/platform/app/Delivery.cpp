/*
 * Takes replies back to the sender of a message. A delivered message has a MessageDelivery, and
 * its reply goes one of two ways: into the ReplySlot a blocked sender waits on, or, without a
 * slot, as an ordinary message to the return address. The reply gets a delivery of its own, so it
 * can be answered in turn.
 */
#include <app/Delivery.h>

#include <chrono>

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/TokenSpace.h>
#include <kernel/OS.h>

namespace BPrivate {

void ReplySlot::Answer(std::unique_ptr<BMessage> reply)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fHasAnswer)
		return;
	fReply = std::move(reply);
	fHasAnswer = true;
	fAnswered.notify_all();
}


status_t ReplySlot::Wait(bigtime_t timeout, std::unique_ptr<BMessage>* reply)
{
	std::unique_lock<std::mutex> guard(fMutex);
	// Testing the flag means that an answer given before the wait is found at once and a spurious
	// wake-up waits on. The timeout is relative: 50000 gives up after 50 milliseconds.
	auto answered = [this] { return fHasAnswer; };
	if (timeout == B_INFINITE_TIMEOUT)
		fAnswered.wait(guard, answered);
	else if (!fAnswered.wait_for(guard, std::chrono::microseconds(timeout), answered))
		return B_TIMED_OUT;
	*reply = std::move(fReply);
	return B_OK;
}


MessageDelivery::MessageDelivery()
	:
	fTarget(kPreferredTarget),
	fReplied(false),
	fIsReply(false)
{
}


MessageDelivery::~MessageDelivery()
{
	// Without this answer a sender with an infinite timeout would stay blocked after its message
	// was dropped.
	if (fReplySlot != NULL && !fReplied)
		fReplySlot->Answer(std::make_unique<BMessage>(B_NO_REPLY));
}

}	// namespace BPrivate

using BPrivate::MessageDelivery;


status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}


status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	if (reply == NULL)
		return B_BAD_VALUE;
	if (fDelivery == NULL)
		return B_BAD_REPLY;

	std::shared_ptr<MessageDelivery> answer = _ReplyDelivery();
	answer->fReturnAddress = replyTo != NULL ? BMessenger(replyTo) : be_app_messenger;

	if (fDelivery->fReplySlot != NULL)
		return _AnswerWaitingSender(*reply, std::move(answer));
	if (!fDelivery->fReturnAddress.IsValid())
		return B_BAD_REPLY;
	return fDelivery->fReturnAddress._Deliver(*reply, std::move(answer), NULL, 0);
}


status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply,
	bigtime_t sendTimeout, bigtime_t replyTimeout)
{
	if (reply == NULL || replyToReply == NULL)
		return B_BAD_VALUE;
	if (fDelivery == NULL)
		return B_BAD_REPLY;

	std::shared_ptr<MessageDelivery> answer = _ReplyDelivery();

	if (fDelivery->fReplySlot == NULL) {
		if (!fDelivery->fReturnAddress.IsValid())
			return B_BAD_REPLY;
		return fDelivery->fReturnAddress._Deliver(*reply, std::move(answer),
			replyToReply, replyTimeout);
	}

	// The roles swap here: this thread now waits, on a new slot that travels with the answer. If
	// the other side drops the answer without replying, the slot gets B_NO_REPLY and this call
	// still returns B_OK.
	auto slot = std::make_shared<BPrivate::ReplySlot>();
	answer->fReplySlot = slot;
	status_t status = _AnswerWaitingSender(*reply, std::move(answer));
	if (status != B_OK)
		return status;

	std::unique_ptr<BMessage> got;
	status = slot->Wait(replyTimeout, &got);
	if (status != B_OK)
		return status;
	*replyToReply = *got;
	// Moved so that the caller can answer this message too; left in got, the delivery could end
	// here and answer B_NO_REPLY to a waiting sender.
	replyToReply->fDelivery = std::move(got->fDelivery);
	return B_OK;
}


// What travels with a reply to this message: that it is one, and a copy
// of this message as the one it answers.
std::shared_ptr<MessageDelivery> BMessage::_ReplyDelivery() const
{
	auto answer = std::make_shared<MessageDelivery>();
	answer->fIsReply = true;
	answer->fPrevious = std::make_unique<BMessage>(*this);
	return answer;
}


// Hands a copy of reply to the sender that waits for it; a message is
// answered once.
status_t BMessage::_AnswerWaitingSender(const BMessage& reply,
	std::shared_ptr<MessageDelivery> answer)
{
	if (fDelivery->fReplied)
		return B_DUPLICATE_REPLY;
	// Marks the delivery as answered, so its destructor adds no B_NO_REPLY and a second reply gets
	// B_DUPLICATE_REPLY.
	fDelivery->fReplied = true;
	auto copy = std::make_unique<BMessage>(reply);
	copy->fDelivery = std::move(answer);
	fDelivery->fReplySlot->Answer(std::move(copy));
	return B_OK;
}


BMessenger BMessage::ReturnAddress() const
{
	return fDelivery != NULL ? fDelivery->fReturnAddress : BMessenger();
}


bool BMessage::IsSourceWaiting() const
{
	return fDelivery != NULL && fDelivery->fReplySlot != NULL && !fDelivery->fReplied;
}


bool BMessage::WasDelivered() const
{
	return fDelivery != NULL;
}


bool BMessage::IsReply() const
{
	return fDelivery != NULL && fDelivery->fIsReply;
}


const BMessage* BMessage::Previous() const
{
	return fDelivery != NULL ? fDelivery->fPrevious.get() : NULL;
}
