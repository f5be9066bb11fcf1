#include "AppFuzzHost.h"

#include <app/Application.h>
#include <kernel/OS.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
	int (*callback)(const uint8_t* data, size_t size));


namespace {

const bigtime_t kPatience = 20000000;

// Made once and never deleted: libFuzzer ends the process with exit() from
// its own thread while the main thread may still wait on them.
struct Shared {
	std::mutex					lock;
	std::condition_variable		changed;
	bool						startRequested = false;
	app*						application = NULL;
	bool						running = false;
};

Shared* sShared = new Shared;
std::string* sFolder = new std::string;


// The main thread: one application object for every Start.
[[noreturn]] void
ServeApplications()
{
	for (;;) {
		{
			std::unique_lock<std::mutex> lock(sShared->lock);
			sShared->changed.wait(lock, [] { return sShared->startRequested; });
			sShared->startRequested = false;
		}

		app* application = new app();
		{
			std::lock_guard<std::mutex> lock(sShared->lock);
			sShared->application = application;
			sShared->running = true;
		}
		sShared->changed.notify_all();

		application->Run();
		delete application;

		{
			std::lock_guard<std::mutex> lock(sShared->lock);
			sShared->application = NULL;
			sShared->running = false;
		}
		sShared->changed.notify_all();
	}
}


void
EndRun()
{
	{
		std::unique_lock<std::mutex> lock(sShared->lock);
		if (sShared->running) {
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
			sShared->changed.wait(lock, [] { return !sShared->running; });
		}
	}
	std::error_code error;
	std::filesystem::remove_all(*sFolder, error);
}

}	// namespace


// What the libraries under the program keep for the whole process (font
// configuration, Qt's caches) is not a leak of an input.
extern "C" const char*
__lsan_default_suppressions()
{
	return "leak:libfontconfig.so\nleak:libQt6Core.so\nleak:libQt6Gui.so\n"
		"leak:libQt6Widgets.so\nleak:libfreetype.so\nleak:libglib-2.0.so\n";
}


namespace app_fuzz {

app*
Application()
{
	{
		std::unique_lock<std::mutex> lock(sShared->lock);
		if (sShared->running)
			return sShared->application;
	}
	app* application;
	{
		std::unique_lock<std::mutex> lock(sShared->lock);
		sShared->startRequested = true;
		sShared->changed.notify_all();
		sShared->changed.wait(lock, [] { return sShared->running; });
		application = sShared->application;
	}
	for (bigtime_t end = system_time() + kPatience; application->IsLaunching(); snooze(1000))
		Check(system_time() < end);
	// Registered once the program is up, so that it runs before the clean-up
	// of what start-up made (Qt's, the Deskbar's).
	atexit(EndRun);
	return application;
}


void
OnApplicationThread(const std::function<void()>& work)
{
	app* application = Application();
	Check(application->Lock());
	work();
	application->Unlock();
}


std::string
SettingsFolder()
{
	return *sFolder + "/Oakhollow/Vesperin";
}


void
ClearSettingsFolder()
{
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder(), error)) {
		std::string leaf = entry.path().filename().string();
		if (leaf != "Vesperin.strings" && leaf != "Vesperin.lock")
			std::filesystem::remove_all(entry.path(), error);
	}
}

}	// namespace app_fuzz


int
main(int argc, char** argv)
{
	char folder[] = "/tmp/vesperin-fuzz-XXXXXX";
	if (mkdtemp(folder) == NULL)
		return 1;
	*sFolder = folder;
	setenv("HOME", folder, 1);
	setenv("XDG_CONFIG_HOME", folder, 1);
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	// A runtime folder of its own, so that no other running copy of the
	// program counts as this one already running.
	std::string runtime = *sFolder + "/run";
	std::filesystem::create_directories(runtime);
	std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	std::filesystem::create_directories(app_fuzz::SettingsFolder());

	std::thread fuzzing([&argc, &argv] {
		exit(LLVMFuzzerRunDriver(&argc, &argv, LLVMFuzzerTestOneInput));
	});
	fuzzing.detach();
	ServeApplications();
}
