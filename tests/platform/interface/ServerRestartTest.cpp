// Applications made one after the other in one process, as the program's
// tests do: each runs the display server again and its windows take input.

#include <app/Application.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <server/TestInterface.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

using BPrivate::TestInterface;

namespace {

// Runs three applications in turn in one process and clicks in a window of each. The main thread
// sits in the application's loop while a helper thread shows the window, clicks and posts the quit
// that ends the loop. A count of exactly one tells that the click reached the view.
class ClickCounter : public BView {
public:
	ClickCounter() : BView(BRect(0, 0, 99, 99), "counter", B_FOLLOW_ALL, B_WILL_DRAW) {}
	void MouseDown(BPoint) override { clicks++; }
	std::atomic<int> clicks{ 0 };
};

}	// namespace


TEST(ServerRestart, EachApplicationRunsTheServerAgain)
{
	std::string signature = "application/x-vnd.vesperin-restart-" + std::to_string(getpid());
	for (int round = 0; round < 3; round++) {
		SCOPED_TRACE(round);
		BApplication application(signature.c_str());
		BWindow* window = new BWindow(BRect(50, 50, 149, 149), "window", B_TITLED_WINDOW, 0);
		ClickCounter* counter = new ClickCounter;
		window->AddChild(counter);

		std::atomic<bool> clicked(false);
		std::thread user([&] {
			window->Show();
			if (TestInterface::WaitForUpdate(window) == B_OK
				&& TestInterface::Click(window, BPoint(10, 10)) == B_OK
				&& TestInterface::WaitForUpdate(window) == B_OK) {
				clicked = counter->clicks == 1;
			}
			// Posted even when a step above failed: Run returns on the quit, and without it the
			// join below would not be reached.
			be_app->PostMessage(B_QUIT_REQUESTED);
		});
		application.Run();
		user.join();
		EXPECT_TRUE(clicked);
	}
}


int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	return RUN_ALL_TESTS();
}
