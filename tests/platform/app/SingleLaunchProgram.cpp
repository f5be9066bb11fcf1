// A tiny program for the single-launch test: says "ready" once its loop
// runs, reports what a later start hands over and then quits.
#include <cstdio>
#include <string>

#include <app/Application.h>
#include <app/Message.h>

namespace {

class SingleLaunchApp : public BApplication {
public:
	SingleLaunchApp() : BApplication("application/x-vnd.vesperin-single-launch-test") {}

	void ReadyToRun() override { Say("ready"); }

	void ArgvReceived(int32 argc, char** argv) override
	{
		std::string line = "argv";
		for (int32 i = 1; i < argc; i++)
			line += std::string(" ") + argv[i];
		Say(line.c_str());
		PostMessage(B_QUIT_REQUESTED);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_SILENT_RELAUNCH) {
			Say("relaunch");
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
		BApplication::MessageReceived(message);
	}

	bool QuitRequested() override
	{
		Say("quit");
		return true;
	}

private:
	void Say(const char* line)
	{
		printf("%s\n", line);
		fflush(stdout);
	}
};

}	// namespace


int main()
{
	SingleLaunchApp app;
	app.Run();
	return 0;
}
