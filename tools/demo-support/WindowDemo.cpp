/*
 * Checks the command line, then runs an application that makes its window, shows it and hands it
 * to the screenshot helper. Once Run() has returned, the helper's Finish() gives the exit status.
 */
#include "WindowDemo.h"

#include "DemoScreenshot.h"

#include <app/Application.h>
#include <interface/Window.h>

#include <cstdio>
#include <cstring>

namespace {

class WindowDemoApplication : public BApplication {
public:
	WindowDemoApplication(const char* signature, const char* program,
		const char* screenshotPath, const std::function<BWindow*()>& makeWindow)
		:
		BApplication(signature),
		fMakeWindow(makeWindow),
		fScreenshot(program, screenshotPath)
	{
	}

	void ReadyToRun() override
	{
		// The window is made only now, with the application running, and shown before Start(),
		// whose thread waits for its update.
		BWindow* window = fMakeWindow();
		window->Show();
		fScreenshot.Start(window);
	}

	int Finish()
	{
		return fScreenshot.Finish();
	}

private:
	std::function<BWindow*()> fMakeWindow;
	DemoScreenshot fScreenshot;
};

}	// namespace


int RunWindowDemo(int argc, char** argv, const char* signature, const char* program,
	const std::function<BWindow*()>& makeWindow)
{
	const char* screenshot = NULL;
	for (int i = 1; i < argc; i++) {
		// A --screenshot without a file after it fails this test too and ends in the usage line
		// with status 2.
		if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
			screenshot = argv[++i];
		} else {
			std::fprintf(stderr, "usage: %s [--screenshot FILE]\n", argv[0]);
			return 2;
		}
	}

	WindowDemoApplication application(signature, program, screenshot, makeWindow);
	application.Run();
	return application.Finish();
}
