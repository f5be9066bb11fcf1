#ifndef _SYSLOG_LISTENER_H
#define _SYSLOG_LISTENER_H

#include <support/SupportDefs.h>

// The thread function of "MessageListener": receives syslog datagrams on
// UDP port 514 of every IPv4 interface and runs each through normalization,
// the parser and SaveEntry before it reads the next. Answers -1 when the
// socket cannot be opened or bound; otherwise it runs until it is killed.
int32 messageListener(void* data);

// The listening socket, bound to 0.0.0.0:514 with a receive buffer that
// holds a flood of tens of thousands of datagrams while the list catches
// up (where the kernel grants it; see Listener.cpp). Prints the console
// message and answers -1 when it cannot be opened or bound.
int OpenListeningSocket();

typedef void (*datagram_hook)(char* text);

// Receives on the socket for ever, one datagram at a time, and hands each
// to the hook as a NUL-terminated text in a buffer of kReceiveBufferSize
// bytes, which the hook may rewrite. Suspension and kill take effect only
// between two datagrams; a killed thread unwinds from here.
[[noreturn]] void ReceiveDatagrams(int socket, datagram_hook hook);

// At shut-down, before the last flush: stops the listener between two
// datagrams and stores (normalized, without rows) what its socket still
// holds, for at most timeout microseconds, on the calling thread. The
// listener stays suspended. Nothing is read when it does not stop in time.
void DrainListener(thread_id listener, bigtime_t timeout);

#endif
