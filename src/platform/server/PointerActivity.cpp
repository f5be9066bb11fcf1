#include <server/PointerActivity.h>

#include <condition_variable>
#include <mutex>

namespace BPrivate {

namespace {

struct Activity {
	std::mutex lock;
	std::condition_variable changed;
	uint64 count = 0;
};

Activity& TheActivity()
{
	// Never destroyed: a watcher thread may still wait while the process ends.
	static Activity* activity = new Activity;
	return *activity;
}

}	// namespace


uint64 PointerActivity::Count()
{
	Activity& activity = TheActivity();
	std::lock_guard<std::mutex> guard(activity.lock);
	return activity.count;
}


void PointerActivity::Note()
{
	Activity& activity = TheActivity();
	{
		std::lock_guard<std::mutex> guard(activity.lock);
		activity.count++;
	}
	activity.changed.notify_all();
}


void PointerActivity::WaitForChange(uint64 seen, const std::function<bool()>& awake)
{
	Activity& activity = TheActivity();
	std::unique_lock<std::mutex> guard(activity.lock);
	activity.changed.wait(guard, [&] { return activity.count != seen || awake(); });
}


void PointerActivity::Wake()
{
	Activity& activity = TheActivity();
	// Taken, so that a waiter that has not seen awake() change is waiting by now.
	{
		std::lock_guard<std::mutex> guard(activity.lock);
	}
	activity.changed.notify_all();
}

}	// namespace BPrivate
