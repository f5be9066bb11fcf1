#ifndef KERNEL_TEST_SUPPORT_H
#define KERNEL_TEST_SUPPORT_H

#include <functional>
#include <memory>

#include <kernel/OS.h>

// Spawns (suspended) a thread that runs body; the thread owns body, so its
// captures may die with the thread.
inline int32
RunBody(void* data)
{
	std::unique_ptr<std::function<int32()>> body(
		static_cast<std::function<int32()>*>(data));
	return (*body)();
}


inline thread_id
Spawn(const char* name, std::function<int32()> body,
	int32 priority = B_NORMAL_PRIORITY)
{
	auto owned = new std::function<int32()>(std::move(body));
	thread_id thread = spawn_thread(RunBody, name, priority, owned);
	if (thread < B_OK)
		delete owned;
	return thread;
}


inline thread_id
SpawnRunning(const char* name, std::function<int32()> body)
{
	thread_id thread = Spawn(name, std::move(body));
	if (thread >= B_OK)
		resume_thread(thread);
	return thread;
}


// Polls until done() holds or a generous bound passes; answers done().
inline bool
WaitUntil(const std::function<bool()>& done, bigtime_t bound = 5000000)
{
	bigtime_t giveUp = system_time() + bound;
	while (!done()) {
		if (system_time() >= giveUp)
			return done();
		snooze(1000);
	}
	return true;
}


inline thread_state
StateOf(thread_id thread)
{
	thread_info info;
	if (get_thread_info(thread, &info) != B_OK)
		return (thread_state)0;
	return info.state;
}


inline bool
WaitForState(thread_id thread, thread_state state)
{
	return WaitUntil([&] { return StateOf(thread) == state; });
}

#endif
