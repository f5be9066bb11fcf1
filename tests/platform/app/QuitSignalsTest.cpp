// A quit signal reaches the program even when its memory has run out.

#include <app/QuitSignals.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include <app/Looper.h>
#include <app/Messenger.h>
#include <kernel/OS.h>

namespace {

// While set, every allocation of the process fails, as when a flood has
// filled the program's address space.
std::atomic<bool> sMemoryFull{false};

}	// namespace

void* operator new(size_t size)
{
	if (sMemoryFull)
		throw std::bad_alloc();
	if (void* memory = std::malloc(size != 0 ? size : 1))
		return memory;
	throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, size_t) noexcept
{
	std::free(memory);
}

namespace {

// Counts the quit requests it is asked, and stays.
class Target : public BLooper {
public:
	Target() : BLooper("target") {}

	bool QuitRequested() override
	{
		fAsked++;
		return false;
	}

	std::atomic<int> fAsked{0};
};


bool WaitFor(const std::atomic<int>& count, int expected)
{
	for (bigtime_t end = system_time() + 5000000; system_time() < end; snooze(2000)) {
		if (count == expected)
			return true;
	}
	return count == expected;
}


TEST(QuitSignals, ASignalWhileMemoryIsFullIsPassedOnOnceMemoryIsThere)
{
	Target* target = new Target;
	target->Run();
	{
		BPrivate::QuitSignals signals{BMessenger(target)};
		ASSERT_EQ(signals.InitCheck(), B_OK);
		raise(SIGTERM);
		ASSERT_TRUE(WaitFor(target->fAsked, 1));

		sMemoryFull = true;
		raise(SIGTERM);
		snooze(100000);
		int askedWhileFull = target->fAsked;
		sMemoryFull = false;
		EXPECT_EQ(askedWhileFull, 1);
		EXPECT_TRUE(WaitFor(target->fAsked, 2));
	}
	target->Lock();
	target->Quit();
}

}	// namespace
