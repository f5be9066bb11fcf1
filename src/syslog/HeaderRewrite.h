#ifndef _SYSLOG_HEADER_REWRITE_H
#define _SYSLOG_HEADER_REWRITE_H

#include <syslog/HeaderSource.h>

// Headers of senders that do not write the BSD form, rewritten in place
// into it (see docs/header-rewrite.md). Each answers false and leaves the
// text as it is when the text is not in its form. The text lives in a
// buffer of at least kReceiveBufferSize bytes and stays within
// kDatagramTextSize characters, cut at a whole character.

// "<PRI>1 TIMESTAMP HOSTNAME APP-NAME PROCID MSGID STRUCTURED-DATA [MSG]"
// (RFC 5424) becomes "<PRI>Mmm dd hh:mm:ss HOST APP-NAME[PROCID]: [SD] MSG"
// in local time.
bool RewriteRFC5424(char* text, const HeaderSource& source);

// "<PRI>" followed by an RFC 3339 timestamp in place of the BSD one: the
// timestamp becomes "Mmm dd hh:mm:ss" in local time, the rest stays.
bool RewriteISOTimestamp(char* text, const HeaderSource& source);

#endif
