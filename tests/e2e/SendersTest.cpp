// The real program and the senders users have: util-linux logger in its
// default RFC 5424 form and in BSD form, over IPv4 and IPv6, and the bytes
// of Python's SysLogHandler. Each row names the sending host and the
// sender's process and message. Also the command line: --help, --version,
// --port, a bad option, a second start that hands a log over. Every case in
// a network namespace of its own.

#include "Program.h"

#include <core/fixture/AppHost.h>
#include <core/fixture/LogFiles.h>
#include <dialogs/DialogDriving.h>
#include <kernel/OS.h>
#include <syslog/DatagramFields.h>
#include <syslog/HeaderSource.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace app_host;

namespace {

const char kText[] = "Grüße aus Köln – ошибка диска 💾";


std::string
LocalHostName()
{
	char host[128];
	HeaderSource().HostName(host, sizeof(host));
	return host;
}


void
Logger(const std::string& options)
{
	std::string command = "logger --udp " + options + " -t myapp --id=4242 '" + kText + "'";
	ASSERT_EQ(system(command.c_str()), 0) << command;
}


// What Python's logging.handlers.SysLogHandler sends: the priority, the
// text and a NUL.
void
SendLikePython(const std::string& text)
{
	int sender = socket(AF_INET, SOCK_DGRAM, 0);
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(514);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	std::string datagram = "<14>" + text + std::string(1, '\0');
	ASSERT_EQ(sendto(sender, datagram.data(), datagram.size(), 0,
		reinterpret_cast<struct sockaddr*>(&address), sizeof(address)),
		static_cast<ssize_t>(datagram.size()));
	close(sender);
}


std::vector<std::string>
StoredEntries(const Program& program, size_t count)
{
	std::string path = program.SettingsFolder() + "/Quillrec0001";
	std::vector<std::string> entries;
	WaitFor([&] { return (entries = LogFileEntries(path)).size() >= count; });
	return entries;
}

// The two lines of a start, in either order: the listener prints its own
// as soon as it has the port.
void
ExpectConsole(const std::string& output, const Program& program, unsigned short port)
{
	std::string logs = "Vesperin: logs are kept in " + program.SettingsFolder() + "\n";
	std::string receiving = "Vesperin: receiving on UDP port " + std::to_string(port) + "\n";
	EXPECT_TRUE(output == logs + receiving || output == receiving + logs) << output;
}

}	// namespace


TEST(Senders, RowsNameTheSendingHostAndTheSendersProcessAndMessage)
{
	Program program;
	pid_t running = program.Start();
	ASSERT_TRUE(WaitFor(SyslogPortBound));

	std::string host = LocalHostName();
	std::string shortHost = host.substr(0, host.find('.'));
	struct Expected {
		const char* sender;
		std::string origin;
		const char* process;
		std::string message;
	} expected[] = {
		{ "logger, RFC 5424", host, "myapp", "4242]: [timeQuality" },
		{ "logger --rfc3164", shortHost, "myapp", std::string("4242]: ") + kText },
		{ "logger -n ::1, RFC 5424", host, "myapp", "4242]: [timeQuality" },
		// In neither header form: the inserted header names the sender, and
		// the whole datagram is the message.
		{ "SysLogHandler", host, "0", std::string("<14>") + kText },
	};
	Logger("-n 127.0.0.1 -P 514");
	Logger("-n 127.0.0.1 -P 514 --rfc3164");
	Logger("-n ::1 -P 514");
	SendLikePython(kText);

	// Shut-down writes the log; its entries are the rows a later load shows.
	snooze(300000);
	ASSERT_EQ(program.Stop(running), 0);
	std::vector<std::string> entries = StoredEntries(program, std::size(expected));
	ASSERT_EQ(entries.size(), std::size(expected));
	for (size_t i = 0; i < entries.size(); i++) {
		SCOPED_TRACE(std::string(expected[i].sender) + ": " + entries[i]);
		DatagramFields fields;
		CutDatagram(entries[i].c_str(), &fields);
		EXPECT_EQ(fields.origin, expected[i].origin);
		EXPECT_STREQ(fields.process, expected[i].process);
		EXPECT_EQ(std::string(fields.message).substr(0, expected[i].message.size()),
			expected[i].message);
		// The whole text, without the timestamp's half characters.
		EXPECT_NE(std::string(fields.message).find(kText), std::string::npos);
	}

	ExpectConsole(program.Output(0), program, 514);
}


TEST(Senders, HelpVersionAndBadOptionsEndWithoutStarting)
{
	Program program;
	EXPECT_EQ(program.Run({ "--help" }), 0);
	EXPECT_NE(program.Output(0).find("--port N"), std::string::npos) << program.Output(0);
	EXPECT_EQ(program.Run({ "--version" }), 0);
	EXPECT_EQ(program.Output(1), "Vesperin " VESPERIN_VERSION "\n");
	EXPECT_EQ(program.Run({ "--colour" }), 2);
	EXPECT_EQ(program.Errors(2), "Vesperin: unknown option '--colour'\n"
		"Try 'Vesperin --help' for more.\n");
	EXPECT_EQ(program.Run({ "no-such-log" }), 1);
	EXPECT_EQ(program.Errors(3), "Vesperin: cannot open 'no-such-log': No such file or directory\n");

	// None of them made the settings folder or took the port.
	EXPECT_FALSE(FileExists(program.SettingsFolder()));
	EXPECT_FALSE(SyslogPortBound());
}


TEST(Senders, ChosenPortAndASecondStartThatHandsOver)
{
	Program program;
	pid_t running = program.Start({ "--port", "5514" });
	ASSERT_TRUE(WaitFor([] { return UdpPortBound(5514); }));
	EXPECT_FALSE(SyslogPortBound());
	Logger("-n 127.0.0.1 -P 5514 --rfc3164");

	// A second start with a log to open hands it to the running program
	// and ends at once, without taking a port.
	std::string log = program.SettingsFolder() + "/Quillrec0001";
	ASSERT_TRUE(WaitFor([&] { return FileExists(program.SettingsFolder()); }));
	WriteFile(log + ".copy", "");
	EXPECT_EQ(program.Run({ log + ".copy" }), 0);
	EXPECT_EQ(program.Output(1), "");

	ASSERT_EQ(program.Stop(running), 0);
	std::vector<std::string> entries = LogFileEntries(log);
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_NE(entries[0].find(std::string("myapp[4242]: ") + kText), std::string::npos) << entries[0];
	ExpectConsole(program.Output(0), program, 5514);
}


// The running program is the application object of this test; the real
// program, started a second time in the folder of a log with its name,
// hands it over and ends.
TEST(Senders, ALogNamedToASecondStartOpensInTheRunningProgram)
{
	const std::vector<std::string> entries = {
		"<30>Oct 11 22:14:15 gateway su: stored one",
		"<30>Oct 11 22:14:16 gateway su: stored two",
	};
	app* application = Start([&](const std::string& folder) {
		WriteFile(LogPath(folder + "/Oakhollow/Vesperin", 5), LogDocumentBytes(entries));
	});
	ASSERT_NE(application, nullptr);

	pid_t second = fork();
	ASSERT_GE(second, 0);
	if (second == 0) {
		if (chdir(SettingsFolder().c_str()) != 0)
			_exit(126);
		execl(VESPERIN_BINARY, VESPERIN_BINARY, "Quillrec0005", static_cast<char*>(NULL));
		_exit(127);
	}

	// Opening a log asks first whether to save the current one.
	BWindow* question = dialog_driving::WaitForWindow("Save the log?");
	ASSERT_NE(question, nullptr);
	ASSERT_EQ(dialog_driving::ClickView(question, "middleB"), B_OK);
	int status = 0;
	ASSERT_EQ(waitpid(second, &status, 0), second);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

	ASSERT_TRUE(WaitFor([&] { return application->CurrentLogFile() == 5; }));
	ASSERT_TRUE(WaitFor([&] { return CountRows(application) == 2; }));
	EXPECT_EQ(Rows(application)[1].message, " stored two");
	Stop();
}
