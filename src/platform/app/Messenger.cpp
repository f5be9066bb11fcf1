/*
 * Addresses a handler by looper token, handler token and process id, and posts messages to it. The
 * constructors that take a target go through _SetTo(), which turns pointers into tokens; later
 * calls look the tokens up in TokenSpace::Default(), so a messenger may outlive its target. The
 * SendMessage() overloads all end in _Deliver(), which queues a copy with its delivery record and,
 * when a reply is wanted, blocks on a slot shared with that record.
 */
#include <app/Messenger.h>

#include <strings.h>
#include <unistd.h>

#include <app/Application.h>
#include <app/Delivery.h>
#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Queue.h>
#include <app/TokenSpace.h>

using BPrivate::kNoToken;
using BPrivate::kPreferredTarget;
using BPrivate::TokenSpace;

BMessenger::BMessenger()
	:
	fLooperToken(kNoToken),
	fHandlerToken(kNoToken),
	fTeam(-1)
{
}


BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
	:
	BMessenger()
{
	status_t status = B_BAD_VALUE;
	BApplication* app = be_app;
	// A negative team means no particular one; a team that is given must be this process. Case
	// does not matter in the signature.
	if (signature != NULL && app != NULL && (team < 0 || team == getpid())
		&& strcasecmp(signature, app->Signature()) == 0)
		status = _SetTo(app, NULL);
	if (result != NULL)
		*result = status;
}


BMessenger::BMessenger(const BHandler* handler, const BLooper* looper,
	status_t* result)
	:
	BMessenger()
{
	status_t status = _SetTo(looper, handler);
	if (result != NULL)
		*result = status;
}


BMessenger::BMessenger(const BMessenger& other) = default;


BMessenger::~BMessenger()
{
}


BMessenger& BMessenger::operator=(const BMessenger& other) = default;


bool BMessenger::operator==(const BMessenger& other) const
{
	return fLooperToken == other.fLooperToken
		&& fHandlerToken == other.fHandlerToken && fTeam == other.fTeam;
}


bool BMessenger::operator!=(const BMessenger& other) const
{
	return !(*this == other);
}


bool BMessenger::operator<(const BMessenger& other) const
{
	// Orders by team, then looper, then handler, so it agrees with operator==. With equal teams,
	// tokens (3, 9) come before (4, 1), because the looper decides first.
	if (fTeam != other.fTeam)
		return fTeam < other.fTeam;
	if (fLooperToken != other.fLooperToken)
		return fLooperToken < other.fLooperToken;
	return fHandlerToken < other.fHandlerToken;
}


bool BMessenger::IsValid() const
{
	if (fLooperToken == kNoToken)
		return false;
	// A preferred target needs only a living looper. The answer can be out of date as soon as it
	// is given, which is why _Deliver() still checks the queue it gets.
	if (fHandlerToken == kPreferredTarget)
		return TokenSpace::Default().LooperFor(fLooperToken) != NULL;
	return TokenSpace::Default().HandlerFor(fLooperToken, fHandlerToken) != NULL;
}


bool BMessenger::IsTargetLocal() const
{
	return fTeam == getpid();
}


team_id BMessenger::Team() const
{
	return fTeam;
}


BHandler* BMessenger::Target(BLooper** looper) const
{
	BLooper* targetLooper = TokenSpace::Default().LooperFor(fLooperToken);
	BHandler* handler = NULL;
	// A NULL result has two meanings that only *looper tells apart: set for a preferred target,
	// NULL when the looper or the named handler is gone.
	if (targetLooper != NULL && fHandlerToken != kPreferredTarget) {
		handler = TokenSpace::Default().HandlerFor(fLooperToken, fHandlerToken);
		if (handler == NULL)
			targetLooper = NULL;
	}
	if (looper != NULL)
		*looper = targetLooper;
	return handler;
}


bool BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	// The handler token plays no part here. Success means the looper is locked, so ask Target()
	// afterwards whether the handler still exists.
	if (fLooperToken == kNoToken)
		return B_BAD_VALUE;
	return TokenSpace::Default().LockLooper(fLooperToken, timeout);
}


status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}


status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo,
	bigtime_t timeout) const
{
	return SendMessage(message,
		replyTo != NULL ? BMessenger(replyTo) : be_app_messenger, timeout);
}


status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo,
	bigtime_t timeout) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	auto delivery = std::make_shared<BPrivate::MessageDelivery>();
	delivery->fReturnAddress = replyTo;
	return _Deliver(*message, std::move(delivery), NULL, 0);
}


status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}


status_t BMessenger::SendMessage(BMessage* message, BMessage* reply,
	bigtime_t deliveryTimeout, bigtime_t replyTimeout) const
{
	if (message == NULL || reply == NULL)
		return B_BAD_VALUE;
	return _Deliver(*message, std::make_shared<BPrivate::MessageDelivery>(),
		reply, replyTimeout);
}


status_t BMessenger::_SetTo(const BLooper* looper, const BHandler* handler)
{
	// Cleared first, so that each error return below leaves an invalid messenger, not a half-set
	// one.
	fLooperToken = kNoToken;
	fHandlerToken = kNoToken;
	fTeam = -1;

	if (handler != NULL) {
		BLooper* handlerLooper = handler->Looper();
		if (handlerLooper == NULL)
			return B_BAD_HANDLER;
		if (looper != NULL && looper != handlerLooper)
			return B_MISMATCHED_VALUES;
		looper = handlerLooper;
	}
	if (looper == NULL)
		return B_BAD_VALUE;

	fLooperToken = looper->_Token();
	fHandlerToken = handler != NULL ? handler->_Token() : kPreferredTarget;
	fTeam = getpid();
	return B_OK;
}


status_t BMessenger::_Deliver(const BMessage& message,
	std::shared_ptr<BPrivate::MessageDelivery> delivery, BMessage* reply,
	bigtime_t replyTimeout) const
{
	if (fLooperToken == kNoToken)
		return B_BAD_VALUE;
	if (!IsValid())
		return B_BAD_HANDLER;

	// The looper's own thread would wait for a reply only it could give.
	TokenSpace& space = TokenSpace::Default();
	if (reply != NULL && space.LooperThread(fLooperToken) == find_thread(NULL))
		return B_WOULD_BLOCK;

	// Shared by this thread and the delivery, so the slot outlives whichever lets go first. After
	// a timeout a late answer finds the slot, never the caller's reply, which may be gone by then.
	std::shared_ptr<BPrivate::ReplySlot> slot;
	if (reply != NULL) {
		slot = std::make_shared<BPrivate::ReplySlot>();
		delivery->fReplySlot = slot;
	}
	delivery->fTarget = fHandlerToken;

	// The shared pointer keeps the queue alive during the post even if the looper goes away now;
	// NULL means it went after IsValid().
	std::shared_ptr<BMessageQueue> queue = space.QueueFor(fLooperToken);
	if (queue == NULL)
		return B_BAD_HANDLER;
	BMessage* copy = new BMessage(message);
	copy->fDelivery = std::move(delivery);
	// From here on the queue owns the copy and the looper may already be handling it, so the
	// delivery had to be complete and copy must not be touched again.
	queue->AddMessage(copy);
	// Let go before waiting: this reference would otherwise keep the queue of a deleted looper
	// alive, with the very message whose answer is awaited.
	queue.reset();

	if (reply == NULL)
		return B_OK;

	std::unique_ptr<BMessage> answer;
	status_t status = slot->Wait(replyTimeout, &answer);
	if (status != B_OK)
		return status;
	*reply = *answer;
	reply->fDelivery = std::move(answer->fDelivery);
	return B_OK;
}
