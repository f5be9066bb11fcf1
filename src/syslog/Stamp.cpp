#include "Stamp.h"

#include <algorithm>
#include <cstring>


const char* const kMonthNames[12] = {
	"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"
};


namespace {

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
