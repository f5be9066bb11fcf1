#ifndef _TESTS_SYSLOG_CUT_CASE_H
#define _TESTS_SYSLOG_CUT_CASE_H

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <syslog/DatagramFields.h>
#include <syslog/StoredHead.h>

// A normalized text and the six fields of its row.
struct CutCase {
	const char* text;
	const char* timestamp;
	int facility;
	int severity;
	const char* origin;
	const char* process;
	const char* message;
};


inline void
ExpectCut(const CutCase& expected)
{
	DatagramFields fields;
	memset(&fields, 'Q', sizeof(fields));
	CutDatagram(expected.text, &fields);
	SCOPED_TRACE(expected.text);
	EXPECT_STREQ(fields.timestamp, expected.timestamp);
	EXPECT_EQ(fields.facility, expected.facility);
	EXPECT_EQ(fields.severity, expected.severity);
	EXPECT_STREQ(fields.origin, expected.origin);
	EXPECT_STREQ(fields.process, expected.process);
	EXPECT_STREQ(fields.message, expected.message);
	// The head and the message give back the whole text.
	EXPECT_EQ(std::string(fields.head) + fields.message, expected.text);
	// A row keeps the head short and gives it back whole.
	char kept[kKeptHeadSize];
	ShortenHead(fields.head, fields.timestamp, fields.origin, fields.process, kept);
	EXPECT_EQ(HeadOf(kept, fields.timestamp, fields.origin, fields.process), fields.head);
}

#endif
