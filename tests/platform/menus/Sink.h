#ifndef _TESTS_MENUS_SINK_H
#define _TESTS_MENUS_SINK_H

// A looper of its own that keeps every message sent to it, for checking
// what a menu or list sent and where.

#include <app/Looper.h>
#include <app/Message.h>

#include <chrono>
#include <string>
#include <condition_variable>
#include <mutex>
#include <vector>

class Sink : public BLooper {
public:
	Sink() : BLooper("sink") { Run(); }

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	// Waits until count messages with that code came and copies the last;
	// false when they did not come in time.
	bool WaitFor(uint32 what, BMessage* copy = nullptr, size_t count = 1,
		std::chrono::milliseconds timeout = std::chrono::seconds(5))
	{
		std::unique_lock<std::mutex> lock(fLock);
		const BMessage* last = nullptr;
		bool came = fChanged.wait_for(lock, timeout, [&] {
			size_t seen = 0;
			for (const BMessage& message : fMessages) {
				if (message.what == what) {
					last = &message;
					seen++;
				}
			}
			return seen >= count;
		});
		if (came && copy != nullptr)
			*copy = *last;
		return came;
	}

	size_t Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		size_t count = 0;
		for (const BMessage& message : fMessages)
			count += message.what == what;
		return count;
	}

	size_t Total()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages.size();
	}

	// Quits the looper from the test thread.
	static void Stop(Sink* sink)
	{
		if (sink->Lock())
			sink->Quit();
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

// The "index" a menu item or list put into its message, or -1.
inline int32 IndexIn(const BMessage& message)
{
	int32 index = -1;
	message.FindInt32("index", &index);
	return index;
}

inline std::string StringIn(const BMessage& message, const char* name)
{
	const char* text = "";
	message.FindString(name, &text);
	return text;
}

#endif
