#ifndef _SYSLOG_LISTENER_H
#define _SYSLOG_LISTENER_H

#include <support/SupportDefs.h>
#include <syslog/SyslogDefs.h>

struct sockaddr;

// The thread function of "MessageListener": receives syslog datagrams on
// a UDP port of every IPv4 and IPv6 interface and runs each through
// normalization, the parser and SaveEntry, a batch of what the socket
// holds at a time, before it reads the next. data
// points to the port (an unsigned short that outlives the thread); NULL
// means 514. Answers -1 when the socket cannot be opened or bound;
// otherwise it runs until it is killed.
int32 messageListener(void* data);

// The listening socket on port of every interface: one dual-stack IPv6
// socket where the system has IPv6, otherwise IPv4 alone; with a receive
// buffer that holds a flood of tens of thousands of datagrams while the
// list catches up (where the kernel grants it; see Listener.cpp). Prints
// the console message and answers -1, with errno telling why, when it
// cannot be opened or bound.
int OpenListeningSocket(unsigned short port = kSyslogPort);

// At most this many datagrams are read with one call and handed on together.
constexpr int32 kReceiveBatchSize = 64;

// sender: the address the datagram came from, NULL when not known.
typedef void (*datagram_hook)(char* text, const struct sockaddr* sender);
// count datagrams in arrival order: texts[i] came from senders[i].
typedef void (*batch_hook)(char* const texts[], const struct sockaddr* const senders[],
	int32 count);

// Receives on the socket for ever, in batches of what it holds (at most
// kReceiveBatchSize a call), and hands each batch to the hook: the texts
// NUL-terminated, each in a buffer of kReceiveBufferSize bytes that the
// hook may rewrite. After a batch that emptied the socket it waits up to
// 30 ms where the receive buffer is large enough to hold what may come
// meanwhile, so that at low rates one waking takes several datagrams.
// Suspension and kill take effect only between two batches, so between
// two datagrams; a killed thread unwinds from here.
[[noreturn]] void ReceiveBatches(int socket, batch_hook hook);
// The same, the hook called for one datagram after the other.
[[noreturn]] void ReceiveDatagrams(int socket, datagram_hook hook);

// The reception chain for one datagram: normalization (naming sender where
// a header is inserted), the row, the stored entry.
void HandleDatagram(char* text, const struct sockaddr* sender);
// The chain for a batch, datagram after datagram as for one, with the
// window locks taken once for all of them and the log file written at
// most once, at the end.
void HandleDatagrams(char* const texts[], const struct sockaddr* const senders[],
	int32 count);

// At shut-down, before the last flush: stops the listener between two
// datagrams and stores (normalized, without rows) what its socket held
// when the drain began, on the calling thread; datagrams queued later are
// left. timeout only guards against a machine too slow for that backlog.
// The listener stays suspended. Nothing is read when it does not stop in
// time.
void DrainListener(thread_id listener, bigtime_t timeout);

#endif
