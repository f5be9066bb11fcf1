// One receiver under paced loopback traffic, as one row of the comparison
// table that bench/compare/run prints:
//
//	bench_compare_reception --header
//	bench_compare_reception NAME RATE COUNT lines FILE -- COMMAND...
//	bench_compare_reception NAME RATE COUNT logs FOLDER -- COMMAND...
//
// Starts COMMAND, which is to bind UDP port 514, sends it COUNT datagrams
// of about 120 bytes paced at RATE a second to 127.0.0.1 (one sender
// thread for every 100,000 a second), waits until it has read all it is
// going to read and its output has stopped growing, stops it with SIGTERM
// and counts what it stored: the lines of FILE, or the entries of the
// program's log files in FOLDER. What the receiver prints goes to
// FILE.console, or to console beside FOLDER. The namespace's UDP
// statistics say what the receiver read and what the kernel dropped for
// want of room in its receive buffer; CPU seconds are the receiver's own
// (every thread, start-up and shut-down included), and with a DISPLAY
// those of the X server during the run are given too.
//
// It refuses to run outside a network namespace of its own, so the
// counters are the receiver's alone and nothing leaves loopback.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackTraffic.h"
#include "StoredCount.h"


namespace {

const int kBatch = 32;
const double kSenderRate = 100000;
// Reception is over when the counters have not moved for this long.
const double kQuietSeconds = 3;
// Output is complete when it has not grown for this long.
const double kSettledSeconds = 2;
const double kStartSeconds = 30;
const double kStopSeconds = 300;


double
Now()
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec + now.tv_nsec / 1e9;
}


void
Sleep(double seconds)
{
	struct timespec pause = { time_t(seconds), long((seconds - time_t(seconds)) * 1e9) };
	nanosleep(&pause, NULL);
}


bool
PortBound(const char* table)
{
	std::ifstream file(table);
	std::string line;
	std::getline(file, line);
	while (std::getline(file, line)) {
		std::istringstream fields(line);
		std::string slot, local;
		fields >> slot >> local;
		if (local.size() > 5 && local.compare(local.size() - 5, 5, ":0202") == 0)
			return true;
	}
	return false;
}


// True once something in the namespace has bound port 514.
bool
WaitForListener(pid_t child)
{
	double until = Now() + kStartSeconds;
	while (Now() < until) {
		if (PortBound("/proc/net/udp") || PortBound("/proc/net/udp6"))
			return true;
		siginfo_t info = {};
		if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
			return false;
		Sleep(0.02);
	}
	return false;
}


struct Sending {
	int64	sent;
	double	seconds;
};


// One sender's share: the numbers first, first + step, ... below count,
// paced by the clock. Whatever is due goes out at once in batches, so a
// sender that fell behind catches up instead of slowing the whole run.
int64
SendShare(double rate, int64 first, int64 step, int64 count, double start)
{
	int sender = LoopbackSender(514);
	char texts[kBatch][160];
	struct iovec parts[kBatch];
	struct mmsghdr messages[kBatch];
	memset(messages, 0, sizeof(messages));

	int64 share = (count - first + step - 1) / step;
	int64 sent = 0;
	while (sent < share) {
		int64 due = std::min<int64>(share, int64((Now() - start) * rate) + 1);
		if (due <= sent)
			continue;
		int batch = int(std::min<int64>(kBatch, due - sent));
		for (int i = 0; i < batch; i++) {
			int length = snprintf(texts[i], sizeof(texts[i]),
				"<38>Oct 11 22:14:15 gateway sshd[4211]: Accepted publickey for admin "
				"from 127.0.0.1 port 52212 ssh2, %s%lld", kSequenceMark,
				static_cast<long long>(first + (sent + i) * step));
			parts[i].iov_base = texts[i];
			parts[i].iov_len = size_t(length);
			messages[i].msg_hdr.msg_iov = &parts[i];
			messages[i].msg_hdr.msg_iovlen = 1;
		}
		int done = sendmmsg(sender, messages, unsigned(batch), 0);
		if (done > 0)
			sent += done;
	}
	close(sender);
	return sent;
}


// One sender thread for every kSenderRate datagrams a second: on loopback
// a sender also pays for the delivery into the receiver's queue, and one
// thread tops out not far above that.
Sending
Send(double rate, int64 count)
{
	int senders = std::max(1, int(std::ceil(rate / kSenderRate)));
	std::vector<int64> sent(size_t(senders), 0);
	std::vector<std::thread> threads;
	double start = Now();
	for (int i = 0; i < senders; i++) {
		threads.emplace_back([&, i] {
			sent[size_t(i)] = SendShare(rate / senders, i, senders, count, start);
		});
	}
	Sending sending = { 0, 0 };
	for (int i = 0; i < senders; i++) {
		threads[size_t(i)].join();
		sending.sent += sent[size_t(i)];
	}
	sending.seconds = Now() - start;
	return sending;
}


// Waits until the receiver has read or lost every datagram sent, or its
// reading has stalled.
void
WaitForReception(int64 readBefore, int64 droppedBefore, int64 sent)
{
	int64 last = -1;
	double lastChange = Now();
	for (;;) {
		int64 accounted = (UdpCounter("InDatagrams") - readBefore)
			+ (ReceiveBufferErrors() - droppedBefore);
		if (accounted >= sent)
			return;
		if (accounted != last) {
			last = accounted;
			lastChange = Now();
		} else if (Now() - lastChange > kQuietSeconds) {
			return;
		}
		Sleep(0.05);
	}
}


int64
OutputSize(const char* path)
{
	std::error_code error;
	if (!std::filesystem::is_directory(path, error))
		return int64(std::filesystem::file_size(path, error));
	int64 total = 0;
	for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
		if (entry.is_regular_file(error))
			total += int64(entry.file_size(error));
	}
	return total;
}


void
WaitForOutput(const char* path)
{
	int64 last = -1;
	double lastChange = Now();
	while (Now() - lastChange < kSettledSeconds) {
		int64 size = OutputSize(path);
		if (size != last) {
			last = size;
			lastChange = Now();
		}
		Sleep(0.1);
	}
}


// CPU seconds of a process so far, from /proc; -1 when it cannot be read.
double
ProcessSeconds(pid_t process)
{
	std::ifstream file("/proc/" + std::to_string(process) + "/stat");
	std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	size_t close = text.rfind(')');
	if (close == std::string::npos)
		return -1;
	std::istringstream fields(text.substr(close + 2));
	std::string field;
	unsigned long long user = 0, system = 0;
	// State is field 3 of the line; user and system time are 14 and 15.
	for (int index = 3; index <= 15 && fields >> field; index++) {
		if (index == 14)
			user = std::stoull(field);
		else if (index == 15)
			system = std::stoull(field);
	}
	return double(user + system) / double(sysconf(_SC_CLK_TCK));
}


// The X server of DISPLAY, from its lock file; 0 when there is none.
pid_t
DisplayServer()
{
	const char* display = getenv("DISPLAY");
	if (display == NULL || display[0] != ':')
		return 0;
	std::ifstream lock("/tmp/.X" + std::to_string(atoi(display + 1)) + "-lock");
	long process = 0;
	lock >> process;
	return pid_t(process);
}


struct Stopping {
	double	cpuSeconds;
	long	maxResidentKiB;
	bool	killed;
};


Stopping
Stop(pid_t child)
{
	Stopping stopping = { 0, 0, false };
	kill(child, SIGTERM);
	double until = Now() + kStopSeconds;
	int status;
	struct rusage usage = {};
	while (wait4(child, &status, WNOHANG, &usage) == 0) {
		if (Now() > until) {
			kill(child, SIGKILL);
			wait4(child, &status, 0, &usage);
			stopping.killed = true;
			break;
		}
		Sleep(0.05);
	}
	stopping.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6
		+ usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
	stopping.maxResidentKiB = usage.ru_maxrss;
	return stopping;
}


void
PrintHeader()
{
	printf("%-21s %7s %8s %9s %9s %9s %9s %7s %7s %7s\n", "receiver", "rate/s", "sent/s",
		"received", "dropped", "stored", "lost", "cpu s", "rss MB", "X cpu s");
}


int
Usage(const char* program)
{
	fprintf(stderr, "usage: %s --header\n"
		"       %s NAME RATE COUNT lines FILE|logs FOLDER -- COMMAND...\n", program, program);
	return 2;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc == 2 && strcmp(argv[1], "--header") == 0) {
		PrintHeader();
		return 0;
	}
	if (argc < 8 || strcmp(argv[6], "--") != 0)
		return Usage(argv[0]);
	const char* name = argv[1];
	double rate = atof(argv[2]);
	int64 count = atoll(argv[3]);
	bool logs = strcmp(argv[4], "logs") == 0;
	if ((!logs && strcmp(argv[4], "lines") != 0) || rate <= 0 || count <= 0)
		return Usage(argv[0]);
	const char* output = argv[5];
	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	int64 readBefore = UdpCounter("InDatagrams");
	int64 droppedBefore = ReceiveBufferErrors();

	// What the receiver prints goes beside its output, not into the table.
	std::string console = std::string(output) + (logs ? "/../console" : ".console");
	if (logs)
		std::filesystem::create_directories(output);
	pid_t child = fork();
	if (child == 0) {
		int file = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if (file >= 0) {
			dup2(file, STDOUT_FILENO);
			dup2(file, STDERR_FILENO);
		}
		execvp(argv[7], argv + 7);
		perror(argv[7]);
		_exit(127);
	}
	if (!WaitForListener(child)) {
		fprintf(stderr, "%s: %s did not bind UDP port 514; it said:\n", argv[0], name);
		kill(child, SIGKILL);
		waitpid(child, NULL, 0);
		std::ifstream said(console);
		std::cerr << said.rdbuf();
		return 1;
	}
	// Let it finish starting up; what arrives before waits in its buffer.
	Sleep(1);

	pid_t display = DisplayServer();
	double displayBefore = display > 0 ? ProcessSeconds(display) : -1;

	Sending sending = Send(rate, count);
	WaitForReception(readBefore, droppedBefore, sending.sent);
	int64 received = UdpCounter("InDatagrams") - readBefore;
	int64 dropped = ReceiveBufferErrors() - droppedBefore;
	WaitForOutput(output);

	Stopping stopping = Stop(child);
	double displaySeconds = display > 0 ? ProcessSeconds(display) - displayBefore : -1;
	int64 stored = logs ? StoredLogEntries(output, count) : StoredLines(output, count);

	char displayText[16] = "-";
	if (displayBefore >= 0 && displaySeconds >= 0)
		snprintf(displayText, sizeof(displayText), "%.2f", displaySeconds);
	printf("%-21s %7.0f %8.0f %9lld %9lld %9lld %9lld %7.2f %7ld %7s%s\n", name, rate,
		sending.sent / sending.seconds, static_cast<long long>(received),
		static_cast<long long>(dropped), static_cast<long long>(stored),
		static_cast<long long>(count - stored), stopping.cpuSeconds,
		stopping.maxResidentKiB / 1024, displayText, stopping.killed ? "  (killed)" : "");
	fflush(stdout);
	return 0;
}
