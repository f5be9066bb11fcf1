#ifndef _SYSLOG_DATAGRAM_FIELDS_H
#define _SYSLOG_DATAGRAM_FIELDS_H

#include <syslog/SyslogDefs.h>

// The six fields of an entry list row, cut from a normalized datagram text.
struct DatagramFields {
	static constexpr size_t kTimestampSize = 16;	// "Mmm dd hh:mm:ss"
	static constexpr size_t kProcessLength = 31;

	char	timestamp[kTimestampSize];
	int		facility;
	int		severity;
	char	origin[kDatagramTextSize + 1];
	char	process[kProcessLength + 1];
	char	message[kDatagramTextSize + 1];
	// What the text holds before the message: head and message together
	// are the text.
	char	head[kDatagramTextSize + 1];
	// Where in the text the origin, the process and the message begin (at
	// most at its end), and the timestamp's month (which may lie behind
	// it). Origin, process, message and head are those pieces of the text
	// as they stand; the timestamp lacks a day's filler blank.
	size_t	timestampAt;
	size_t	originAt;
	size_t	processAt;
	size_t	messageAt;
};

// Cuts text at the fixed positions of the normalized header form; never
// fails: a text that ends early gives empty fields. Reads at most
// kDatagramTextSize characters of text and does not change it.
void CutDatagram(const char* text, DatagramFields* fields);

// A stored log's item cut as the window reads it: up to an embedded NUL,
// and no longer than a datagram; data needs no NUL of its own.
void CutStoredText(const char* data, size_t size, DatagramFields* fields);

#endif
