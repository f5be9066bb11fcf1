#ifndef _APP_HANDLER_H
#define _APP_HANDLER_H

#include <string>

#include <support/Archivable.h>
#include <support/SupportDefs.h>

class BLooper;
class BMessage;

// A receiver of messages inside a looper. Every handler carries a token, so
// that messengers can tell a live target from a deleted one.
class BHandler : public BArchivable {
public:
							BHandler(const char* name = NULL);
							BHandler(BMessage* archive);
	virtual					~BHandler();

	static	BArchivable*	Instantiate(BMessage* archive);
	// Stores the name in "_name".
	virtual	status_t		Archive(BMessage* into, bool deep = true) const;

	// Passes the message to the next handler; the last one in the chain
	// drops it.
	virtual	void			MessageReceived(BMessage* message);

			BLooper*		Looper() const;

			void			SetName(const char* name);
			const char*		Name() const;

	virtual	void			SetNextHandler(BHandler* handler);
			BHandler*		NextHandler() const;

	// Locks the looper the handler belongs to, and checks that it still
	// belongs to it once the lock is held.
			bool			LockLooper();
			status_t		LockLooperWithTimeout(bigtime_t timeout);
			void			UnlockLooper();

private:
	friend class BLooper;
	friend class BMessenger;

			void			_SetLooper(BLooper* looper);
			int32			_Token() const { return fToken; }

			std::string		fName;
			bool			fHasName;
			BLooper*		fLooper;		// not owned
			BHandler*		fNextHandler;	// not owned
			int32			fToken;
};

#endif
