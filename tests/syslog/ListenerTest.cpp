#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <core/app.h>
#include <kernel/OS.h>
#include <app/Message.h>
#include <syslog/HeaderSource.h>
#include <syslog/SyslogDefs.h>


namespace {

const bigtime_t kPatience = 5000000;


struct sockaddr_in
SyslogAddress()
{
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(kSyslogPort);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	return address;
}


class Sender {
public:
	Sender()
		:
		fSocket(socket(AF_INET, SOCK_DGRAM, 0)),
		fAddress(SyslogAddress())
	{
	}

	~Sender() { close(fSocket); }

	void Send(const std::string& datagram)
	{
		ASSERT_EQ(sendto(fSocket, datagram.data(), datagram.size(), 0,
				reinterpret_cast<struct sockaddr*>(&fAddress), sizeof(fAddress)),
			static_cast<ssize_t>(datagram.size()));
	}

private:
	int fSocket;
	struct sockaddr_in fAddress;
};


// Whether some socket of this network namespace has UDP port 514.
bool
SyslogPortBound()
{
	std::ifstream table("/proc/net/udp");
	std::string line;
	while (std::getline(table, line)) {
		std::istringstream fields(line);
		std::string slot, local;
		fields >> slot >> local;
		if (local.size() > 5 && local.substr(local.size() - 5) == ":0202")
			return true;
	}
	return false;
}


bool
WaitFor(const std::function<bool()>& condition)
{
	for (bigtime_t end = system_time() + kPatience; system_time() < end; snooze(2000)) {
		if (condition())
			return true;
	}
	return condition();
}


std::string
LocalHostName()
{
	char host[128];
	HeaderSource().HostName(host, sizeof(host));
	return host;
}


// Each case runs in a process of its own; the single-launch lock and the
// settings go to a private folder.
class ListenerTest : public testing::Test {
protected:
	void SetUp() override
	{
		char folder[] = "/tmp/vesperin-listener-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fFolder = folder;
		setenv("XDG_RUNTIME_DIR", folder, 1);
		setenv("HOME", folder, 1);
		setenv("XDG_CONFIG_HOME", folder, 1);
	}

	void TearDown() override
	{
		delete fApp;
		std::string command = "rm -rf " + fFolder;
		system(command.c_str());
	}

	// Datagrams sent before the listener has bound its socket are lost.
	void Start()
	{
		fApp = new app();
		ASSERT_TRUE(WaitFor(SyslogPortBound));
	}

	void WaitForEntries(int32 count)
	{
		ASSERT_TRUE(WaitFor([&] { return fApp->CountCollectedEntries() >= count; }))
			<< fApp->CountCollectedEntries() << " of " << count;
	}

	bool IsSuspended()
	{
		thread_info info;
		return get_thread_info(fApp->ListenerThread(), &info) == B_OK
			&& info.state == B_THREAD_SUSPENDED;
	}

	void Command(uint32 what)
	{
		BMessage message(what);
		fApp->MessageReceived(&message);
	}

	std::string fFolder;
	app* fApp = NULL;
};


// A listener that cannot start: another program holds the port.
class PortTakenTest : public ListenerTest {
protected:
	void SetUp() override
	{
		ListenerTest::SetUp();
		fHolder = socket(AF_INET, SOCK_DGRAM, 0);
		struct sockaddr_in address = SyslogAddress();
		address.sin_addr.s_addr = htonl(INADDR_ANY);
		ASSERT_EQ(bind(fHolder, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)), 0);
	}

	void TearDown() override
	{
		ListenerTest::TearDown();
		close(fHolder);
	}

	int fHolder = -1;
};

}	// namespace


TEST_F(ListenerTest, DatagramSizes)
{
	Start();
	Sender sender;
	std::string full = "<13>Jan 15 10:00:00 gw full:";
	full += std::string(kDatagramTextSize - full.size(), 'f');
	std::string oversize = "<13>Jan 15 10:00:00 gw over:" + std::string(1500 - 28, 'o');

	sender.Send("");
	sender.Send(std::string("abc\0def", 7));
	sender.Send(full);
	sender.Send(oversize);
	WaitForEntries(3);
	snooze(100000);

	// The empty datagram gives neither a row nor an entry.
	ASSERT_EQ(fApp->CountCollectedEntries(), 3);
	ASSERT_EQ(fApp->CountCollectedLines(), 3);

	std::string withHeader = fApp->CollectedEntryAt(0).String();
	EXPECT_EQ(withHeader.substr(0, 4), "<13>");
	EXPECT_EQ(withHeader.substr(19), " " + LocalHostName() + " 0:abc");
	app::CollectedLine line = fApp->CollectedLineAt(0);
	EXPECT_EQ(line.facility, 1);
	EXPECT_EQ(line.severity, 5);
	EXPECT_STREQ(line.origin.String(), LocalHostName().c_str());
	EXPECT_STREQ(line.process.String(), "0");
	EXPECT_STREQ(line.message.String(), "abc");

	EXPECT_STREQ(fApp->CollectedEntryAt(1).String(), full.c_str());
	EXPECT_EQ(fApp->CollectedLineAt(1).message.Length(), static_cast<int32>(kDatagramTextSize - 28));
	EXPECT_STREQ(fApp->CollectedEntryAt(2).String(), oversize.substr(0, kDatagramTextSize).c_str());
}


TEST_F(ListenerTest, TwoDatagramsInArrivalOrder)
{
	Start();
	Sender sender;
	sender.Send("<34>Oct 11 22:14:15 gateway login: first");
	sender.Send("<34>Oct 11 22:14:16 gateway login: second");
	WaitForEntries(2);

	EXPECT_STREQ(fApp->CollectedLineAt(0).message.String(), " first");
	EXPECT_STREQ(fApp->CollectedLineAt(1).message.String(), " second");
	EXPECT_STREQ(fApp->CollectedLineAt(1).timestamp.String(), "Oct 11 22:14:16");
	EXPECT_STREQ(fApp->CollectedEntryAt(1).String(), "<34>Oct 11 22:14:16 gateway login: second");
}


TEST_F(ListenerTest, SuspendedListenerReadsNothingUntilResumed)
{
	Start();
	Sender sender;
	sender.Send("<13>Jan 15 10:00:00 gw cron: before");
	WaitForEntries(1);

	Command(kMsgSuspendListening);
	ASSERT_TRUE(WaitFor([&] { return IsSuspended(); }));
	// A second suspend changes nothing.
	Command(kMsgSuspendListening);

	// Within what a receive buffer holds where the system caps it at its
	// stock limit (about 500 datagrams of this size).
	const int kCount = 400;
	for (int i = 0; i < kCount; i++)
		sender.Send("<13>Jan 15 10:00:00 gw cron: while suspended " + std::to_string(i));
	snooze(300000);
	EXPECT_EQ(fApp->CountCollectedEntries(), 1);
	EXPECT_TRUE(IsSuspended());

	Command(kMsgResumeListening);
	WaitForEntries(1 + kCount);
	for (int i = 0; i < kCount; i++) {
		ASSERT_EQ(std::string(fApp->CollectedLineAt(1 + i).message.String()),
			" while suspended " + std::to_string(i));
	}
}


TEST_F(ListenerTest, SuspensionComesBetweenTwoDatagrams)
{
	Start();
	std::atomic<bool> sending(true);
	std::thread flood([&] {
		Sender sender;
		while (sending)
			sender.Send("<13>Jan 15 10:00:00 gw flood: a datagram of some length");
	});

	// Whenever the listener stands still, every row has its stored entry.
	for (int round = 0; round < 20; round++) {
		snooze(5000);
		Command(kMsgSuspendListening);
		ASSERT_TRUE(WaitFor([&] { return IsSuspended(); }));
		EXPECT_EQ(fApp->CountCollectedLines(), fApp->CountCollectedEntries());
		Command(kMsgResumeListening);
	}
	sending = false;
	flood.join();
	EXPECT_GT(fApp->CountCollectedEntries(), 0);
}


TEST_F(ListenerTest, DestructorEndsTheListenerAndFreesThePort)
{
	Start();
	Sender sender;
	sender.Send("<13>Jan 15 10:00:00 gw x: y");
	WaitForEntries(1);
	thread_id listener = fApp->ListenerThread();

	delete fApp;
	fApp = NULL;

	thread_info info;
	EXPECT_NE(get_thread_info(listener, &info), B_OK);
	int socketAgain = socket(AF_INET, SOCK_DGRAM, 0);
	struct sockaddr_in address = SyslogAddress();
	EXPECT_EQ(bind(socketAgain, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)), 0);
	close(socketAgain);
}


TEST_F(ListenerTest, DestructorEndsASuspendedListener)
{
	Start();
	Command(kMsgSuspendListening);
	ASSERT_TRUE(WaitFor([&] { return IsSuspended(); }));
	thread_id listener = fApp->ListenerThread();

	delete fApp;
	fApp = NULL;

	thread_info info;
	EXPECT_NE(get_thread_info(listener, &info), B_OK);
}


TEST_F(PortTakenTest, BindFailureIsReportedAndTheProgramRunsOn)
{
	testing::internal::CaptureStderr();
	Start();
	status_t exitValue = B_OK;
	ASSERT_EQ(wait_for_thread(fApp->ListenerThread(), &exitValue), B_OK);
	std::string console = testing::internal::GetCapturedStderr();

	EXPECT_EQ(exitValue, -1);
	EXPECT_EQ(console, std::string("Vesperin:bind(): ") + strerror(EADDRINUSE) + "\n");

	// Commands for the ended listener change nothing.
	Command(kMsgSuspendListening);
	Command(kMsgResumeListening);
	EXPECT_EQ(fApp->CountCollectedEntries(), 0);
}


TEST_F(ListenerTest, MessagesOfTheLoggerClient)
{
	Start();
	struct LoggerCase {
		const char* options;
		int facility;
		int severity;
		const char* process;
		const char* message;
	} cases[] = {
		{ "-t backup", 1, 5, "backup", " nightly run done" },
		{ "-t sshd --id=4211 -p auth.warning", 4, 4, "sshd", "4211]: nightly run done" },
		{ "-t cron -p local3.err", 19, 3, "cron", " nightly run done" },
	};

	for (const LoggerCase& testCase : cases) {
		std::string command = std::string("logger --udp --server 127.0.0.1 --port 514 --rfc3164 ")
			+ testCase.options + " 'nightly run done'";
		ASSERT_EQ(system(command.c_str()), 0) << command;
	}
	WaitForEntries(3);

	for (int32 i = 0; i < 3; i++) {
		app::CollectedLine line = fApp->CollectedLineAt(i);
		SCOPED_TRACE(fApp->CollectedEntryAt(i).String());
		EXPECT_EQ(line.facility, cases[i].facility);
		EXPECT_EQ(line.severity, cases[i].severity);
		// logger names its own host (without the domain), and its header
		// needs no insertion.
		std::string host = LocalHostName();
		EXPECT_STREQ(line.origin.String(), host.substr(0, host.find('.')).c_str());
		EXPECT_STREQ(line.process.String(), cases[i].process);
		EXPECT_STREQ(line.message.String(), cases[i].message);
		EXPECT_THAT(line.timestamp.String(),
			testing::MatchesRegex("[A-Z][a-z][a-z] [1-9][0-9]? [0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
	}
}
