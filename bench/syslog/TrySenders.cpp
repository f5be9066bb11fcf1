// Senders nobody here wrote, against the real program, in a network
// namespace of its own: Debian's rsyslog forwarding what it received in
// its default form, in RSYSLOG_ForwardFormat (ISO 8601 timestamp) and in
// RSYSLOG_SyslogProtocol23Format (RFC 5424), and Python's
// logging.handlers.SysLogHandler. Prints the row each sender's datagram
// became and ends with 1 when a row does not name the host that sent it
// or lacks the sender's text. Run it through bench/syslog/try-senders.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <core/fixture/AppReading.h>
#include <kernel/OS.h>
#include <syslog/DatagramFields.h>

#include "LoopbackTraffic.h"


namespace {

const char kText[] = "Grüße aus Köln – ошибка диска 💾";
const unsigned short kRsyslogPort = 10514;


bool
WaitFor(bool (*condition)(), bigtime_t patience = 5000000)
{
	for (bigtime_t end = system_time() + patience; system_time() < end; snooze(20000)) {
		if (condition())
			return true;
	}
	return condition();
}


pid_t
Spawn(const std::vector<std::string>& arguments, const std::string& output)
{
	pid_t child = fork();
	if (child != 0)
		return child;
	if (freopen(output.c_str(), "w", stdout) == NULL || freopen(output.c_str(), "a", stderr) == NULL)
		_exit(126);
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(NULL);
	execvp(argv[0], argv.data());
	_exit(127);
}


void
SendTo(unsigned short port, const std::string& datagram)
{
	int sender = socket(AF_INET, SOCK_DGRAM, 0);
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	sendto(sender, datagram.data(), datagram.size(), 0,
		reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
	close(sender);
}


bool
RsyslogListening()
{
	return app_host::UdpPortBound(kRsyslogPort);
}


void
WriteRsyslogConfig(const std::string& path, const std::string& work)
{
	std::ofstream config(path);
	config << "global(workDirectory=\"" << work << "\")\n"
		"module(load=\"imudp\")\n"
		"input(type=\"imudp\" address=\"127.0.0.1\" port=\"" << kRsyslogPort << "\")\n"
		// Debian's forwarding line as its documentation gives it.
		"*.* @127.0.0.1:514\n"
		"*.* action(type=\"omfwd\" target=\"127.0.0.1\" port=\"514\" protocol=\"udp\" "
			"template=\"RSYSLOG_ForwardFormat\")\n"
		"*.* action(type=\"omfwd\" target=\"127.0.0.1\" port=\"514\" protocol=\"udp\" "
			"template=\"RSYSLOG_SyslogProtocol23Format\")\n";
}


struct Expected {
	const char*	sender;
	const char*	origin;
	const char*	process;
};

}	// namespace


int
main(int argc, char** argv)
{
	if (argc < 2) {
		fprintf(stderr, "usage: %s VESPERIN\n", argv[0]);
		return 2;
	}
	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	char folder[] = "/tmp/vesperin-try-XXXXXX";
	if (mkdtemp(folder) == NULL)
		return 1;
	std::string work = folder;
	setenv("HOME", folder, 1);
	setenv("XDG_CONFIG_HOME", folder, 1);
	setenv("XDG_RUNTIME_DIR", folder, 1);
	setenv("QT_QPA_PLATFORM", "offscreen", 1);

	pid_t program = Spawn({ argv[1] }, work + "/vesperin.out");
	WriteRsyslogConfig(work + "/rsyslog.conf", work);
	pid_t rsyslog = Spawn({ "rsyslogd", "-n", "-f", work + "/rsyslog.conf", "-i",
		work + "/rsyslogd.pid" }, work + "/rsyslog.out");
	if (!WaitFor(app_host::SyslogPortBound) || !WaitFor(RsyslogListening)) {
		fprintf(stderr, "the program or rsyslog did not start; see %s\n", folder);
		return 1;
	}

	// A device "senderhost" sends in BSD form to rsyslog, which forwards it
	// three ways.
	SendTo(kRsyslogPort, std::string("<13>Dec 24 21:55:43 senderhost myapp[4242]: ") + kText);
	snooze(500000);
	std::string python = std::string("python3 -c \"import logging, logging.handlers; "
		"handler = logging.handlers.SysLogHandler(address=('127.0.0.1', 514)); "
		"handler.setFormatter(logging.Formatter('myapp[%(process)d]: %(message)s')); "
		"log = logging.getLogger('myapp'); log.addHandler(handler); "
		"log.warning('") + kText + "')\"";
	int pythonStatus = system(python.c_str());
	snooze(500000);

	kill(program, SIGTERM);
	int status;
	waitpid(program, &status, 0);
	kill(rsyslog, SIGTERM);
	waitpid(rsyslog, &status, 0);

	// Local host name: Python's datagram has no header, so the program
	// names the sender, this machine.
	char host[256];
	gethostname(host, sizeof(host));
	const Expected expected[] = {
		{ "rsyslog, default (RSYSLOG_TraditionalForwardFormat)", "senderhost", "myapp" },
		{ "rsyslog, RSYSLOG_ForwardFormat", "senderhost", "myapp" },
		{ "rsyslog, RSYSLOG_SyslogProtocol23Format", "senderhost", "myapp" },
		{ "Python SysLogHandler", host, "0" },
	};
	std::vector<std::string> entries = app_host::LogFileEntries(
		work + "/Oakhollow/Vesperin/Quillrec0001");

	bool right = entries.size() == std::size(expected) && pythonStatus == 0;
	printf("%zu of %zu datagrams stored\n\n", entries.size(), std::size(expected));
	for (size_t i = 0; i < entries.size(); i++) {
		DatagramFields fields;
		CutDatagram(entries[i].c_str(), &fields);
		bool rowRight = i < std::size(expected) && strcmp(fields.origin, expected[i].origin) == 0
			&& strcmp(fields.process, expected[i].process) == 0
			&& strstr(fields.message, kText) != NULL;
		right = right && rowRight;
		printf("%s %s\n   stored:  %s\n   row:     %s | %s | %s | %s\n\n",
			rowRight ? "ok  " : "FAIL", i < std::size(expected) ? expected[i].sender : "?",
			entries[i].c_str(), fields.timestamp, fields.origin, fields.process, fields.message);
	}

	std::string command = "rm -rf '" + work + "'";
	if (right)
		system(command.c_str());
	else
		fprintf(stderr, "kept %s\n", folder);
	return right ? 0 : 1;
}
