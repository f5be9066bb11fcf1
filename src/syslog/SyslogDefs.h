#ifndef _SYSLOG_SYSLOG_DEFS_H
#define _SYSLOG_SYSLOG_DEFS_H

#include <cstddef>

// A datagram text holds at most this many characters; the receive buffer
// has room for them and the terminating NUL.
constexpr size_t kDatagramTextSize = 1024;
constexpr size_t kReceiveBufferSize = kDatagramTextSize + 1;

// The BSD syslog port.
constexpr unsigned short kSyslogPort = 514;

#endif
