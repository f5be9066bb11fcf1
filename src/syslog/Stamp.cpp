/*
 * Prints calendar fields as the header form's fixed-width text and converts between day counts and
 * Gregorian dates by arithmetic alone. LocalTimeAt hands BreakDownUTC a moment already shifted by
 * the zone's offset, and WriteStamp prints such fields. No function here keeps state between
 * calls.
 */
#include "Stamp.h"

#include <algorithm>
#include <cstring>


const char* const kMonthNames[12] = {
	"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"
};


namespace {

// Right only for 0 to 99; the clamps in WriteStamp keep its values there.
void
WriteTwoDigits(char* target, int value)
{
	target[0] = '0' + value / 10;
	target[1] = '0' + value % 10;
}

}	// namespace


void
WriteStamp(char* stamp, const struct tm& time)
{
	// Written by hand: it runs for every datagram a sender stamps its own way.
	memcpy(stamp, kMonthNames[std::clamp(time.tm_mon, 0, 11)], 3);
	stamp[3] = ' ';
	int day = std::clamp(time.tm_mday, 1, 31);
	WriteTwoDigits(stamp + 4, day);
	if (day < 10)
		stamp[4] = ' ';
	stamp[6] = ' ';
	WriteTwoDigits(stamp + 7, std::clamp(time.tm_hour, 0, 23));
	stamp[9] = ':';
	WriteTwoDigits(stamp + 10, std::clamp(time.tm_min, 0, 59));
	stamp[12] = ':';
	WriteTwoDigits(stamp + 13, std::clamp(time.tm_sec, 0, 59));
}


long long
DaysFromCivil(int year, int month, int day)
{
	// January and February count to the year before, so a leap day ends its year: 1970-01-01
	// becomes day 306 of 1969 and gives 0.
	year -= month <= 2;
	long long era = (year >= 0 ? year : year - 399) / 400;
	long long yearOfEra = year - era * 400;
	long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
	long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
	return era * 146097 + dayOfEra - 719468;
}


void
BreakDownUTC(time_t when, struct tm* time)
{
	long long days = when / 86400;
	long long seconds = when % 86400;
	// Division truncates toward zero, so moments before 1970 borrow a day: -1 becomes day -1,
	// second 86399.
	if (seconds < 0) {
		seconds += 86400;
		days--;
	}

	// The inverse of DaysFromCivil, on years that start in March.
	long long shifted = days + 719468;
	long long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
	long long dayOfEra = shifted - era * 146097;
	// Without the leap days taken out, an era's last day, 146096, would give year 400 instead of
	// 399.
	long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
	long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
	long long monthIndex = (5 * dayOfYear + 2) / 153;
	int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
	int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
	int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));

	memset(time, 0, sizeof(*time));
	time->tm_year = year - 1900;
	time->tm_mon = month - 1;
	time->tm_mday = day;
	time->tm_hour = static_cast<int>(seconds / 3600);
	time->tm_min = static_cast<int>(seconds / 60 % 60);
	time->tm_sec = static_cast<int>(seconds % 60);
	// Day 0 was a Thursday (4); the added 7 keeps earlier days from going negative: -5 gives 6.
	time->tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7);
	time->tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
}
