// The preferences a user sets in the real program's window survive a
// restart. The program runs on a headless X server of the test's own,
// with a fresh home folder, in the test's network namespace; the test
// types at it through the X server's test extension, as a user at the
// keyboard would, and reads the settings file it leaves.

#include "fixture/VirtualDisplay.h"

#include <app/Message.h>
#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* kBinary = VESPERIN_BINARY;
const bigtime_t kPatience = 10000000;


bool
WaitFor(const std::function<bool()>& condition)
{
	for (bigtime_t end = system_time() + kPatience; system_time() < end; snooze(20000)) {
		if (condition())
			return true;
	}
	return condition();
}


pid_t
Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
	pid_t child = fork();
	if (child != 0)
		return child;
	for (const std::string& setting : environment)
		putenv(strdup(setting.c_str()));
	int null = open("/dev/null", O_RDWR);
	dup2(null, STDOUT_FILENO);
	dup2(null, STDERR_FILENO);
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(strdup(argument.c_str()));
	argv.push_back(NULL);
	execvp(argv[0], argv.data());
	_exit(127);
}


// Stops a child with SIGTERM, as a console stop would; true when it ended
// by itself with status 0.
bool
Terminate(pid_t child)
{
	kill(child, SIGTERM);
	int status = 0;
	for (bigtime_t end = system_time() + kPatience; system_time() < end; snooze(20000)) {
		if (waitpid(child, &status, WNOHANG) == child)
			return WIFEXITED(status) && WEXITSTATUS(status) == 0;
	}
	kill(child, SIGKILL);
	waitpid(child, &status, 0);
	return false;
}


// A headless X server of the test's own, with a connection to it.
class HeadlessDisplay {
public:
	HeadlessDisplay()
	{
		fName = fServer.Name();
		if (!fName.empty())
			fDisplay = XOpenDisplay(fName.c_str());
	}

	~HeadlessDisplay()
	{
		if (fDisplay != NULL)
			XCloseDisplay(fDisplay);
	}

	bool IsOpen() const { return fDisplay != NULL; }
	const std::string& Name() const { return fName; }

	// Whether a top-level window with this title is on the screen.
	bool Shows(const char* title)
	{
		Window root, parent;
		Window* children = NULL;
		unsigned int count = 0;
		bool found = false;
		XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent, &children, &count);
		for (unsigned int i = 0; i < count && !found; i++) {
			char* name = NULL;
			XWindowAttributes attributes;
			if (XFetchName(fDisplay, children[i], &name) && name != NULL) {
				found = strcmp(name, title) == 0
					&& XGetWindowAttributes(fDisplay, children[i], &attributes)
					&& attributes.map_state == IsViewable;
				XFree(name);
			}
		}
		if (children != NULL)
			XFree(children);
		return found;
	}

	void MovePointer(int x, int y)
	{
		XTestFakeMotionEvent(fDisplay, -1, x, y, CurrentTime);
		_Settle();
	}

	// Presses and releases the keys named (X keysym names), Ctrl held
	// for those given as "ctrl+name".
	void Keys(const std::vector<std::string>& keys)
	{
		for (const std::string& key : keys) {
			bool control = key.rfind("ctrl+", 0) == 0;
			KeyCode ctrl = XKeysymToKeycode(fDisplay, XStringToKeysym("Control_L"));
			KeyCode code = XKeysymToKeycode(fDisplay,
				XStringToKeysym(control ? key.c_str() + 5 : key.c_str()));
			if (control)
				XTestFakeKeyEvent(fDisplay, ctrl, True, CurrentTime);
			XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
			XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
			if (control)
				XTestFakeKeyEvent(fDisplay, ctrl, False, CurrentTime);
			_Settle();
		}
	}

private:
	// Each step is handled before the next, as a user's keys would be.
	void _Settle()
	{
		XSync(fDisplay, False);
		snooze(150000);
	}

	VirtualDisplay	fServer;
	std::string		fName;
	Display*		fDisplay = NULL;
};


class PreferencesRestartTest : public testing::Test {
protected:
	void SetUp() override
	{
		char folder[] = "/tmp/vesperin-prefs-e2e-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fFolder = folder;
	}

	void TearDown() override
	{
		std::string command = "rm -rf '" + fFolder + "'";
		system(command.c_str());
	}

	pid_t StartProgram(const HeadlessDisplay& display)
	{
		return Spawn({ kBinary }, { "HOME=" + fFolder, "XDG_CONFIG_HOME=" + fFolder,
			"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb" });
	}

	BMessage Settings()
	{
		std::ifstream file(fFolder + "/Oakhollow/Vesperin/Vesperin.settings", std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(file)),
			std::istreambuf_iterator<char>());
		BMessage settings;
		EXPECT_EQ(settings.Unflatten(bytes.data(), bytes.size()), B_OK);
		return settings;
	}

	// The values a user set below, as the settings file holds them.
	void ExpectChosen(const BMessage& settings)
	{
		const char* text;
		EXPECT_EQ(settings.FindString("Lang", &text), B_OK);
		EXPECT_STREQ(text, "[LANG02]");
		EXPECT_EQ(settings.FindString("MaxFileSize", &text), B_OK);
		EXPECT_STREQ(text, "512");
		const struct {
			const char* field;
			bool on;
		} kSwitches[] = {
			{ "BubbleHelp", false }, { "ScrollToEnd", false }, { "StartMinimized", true },
			{ "LogLimit", true }, { "Radio01", false }, { "Radio02", false },
			{ "Radio03", true },
		};
		for (const auto& expected : kSwitches) {
			bool on = !expected.on;
			EXPECT_EQ(settings.FindBool(expected.field, &on), B_OK) << expected.field;
			EXPECT_EQ(on, expected.on) << expected.field;
		}
	}

	std::string fFolder;
};

}	// namespace


TEST_F(PreferencesRestartTest, ChoicesMadeAtTheKeyboardSurviveARestart)
{
	HeadlessDisplay display;
	ASSERT_TRUE(display.IsOpen()) << "no X server";

	pid_t program = StartProgram(display);
	ASSERT_TRUE(WaitFor([&] { return display.Shows("Vesperin"); }));

	// File › Preferences… from the main window; the window opens over it,
	// under the pointer, with the topic list focused and the topic shown.
	display.MovePointer(200, 200);
	display.Keys({ "ctrl+p" });
	ASSERT_TRUE(WaitFor([&] { return display.Shows("Preferences"); }));

	display.Keys({
		// The application page: its three boxes switched, then the second
		// language of the shipped strings file picked from the menu.
		"Down", "Tab", "space", "Tab", "space", "Tab", "space",
		"Tab", "space", "Down", "Return",
		// Round to the list, down to the log page: the limit on, 512 kB, the
		// third policy.
		"Tab", "Down", "Tab", "space", "Tab", "ctrl+a", "5", "1", "2",
		"Tab", "Tab", "Tab", "space",
		// Escape closes the window as its close box does.
		"Escape",
	});
	EXPECT_TRUE(WaitFor([&] { return !display.Shows("Preferences"); }));
	ASSERT_TRUE(Terminate(program));
	ExpectChosen(Settings());

	// Started again, the window's controls hold the values, and the program
	// saves them again as they are.
	program = StartProgram(display);
	ASSERT_TRUE(WaitFor([&] { return display.Shows("Vesperin"); }));
	// The main window's texts come in the chosen language now.
	display.MovePointer(200, 200);
	display.Keys({ "ctrl+p" });
	EXPECT_TRUE(WaitFor([&] { return display.Shows("Einstellungen"); }));
	ASSERT_TRUE(Terminate(program));
	ExpectChosen(Settings());
}
