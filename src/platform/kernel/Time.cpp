/*
 * Reads a monotonic clock and puts the calling thread to sleep by it; snooze() turns its span into
 * a point in time, so that a suspension does not lengthen the sleep.
 */
#include <kernel/OS.h>

#include <chrono>

#include <kernel/Kernel.h>

using BPrivate::Kernel;
using BPrivate::ThreadRecord;


bigtime_t
system_time()
{
	return std::chrono::duration_cast<std::chrono::microseconds>(
		std::chrono::steady_clock::now().time_since_epoch()).count();
}


status_t
snooze(bigtime_t microseconds)
{
	bigtime_t now = system_time();
	// Tested by subtraction, as now + microseconds could overflow; a span that long sleeps without
	// end.
	bigtime_t until = microseconds >= B_INFINITE_TIMEOUT - now
		? B_INFINITE_TIMEOUT : now + microseconds;
	return snooze_until(until, B_SYSTEM_TIMEBASE);
}


status_t
snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;

	Kernel& kernel = Kernel::Default();
	ThreadRecord* self = kernel.Current();
	std::unique_lock<std::mutex> held(kernel.fLock);
	for (;;) {
		if (self->HasRequest() && Kernel::CanStop(self)) {
			kernel.SafePoint(held, self);
			continue;
		}
		// Checked after any request, so even a time already past serves as a safe point.
		if (time != B_INFINITE_TIMEOUT && system_time() >= time)
			return B_OK;
		kernel.WaitSelf(held, self, time, B_THREAD_ASLEEP);
	}
}
