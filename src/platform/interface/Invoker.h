#ifndef _INTERFACE_INVOKER_H
#define _INTERFACE_INVOKER_H

#include <app/AppDefs.h>
#include <app/Messenger.h>
#include <kernel/OS.h>
#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// Sends a model message to a target when something happens: a control is
// clicked, a menu item chosen. The invoker owns its model message and sends
// copies of it.
class BInvoker {
public:
							BInvoker();
							// Takes over message.
							BInvoker(BMessage* message, const BHandler* handler,
								const BLooper* looper = NULL);
							BInvoker(BMessage* message, BMessenger target);
	virtual					~BInvoker();

	// Takes over message (NULL: none); the old one is deleted.
	virtual	status_t		SetMessage(BMessage* message);
			BMessage*		Message() const;
	// The model message's what, 0 without one.
			uint32			Command() const;

	// handler in its looper, or the looper's preferred handler when handler
	// is NULL. B_BAD_HANDLER when the handler belongs to no looper; the
	// target is then unset, as it is when both are NULL.
	virtual	status_t		SetTarget(const BHandler* handler, const BLooper* looper = NULL);
	virtual	status_t		SetTarget(BMessenger messenger);
			bool			IsTargetLocal() const;
	// The target handler and its looper, when they live in this process.
			BHandler*		Target(BLooper** looper = NULL) const;
			BMessenger		Messenger() const;

	// Replies to the sent messages go to handler (NULL: the application).
	virtual	status_t		SetHandlerForReply(BHandler* handler);
			BHandler*		HandlerForReply() const;

	// Sends message (NULL: a copy of the model message) to the target.
	// B_BAD_VALUE when there is nothing to send or no target, B_BAD_HANDLER
	// when the target is gone.
	virtual	status_t		Invoke(BMessage* message = NULL);
	// Invoke() while InvokeKind() answers kind, so that an overridden Invoke
	// can tell why it was called.
			status_t		InvokeNotify(BMessage* message, uint32 kind = B_CONTROL_INVOKED);

			status_t		SetTimeout(bigtime_t timeout);
			bigtime_t		Timeout() const;

protected:
	// What a control, a list or a menu item sends: a copy of message (NULL:
	// the model message) with "when" (int64, system_time()) and "source"
	// (pointer) added. False when there is no message to copy.
			bool			CopyForInvoke(BMessage* message, const void* source,
								BMessage* copy) const;
	// B_CONTROL_INVOKED unless inside InvokeNotify; *notify tells which.
			uint32			InvokeKind(bool* notify = NULL);
			void			BeginInvokeNotify(uint32 kind = B_CONTROL_INVOKED);
			void			EndInvokeNotify();

private:
							BInvoker(const BInvoker&) = delete;
			BInvoker&		operator=(const BInvoker&) = delete;

			BMessage*		fMessage;		// owned
			BMessenger		fMessenger;
			BHandler*		fReplyTo;		// not owned
			bigtime_t		fTimeout;
			uint32			fNotifyKind;
			bool			fNotifying;
};

#endif
