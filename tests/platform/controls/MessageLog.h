#ifndef _TESTS_CONTROLS_MESSAGE_LOG_H
#define _TESTS_CONTROLS_MESSAGE_LOG_H

// A copy of every message a test's handler or window is given, for the
// test thread to wait on and read.

#include <app/Message.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class MessageLog {
public:
	void Add(const BMessage& message)
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(message);
		fChanged.notify_all();
	}

	// False when count messages did not come within five seconds.
	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, std::chrono::seconds(5),
			[&] { return fMessages.size() >= count; });
	}

	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

#endif
