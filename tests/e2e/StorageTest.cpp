// Logs that nothing silently destroys, end to end in a network namespace
// of its own: the real program stopped with SIGTERM in a flood, killed
// with SIGKILL at random moments, started twice on one settings folder,
// and its logs read back with vesperin-log.

#include "fixture/Outside.h"

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <kernel/OS.h>
#include <syslog/HeaderSource.h>

#include <gtest/gtest.h>

#include "LoopbackTraffic.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace app_host;

namespace {

const char* kBinary = VESPERIN_BINARY;
const char* kLogTool = VESPERIN_LOG_TOOL;


// A folder for HOME and the settings, and one for the runtime files.
class Home {
public:
	Home()
	{
		char folder[] = "/tmp/vesperin-storage-XXXXXX";
		fFolder = mkdtemp(folder);
	}

	~Home() { system(("rm -rf '" + fFolder + "'").c_str()); }

	std::string Folder() const { return fFolder; }
	std::string Settings() const { return fFolder + "/Oakhollow/Vesperin"; }
	std::string Log(int number) const
	{
		char leaf[32];
		snprintf(leaf, sizeof(leaf), "/Quillrec%4.4d", number);
		return Settings() + leaf;
	}
	// The command line's environment for a program or the tool.
	std::string Environment(const std::string& runtime = "run") const
	{
		return "HOME='" + fFolder + "' XDG_CONFIG_HOME='" + fFolder + "' XDG_RUNTIME_DIR='"
			+ fFolder + "/" + runtime + "'";
	}

private:
	std::string	fFolder;
};


// The program with the home's folders and its console in a file.
pid_t
StartProgram(const Home& home, const std::string& runtime = "run")
{
	std::string runtimeFolder = home.Folder() + "/" + runtime;
	mkdir(runtimeFolder.c_str(), 0700);
	std::string console = home.Folder() + "/console-" + runtime;
	pid_t program = fork();
	if (program == 0) {
		setenv("HOME", home.Folder().c_str(), 1);
		setenv("XDG_CONFIG_HOME", home.Folder().c_str(), 1);
		setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
		int fd = open(console.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
		dup2(fd, 2);
		execl(kBinary, kBinary, static_cast<char*>(NULL));
		_exit(127);
	}
	return program;
}


// Kills the program at the end of the scope if it still runs, so that a
// failed test leaves nothing behind.
class Running {
public:
	explicit Running(pid_t program) : fProgram(program) {}
	~Running()
	{
		if (waitpid(fProgram, NULL, WNOHANG) == 0) {
			kill(fProgram, SIGKILL);
			waitpid(fProgram, NULL, 0);
		}
	}

private:
	pid_t	fProgram;
};


// The exit status, or -1 when it has not ended within timeout.
int
WaitForEnd(pid_t program, bigtime_t timeout)
{
	for (bigtime_t end = system_time() + timeout; system_time() < end; snooze(2000)) {
		int status;
		if (waitpid(program, &status, WNOHANG) == program)
			return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}
	return -1;
}


int
Stop(pid_t program)
{
	kill(program, SIGTERM);
	int status = WaitForEnd(program, 10000000);
	if (status < 0) {
		kill(program, SIGKILL);
		waitpid(program, NULL, 0);
	}
	return status;
}


std::vector<std::string>
Lines(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
		lines.push_back(text.substr(start, end - start));
	return lines;
}


std::vector<std::string>
Split(const std::string& line, char separator)
{
	std::vector<std::string> parts;
	size_t start = 0;
	for (size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
		parts.push_back(line.substr(start, end - start));
	parts.push_back(line.substr(start));
	return parts;
}


// Every file of the settings folder with its content.
std::vector<std::pair<std::string, std::string>>
FolderContents(const std::string& folder)
{
	std::vector<std::pair<std::string, std::string>> contents;
	DIR* directory = opendir(folder.c_str());
	while (directory != NULL) {
		struct dirent* entry = readdir(directory);
		if (entry == NULL)
			break;
		std::string leaf = entry->d_name;
		if (leaf != "." && leaf != "..")
			contents.push_back({ leaf, ReadFile(folder + "/" + leaf) });
	}
	if (directory != NULL)
		closedir(directory);
	std::sort(contents.begin(), contents.end());
	return contents;
}


struct LoggerCase {
	const char*	priority;
	const char*	tag;
	const char*	facility;
	const char*	severity;
	int			facilityNumber;
	int			severityNumber;
};

// Names as the shipped strings file gives them in its first language.
const LoggerCase kLoggerCases[] = {
	{ "user.notice", "backup", "User", "Notice", 1, 5 },
	{ "auth.warning", "sshd", "Security/authorization", "Warning", 4, 4 },
	{ "local3.err", "cron", "Local use 3", "Error", 19, 3 },
	{ "mail.crit", "postfix", "Mail", "Critical", 2, 2 },
	{ "daemon.info", "ntpd", "System daemons", "Informational", 3, 6 },
};

}	// namespace


TEST(StorageTest, TheLogToolReadsBackWhatLoggerSent)
{
	Home home;
	pid_t program = StartProgram(home);
	Running running(program);
	ASSERT_TRUE(WaitFor(SyslogPortBound));
	const int kCount = 25;
	for (int i = 0; i < kCount; i++) {
		const LoggerCase& message = kLoggerCases[i % std::size(kLoggerCases)];
		std::string command = std::string("logger --udp --server 127.0.0.1 --port 514 --rfc3164")
			+ " -p " + message.priority + " -t " + message.tag + " 'entry " + std::to_string(i)
			+ " of the run'";
		ASSERT_EQ(system(command.c_str()), 0) << command;
	}
	// Whatever the program has not yet read waits in its socket.
	ASSERT_EQ(Stop(program), 0);

	std::string environment = home.Environment() + " ";
	std::vector<std::string> printed = Lines(CommandOutput(environment + kLogTool + " print 1"));
	ASSERT_EQ(printed.size(), static_cast<size_t>(kCount));
	for (int i = 0; i < kCount; i++) {
		SCOPED_TRACE(printed[i]);
		const LoggerCase& message = kLoggerCases[i % std::size(kLoggerCases)];
		std::vector<std::string> fields = Split(printed[i], '\t');
		ASSERT_EQ(fields.size(), 6u);
		EXPECT_EQ(fields[0].size(), 15u);
		EXPECT_EQ(fields[1], message.facility);
		EXPECT_EQ(fields[2], message.severity);
		EXPECT_EQ(fields[3], ShortHostName());
		EXPECT_EQ(fields[4], message.tag);
		EXPECT_EQ(fields[5], " entry " + std::to_string(i) + " of the run");
	}

	// Each line read by a JSON parser, its fields given back one a line.
	std::string parsed = CommandOutput(environment + kLogTool + " export --json 1 | python3 -c '"
		"import json, sys\n"
		"for line in sys.stdin:\n"
		"    entry = json.loads(line)\n"
		"    print(entry[\"facility\"], entry[\"severity\"], entry[\"process\"],"
		" entry[\"message\"], sep=\"|\")'");
	std::vector<std::string> objects = Lines(parsed);
	ASSERT_EQ(objects.size(), static_cast<size_t>(kCount)) << parsed;
	for (int i = 0; i < kCount; i++) {
		const LoggerCase& message = kLoggerCases[i % std::size(kLoggerCases)];
		EXPECT_EQ(objects[i], std::to_string(message.facilityNumber) + "|"
			+ std::to_string(message.severityNumber) + "|" + message.tag + "| entry "
			+ std::to_string(i) + " of the run");
	}
}


TEST(StorageTest, SigtermInAFloodStoresEveryDatagramTheSocketDelivered)
{
	Home home;
	pid_t program = StartProgram(home);
	Running running(program);
	ASSERT_TRUE(WaitFor(SyslogPortBound));

	// Held still while the flood comes, so that the socket surely holds a
	// backlog when the SIGTERM arrives.
	const int kCount = 100000;
	ASSERT_EQ(kill(program, SIGSTOP), 0);
	int64 droppedBefore = ReceiveBufferErrors();
	int sender = LoopbackSender(514);
	ASSERT_GE(sender, 0);
	char text[128];
	for (int i = 0; i < kCount; i++) {
		int length = snprintf(text, sizeof(text), "<13>Oct 11 22:14:15 flood test: %06d", i);
		ASSERT_EQ(send(sender, text, length, 0), length);
	}
	close(sender);
	int64 dropped = ReceiveBufferErrors() - droppedBefore;
	ASSERT_EQ(kill(program, SIGTERM), 0);
	ASSERT_EQ(kill(program, SIGCONT), 0);
	ASSERT_EQ(WaitForEnd(program, 10000000), 0);

	std::vector<std::string> entries = LogFileEntries(home.Log(1));
	EXPECT_EQ(static_cast<int64>(entries.size()), kCount - dropped)
		<< dropped << " dropped by the kernel";
}


TEST(StorageTest, SigtermWhileAFloodGoesOnStoresEveryDatagramTheProgramRead)
{
	Home home;
	pid_t program = StartProgram(home);
	Running running(program);
	ASSERT_TRUE(WaitFor(SyslogPortBound));

	// The sender goes on past the quit, so that the drain at shut-down
	// meets datagrams queued after it began; each one it took from the
	// socket counts as read by the program.
	int64 readBefore = UdpCounter("InDatagrams");
	ASSERT_GE(readBefore, 0);
	std::atomic<bool> sending(true);
	std::atomic<int> sent(0);
	std::thread flood([&] {
		int sender = LoopbackSender(514);
		char text[128];
		for (int i = 0; sending; i++) {
			int length = snprintf(text, sizeof(text), "<13>Oct 11 22:14:15 flood test: %06d", i);
			send(sender, text, length, 0);
			sent = i + 1;
		}
		close(sender);
	});
	while (sent < 20000)
		snooze(1000);
	kill(program, SIGTERM);
	int status = WaitForEnd(program, 10000000);
	sending = false;
	flood.join();
	ASSERT_EQ(status, 0);

	int64 read = UdpCounter("InDatagrams") - readBefore;
	std::vector<std::string> entries = LogFileEntries(home.Log(1));
	EXPECT_EQ(static_cast<int64>(entries.size()), read);
	for (size_t i = 0; i < entries.size(); i++) {
		char expected[64];
		snprintf(expected, sizeof(expected), "flood test: %06zu", i);
		ASSERT_NE(entries[i].find(expected), std::string::npos) << entries[i];
	}
}


TEST(StorageTest, ASecondProgramOnTheSameFolderLeavesTheFirstOnesLogIntact)
{
	Home home;
	pid_t first = StartProgram(home, "run-first");
	Running runningFirst(first);
	ASSERT_TRUE(WaitFor(SyslogPortBound));
	int sender = LoopbackSender(514);
	for (int i = 0; i < 19; i++) {
		std::string text = "<13>Oct 11 22:14:15 host test: message " + std::to_string(i);
		send(sender, text.data(), text.size(), 0);
	}
	close(sender);
	// Written from the tenth on (a batch of datagrams is written at its end).
	ASSERT_TRUE(WaitFor([&] { return LogFileEntries(home.Log(1)).size() >= 10; }));
	auto before = FolderContents(home.Settings());

	// Another runtime folder, so single launch cannot see the first one.
	pid_t second = StartProgram(home, "run-second");
	Running runningSecond(second);
	EXPECT_EQ(WaitForEnd(second, 10000000), 1);
	EXPECT_NE(ReadFile(home.Folder() + "/console-run-second").find("already running"),
		std::string::npos);
	EXPECT_EQ(FolderContents(home.Settings()), before);

	ASSERT_EQ(Stop(first), 0);
	EXPECT_EQ(LogFileEntries(home.Log(1)).size(), 19u);
}


TEST(StorageTest, WhenMemoryRunsOutTheProgramKeepsWhatItStored)
{
	Home home;
	pid_t program = StartProgram(home);
	Running running(program);
	ASSERT_TRUE(WaitFor(SyslogPortBound));

	// Some 150 MB more than it takes once started up: a flood fills that
	// in seconds. Its threads have all started by then, and each has its
	// stack and its share of the allocator's address space; the drawing
	// library's helper threads too, which it waits for without end when
	// they cannot be started.
	snooze(1000000);
	std::string status = ReadFile("/proc/" + std::to_string(program) + "/status");
	size_t at = status.find("VmSize:");
	ASSERT_NE(at, std::string::npos);
	rlim_t limit = (strtoull(status.c_str() + at + 7, NULL, 10) + 150000) * 1024;
	struct rlimit addressSpace = { limit, limit };
	ASSERT_EQ(prlimit(program, RLIMIT_AS, &addressSpace, NULL), 0);

	std::string console = home.Folder() + "/console-run";
	const char* kSaid = "ran out of memory";
	int sender = LoopbackSender(514);
	char text[160];
	int sent = 0;
	for (bigtime_t end = system_time() + 60000000;
			ReadFile(console).find(kSaid) == std::string::npos && system_time() < end;) {
		for (int i = 0; i < 1000; i++, sent++) {
			int length = snprintf(text, sizeof(text), "<13>Oct 11 22:14:15 host flood: "
				"message number %08d, with text enough to fill memory soon", sent);
			send(sender, text, length, 0);
		}
		usleep(2000);
	}
	ASSERT_NE(ReadFile(console).find(kSaid), std::string::npos) << sent << " sent";
	// More datagrams after it: read and dropped, not said again.
	for (int i = 0; i < 1000; i++)
		send(sender, "<13>Oct 11 22:14:15 host late: more", 35, 0);
	close(sender);

	EXPECT_EQ(Stop(program), 0) << ReadFile(console);
	std::string said = ReadFile(console);
	EXPECT_EQ(said.find(kSaid), said.rfind(kSaid)) << said;
	std::vector<std::string> entries = LogFileEntries(home.Log(1));
	EXPECT_GT(entries.size(), 1000u);
	for (size_t i = 1; i < entries.size(); i++)
		ASSERT_LT(entries[i - 1], entries[i]);
}


namespace {

// One flood sender for a whole run of kills, numbering its datagrams; it
// goes on while the program is down (those datagrams are refused).
class Flood {
public:
	Flood()
		:
		fSender(LoopbackSender(514)),
		fStop(false),
		fThread([this] { _Send(); })
	{
	}

	~Flood()
	{
		fStop = true;
		fThread.join();
		close(fSender);
	}

private:
	void _Send()
	{
		char text[128];
		for (int number = 0; !fStop; number++) {
			int length = snprintf(text, sizeof(text), "<13>Oct 11 22:14:15 host flood: %08d",
				number);
			send(fSender, text, length, MSG_DONTWAIT);
			usleep(400);
		}
	}

	int					fSender;
	std::atomic<bool>	fStop;
	std::thread			fThread;
};


int
NumberOf(const std::string& entry)
{
	size_t at = entry.rfind(' ');
	return at == std::string::npos ? -1 : atoi(entry.c_str() + at + 1);
}


bool
Unflattens(const std::string& path)
{
	std::string bytes = ReadFile(path);
	BMessage message;
	return message.Unflatten(bytes.data(), bytes.size()) == B_OK;
}


class KillTest : public testing::TestWithParam<int> {
};

}	// namespace


// 4 runs of 50 kills, side by side in namespaces of their own: 200 random
// moments, from start-up and loading to flushes in a flood.
TEST_P(KillTest, SigkillAtRandomMomentsLeavesEveryFileWholeAndInOrder)
{
	const int kKills = 50;
	const int kLongestLife = 150000;
	Home home;
	std::mt19937 random(7919 * GetParam() + 1);
	std::uniform_int_distribution<int> life(0, kLongestLife);

	Flood flood;
	std::vector<std::string> before;
	for (int round = 0; round <= kKills; round++) {
		SCOPED_TRACE(round);
		pid_t program = StartProgram(home);
		Running running(program);
		if (round < kKills) {
			usleep(life(random));
			kill(program, SIGKILL);
			waitpid(program, NULL, 0);
		} else {
			// The last start ends cleanly and still appends.
			ASSERT_TRUE(WaitFor(SyslogPortBound));
			usleep(kLongestLife);
			ASSERT_EQ(Stop(program), 0);
		}

		for (const auto& [leaf, content] : FolderContents(home.Settings())) {
			SCOPED_TRACE(leaf);
			EXPECT_EQ(leaf.find(".damaged-"), std::string::npos);
			if (leaf == "Vesperin.settings" || (leaf.rfind("Quillrec", 0) == 0
					&& leaf.find('.') == std::string::npos)) {
				EXPECT_TRUE(Unflattens(home.Settings() + "/" + leaf));
			}
		}

		std::vector<std::string> entries = LogFileEntries(home.Log(1));
		ASSERT_GE(entries.size(), before.size());
		ASSERT_TRUE(std::equal(before.begin(), before.end(), entries.begin()))
			<< "a restart lost or changed what was stored";
		for (size_t i = 1; i < entries.size(); i++)
			ASSERT_LT(NumberOf(entries[i - 1]), NumberOf(entries[i])) << entries[i];
		before = entries;
	}
	EXPECT_GT(before.size(), 100u);
}


INSTANTIATE_TEST_SUITE_P(FourRuns, KillTest, testing::Range(0, 4));
