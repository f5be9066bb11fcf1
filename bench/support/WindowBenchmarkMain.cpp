// The main of the window benchmarks: one application on the display server
// (offscreen unless the environment chose another), with a signature of
// its own so that runs side by side never hand over to each other. The
// benchmarks run on a thread of their own while the main thread runs the
// display server, so that a window a benchmark shows is painted as on a
// desktop; the application's own loop is not run.

#include <app/Application.h>
#include <app/DisplayServer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>


int main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	std::string signature = "application/x-vnd.vesperin-bench-" + std::to_string(getpid());
	BApplication application(signature.c_str());
	benchmark::Initialize(&argc, argv);
	BPrivate::DisplayServer* server = BPrivate::GetDisplayServer();
	std::thread benchmarks([server] {
		benchmark::RunSpecifiedBenchmarks();
		if (server != NULL)
			server->Stop();
	});
	if (server != NULL)
		server->Run();
	benchmarks.join();
	benchmark::Shutdown();
	return 0;
}
