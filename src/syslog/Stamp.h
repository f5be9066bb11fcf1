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

#endif
