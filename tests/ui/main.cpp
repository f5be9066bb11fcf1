// The main of the ui tests: like the interface kit's window test main, but
// with an application that records what the windows send it.

#include "RecordingApplication.h"

#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

const uint32 kSync = 'sync';

std::mutex sLock;
std::vector<uint32> sReceived;
std::atomic<bool> sTestsDone(false);

void Record(uint32 what)
{
	std::lock_guard<std::mutex> lock(sLock);
	sReceived.push_back(what);
}

class RecordingApplication : public BApplication {
public:
	RecordingApplication(const char* signature)
		: BApplication(signature)
	{
	}

	virtual bool QuitRequested()
	{
		if (sTestsDone)
			return BApplication::QuitRequested();
		Record(B_QUIT_REQUESTED);
		return false;
	}

	virtual void AboutRequested()
	{
		Record(B_ABOUT_REQUESTED);
	}

	virtual void MessageReceived(BMessage* message)
	{
		if (message->what == kSync) {
			message->SendReply(kSync);
			return;
		}
		Record(message->what);
	}
};

}	// namespace

namespace recording {

void Sync()
{
	BMessage reply;
	be_app_messenger.SendMessage(kSync, &reply);
}

std::vector<uint32> Received()
{
	std::lock_guard<std::mutex> lock(sLock);
	return sReceived;
}

std::vector<uint32> WaitForReceived(size_t count, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	while (Received().size() < count && system_time() < deadline)
		snooze(1000);
	Sync();
	return Received();
}

void Reset()
{
	Sync();
	std::lock_guard<std::mutex> lock(sLock);
	sReceived.clear();
}

}	// namespace recording

int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	setenv("QT_QPA_PLATFORM", "offscreen", 0);

	// Test processes run side by side; each needs a signature of its own.
	std::string signature = "application/x-vnd.vesperin-ui-test-" + std::to_string(getpid());
	RecordingApplication application(signature.c_str());

	int result = 1;
	std::thread tests([&result] {
		result = RUN_ALL_TESTS();
		sTestsDone = true;
		be_app->PostMessage(B_QUIT_REQUESTED);
	});
	application.Run();
	tests.join();
	return result;
}
