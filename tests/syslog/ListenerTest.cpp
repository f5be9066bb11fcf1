/*
 * Drives the whole program from outside: a test creates the app, a Sender puts UDP datagrams on a
 * loopback address, and the outcome is read back as list rows and log entries through the app_host
 * helpers. The listener works in a thread of its own, so results are awaited by polling against a
 * deadline. Suspend and resume commands go straight to the app's message handler, and shutdown is
 * tested by deleting the app. Tests on the default port need it free, except where they occupy it
 * themselves.
 */
#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <config/StringsFile.h>
#include <core/app.h>
#include <core/fixture/AppReading.h>
#include <kernel/OS.h>
#include <app/Message.h>
#include <syslog/HeaderSource.h>
#include <syslog/Listener.h>
#include <syslog/SyslogDefs.h>


namespace {

// In microseconds, so 5 seconds. It is an upper bound for a wait, not a delay: a condition that
// comes true earlier ends the wait.
const bigtime_t kPatience = 5000000;


// Serves as the destination of a Sender and as the base of a bind address. Port and address both
// have to be in network byte order.
struct sockaddr_in
SyslogAddress(unsigned short port = kSyslogPort)
{
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	return address;
}


// in6addr_loopback already is in network byte order, so the port alone is converted.
struct sockaddr_in6
SyslogAddress6()
{
	struct sockaddr_in6 address = {};
	address.sin6_family = AF_INET6;
	address.sin6_port = htons(kSyslogPort);
	address.sin6_addr = in6addr_loopback;
	return address;
}


// Sends to 127.0.0.1, or to ::1 when made for IPv6.
class Sender {
public:
	// Only the address of the chosen family is filled in; the other one stays zeroed, and
	// fOverIPv6 keeps Send() from using it.
	explicit Sender(unsigned short port = kSyslogPort)
		:
		fSocket(socket(AF_INET, SOCK_DGRAM, 0)),
		fAddress(SyslogAddress(port)),
		fAddress6(),
		fOverIPv6(false)
	{
	}

	explicit Sender(const struct sockaddr_in6& address)
		:
		fSocket(socket(AF_INET6, SOCK_DGRAM, 0)),
		fAddress(),
		fAddress6(address),
		fOverIPv6(true)
	{
	}

	~Sender() { close(fSocket); }

	// Takes the length from the string, so embedded NUL bytes are sent and an empty string becomes
	// a datagram of zero bytes. Success says the system took the datagram, not that the listener
	// has read it. A failed assertion leaves this method, not the calling test.
	void Send(const std::string& datagram)
	{
		const struct sockaddr* address = fOverIPv6
			? reinterpret_cast<const struct sockaddr*>(&fAddress6)
			: reinterpret_cast<const struct sockaddr*>(&fAddress);
		// The length has to match the address family, since an IPv6 address is longer than an IPv4
		// one.
		socklen_t size = fOverIPv6 ? sizeof(fAddress6) : sizeof(fAddress);
		ASSERT_EQ(sendto(fSocket, datagram.data(), datagram.size(), 0, address, size),
			static_cast<ssize_t>(datagram.size()));
	}

private:
	int fSocket;
	struct sockaddr_in fAddress;
	struct sockaddr_in6 fAddress6;
	bool fOverIPv6;
};


// Tests the condition about every 2 ms until it holds or kPatience is over. The condition runs
// repeatedly, so it may have side effects only if repeating them does no harm.
bool
WaitFor(const std::function<bool()>& condition)
{
	for (bigtime_t end = system_time() + kPatience; system_time() < end; snooze(2000)) {
		if (condition())
			return true;
	}
	// One last look, for a condition that came true during the final snooze.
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
	// The environment is set before Start() creates the app, so that the app finds the private
	// folder from its first moment on. mkdtemp() writes the final name into its argument, which
	// therefore is an array and not a literal.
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
		// The app goes before its folder does. For a test that has deleted the app itself the
		// pointer is NULL, and the delete does nothing.
		delete fApp;
		std::string command = "rm -rf " + fFolder;
		system(command.c_str());
	}

	// Datagrams sent before the listener has bound its socket are lost.
	void Start(unsigned short port = kSyslogPort)
	{
		fApp = new app(port);
		// Asks whether the port is bound, not by whom: in PortTakenTest the holder's socket
		// already satisfies this.
		ASSERT_TRUE(WaitFor([port] { return app_host::UdpPortBound(port); }));
	}

	// Returns once at least count entries exist. Tests that need an exact number compare the sizes
	// afterwards.
	void WaitForEntries(int32 count)
	{
		ASSERT_TRUE(WaitFor([&] { return CountEntries() >= count; }))
			<< CountEntries() << " of " << count;
	}

	// The entry list's rows and the log document's items.
	std::vector<app_host::RowTexts> Rows() { return app_host::Rows(fApp); }
	int32 CountRows() { return app_host::CountRows(fApp); }
	std::vector<std::string> Entries() { return app_host::Entries(fApp); }
	int32 CountEntries() { return app_host::CountEntries(fApp); }

	std::string FacilityName(int32 facility)
		{ return fApp->Strings()->FacilityName(facility).String(); }
	std::string SeverityName(int32 severity)
		{ return fApp->Strings()->SeverityName(severity).String(); }

	// False as well for a thread that has ended, because get_thread_info() then fails.
	bool IsSuspended()
	{
		thread_info info;
		return get_thread_info(fApp->ListenerThread(), &info) == B_OK
			&& info.state == B_THREAD_SUSPENDED;
	}

	// Calls the handler directly in the test's thread, without a message queue. When it returns
	// the command has been handled, but the listener may still be running, so tests wait for
	// IsSuspended() after a suspend.
	void Command(uint32 what)
	{
		BMessage message(what);
		fApp->MessageReceived(&message);
	}

	std::string fFolder;
	// Owned by the fixture. A test that deletes it has to set it to NULL, or TearDown() would
	// delete it again.
	app* fApp = NULL;
};


// A listener that cannot start: another program holds the port, on IPv4
// or on a dual-stack IPv6 socket.
class PortTakenTest : public ListenerTest, public testing::WithParamInterface<int> {
protected:
	void SetUp() override
	{
		ListenerTest::SetUp();
		fHolder = socket(GetParam(), SOCK_DGRAM, 0);
		// As syslog daemons do: a listener that asked for the same would
		// share the port and take its traffic.
		int on = 1;
		ASSERT_EQ(setsockopt(fHolder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)), 0);
		int result;
		if (GetParam() == AF_INET) {
			struct sockaddr_in address = SyslogAddress();
			// The wildcard address takes the port on each IPv4 address of the machine.
			address.sin_addr.s_addr = htonl(INADDR_ANY);
			result = bind(fHolder, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
		} else {
			// With IPV6_V6ONLY off, the one IPv6 socket claims the port for IPv4 too, so falling
			// back to IPv4 cannot help the listener.
			int v6Only = 0;
			setsockopt(fHolder, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof(v6Only));
			struct sockaddr_in6 address = SyslogAddress6();
			address.sin6_addr = in6addr_any;
			result = bind(fHolder, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
		}
		ASSERT_EQ(result, 0);
	}

	void TearDown() override
	{
		// The app is deleted while the port is still held, so its listener cannot get the port at
		// the last moment.
		ListenerTest::TearDown();
		close(fHolder);
	}

	int fHolder = -1;
};

}	// namespace


// Sends four datagrams of 0, 7, kDatagramTextSize and 1500 bytes. Three of them give a row and an
// entry.
TEST_F(ListenerTest, DatagramSizes)
{
	Start();
	Sender sender;
	std::string full = "<13>Jan 15 10:00:00 gw full:";
	// The beginning is 28 characters long, so this fills the text up to exactly kDatagramTextSize,
	// the longest that is kept whole.
	full += std::string(kDatagramTextSize - full.size(), 'f');
	std::string oversize = "<13>Jan 15 10:00:00 gw over:" + std::string(1500 - 28, 'o');

	sender.Send("");
	sender.Send(std::string("abc\0def", 7));
	sender.Send(full);
	sender.Send(oversize);
	WaitForEntries(3);
	// Time for a wrong fourth entry to show up; the wait above ends at the third.
	snooze(100000);

	// The empty datagram gives neither a row nor an entry.
	std::vector<std::string> entries = Entries();
	std::vector<app_host::RowTexts> rows = Rows();
	ASSERT_EQ(entries.size(), 3u);
	ASSERT_EQ(rows.size(), 3u);

	std::string withHeader = entries[0];
	EXPECT_EQ(withHeader.substr(0, 4), "<13>");
	// "<13>" and the 15 characters of the timestamp make 19. The timestamp is the current time and
	// is left out of the comparison. The text ends at the NUL byte, so "def" is gone.
	EXPECT_EQ(withHeader.substr(19), " " + LocalHostName() + " 0:abc");
	const app_host::RowTexts& line = rows[0];
	// Priority 13 is 1 * 8 + 5: facility 1, severity 5.
	EXPECT_EQ(line.facility, FacilityName(1));
	EXPECT_EQ(line.severity, SeverityName(5));
	EXPECT_EQ(line.origin, LocalHostName());
	EXPECT_EQ(line.process, "0");
	EXPECT_EQ(line.message, "abc");

	EXPECT_EQ(entries[1], full);
	EXPECT_EQ(rows[1].message.size(), kDatagramTextSize - 28);
	// The last 476 of the 1500 characters are cut off, without a second entry for the rest.
	EXPECT_EQ(entries[2], oversize.substr(0, kDatagramTextSize));
}


TEST_F(ListenerTest, TwoDatagramsInArrivalOrder)
{
	Start();
	Sender sender;
	sender.Send("<34>Oct 11 22:14:15 gateway login: first");
	sender.Send("<34>Oct 11 22:14:16 gateway login: second");
	WaitForEntries(2);

	std::vector<app_host::RowTexts> rows = Rows();
	ASSERT_EQ(rows.size(), 2u);
	// The ':' behind the process is dropped, the blank after it stays part of the message.
	EXPECT_EQ(rows[0].message, " first");
	EXPECT_EQ(rows[1].message, " second");
	EXPECT_EQ(rows[1].timestamp, "Oct 11 22:14:16");
	EXPECT_EQ(Entries()[1], "<34>Oct 11 22:14:16 gateway login: second");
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
	// Long enough for a listener that still runs to read something; the count must stay at the one
	// entry from before.
	snooze(300000);
	EXPECT_EQ(CountEntries(), 1);
	EXPECT_TRUE(IsSuspended());

	// A single resume is enough after two suspends: they do not add up.
	Command(kMsgResumeListening);
	WaitForEntries(1 + kCount);
	std::vector<app_host::RowTexts> rows = Rows();
	ASSERT_EQ(rows.size(), 1u + kCount);
	// The numbers in the messages show that nothing was lost and that the order was kept.
	for (int i = 0; i < kCount; i++)
		ASSERT_EQ(rows[1 + i].message, " while suspended " + std::to_string(i));
}


// Suspends and resumes 20 times under a steady stream of datagrams, to catch a listener stopped
// between adding a row and storing its entry.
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
		// The two counts can be compared only while the listener stands still; otherwise a
		// datagram could come in between the two calls.
		EXPECT_EQ(CountRows(), CountEntries());
		Command(kMsgResumeListening);
	}
	// The thread loops until this is false, so it has to come before the join.
	sending = false;
	flood.join();
	// Without any datagram received, the comparisons above would hold trivially with 0 on both
	// sides.
	EXPECT_GT(CountEntries(), 0);
}


// A suspend that comes while a batch of datagrams is being handled (here
// held up at the preferences window's lock) takes effect once the whole
// batch has its rows and entries; what came after it waits in the socket
// and follows, in order, once resumed.
TEST_F(ListenerTest, ABatchStraddlingASuspendIsFinishedFirst)
{
	Start();
	// Suspended first, so that the ten datagrams gather in the socket and are there together when
	// the listener resumes.
	Command(kMsgSuspendListening);
	ASSERT_TRUE(WaitFor([&] { return IsSuspended(); }));
	Sender sender;
	std::vector<std::string> sent;
	auto send = [&](const std::string& name) {
		for (int i = 0; i < 10; i++) {
			sent.push_back(" " + name + std::to_string(i));
			sender.Send("<13>Jan 15 10:00:00 gw batch:" + sent.back());
		}
	};
	send("before");

	// Has to be taken before the resume, or the listener could finish the batch before the second
	// suspend arrives.
	ASSERT_TRUE(fApp->LockPreferencesWindow());
	Command(kMsgResumeListening);
	// The listener reads the ten together and waits for the lock.
	ASSERT_TRUE(WaitFor([] { return app_host::UdpBytesQueued(kSyslogPort) == 0; }));
	// The queue is empty and the lock still held: the ten are read but not finished. The suspend
	// comes before the next ten are sent, so those must stay in the socket.
	Command(kMsgSuspendListening);
	send("after");
	fApp->UnlockPreferencesWindow();

	ASSERT_TRUE(WaitFor([&] { return IsSuspended(); }));
	EXPECT_EQ(CountEntries(), 10);
	EXPECT_EQ(CountRows(), 10);
	// Gives a listener that wrongly goes on the time to read the second ten.
	snooze(50000);
	EXPECT_EQ(CountEntries(), 10);

	Command(kMsgResumeListening);
	WaitForEntries(20);
	std::vector<app_host::RowTexts> rows = Rows();
	std::vector<std::string> entries = Entries();
	ASSERT_EQ(rows.size(), sent.size());
	ASSERT_EQ(entries.size(), sent.size());
	for (size_t i = 0; i < sent.size(); i++) {
		EXPECT_EQ(rows[i].message, sent[i]);
		EXPECT_NE(entries[i].find("batch:" + sent[i]), std::string::npos) << entries[i];
	}
}


TEST_F(ListenerTest, DestructorEndsTheListenerAndFreesThePort)
{
	Start();
	Sender sender;
	sender.Send("<13>Jan 15 10:00:00 gw x: y");
	WaitForEntries(1);
	// Kept because the app cannot be asked any more after the delete.
	thread_id listener = fApp->ListenerThread();

	delete fApp;
	fApp = NULL;

	thread_info info;
	EXPECT_NE(get_thread_info(listener, &info), B_OK);
	int socketAgain = socket(AF_INET, SOCK_DGRAM, 0);
	struct sockaddr_in address = SyslogAddress();
	// Binding without SO_REUSEADDR succeeds only if the listener's socket is closed.
	EXPECT_EQ(bind(socketAgain, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)), 0);
	close(socketAgain);
}


// A suspended thread cannot run to its end by itself, so the destructor has to deal with it. The
// delete must return and the thread must be gone.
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


TEST_P(PortTakenTest, BindFailureIsReportedAndTheProgramRunsOn)
{
	// Starts before the app does, since the listener reports the failure right after it starts.
	testing::internal::CaptureStderr();
	Start();

	// A datagram for the port reaches the program holding it, and no row.
	Sender().Send("<13>Jan 15 10:00:00 gw x: for the other program");
	// Taking the datagram out with recv() empties the holder's queue, so the later poll() answers
	// for the second datagram alone.
	struct pollfd holder = { fHolder, POLLIN, 0 };
	char received[1025];
	bool holderGotIt = poll(&holder, 1, 5000) == 1
		&& recv(fHolder, received, sizeof(received), 0) > 0;
	EXPECT_TRUE(holderGotIt);
	ASSERT_EQ(CountRows(), 0);
	EXPECT_EQ(CountEntries(), 0);

	status_t exitValue = B_OK;
	// Waits for the listener's end before stderr is read, so the message is complete.
	ASSERT_EQ(wait_for_thread(fApp->ListenerThread(), &exitValue), B_OK);
	std::string console = testing::internal::GetCapturedStderr();

	EXPECT_EQ(exitValue, -1);
	// Compares everything written to stderr: the failure is reported once, also where IPv6 and
	// IPv4 both fail.
	EXPECT_EQ(console, std::string("Vesperin:bind(): ") + strerror(EADDRINUSE) + "\n");

	// Commands for the ended listener change nothing.
	Command(kMsgSuspendListening);
	Command(kMsgResumeListening);
	Sender().Send("<13>Jan 15 10:00:01 gw x: once more");
	ASSERT_EQ(poll(&holder, 1, 5000), 1);
	EXPECT_EQ(CountRows(), 0);
	EXPECT_EQ(CountEntries(), 0);
}


INSTANTIATE_TEST_SUITE_P(HeldOver, PortTakenTest, testing::Values(AF_INET, AF_INET6),
	[](const testing::TestParamInfo<int>& info) {
		// Becomes the end of the test's name, where letters and digits are allowed.
		return std::string(info.param == AF_INET ? "IPv4" : "IPv6");
	});


TEST_F(ListenerTest, RowsNameTheHostThatSentTheDatagram)
{
	Start();

	// A remote sender, injected where the listener hands a datagram on.
	struct sockaddr_in remote = {};
	remote.sin_family = AF_INET;
	inet_pton(AF_INET, "192.0.2.7", &remote.sin_addr);
	// The array has the full receive size because the header is rewritten in place and the text
	// may grow.
	char text[kReceiveBufferSize] = "<14>1 - - myapp 4242 - - Grüße aus Köln";
	HandleDatagram(text, reinterpret_cast<struct sockaddr*>(&remote));
	WaitForEntries(1);

	// This machine, over IPv6 loopback and over IPv4.
	Sender(SyslogAddress6()).Send("disk full");
	// Waiting after each datagram settles which row belongs to which sender.
	WaitForEntries(2);
	Sender().Send("<13>1 - - cron - - - done");
	WaitForEntries(3);

	std::vector<app_host::RowTexts> rows = Rows();
	ASSERT_EQ(rows.size(), 3u);
	EXPECT_EQ(rows[0].origin, "192.0.2.7");
	EXPECT_EQ(rows[0].process, "myapp");
	// The header becomes "myapp[4242]:". The process ends at the '[', which is dropped, so the
	// message begins with the number.
	EXPECT_EQ(rows[0].message, "4242]: Grüße aus Köln");
	EXPECT_EQ(rows[1].origin, LocalHostName());
	EXPECT_EQ(rows[1].message, "disk full");
	EXPECT_EQ(rows[2].origin, LocalHostName());
	EXPECT_EQ(rows[2].process, "cron");
	EXPECT_EQ(rows[2].message, " done");
}


TEST_F(ListenerTest, WithoutIPv6TheListenerReceivesOverIPv4)
{
	// A program that holds the port for IPv6 alone stops the dual-stack
	// socket, as a machine without IPv6 does, and leaves IPv4 free.
	int holder = socket(AF_INET6, SOCK_DGRAM, 0);
	int v6Only = 1;
	ASSERT_EQ(setsockopt(holder, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof(v6Only)), 0);
	struct sockaddr_in6 address = SyslogAddress6();
	address.sin6_addr = in6addr_any;
	ASSERT_EQ(bind(holder, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)), 0);

	testing::internal::CaptureStderr();
	// Start() would not do here: the holder already has the port, so a bound port says nothing
	// about the listener.
	fApp = new app();
	Sender sender;
	ASSERT_TRUE(WaitFor([&] {
		// Sent again on each try, because datagrams from before the bind are lost. Several may
		// arrive, so the checks look at the first row and not at the number of rows.
		sender.Send("<13>Jan 15 10:00:00 gw cron: over IPv4");
		return CountEntries() > 0;
	}));
	EXPECT_EQ(Rows()[0].message, " over IPv4");
	// Falling back to IPv4 is not reported as an error.
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	close(holder);
}


TEST_F(ListenerTest, ReceivesOnTheChosenPort)
{
	testing::internal::CaptureStdout();
	Start(5514);
	// The chosen port replaces the default one. This also needs a machine where nothing else holds
	// the default port.
	EXPECT_FALSE(app_host::SyslogPortBound());
	Sender(5514).Send("<13>Jan 15 10:00:00 gw cron: on a high port");
	WaitForEntries(1);
	EXPECT_EQ(Rows()[0].message, " on a high port");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Vesperin: receiving on UDP port 5514\n");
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
		// Each logger process has ended before the next one starts, which keeps the rows in the
		// order of the cases. Without -p the priority is 13; auth.warning is 4 * 8 + 4 = 36 and
		// local3.err is 19 * 8 + 3 = 155.
		std::string command = std::string("logger --udp --server 127.0.0.1 --port 514 --rfc3164 ")
			+ testCase.options + " 'nightly run done'";
		ASSERT_EQ(system(command.c_str()), 0) << command;
	}
	WaitForEntries(3);

	std::vector<app_host::RowTexts> rows = Rows();
	std::vector<std::string> entries = Entries();
	ASSERT_EQ(rows.size(), 3u);
	for (int32 i = 0; i < 3; i++) {
		const app_host::RowTexts& line = rows[i];
		SCOPED_TRACE(entries[i]);
		EXPECT_EQ(line.facility, FacilityName(cases[i].facility));
		EXPECT_EQ(line.severity, SeverityName(cases[i].severity));
		// logger names its own host (without the domain), and its header
		// needs no insertion.
		std::string host = LocalHostName();
		// For a name without a '.', find() gives npos and substr() keeps the whole name.
		EXPECT_EQ(line.origin, host.substr(0, host.find('.')));
		EXPECT_EQ(line.process, cases[i].process);
		EXPECT_EQ(line.message, cases[i].message);
		// The time is the current one, so only its form is tested. A row shows a day below 10 with
		// a single blank in front.
		EXPECT_THAT(line.timestamp,
			testing::MatchesRegex("[A-Z][a-z][a-z] [1-9][0-9]? [0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
	}
}
