// What the find window asks of an entry, on its own copy of the entries.

#include <logstore/EntryRow.h>
#include <ui/EntryFilter.h>
#include <ui/EntryIndex.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Criteria {
	const char* text;
	const char* origin;
	const char* process;
	int32 leastSeverity;
};

struct FilterCase {
	Criteria criteria;
	int32 severity;
	bool matches;
};

// Every case is asked of the same entry's fields, at the severity given.
const char* const kFields[EntryRow::kFieldCount] = { "Jan 5 09:03:07", "Security/authorization",
	"Error", "gw-01.example", "sshd",
	"Failed password for ROOT from 192.0.2.7, \xc3\x9c" "BERTRAGUNG \xc3\x89" "CHEC" };

const FilterCase kCases[] = {
	{ { "", "", "", EntryFilter::kAllSeverities }, 6, true },
	// The text in each of the six fields, in either case.
	{ { "09:03", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "AUTHORIZATION", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "error", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "GW-01", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "SSHd", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "password for root", "", "", EntryFilter::kAllSeverities }, 6, true },
	// Latin-1 capitals in the text fold as ASCII ones: "Übertragung" for
	// "ÜBERTRAGUNG" and "ÉCHEC".
	{ { "\xc3\xbc" "bertragung", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "\xc3\xa9" "chec", "", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "\xc3\xa8" "chec", "", "", EntryFilter::kAllSeverities }, 6, false },
	// Never across two fields, nor past a text's end.
	{ { "sshdFailed", "", "", EntryFilter::kAllSeverities }, 6, false },
	{ { "192.0.2.77", "", "", EntryFilter::kAllSeverities }, 6, false },
	{ { "rooT from", "", "", EntryFilter::kAllSeverities }, 6, true },
	// Origin and process look only in their own field.
	{ { "", "example", "", EntryFilter::kAllSeverities }, 6, true },
	{ { "", "sshd", "", EntryFilter::kAllSeverities }, 6, false },
	{ { "", "", "SSH", EntryFilter::kAllSeverities }, 6, true },
	{ { "", "", "gw", EntryFilter::kAllSeverities }, 6, false },
	{ { "root", "gw", "sshd", EntryFilter::kAllSeverities }, 6, true },
	{ { "root", "gw", "cron", EntryFilter::kAllSeverities }, 6, false },
	// A least severity keeps that one and the worse ones.
	{ { "", "", "", 3 }, 0, true },
	{ { "", "", "", 3 }, 3, true },
	{ { "", "", "", 3 }, 4, false },
	{ { "", "", "", 0 }, 0, true },
	{ { "", "", "", 7 }, 7, true },
	// A severity outside 0 to 7 (a negative priority) has no place on the scale.
	{ { "", "", "", 7 }, -1, false },
	{ { "", "", "", EntryFilter::kAllSeverities }, -1, true },
};

}	// namespace


TEST(EntryFilterTest, MatchesTheFieldsAndSeveritiesAsked)
{
	for (const FilterCase& test : kCases) {
		SCOPED_TRACE(std::string(test.criteria.text) + " / " + test.criteria.origin + " / "
			+ test.criteria.process + " / " + std::to_string(test.criteria.leastSeverity)
			+ " at " + std::to_string(test.severity));
		EntryFilter filter;
		filter.SetText(test.criteria.text);
		filter.SetOrigin(test.criteria.origin);
		filter.SetProcess(test.criteria.process);
		filter.SetLeastSeverity(test.criteria.leastSeverity);
		std::unique_ptr<EntryRow> row(new EntryRow(test.severity, kFields));
		EntryIndex index;
		index.Add(row.get());
		EXPECT_EQ(filter.Matches(index.At(0)), test.matches);
	}
}


TEST(EntryFilterTest, ContainsFindsALaterStartAfterFalseOnes)
{
	auto contains = [](const std::string& text, const char* needle) {
		return EntryFilter::Contains(text.data(), text.size(), needle);
	};
	// The first byte comes in both cases many times before the match.
	EXPECT_TRUE(contains("sSsSsSssSSsShd", "sshd"));
	EXPECT_FALSE(contains("sSsSsSssSSsSh", "sshd"));
	EXPECT_TRUE(contains("x", "x"));
	EXPECT_FALSE(contains("", "x"));
	EXPECT_TRUE(contains("", ""));
	// Other bytes must be equal, and no two characters fold into one.
	EXPECT_TRUE(contains("Gr\xc3\xbc\xc3\x9f" "E", "gr\xc3\xbc\xc3\x9f" "e"));
	EXPECT_FALSE(contains("[x]", "{x}"));
	EXPECT_FALSE(contains("\xc3\x97", "\xc3\xb7"));
	EXPECT_FALSE(contains("\xc4\x9c", "\xc4\xbc"));
	// Never past the length given.
	EXPECT_FALSE(EntryFilter::Contains("abcd", 3, "cd"));
}


TEST(EntryFilterTest, ScanAsksInOrderAndResumesWhereItStopped)
{
	EntryIndex index;
	std::vector<std::unique_ptr<EntryRow>> rows;
	for (int32 i = 0; i < 5000; i++) {
		std::string message = "message " + std::to_string(i);
		const char* texts[EntryRow::kFieldCount] = { "", "", "", "", "", message.c_str() };
		rows.emplace_back(new EntryRow(i % 8, texts));
		index.Add(rows.back().get());
	}
	EntryFilter filter;
	filter.SetText("7");
	filter.SetLeastSeverity(3);
	std::vector<int32> found;
	int32 next = 0;
	const bigtime_t kNever = std::numeric_limits<bigtime_t>::max();
	// A deadline already past stops at the first reading of the clock,
	// a limit at that many matches.
	filter.Scan(index, &next, 0, SIZE_MAX, &found);
	EXPECT_GT(next, 0);
	EXPECT_LT(next, index.Count());
	filter.Scan(index, &next, kNever, found.size() + 3, &found);
	EXPECT_EQ(index.At(found.back()).source, rows[next - 1].get());
	filter.Scan(index, &next, kNever, SIZE_MAX, &found);
	EXPECT_EQ(next, index.Count());

	std::vector<int32> expected;
	for (int32 i = 0; i < 5000; i++) {
		if (i % 8 <= 3 && std::to_string(i).find('7') != std::string::npos)
			expected.push_back(i);
	}
	EXPECT_EQ(found, expected);
	EXPECT_EQ(index.At(42).source, rows[42].get());
	EXPECT_STREQ(EntryIndex::Text(index.At(42), 5), "message 42");
}
