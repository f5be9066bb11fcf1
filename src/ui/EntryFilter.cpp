#include "EntryFilter.h"

#include <kernel/OS.h>

#include <cstring>


namespace {

const int32 kEntriesBetweenClockReads = 1024;


char
Fold(char c)
{
	return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}


// c folded after previous: the ASCII letters, and the capitals of UTF-8's
// Latin-1 letters (U+00C0 to U+00DE but the sign U+00D7, C3 80 to C3 9E),
// whose small letters lie 0x20 above them behind the same first byte.
char
FoldAfter(char previous, char c)
{
	uint8 byte = static_cast<uint8>(c);
	if (static_cast<uint8>(previous) == 0xc3 && byte >= 0x80 && byte <= 0x9e && byte != 0x97)
		return static_cast<char>(byte + 0x20);
	return Fold(c);
}


std::string
Folded(const char* text)
{
	std::string folded(text != NULL ? text : "");
	for (size_t i = 0; i < folded.size(); i++)
		folded[i] = i > 0 ? FoldAfter(text[i - 1], folded[i]) : Fold(folded[i]);
	return folded;
}

}	// namespace


EntryFilter::EntryFilter()
	:
	fLeastSeverity(kAllSeverities)
{
}


void
EntryFilter::SetText(const char* text)
{
	fText = Folded(text);
}


void
EntryFilter::SetOrigin(const char* origin)
{
	fOrigin = Folded(origin);
}


void
EntryFilter::SetProcess(const char* process)
{
	fProcess = Folded(process);
}


void
EntryFilter::SetLeastSeverity(int32 severity)
{
	fLeastSeverity = severity;
}


bool
EntryFilter::operator==(const EntryFilter& other) const
{
	return fText == other.fText && fOrigin == other.fOrigin && fProcess == other.fProcess
		&& fLeastSeverity == other.fLeastSeverity;
}


bool
EntryFilter::Matches(const EntryIndex::Entry& entry) const
{
	// The cheapest questions first: most entries of a flood fail one of them.
	if (fLeastSeverity != kAllSeverities
		&& (entry.severity < 0 || entry.severity > fLeastSeverity)) {
		return false;
	}
	if (!fOrigin.empty() || !fProcess.empty()) {
		const char* origin = EntryIndex::Text(entry, 3);
		size_t originLength = strlen(origin);
		const char* process = origin + originLength + 1;
		if (!Contains(origin, originLength, fOrigin)
			|| !Contains(process, strlen(process), fProcess)) {
			return false;
		}
	}
	return Contains(entry.texts, entry.length, fText);
}


void
EntryFilter::Scan(const EntryIndex& index, int32* next, bigtime_t deadline, size_t limit,
	std::vector<int32>* found) const
{
	int32 count = index.Count();
	int32 at = *next;
	while (at < count && found->size() < limit) {
		if (Matches(index.At(at)))
			found->push_back(at);
		at++;
		if (at % kEntriesBetweenClockReads == 0 && system_time() > deadline)
			break;
	}
	*next = at;
}


// Looks for the needle's first byte in both cases with memchr, which
// scans many bytes a step, and compares the rest only there.
bool
EntryFilter::Contains(const char* text, size_t length, const std::string& needle)
{
	size_t needleLength = needle.size();
	if (needleLength == 0)
		return true;
	if (length < needleLength)
		return false;
	const char* last = text + length - needleLength;
	auto next = [last](char c, const char* from) {
		return from <= last ? static_cast<const char*>(memchr(from, c, last - from + 1)) : NULL;
	};

	char lower = needle[0];
	char upper = lower >= 'a' && lower <= 'z' ? lower - ('a' - 'A') : lower;
	const char* nextLower = next(lower, text);
	const char* nextUpper = upper != lower ? next(upper, text) : NULL;
	while (nextLower != NULL || nextUpper != NULL) {
		bool isLower = nextUpper == NULL || (nextLower != NULL && nextLower < nextUpper);
		const char* at = isLower ? nextLower : nextUpper;
		size_t i = 1;
		while (i < needleLength && FoldAfter(at[i - 1], at[i]) == needle[i])
			i++;
		if (i == needleLength)
			return true;
		if (isLower)
			nextLower = next(lower, at + 1);
		else
			nextUpper = next(upper, at + 1);
	}
	return false;
}
