/*
 * Holds one datagram's text as raw bytes that CheckDatagram rewrites in place, so tests can
 * compare the normalized string.
 */
#ifndef _TESTS_SYSLOG_RECEIVE_BUFFER_H
#define _TESTS_SYSLOG_RECEIVE_BUFFER_H

#include <cstring>
#include <string>

#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>

#include "FixedHeaderSource.h"

// The listener's receive buffer, filled the way recvfrom leaves it.
struct ReceiveBuffer {
	char bytes[kReceiveBufferSize];

	ReceiveBuffer(const std::string& text)
	{
		memset(bytes, 'Z', sizeof(bytes));
		Receive(text);
	}

	void Receive(const std::string& text)
	{
		// The text must be shorter than kReceiveBufferSize to leave room for the NUL; bytes behind
		// that keep what they held.
		memcpy(bytes, text.data(), text.size());
		bytes[text.size()] = '\0';
	}

	std::string Normalized(const HeaderSource& source = FixedHeaderSource())
	{
		CheckDatagram(bytes, source);
		return bytes;
	}
};

#endif
