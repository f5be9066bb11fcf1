/*
 * Starts a small program in child processes and checks that a later start hands its arguments to
 * the running instance and that leftover sockets do not block a start. Instance puts the program's
 * standard output on a pipe, and the tests follow it line by line, waiting for "ready" before they
 * go on. The fixture points XDG_RUNTIME_DIR at a fresh folder, which the children inherit, so the
 * instances of one test meet there.
 */
#include <app/SingleLaunch.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The program's signature with the slash turned into an underscore; the two must change together.
const char* kSocketName = "application_x-vnd.vesperin-single-launch-test.socket";


// One start of the test program with its output on a pipe.
class Instance {
public:
	explicit Instance(const std::vector<std::string>& arguments = {})
	{
		int output[2];
		if (pipe(output) != 0)
			return;
		fPid = fork();
		if (fPid == 0) {
			dup2(output[1], STDOUT_FILENO);
			close(output[0]);
			close(output[1]);
			std::vector<char*> argv;
			argv.push_back(const_cast<char*>(SINGLE_LAUNCH_PROGRAM));
			for (const std::string& argument : arguments)
				argv.push_back(const_cast<char*>(argument.c_str()));
			argv.push_back(NULL);
			execv(SINGLE_LAUNCH_PROGRAM, argv.data());
			// Reached only when execv() failed; _exit() skips the exit handlers and buffers copied
			// from the test process.
			_exit(127);
		}
		// With a write end left open here, reading would never reach the end after the child is
		// gone.
		close(output[1]);
		fOutput = output[0];
	}

	~Instance()
	{
		// Without the check on fPid, a failed fork would make this kill(-1), which signals every
		// process in reach; fWaited guards against an id already given to another process.
		if (fPid > 0 && !fWaited) {
			kill(fPid, SIGKILL);
			Wait();
		}
		if (fOutput >= 0)
			close(fOutput);
	}

	// The next line of output, or "" at the end or after five seconds.
	std::string NextLine()
	{
		std::string line;
		for (;;) {
			struct pollfd entry = { fOutput, POLLIN, 0 };
			if (poll(&entry, 1, 5000) <= 0)
				return line;
			char c;
			// One byte at a time, so nothing of the next line is taken from the pipe; the timeout
			// starts anew for each byte.
			if (read(fOutput, &c, 1) != 1 || c == '\n')
				return line;
			line += c;
		}
	}

	// The exit status, or -1 when the program did not end normally.
	int Wait()
	{
		int status = 0;
		while (waitpid(fPid, &status, 0) < 0 && errno == EINTR)
			;
		fWaited = true;
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	void Kill(int signal) { kill(fPid, signal); }

private:
	pid_t fPid = -1;
	int fOutput = -1;
	bool fWaited = false;
};


class SingleLaunch : public ::testing::Test {
protected:
	void SetUp() override
	{
		char folder[] = "/tmp/vp-single-launch-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fFolder = folder;
		setenv("XDG_RUNTIME_DIR", folder, 1);
	}

	void TearDown() override
	{
		std::filesystem::remove_all(fFolder);
	}

	bool SocketExists() const
	{
		return std::filesystem::exists(fFolder / kSocketName);
	}

	std::filesystem::path fFolder;
};

}	// namespace


TEST_F(SingleLaunch, SecondStartHandsItsArgumentsOverAndExits)
{
	struct Case {
		std::vector<std::string> arguments;
		const char* handOver;
	};
	const Case kCases[] = {
		{ {}, "relaunch" },
		{ { "one", "two" }, "argv one two" },
	};

	for (const Case& test : kCases) {
		SCOPED_TRACE(test.handOver);
		Instance first;
		ASSERT_EQ(first.NextLine(), "ready");
		EXPECT_TRUE(SocketExists());

		Instance second(test.arguments);
		EXPECT_EQ(second.Wait(), 0);
		EXPECT_EQ(second.NextLine(), "");

		EXPECT_EQ(first.NextLine(), test.handOver);
		EXPECT_EQ(first.NextLine(), "quit");
		EXPECT_EQ(first.Wait(), 0);
		EXPECT_FALSE(SocketExists());
	}
}


TEST_F(SingleLaunch, SigtermRunsQuitRequested)
{
	Instance instance;
	ASSERT_EQ(instance.NextLine(), "ready");
	instance.Kill(SIGTERM);
	EXPECT_EQ(instance.NextLine(), "quit");
	EXPECT_EQ(instance.Wait(), 0);
}


TEST_F(SingleLaunch, CrashedInstanceDoesNotStopANewStart)
{
	{
		Instance crashed;
		ASSERT_EQ(crashed.NextLine(), "ready");
		crashed.Kill(SIGKILL);
		EXPECT_EQ(crashed.Wait(), -1);
	}
	// SIGKILL leaves no chance to clean up, so the next start finds the old socket file.
	ASSERT_TRUE(SocketExists());

	Instance next;
	ASSERT_EQ(next.NextLine(), "ready");
	Instance third;
	EXPECT_EQ(third.Wait(), 0);
	// Reaching next shows that it took over from the crashed instance.
	EXPECT_EQ(next.NextLine(), "relaunch");
}


TEST_F(SingleLaunch, LeftoverSocketFileIsReplaced)
{
	// A socket file nobody listens on, as a run that died leaves it.
	int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(fd, 0);
	struct sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	std::string path = (fFolder / kSocketName).string();
	// Strictly less, as strcpy() below also writes the closing zero.
	ASSERT_LT(path.size(), sizeof(address.sun_path));
	strcpy(address.sun_path, path.c_str());
	ASSERT_EQ(bind(fd, (struct sockaddr*)&address, sizeof(address)), 0);
	close(fd);

	Instance instance;
	ASSERT_EQ(instance.NextLine(), "ready");
	instance.Kill(SIGTERM);
	EXPECT_EQ(instance.Wait(), 0);
}


// An empty XDG_RUNTIME_DIR counts as unset, and the private folder that
// stands in for it is put there for everything else that reads it.
TEST(SingleLaunchFolder, EmptyRuntimeVariableIsReplacedByThePrivateFolder)
{
	// Runs in the test process without the fixture, and the variable stays changed afterwards.
	setenv("XDG_RUNTIME_DIR", "", 1);
	std::string folder = BPrivate::SingleLaunch::RuntimeDirectory();
	ASSERT_FALSE(folder.empty());
	EXPECT_EQ(std::string(getenv("XDG_RUNTIME_DIR")), folder);
}
