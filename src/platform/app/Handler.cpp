/*
 * Gives each handler a token in the TokenSpace for as long as it lives, and ties it to at most one
 * looper at a time. The looper sets that tie through _SetLooper(), which also updates the token's
 * entry. Messages a handler does not take travel along the next-handler chain, and locking goes
 * through the TokenSpace to the looper.
 */
#include <app/Handler.h>

#include <app/Looper.h>
#include <app/Message.h>
#include <app/TokenSpace.h>

using BPrivate::TokenSpace;

BHandler::BHandler(const char* name)
	:
	fName(name != NULL ? name : ""),
	fHasName(name != NULL),
	fLooper(NULL),
	fNextHandler(NULL),
	fToken(TokenSpace::Default().AddHandler(this))
{
}


BHandler::BHandler(BMessage* archive)
	:
	BArchivable(archive),
	fHasName(false),
	fLooper(NULL),
	fNextHandler(NULL),
	fToken(TokenSpace::Default().AddHandler(this))
{
	const char* name = NULL;
	if (archive != NULL && archive->FindString("_name", &name) == B_OK) {
		fName = name;
		fHasName = true;
	}
}


BHandler::~BHandler()
{
	// A looper is a handler of its own; it has cut that tie already.
	if (fLooper != NULL && fLooper != this && LockLooper()) {
		// Kept because RemoveHandler() clears fLooper, and the lock still has to be given up
		// afterwards.
		BLooper* looper = fLooper;
		looper->RemoveHandler(this);
		looper->Unlock();
	}
	TokenSpace::Default().RemoveHandler(fToken);
}


BArchivable* BHandler::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BHandler"))
		return NULL;
	return new BHandler(archive);
}


status_t BHandler::Archive(BMessage* into, bool deep) const
{
	status_t status = BArchivable::Archive(into, deep);
	// A handler without a name stores no "_name", so the one rebuilt from the archive answers NULL
	// from Name(), not an empty string.
	if (status != B_OK || !fHasName)
		return status;
	return into->AddString("_name", fName.c_str());
}


void BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != NULL)
		fNextHandler->MessageReceived(message);
}


BLooper* BHandler::Looper() const
{
	return fLooper;
}


void BHandler::SetName(const char* name)
{
	fName = name != NULL ? name : "";
	fHasName = name != NULL;
}


const char* BHandler::Name() const
{
	return fHasName ? fName.c_str() : NULL;
}


void BHandler::SetNextHandler(BHandler* handler)
{
	fNextHandler = handler;
}


BHandler* BHandler::NextHandler() const
{
	return fNextHandler;
}


bool BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper;
	if (looper == NULL)
		return B_BAD_VALUE;
	status_t status = TokenSpace::Default().LockLooper(looper, timeout);
	if (status != B_OK)
		return status;
	// The handler may have moved while this thread waited for the lock.
	if (fLooper != looper) {
		// Unlocks the looper that was locked, not the new one in fLooper; the caller holds no lock
		// on failure and may try again.
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}


void BHandler::UnlockLooper()
{
	if (fLooper != NULL)
		fLooper->Unlock();
}


void BHandler::_SetLooper(BLooper* looper)
{
	fLooper = looper;
	TokenSpace::Default().SetHandlerLooper(fToken, looper);
}
