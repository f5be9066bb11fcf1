#include <string>

#include <gtest/gtest.h>

#include <syslog/DatagramFields.h>
#include <syslog/StoredHead.h>


// A head the fields give back is kept as its priority and the character
// that ended the process; any other is kept whole, and each comes back as
// it was.
TEST(StoredHead, KeepsOnlyWhatTheFieldsDoNotHold)
{
	const struct {
		const char* text;
		const char* kept;
	} kCases[] = {
		{ "<34>Oct 11 22:14:15 gateway login: failed for root", "\x01<34>\x01:" },
		{ "<13>Jan  5 09:03:07 alpha 0:disk full", "\x01<13>\x01:" },
		{ "<13>Jan 05 09:03:07 alpha cron[1]: x", "\x01<13>\x01[" },
		{ "<13>Jan 15 10:00:00 gw disk\xf0\x9f\x92\xbe" "full", "\x01<13>\x01\xf0\x9f\x92\xbe" },
		// A text ending with its origin; not the blank the timestamp is
		// followed by.
		{ "<13>Jan 15 10:00:00 gateway", "<13>Jan 15 10:00:00 gateway" },
		{ "<13>Jan 15 10:00:00\tgw x: y", "<13>Jan 15 10:00:00\tgw x:" },
		{ "no bracket here", "no bracket here" },
		// Heads that begin the way a kept head does.
		{ "\x01<13>Jan 15 10:00:00 gw x: y", "\x02\x01<13>Jan 15 10:00:00 gw x:" },
		{ "\x02<13>Jan 15 10:00:00 gw x: y", "\x02\x02<13>Jan 15 10:00:00 gw x:" },
		{ "<1\x01>Jan 15 10:00:00 gw x: y", "<1\x01>Jan 15 10:00:00 gw x:" },
	};
	for (const auto& test : kCases) {
		SCOPED_TRACE(test.text);
		DatagramFields fields;
		CutDatagram(test.text, &fields);
		char kept[kKeptHeadSize];
		ShortenHead(fields.head, fields.timestamp, fields.origin, fields.process, kept);
		EXPECT_EQ(std::string(kept), test.kept);
		EXPECT_EQ(HeadOf(kept, fields.timestamp, fields.origin, fields.process), fields.head);
	}
}


TEST(StoredHead, AWholeHeadOfTheLongestTextFits)
{
	std::string text = "\x01" + std::string(kDatagramTextSize - 1, 'h');
	char kept[kKeptHeadSize];
	ShortenHead(text.c_str(), "", "", "", kept);
	EXPECT_EQ(std::string(kept), "\x02" + text);
	EXPECT_EQ(HeadOf(kept, "", "", ""), text);
}
