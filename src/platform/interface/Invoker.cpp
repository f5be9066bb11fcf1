/*
 * Holds a model message, a target and a reply handler, and sends the message through a BMessenger
 * when invoked. SetMessage and SetTarget prepare the state that Invoke reads. InvokeNotify puts a
 * kind in place around Invoke, which an override can read through InvokeKind.
 */
#include <interface/Invoker.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>


BInvoker::BInvoker()
	:
	fMessage(NULL),
	fReplyTo(NULL),
	fTimeout(B_INFINITE_TIMEOUT),
	fNotifyKind(B_CONTROL_INVOKED),
	fNotifying(false)
{
}


BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	BInvoker()
{
	fMessage = message;
	// During construction this call reaches BInvoker's own SetTarget, not an override in a derived
	// class.
	SetTarget(handler, looper);
}


BInvoker::BInvoker(BMessage* message, BMessenger target)
	:
	BInvoker()
{
	fMessage = message;
	fMessenger = target;
}


BInvoker::~BInvoker()
{
	delete fMessage;
}


status_t BInvoker::SetMessage(BMessage* message)
{
	// Setting the current message again must not delete it, or fMessage would dangle. With a
	// different one, pointers obtained earlier from Message() become invalid.
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}


BMessage* BInvoker::Message() const
{
	return fMessage;
}


uint32 BInvoker::Command() const
{
	return fMessage != NULL ? fMessage->what : 0;
}


status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// Cleared first, so that a failure below leaves no target instead of the former one.
	fMessenger = BMessenger();
	if (handler == NULL && looper == NULL)
		return B_OK;
	status_t result = B_OK;
	BMessenger messenger(handler, looper, &result);
	if (result == B_OK)
		fMessenger = messenger;
	return result;
}


status_t BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	return B_OK;
}


bool BInvoker::IsTargetLocal() const
{
	return fMessenger.IsTargetLocal();
}


BHandler* BInvoker::Target(BLooper** looper) const
{
	return fMessenger.Target(looper);
}


BMessenger BInvoker::Messenger() const
{
	return fMessenger;
}


status_t BInvoker::SetHandlerForReply(BHandler* handler)
{
	fReplyTo = handler;
	return B_OK;
}


BHandler* BInvoker::HandlerForReply() const
{
	return fReplyTo;
}


status_t BInvoker::Invoke(BMessage* message)
{
	if (message == NULL)
		message = fMessage;
	if (message == NULL)
		return B_BAD_VALUE;
	return fMessenger.SendMessage(message, fReplyTo, fTimeout);
}


bool BInvoker::CopyForInvoke(BMessage* message, const void* source, BMessage* copy) const
{
	if (message == NULL)
		message = fMessage;
	if (message == NULL)
		return false;
	*copy = *message;
	// Only the copy gets the two fields, so the model message does not gather another pair with
	// each invocation.
	copy->AddInt64("when", system_time());
	copy->AddPointer("source", source);
	return true;
}


status_t BInvoker::InvokeNotify(BMessage* message, uint32 kind)
{
	BeginInvokeNotify(kind);
	status_t result = Invoke(message);
	EndInvokeNotify();
	return result;
}


status_t BInvoker::SetTimeout(bigtime_t timeout)
{
	fTimeout = timeout;
	return B_OK;
}


bigtime_t BInvoker::Timeout() const
{
	return fTimeout;
}


uint32 BInvoker::InvokeKind(bool* notify)
{
	if (notify != NULL)
		*notify = fNotifying;
	return fNotifyKind;
}


void BInvoker::BeginInvokeNotify(uint32 kind)
{
	fNotifyKind = kind;
	fNotifying = true;
}


void BInvoker::EndInvokeNotify()
{
	// Goes back to the defaults, not to an enclosing kind: once a nested InvokeNotify ends, the
	// rest of the outer one reads B_CONTROL_INVOKED and false.
	fNotifyKind = B_CONTROL_INVOKED;
	fNotifying = false;
}
