// The real program run by a user who may not bind the syslog port (no root,
// no capability), on a virtual X display: it says so in a window of its
// own, runs on, and ends cleanly on SIGTERM.

#include "fixture/Outside.h"
#include "fixture/VirtualDisplay.h"

#include <core/fixture/AppHost.h>

#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace app_host;

namespace {

const char* kBinary = VESPERIN_BINARY;
const char* kBoxTitle = "Not listening for messages";

}	// namespace


TEST(BindRefusedTest, TheProgramSaysWhyItCannotListenAndRunsOn)
{
	struct passwd* nobody = getpwnam("nobody");
	if (getuid() != 0 || nobody == NULL)
		GTEST_SKIP() << "needs root to run the program as nobody";
	if (system("command -v Xvfb >/dev/null && command -v xwininfo >/dev/null") != 0)
		GTEST_SKIP() << "needs Xvfb and xwininfo";

	char folder[] = "/tmp/vesperin-nobody-XXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	std::string runtime = std::string(folder) + "/runtime";
	ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
	ASSERT_EQ(chown(folder, nobody->pw_uid, nobody->pw_gid), 0);
	ASSERT_EQ(chown(runtime.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
	std::string console = std::string(folder) + "/console";

	VirtualDisplay display;
	std::string displayName = display.Name();
	ASSERT_FALSE(displayName.empty());

	pid_t program = fork();
	ASSERT_GE(program, 0);
	if (program == 0) {
		setenv("HOME", folder, 1);
		setenv("XDG_CONFIG_HOME", folder, 1);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		setenv("DISPLAY", displayName.c_str(), 1);
		setenv("QT_QPA_PLATFORM", "xcb", 1);
		int output = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(output, STDERR_FILENO);
		if (setgroups(0, NULL) != 0 || setgid(nobody->pw_gid) != 0
			|| setuid(nobody->pw_uid) != 0) {
			_exit(126);
		}
		execl(kBinary, kBinary, static_cast<char*>(NULL));
		_exit(127);
	}

	// The window list of the display names the box. Xvfb may leave a client
	// that connects while the program's toolkit starts up unanswered until
	// another one connects, so a probe that hangs is given up for the next.
	std::string listing = "timeout 2 xwininfo -root -tree -display " + displayName
		+ " 2>/dev/null";
	bool shown = WaitFor([&] {
		return CommandOutput(listing).find(kBoxTitle) != std::string::npos;
	});
	std::string windows = CommandOutput(listing);
	EXPECT_TRUE(shown) << windows << ReadFile(console);
	EXPECT_NE(windows.find("\"Vesperin\""), std::string::npos) << windows;

	// Still running a while later, then a clean end.
	snooze(300000);
	int status = 0;
	EXPECT_EQ(waitpid(program, &status, WNOHANG), 0);
	ASSERT_EQ(kill(program, SIGTERM), 0);
	ASSERT_EQ(waitpid(program, &status, 0), program);
	EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
	EXPECT_EQ(WEXITSTATUS(status), 0);

	EXPECT_NE(ReadFile(console).find("Vesperin:bind(): Permission denied"), std::string::npos)
		<< ReadFile(console);
	std::string settings = std::string(folder) + "/Oakhollow/Vesperin";
	EXPECT_TRUE(FileExists(settings + "/Vesperin.settings"));
	EXPECT_TRUE(FileExists(settings + "/Quillrec0001"));

	std::string command = std::string("rm -rf '") + folder + "'";
	system(command.c_str());
}
