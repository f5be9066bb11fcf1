// Time arithmetic of the header form: the UTC breakdown against gmtime_r,
// and the local time of a sender's moment against localtime_r across the
// changes of zones that shift by an hour, by half an hour and by odd
// offsets.

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <syslog/HeaderSource.h>
#include <syslog/Stamp.h>


namespace {

void
ExpectSameFields(const struct tm& got, const struct tm& expected, time_t when)
{
	SCOPED_TRACE(when);
	EXPECT_EQ(got.tm_year, expected.tm_year);
	EXPECT_EQ(got.tm_mon, expected.tm_mon);
	EXPECT_EQ(got.tm_mday, expected.tm_mday);
	EXPECT_EQ(got.tm_hour, expected.tm_hour);
	EXPECT_EQ(got.tm_min, expected.tm_min);
	EXPECT_EQ(got.tm_sec, expected.tm_sec);
	EXPECT_EQ(got.tm_wday, expected.tm_wday);
	EXPECT_EQ(got.tm_yday, expected.tm_yday);
}

}	// namespace


TEST(Stamp, BreakDownMatchesGmtime)
{
	const time_t edges[] = { 0, -1, 86399, 86400, 951782400 /* 2000-02-29 */,
		951868800 /* 2000-03-01 */, 4107542399 /* 2100-02-28 23:59:59 */, -2208988800 /* 1900 */ };
	std::vector<time_t> moments(std::begin(edges), std::end(edges));
	for (time_t when = -2208988800; when < 4200000000; when += 7777777)
		moments.push_back(when);
	for (time_t when : moments) {
		struct tm got, expected;
		BreakDownUTC(when, &got);
		gmtime_r(&when, &expected);
		ExpectSameFields(got, expected, when);
		if (HasFailure())
			break;
	}
	EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
	EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
}


TEST(Stamp, LocalTimeOfASendersMomentFollowsTheZoneAcrossItsChanges)
{
	const char* previous = getenv("TZ");
	std::string saved = previous != NULL ? previous : "";
	struct Change { const char* zone; time_t around; } changes[] = {
		{ "Europe/Berlin", 1711846800 },		// 2024-03-31 01:00 UTC
		{ "Europe/Berlin", 1729990800 },		// 2024-10-27 01:00 UTC
		{ "Australia/Lord_Howe", 1712415600 },	// 2024-04-06 15:00 UTC, half an hour
		{ "America/St_Johns", 1710054000 },		// 2024-03-10 06:30 UTC, offset -03:30
		{ "Asia/Kathmandu", 504901800 },		// 1985-12-31 18:30 UTC, +05:30 to +05:45
	};
	HeaderSource source;
	for (const Change& change : changes) {
		setenv("TZ", change.zone, 1);
		tzset();
		for (time_t when = change.around - 7200; when <= change.around + 7200; when += 59) {
			struct tm got, expected;
			source.LocalTimeAt(when, &got);
			localtime_r(&when, &expected);
			SCOPED_TRACE(change.zone);
			ExpectSameFields(got, expected, when);
			EXPECT_EQ(got.tm_gmtoff, expected.tm_gmtoff);
			if (HasFailure())
				break;
		}
	}
	if (previous != NULL)
		setenv("TZ", saved.c_str(), 1);
	else
		unsetenv("TZ");
	tzset();
}
