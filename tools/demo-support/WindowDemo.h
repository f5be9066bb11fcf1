#ifndef WINDOW_DEMO_H
#define WINDOW_DEMO_H

#include <functional>

class BWindow;

// The whole of a demo that shows one window: `program [--screenshot FILE]`.
// The window comes from makeWindow, once the application runs; with
// --screenshot the demo saves it after its first update pass and quits.
// Answers the exit status.
int RunWindowDemo(int argc, char** argv, const char* signature, const char* program,
	const std::function<BWindow*()>& makeWindow);

#endif
