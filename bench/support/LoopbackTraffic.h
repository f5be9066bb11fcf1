#ifndef _BENCH_LOOPBACK_TRAFFIC_H
#define _BENCH_LOOPBACK_TRAFFIC_H

#include <support/SupportDefs.h>

// True when loopback is the only network interface, as in a namespace of
// netns-run; otherwise says on the console how to run program and answers
// false. The reception benchmarks send nowhere else.
bool InNetworkNamespaceOfItsOwn(const char* program);

// A counter of the namespace's UDP statistics ("InDatagrams": datagrams
// read by receivers; "RcvbufErrors": dropped for want of room in a receive
// buffer), or -1 when that cannot be read.
int64 UdpCounter(const char* name);

// Datagrams the kernel has dropped for want of room in a receive buffer,
// or -1 when that cannot be read.
int64 ReceiveBufferErrors();

// A UDP socket connected to 127.0.0.1 at port.
int LoopbackSender(uint16 port);

// The receive buffer the kernel granted socket.
int GrantedReceiveBuffer(int socket);

#endif
