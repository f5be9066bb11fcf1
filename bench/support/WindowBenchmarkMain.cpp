// The main of the window benchmarks: one application on the display server
// (offscreen unless the environment chose another), with a signature of
// its own so that runs side by side never hand over to each other.

#include <app/Application.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>


int main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	std::string signature = "application/x-vnd.vesperin-bench-" + std::to_string(getpid());
	BApplication application(signature.c_str());
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
