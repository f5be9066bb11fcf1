#include "Listener.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <app/Message.h>
#include <core/Commands.h>
#include <core/app.h>
#include <kernel/OS.h>
#include <syslog/HeaderSource.h>
#include <syslog/Normalization.h>
#include <syslog/Parser.h>


namespace {

// A collector must not lose what it was sent, so the buffer is sized for a
// flood: a queued datagram of a hundred bytes or so takes about 800 bytes
// of it, and the kernel doubles the request for its bookkeeping, so 32 MiB
// queues some 80,000, enough for a local sender going flat out for most of
// a second while the rows fall behind. Only what is queued costs memory:
// the kernel charges a datagram while it waits and frees it once it is
// read. As root the request is granted past the system's cap (rmem_max);
// otherwise it is cut to that cap.
const int kReceiveBufferRequest = 32 * 1024 * 1024;

// At low rates every datagram would wake the thread on its own, and the
// waking costs far more than the datagram. So after a read that emptied the
// socket the thread waits a little, about one update pass of the window,
// and then takes what came meanwhile in one go. It waits no longer than the
// receive buffer holds a flood at the fastest the thread reads one, a
// queued datagram counted at the most a network driver charges for a small
// one, so that the wait never drops what reading at once would have kept;
// with the system's default buffer that is too short to be worth it.
const bigtime_t kLongestGathering = 30000;
const bigtime_t kShortestGathering = 2000;
const int64 kFastestRead = 500000;		// datagrams a second
const int64 kQueuedDatagramCost = 4096;	// bytes of the receive buffer

// The running listener's socket, for the drain at shut-down; -1 without.
std::atomic<int> sListeningSocket(-1);


// Closes the socket also when the thread is killed and its stack unwinds,
// so that a later listener can bind the port again.
class SocketOwner {
public:
	explicit				SocketOwner(int socket) : fSocket(socket) {}
							~SocketOwner()
							{
								if (fSocket < 0)
									return;
								sListeningSocket = -1;
								close(fSocket);
							}

			int				Socket() const { return fSocket; }

private:
			int				fSocket;
};


void
EnlargeReceiveBuffer(int socket)
{
	int size = kReceiveBufferRequest;
	// Past the system's cap only where the process may; otherwise the plain
	// request, which the kernel cuts to its cap without a word.
	if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) == 0)
		return;
	setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
}


// One socket for IPv6 and, through mapped addresses, IPv4; -1 where the
// system has no IPv6 or the port cannot be had this way.
int
OpenDualStackSocket(unsigned short port)
{
	int listening = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
	if (listening < 0)
		return -1;

	int v6Only = 0;
	struct sockaddr_in6 address;
	memset(&address, 0, sizeof(address));
	address.sin6_family = AF_INET6;
	address.sin6_port = htons(port);
	address.sin6_addr = in6addr_any;
	if (setsockopt(listening, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof(v6Only)) != 0
		|| bind(listening, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0) {
		close(listening);
		return -1;
	}
	return listening;
}


int
OpenIPv4Socket(unsigned short port)
{
	int listening = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
	if (listening < 0) {
		int error = errno;
		fprintf(stderr, "Vesperin:socket(): %s\n", strerror(error));
		errno = error;
		return -1;
	}

	struct sockaddr_in address;
	memset(&address, 0, sizeof(address));
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = inet_addr("0.0.0.0");
	if (bind(listening, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) < 0) {
		int error = errno;
		close(listening);
		fprintf(stderr, "Vesperin:bind(): %s\n", strerror(error));
		errno = error;
		return -1;
	}
	return listening;
}

// How long to wait for more after a read that emptied the socket; 0 for
// not at all.
bigtime_t
GatheringTime(int socket)
{
	int bytes = 0;
	socklen_t length = sizeof(bytes);
	if (getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, &length) != 0)
		return 0;
	bigtime_t time = (bigtime_t)bytes * 1000000 / kQueuedDatagramCost / kFastestRead;
	if (time < kShortestGathering)
		return 0;
	return std::min(time, kLongestGathering);
}

}	// namespace


int
OpenListeningSocket(unsigned short port)
{
	// Whatever stops the dual-stack socket (no IPv6, the port taken, no
	// right to it) is tried again on IPv4 alone, which reports it as the
	// program always has.
	int listening = OpenDualStackSocket(port);
	if (listening < 0)
		listening = OpenIPv4Socket(port);
	if (listening >= 0) {
		EnlargeReceiveBuffer(listening);
		// The moment each datagram was queued, which tells the drain at
		// shut-down where the datagrams sent after the quit begin.
		int on = 1;
		setsockopt(listening, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof(on));
	}
	return listening;
}


void
ReceiveBatches(int socket, batch_hook hook)
{
	// On the heap, allocated once: 64 KiB is much for a thread's stack.
	struct Batch {
		char texts[kReceiveBatchSize][kReceiveBufferSize];
		struct sockaddr_storage senders[kReceiveBatchSize];
		struct iovec parts[kReceiveBatchSize];
		struct mmsghdr headers[kReceiveBatchSize];
		char* textPointers[kReceiveBatchSize];
		const struct sockaddr* senderPointers[kReceiveBatchSize];
	};
	std::unique_ptr<Batch> batch(new Batch);
	const bigtime_t gathering = GatheringTime(socket);
	for (int32 i = 0; i < kReceiveBatchSize; i++) {
		batch->parts[i].iov_base = batch->texts[i];
		batch->parts[i].iov_len = kDatagramTextSize;
	}

	for (;;) {
		thread_safe_point();

		for (int32 i = 0; i < kReceiveBatchSize; i++) {
			struct msghdr& header = batch->headers[i].msg_hdr;
			memset(&header, 0, sizeof(header));
			header.msg_name = &batch->senders[i];
			header.msg_namelen = sizeof(batch->senders[i]);
			header.msg_iov = &batch->parts[i];
			header.msg_iovlen = 1;
		}
		// Waits for one datagram, then takes what else is queued. A suspend
		// or kill request ends a wait for the first with EINTR.
		int received = recvmmsg(socket, batch->headers, kReceiveBatchSize, MSG_WAITFORONE,
			NULL);
		if (received < 1)
			continue;

		// Empty datagrams are skipped, as they always were.
		int32 count = 0;
		for (int i = 0; i < received; i++) {
			unsigned int length = batch->headers[i].msg_len;
			if (length < 1)
				continue;
			batch->texts[i][length] = '\0';
			batch->textPointers[count] = batch->texts[i];
			batch->senderPointers[count] = batch->headers[i].msg_hdr.msg_namelen > 0
				? reinterpret_cast<struct sockaddr*>(&batch->senders[i]) : NULL;
			count++;
		}
		if (count > 0)
			hook(batch->textPointers, batch->senderPointers, count);
		// A full batch leaves more queued; snoozing is a safe point too.
		if (received < kReceiveBatchSize && gathering > 0)
			snooze(gathering);
	}
}


namespace {

datagram_hook sDatagramHook = NULL;


void
HandEachOn(char* const texts[], const struct sockaddr* const senders[], int32 count)
{
	for (int32 i = 0; i < count; i++)
		sDatagramHook(texts[i], senders[i]);
}

}	// namespace


void
ReceiveDatagrams(int socket, datagram_hook hook)
{
	sDatagramHook = hook;
	ReceiveBatches(socket, HandEachOn);
}


void
HandleDatagram(char* text, const struct sockaddr* sender)
{
	CheckDatagram(text, HeaderSource(sender));
	BPrivate::SharedBytes shown = AddDatagram(text);
	static_cast<app*>(be_app)->SaveEntry(text, shown);
}


void
HandleDatagrams(char* const texts[], const struct sockaddr* const senders[], int32 count)
{
	for (int32 i = 0; i < count; i++)
		CheckDatagram(texts[i], HeaderSource(senders[i]));

	app* application = static_cast<app*>(be_app);
	application->BeginBatch();
	for (int32 i = 0; i < count; i++) {
		BPrivate::SharedBytes shown = AddDatagram(texts[i]);
		application->SaveEntry(texts[i], shown);
	}
	application->EndBatch();
}


int32
messageListener(void* data)
{
	unsigned short port = data != NULL ? *static_cast<const unsigned short*>(data) : kSyslogPort;
	SocketOwner owner(OpenListeningSocket(port));
	if (owner.Socket() < 0) {
		// The application tells the user, once its window is up.
		int error = errno;
		BMessage failure(kMsgListenerFailed);
		failure.AddInt32("port", port);
		failure.AddInt32("error", error);
		be_app_messenger.SendMessage(&failure);
		return -1;
	}
	sListeningSocket = owner.Socket();

	printf("Vesperin: receiving on UDP port %u\n", port);
	fflush(stdout);
	ReceiveBatches(owner.Socket(), HandleDatagrams);
}


namespace {

// Whether the kernel queued the datagram received with header after
// moment; one without its stamp counts as queued before.
bool
QueuedAfter(struct msghdr& header, const struct timeval& moment)
{
	for (struct cmsghdr* part = CMSG_FIRSTHDR(&header); part != NULL;
			part = CMSG_NXTHDR(&header, part)) {
		if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_TIMESTAMP)
			continue;
		struct timeval queued;
		memcpy(&queued, CMSG_DATA(part), sizeof(queued));
		return timercmp(&queued, &moment, >);
	}
	return false;
}

}	// namespace


void
DrainListener(thread_id listener, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	if (suspend_thread(listener) != B_OK)
		return;
	// The socket is read here only once the listener has stopped, so that
	// no datagram is taken twice or out of order.
	thread_info info;
	while (get_thread_info(listener, &info) == B_OK && info.state != B_THREAD_SUSPENDED) {
		if (system_time() >= deadline)
			return;
		snooze(1000);
	}

	int socket = sListeningSocket;
	if (socket < 0)
		return;
	// What was queued before now is read, however long that takes on a
	// busy machine; the first datagram queued later ends the drain, so a
	// flood that goes on cannot hold the quit. That one is stored too: it
	// has left the socket, and nothing read is lost.
	struct timeval began;
	gettimeofday(&began, NULL);
	char buffer[kReceiveBufferSize];
	struct sockaddr_storage sender;
	char control[CMSG_SPACE(sizeof(struct timeval))];
	while (system_time() < deadline) {
		struct iovec part = { buffer, kDatagramTextSize };
		struct msghdr header;
		memset(&header, 0, sizeof(header));
		header.msg_name = &sender;
		header.msg_namelen = sizeof(sender);
		header.msg_iov = &part;
		header.msg_iovlen = 1;
		header.msg_control = control;
		header.msg_controllen = sizeof(control);
		ssize_t received = recvmsg(socket, &header, MSG_DONTWAIT);
		if (received < 0 && errno == EINTR)
			continue;
		if (received < 0)
			return;
		bool last = QueuedAfter(header, began);
		if (received > 0) {
			// The windows close next: the datagram is stored, not shown.
			buffer[received] = '\0';
			CheckDatagram(buffer, HeaderSource(header.msg_namelen > 0
				? reinterpret_cast<struct sockaddr*>(&sender) : NULL));
			static_cast<app*>(be_app)->SaveEntry(buffer);
		}
		if (last)
			return;
	}
}
