/*
 * Keeps messages in arrival order in a deque guarded by one recursive mutex. Posting threads
 * append and signal fChanged; the looper sleeps in _WaitNextMessage() until a message, a wake or
 * its deadline. Ownership enters with AddMessage() and leaves with the calls that take a message
 * out.
 */
#include <app/Queue.h>

#include <algorithm>
#include <chrono>

#include <app/Message.h>
#include <kernel/OS.h>

BMessageQueue::BMessageQueue()
	:
	fWoken(false)
{
}


BMessageQueue::~BMessageQueue()
{
	// Messages nobody took out are deleted here.
	for (BMessage* message : fMessages)
		delete message;
}


void BMessageQueue::AddMessage(BMessage* message)
{
	if (message == NULL)
		return;
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	fMessages.push_back(message);
	fChanged.notify_all();
}


bool BMessageQueue::RemoveMessage(BMessage* message)
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	auto found = std::find(fMessages.begin(), fMessages.end(), message);
	if (found == fMessages.end())
		return false;
	fMessages.erase(found);
	return true;
}


int32 BMessageQueue::CountMessages() const
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	return (int32)fMessages.size();
}


bool BMessageQueue::IsEmpty() const
{
	return CountMessages() == 0;
}


BMessage* BMessageQueue::FindMessage(int32 index) const
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	if (index < 0 || index >= (int32)fMessages.size())
		return NULL;
	// Still owned by the queue: hold Lock() for as long as the pointer is used, or another thread
	// may take the message out.
	return fMessages[index];
}


BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	for (BMessage* message : fMessages) {
		// The index counts matches only, as it is decremented just when what is equal. For whats
		// 7, 8, 7, index 1 finds the third message.
		if (message->what == what && index-- == 0)
			return message;
	}
	return NULL;
}


bool BMessageQueue::Lock()
{
	fMutex.lock();
	return true;
}


void BMessageQueue::Unlock()
{
	fMutex.unlock();
}


BMessage* BMessageQueue::NextMessage()
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	if (fMessages.empty())
		return NULL;
	BMessage* message = fMessages.front();
	fMessages.pop_front();
	return message;
}


BMessage* BMessageQueue::_WaitNextMessage(bigtime_t deadline)
{
	// The caller must not hold Lock(): the wait releases one level of the mutex, so nobody else
	// could add a message.
	std::unique_lock<std::recursive_mutex> guard(fMutex);
	while (fMessages.empty() && !fWoken) {
		if (deadline == B_INFINITE_TIMEOUT) {
			fChanged.wait(guard);
			continue;
		}
		// Worked out anew each round, so early wake-ups do not stretch the wait.
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			break;
		fChanged.wait_for(guard, std::chrono::microseconds(left));
	}
	// One wake ends one wait, even a wake that came before it began.
	fWoken = false;
	if (fMessages.empty())
		return NULL;
	BMessage* message = fMessages.front();
	fMessages.pop_front();
	return message;
}


void BMessageQueue::_Wake()
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	fWoken = true;
	fChanged.notify_all();
}
