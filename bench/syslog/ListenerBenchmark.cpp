// The listener loop on loopback against a plain recv() loop, under the same
// traffic from several local sender threads, in one run.
//
//	scripts/netns-run bench_syslog_listener [rate] [seconds] [senders] [bsd|rfc5424]
//
// Each receiver first gets a paced offer of `rate` datagrams a second
// (default 400000) for `seconds` (default 3) and must lose none; then a
// flood as fast as the senders can go shows where each receiver tops out.
// The datagrams are in BSD form, or in RFC 5424 form, which the listener
// rewrites.
// Only 127.0.0.1 is ever sent to, and the program refuses to run outside a
// network namespace of its own.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <kernel/OS.h>
#include <syslog/DatagramFields.h>
#include <syslog/HeaderSource.h>
#include <syslog/Listener.h>
#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>

#include "LoopbackTraffic.h"


namespace {

const char kBSDDatagram[] =
	"<38>Oct 11 22:14:15 gateway sshd[4211]: Accepted publickey for admin "
	"from 127.0.0.1 port 52212 ssh2: ED25519 SHA256:xkQ3";

// The same line as util-linux logger sends it by default.
const char kRFC5424Datagram[] =
	"<38>1 2026-12-24T21:55:43.323275+00:00 gateway sshd 4211 - [timeQuality tzKnown=\"1\" "
	"isSynced=\"1\" syncAccuracy=\"123\"] Accepted publickey for admin from 127.0.0.1 "
	"port 52212 ssh2: ED25519 SHA256:xkQ3";

const char* sDatagram = kBSDDatagram;
size_t sDatagramLength = sizeof(kBSDDatagram) - 1;

std::atomic<int64> sReceived(0);






void
CountDatagram(char* text, const struct sockaddr* sender)
{
	DatagramFields fields;
	CheckDatagram(text, HeaderSource(sender));
	CutDatagram(text, &fields);
	sReceived.fetch_add(1, std::memory_order_relaxed);
}


int32
ListenerLoop(void* data)
{
	ReceiveDatagrams(*static_cast<int*>(data), CountDatagram);
}


// Ends on a one-byte datagram, since it has no safe point to be killed at.
int32
PlainLoop(void* data)
{
	int socket = *static_cast<int*>(data);
	char buffer[kReceiveBufferSize];
	for (;;) {
		ssize_t received = recv(socket, buffer, kDatagramTextSize, 0);
		if (received == 1)
			return 0;
		if (received > 1)
			sReceived.fetch_add(1, std::memory_order_relaxed);
	}
}




struct Traffic {
	int64	sent;
	double	seconds;
};


// rate 0: as fast as the senders go.
Traffic
Offer(double rate, double seconds, int senders)
{
	std::atomic<int64> sent(0);
	bigtime_t start = system_time();
	bigtime_t end = start + static_cast<bigtime_t>(seconds * 1e6);
	std::vector<std::thread> threads;
	for (int i = 0; i < senders; i++) {
		threads.emplace_back([&] {
			int sender = LoopbackSender(kSyslogPort);
			double share = rate / senders / 1e6;
			int64 count = 0;
			for (bigtime_t now = system_time(); now < end; now = system_time()) {
				int64 due = rate > 0 ? static_cast<int64>((now - start) * share) + 1 : count + 64;
				for (; count < due; count++) {
					if (send(sender, sDatagram, sDatagramLength, 0) < 0)
						break;
				}
			}
			sent += count;
			close(sender);
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	return { sent.load(), (system_time() - start) / 1e6 };
}


// Waits until the receiver has taken what is queued.
void
Drain()
{
	int64 last = -1;
	while (sReceived.load() != last) {
		last = sReceived.load();
		snooze(200000);
	}
}


void
Run(const char* name, bool listener, double rate, double seconds, int senders)
{
	int socket = OpenListeningSocket();
	if (socket < 0)
		exit(1);

	sReceived = 0;
	int64 dropsBefore = ReceiveBufferErrors();
	thread_id receiver = spawn_thread(listener ? ListenerLoop : PlainLoop, "MessageListener",
		B_LOW_PRIORITY, &socket);
	resume_thread(receiver);

	Traffic traffic = Offer(rate, seconds, senders);
	Drain();
	int64 received = sReceived.load();
	int64 drops = ReceiveBufferErrors() - dropsBefore;

	if (listener)
		kill_thread(receiver);
	else {
		int stopper = LoopbackSender(kSyslogPort);
		send(stopper, "!", 1, 0);
		close(stopper);
		status_t exitValue;
		wait_for_thread(receiver, &exitValue);
	}
	close(socket);

	printf("%-14s %-7s offered %9.0f/s  sent %9lld  received %9lld  lost %8lld  "
		"(%lld buffer drops)  received %9.0f/s\n",
		name, rate > 0 ? "paced" : "flood", traffic.sent / traffic.seconds,
		static_cast<long long>(traffic.sent), static_cast<long long>(received),
		static_cast<long long>(traffic.sent - received), static_cast<long long>(drops),
		received / traffic.seconds);
	fflush(stdout);
}

}	// namespace


int
main(int argc, char** argv)
{
	double rate = argc > 1 ? atof(argv[1]) : 400000;
	double seconds = argc > 2 ? atof(argv[2]) : 3;
	int senders = argc > 3 ? atoi(argv[3]) : 4;
	if (argc > 4 && strcmp(argv[4], "rfc5424") == 0) {
		sDatagram = kRFC5424Datagram;
		sDatagramLength = sizeof(kRFC5424Datagram) - 1;
	}

	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	int probe = OpenListeningSocket();
	if (probe < 0)
		return 1;
	int granted = GrantedReceiveBuffer(probe);
	close(probe);
	printf("receive buffer granted: %d bytes; %d senders, %.0f s a run, %d-byte datagrams\n",
		granted, senders, seconds, static_cast<int>(sDatagramLength));

	Run("recv() loop", false, rate, seconds, senders);
	Run("listener loop", true, rate, seconds, senders);
	Run("recv() loop", false, 0, seconds, senders);
	Run("listener loop", true, 0, seconds, senders);
	return 0;
}
