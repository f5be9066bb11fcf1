#ifndef _SYSLOG_STAMP_H
#define _SYSLOG_STAMP_H

#include <cstddef>
#include <ctime>

// The twelve English month names of the header form, January first.
extern const char* const kMonthNames[12];

// The length of "Mmm dd hh:mm:ss".
constexpr size_t kStampLength = 15;

// Writes the header form's timestamp of a local time to stamp (15
// characters, no NUL): the month name, the day filled to two characters
// with a blank, and the time of day. A leap second is written as 59, so
// that the header passes its own test.
void WriteStamp(char* stamp, const struct tm& time);

// Days since 1970-01-01 of a date of the Gregorian calendar (month 1 to 12).
long long DaysFromCivil(int year, int month, int day);

// The calendar fields of a moment in UTC, as gmtime_r gives them, without
// the lock that gmtime_r and localtime_r share.
void BreakDownUTC(time_t when, struct tm* time);

#endif
