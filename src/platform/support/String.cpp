/*
 * Implements a growable byte string that keeps its text in one malloc'ed block. fLength counts the
 * bytes in use, fCapacity the bytes available without the terminating NUL, and fData stays NULL
 * until something is stored. Most changes come down to a few steps: _Reserve() makes room, the
 * bytes are copied or moved, and _SetLength() records the length and writes the NUL. Searches end
 * in _FindFirst() or _FindLast(), and replacing whole substrings is built on those two. When
 * memory runs out, the modifying calls return the string without reporting an error.
 */
#include <support/String.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Lets the C string functions treat NULL as empty text.
const char* Safe(const char* string)
{
	return string != NULL ? string : "";
}

int32 LengthOf(const char* string)
{
	return string != NULL ? (int32)strlen(string) : 0;
}

// strlen that stops at maxLength; a negative maxLength counts as none.
int32 ClampedLength(const char* string, int32 maxLength)
{
	if (string == NULL || maxLength <= 0)
		return 0;
	return (int32)strnlen(string, maxLength);
}

// The cast matters: tolower() accepts only unsigned char values and EOF, and bytes above 127 are
// negative where char is signed. Case is changed byte by byte, so multibyte UTF-8 characters are
// not mapped as characters.
char Lower(char c)
{
	return (char)tolower((unsigned char)c);
}

char Upper(char c)
{
	return (char)toupper((unsigned char)c);
}

// Both pointers must have length readable bytes; a length of 0 counts as equal, which is why an
// empty pattern is found at once.
bool SameBytes(const char* a, const char* b, int32 length, bool ignoreCase)
{
	if (!ignoreCase)
		return memcmp(a, b, length) == 0;
	for (int32 i = 0; i < length; i++) {
		if (Lower(a[i]) != Lower(b[i]))
			return false;
	}
	return true;
}

// strchr() also finds the terminator, so a NUL byte in the text would otherwise belong to each
// set.
bool InSet(const char* set, char c)
{
	return c != '\0' && strchr(set, c) != NULL;
}

}	// namespace


BString::BString()
	:
	fData(NULL),
	fLength(0),
	fCapacity(0)
{
}


BString::BString(const char* string)
	:
	BString()
{
	SetTo(string);
}


BString::BString(const char* string, int32 maxLength)
	:
	BString()
{
	SetTo(string, maxLength);
}


BString::BString(const BString& string)
	:
	BString()
{
	SetTo(string);
}


// Takes over the block and leaves the source empty, so its destructor frees nothing that this
// string now owns.
BString::BString(BString&& string) noexcept
	:
	fData(string.fData),
	fLength(string.fLength),
	fCapacity(string.fCapacity)
{
	string.fData = NULL;
	string.fLength = 0;
	string.fCapacity = 0;
}


BString::~BString()
{
	free(fData);
}


// Counts the bytes that start a character. An e with an acute accent is stored as 0xC3 0xA9; 0xA9
// masked with 0xC0 gives 0x80 and is skipped, so the pair counts once.
int32
BString::CountChars() const
{
	int32 count = 0;
	for (int32 i = 0; i < fLength; i++) {
		// UTF-8 continuation bytes are 10xxxxxx.
		if (((unsigned char)fData[i] & 0xc0) != 0x80)
			count++;
	}
	return count;
}


// #pragma mark - storage


bool
BString::_Reserve(int32 length)
{
	// Callers pass the length without the NUL. A NULL fData goes on to allocate even for length 0,
	// so after success there is a buffer to write to.
	if (length < 0)
		return false;
	if (fData != NULL && length <= fCapacity)
		return true;

	// Starts at 15 and then at least doubles, so repeated appends seldom reallocate: a first
	// request for 3 gives 15, and a later one for 20 gives 30. The test against INT32_MAX / 2
	// keeps the doubling from overflowing.
	int32 capacity = std::max<int32>(length, 15);
	if (fCapacity < INT32_MAX / 2)
		capacity = std::max(capacity, fCapacity * 2);
	if (capacity == INT32_MAX)
		return false;
	// One byte more than the capacity, for the NUL. On failure the old block and text are still
	// intact, since fData is replaced only afterwards.
	char* data = (char*)realloc(fData, (size_t)capacity + 1);
	if (data == NULL)
		return false;
	fData = data;
	fCapacity = capacity;
	fData[fLength] = '\0';
	// A NUL at the very end keeps UnlockBuffer(-1) inside the buffer.
	fData[fCapacity] = '\0';
	return true;
}


void
BString::_SetLength(int32 length)
{
	// The length must not exceed fCapacity. Without a buffer only 0 makes sense, and there is no
	// terminator to write.
	fLength = length;
	if (fData != NULL)
		fData[length] = '\0';
}


// Makes room for count bytes at position, which the caller must already have limited to 0 to
// fLength. The gap holds leftover bytes until the caller fills it.
bool
BString::_OpenGap(int32 position, int32 count)
{
	// Subtracting instead of adding keeps the test itself from overflowing. The evaluation order
	// also means _Reserve() never sees an overflowed sum.
	if (count > INT32_MAX - 1 - fLength || !_Reserve(fLength + count))
		return false;
	// In a text of 4 bytes, a gap of 2 at position 1 moves 3 bytes from offset 1 to offset 3. The
	// ranges can overlap, hence memmove().
	memmove(fData + position + count, fData + position, fLength - position);
	_SetLength(fLength + count);
	return true;
}


// #pragma mark - assignment


BString&
BString::operator=(const BString& string)
{
	return SetTo(string);
}


BString&
BString::operator=(BString&& string) noexcept
{
	if (this != &string)
		Adopt(string);
	return *this;
}


BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}


BString&
BString::operator=(char c)
{
	return SetTo(c, 1);
}


BString&
BString::SetTo(const char* string)
{
	// INT32_MAX stands for no limit, as the length is measured up to the NUL anyway.
	return SetTo(string, INT32_MAX);
}


BString&
BString::SetTo(const char* string, int32 maxLength)
{
	// Measured before anything is moved, because the source may lie in this very buffer.
	int32 length = ClampedLength(string, maxLength);
	// Handled without _Reserve(), whose realloc() could free the bytes being read. Setting abcdef
	// to its own text from offset 2 with a limit of 3 gives cde.
	if (string >= fData && fData != NULL && string <= fData + fLength) {
		// A part of our own text: move it to the front.
		memmove(fData, string, length);
		_SetLength(length);
		return *this;
	}
	if (!_Reserve(length))
		return *this;
	memcpy(fData, string != NULL ? string : "", length);
	_SetLength(length);
	return *this;
}


BString&
BString::SetTo(const BString& string)
{
	if (this == &string)
		return *this;
	return SetTo(string.String(), string.Length());
}


BString&
BString::SetTo(const BString& string, int32 maxLength)
{
	// The same object only needs shortening; a negative limit empties it.
	if (this == &string)
		return Truncate(maxLength);
	return SetTo(string.String(), std::min(maxLength, string.Length()));
}


BString&
BString::SetTo(char c, int32 count)
{
	// A negative count means none. The result is then an empty text, not an unchanged one.
	count = std::max<int32>(count, 0);
	if (!_Reserve(count))
		return *this;
	memset(fData, c, count);
	_SetLength(count);
	return *this;
}


// Moves the buffer from one string to the other without copying. The old text here is freed and
// the source ends up empty but usable.
BString&
BString::Adopt(BString& from)
{
	if (this == &from)
		return *this;
	free(fData);
	fData = from.fData;
	fLength = from.fLength;
	fCapacity = from.fCapacity;
	from.fData = NULL;
	from.fLength = 0;
	from.fCapacity = 0;
	return *this;
}


BString&
BString::Adopt(BString& from, int32 maxLength)
{
	// The whole buffer changes hands first, so the source is emptied even when only a part of the
	// text is kept.
	Adopt(from);
	return Truncate(std::max<int32>(maxLength, 0));
}


// #pragma mark - substrings


BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	// The offset is limited first, so that fLength - fromOffset cannot be negative, as clamp()
	// needs its bounds in order.
	fromOffset = std::clamp<int32>(fromOffset, 0, fLength);
	length = std::clamp<int32>(length, 0, fLength - fromOffset);
	if (this == &into) {
		// Copied into a separate string first, whose buffer then replaces the old one.
		BString part(String() + fromOffset, length);
		into.Adopt(part);
		return into;
	}
	return into.SetTo(String() + fromOffset, length);
}


void
BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
	if (into == NULL)
		return;
	fromOffset = std::clamp<int32>(fromOffset, 0, fLength);
	length = std::clamp<int32>(length, 0, fLength - fromOffset);
	// No NUL is added: the caller provides room for length bytes and terminates them if needed.
	memcpy(into, String() + fromOffset, length);
}


BString&
BString::MoveInto(BString& into, int32 from, int32 length)
{
	// Moving a part of a string into itself changes nothing.
	if (this == &into)
		return into;
	// Copied before it is removed, as Remove() closes the gap over those bytes.
	CopyInto(into, from, length);
	Remove(from, length);
	return into;
}


void
BString::MoveInto(char* into, int32 from, int32 length)
{
	if (into == NULL)
		return;
	CopyInto(into, from, length);
	Remove(from, length);
}


// #pragma mark - appending and inserting


BString&
BString::operator+=(const BString& string)
{
	return Append(string);
}


BString&
BString::operator+=(const char* string)
{
	return Append(string);
}


BString&
BString::operator+=(char c)
{
	return Append(c, 1);
}


BString&
BString::Append(const BString& string)
{
	// The append and prepend calls are all an Insert() at fLength or at 0. Appending a string to
	// itself works because Insert() recognizes bytes from its own buffer.
	return Insert(string.String(), string.Length(), fLength);
}


BString&
BString::Append(const char* string)
{
	return Insert(string, INT32_MAX, fLength);
}


BString&
BString::Append(const BString& string, int32 length)
{
	// Limited to the source's own length; a negative length passes through and is treated as 0 by
	// Insert().
	return Insert(string.String(), std::min(length, string.Length()), fLength);
}


BString&
BString::Append(const char* string, int32 length)
{
	return Insert(string, length, fLength);
}


BString&
BString::Append(char c, int32 count)
{
	return Insert(c, count, fLength);
}


BString&
BString::Prepend(const char* string)
{
	return Insert(string, INT32_MAX, 0);
}


BString&
BString::Prepend(const BString& string)
{
	return Insert(string.String(), string.Length(), 0);
}


BString&
BString::Prepend(const char* string, int32 length)
{
	return Insert(string, length, 0);
}


BString&
BString::Prepend(const BString& string, int32 length)
{
	return Insert(string.String(), std::min(length, string.Length()), 0);
}


BString&
BString::Prepend(char c, int32 count)
{
	return Insert(c, count, 0);
}


BString&
BString::Insert(const char* string, int32 position)
{
	return Insert(string, INT32_MAX, position);
}


BString&
BString::Insert(const char* string, int32 length, int32 position)
{
	// The length becomes the number of bytes really present before the NUL, so NULL or a negative
	// length inserts nothing.
	length = ClampedLength(string, length);
	// Inserting hello at -2 drops 2 bytes and puts llo at the start. If the whole string lies
	// before the start, nothing is left to insert.
	if (position < 0) {
		// The part in front of the string's start is dropped.
		int32 skip = std::min(-position, length);
		string += skip;
		length -= skip;
		position = 0;
	}
	// A position past the end appends; no padding is added.
	position = std::min(position, fLength);
	if (length == 0)
		return *this;

	// Opening the gap may move these bytes or free the block they are in, so they are saved first.
	if (fData != NULL && string >= fData && string <= fData + fCapacity) {
		// Our own bytes would move under the copy.
		std::string copy(string, length);
		if (_OpenGap(position, length))
			memcpy(fData + position, copy.data(), length);
		return *this;
	}
	if (_OpenGap(position, length))
		memcpy(fData + position, string, length);
	return *this;
}


BString&
BString::Insert(const char* string, int32 fromOffset, int32 length, int32 position)
{
	// The offset is limited to the real text length, so the pointer handed on stays within the
	// string or at its NUL.
	int32 available = LengthOf(string);
	fromOffset = std::clamp<int32>(fromOffset, 0, available);
	return Insert(Safe(string) + fromOffset, length, position);
}


BString&
BString::Insert(const BString& string, int32 position)
{
	return Insert(string.String(), string.Length(), position);
}


BString&
BString::Insert(const BString& string, int32 length, int32 position)
{
	return Insert(string.String(), std::min(length, string.Length()), position);
}


BString&
BString::Insert(const BString& string, int32 fromOffset, int32 length, int32 position)
{
	fromOffset = std::clamp<int32>(fromOffset, 0, string.Length());
	return Insert(string.String() + fromOffset,
		std::min(length, string.Length() - fromOffset), position);
}


BString&
BString::Insert(char c, int32 count, int32 position)
{
	if (count <= 0)
		return *this;
	// Unlike the string versions, a negative position drops nothing: all count characters go in at
	// the start.
	position = std::clamp<int32>(position, 0, fLength);
	if (_OpenGap(position, count))
		memset(fData + position, c, count);
	return *this;
}


// #pragma mark - removing


BString&
BString::Truncate(int32 newLength, bool lazy)
{
	newLength = std::max<int32>(newLength, 0);
	// Never lengthens the text. Past this point the old length was above 0, so fData exists.
	if (newLength >= fLength)
		return *this;
	_SetLength(newLength);
	// Lazy truncation keeps the memory for later growth. Otherwise the block is cut to the text
	// and its NUL; if realloc() fails, the larger block and its old capacity remain valid.
	if (!lazy) {
		char* data = (char*)realloc(fData, (size_t)newLength + 1);
		if (data != NULL) {
			fData = data;
			fCapacity = newLength;
		}
	}
	return *this;
}


BString&
BString::Remove(int32 from, int32 length)
{
	// The part before the start counts against the length: removing 5 bytes from -2 removes the
	// first 3.
	if (from < 0) {
		length += from;
		from = 0;
	}
	if (length <= 0 || from >= fLength)
		return *this;
	length = std::min(length, fLength - from);
	memmove(fData + from, fData + from + length, fLength - from - length);
	_SetLength(fLength - length);
	return *this;
}


BString&
BString::RemoveFirst(const BString& string)
{
	// Removing is replacing with an empty text, so the search rules of the replace calls apply,
	// and an empty pattern removes nothing.
	return Replace(string.String(), "", 1);
}


BString&
BString::RemoveLast(const BString& string)
{
	return ReplaceLast(string.String(), "");
}


BString&
BString::RemoveAll(const BString& string)
{
	return ReplaceAll(string.String(), "");
}


BString&
BString::RemoveFirst(const char* string)
{
	return Replace(string, "", 1);
}


BString&
BString::RemoveLast(const char* string)
{
	return ReplaceLast(string, "");
}


BString&
BString::RemoveAll(const char* string)
{
	return ReplaceAll(string, "");
}


BString&
BString::RemoveSet(const char* setOfCharsToRemove)
{
	return ReplaceSet(setOfCharsToRemove, "");
}


// #pragma mark - comparing


bool
BString::operator<(const BString& string) const
{
	return Compare(string) < 0;
}


bool
BString::operator<=(const BString& string) const
{
	return Compare(string) <= 0;
}


bool
BString::operator==(const BString& string) const
{
	// The lengths are compared first, so memcmp() reads only bytes that both strings have.
	return fLength == string.fLength && memcmp(String(), string.String(), fLength) == 0;
}


bool
BString::operator>=(const BString& string) const
{
	return Compare(string) >= 0;
}


bool
BString::operator>(const BString& string) const
{
	return Compare(string) > 0;
}


bool
BString::operator!=(const BString& string) const
{
	return !(*this == string);
}


bool
BString::operator<(const char* string) const
{
	return Compare(string) < 0;
}


bool
BString::operator<=(const char* string) const
{
	return Compare(string) <= 0;
}


bool
BString::operator==(const char* string) const
{
	return Compare(string) == 0;
}


bool
BString::operator>=(const char* string) const
{
	return Compare(string) >= 0;
}


bool
BString::operator>(const char* string) const
{
	return Compare(string) > 0;
}


bool
BString::operator!=(const char* string) const
{
	return Compare(string) != 0;
}


int
BString::Compare(const BString& string) const
{
	// Bytes are compared as unsigned values up to the first NUL, so the order is by byte and not
	// by language.
	return strcmp(String(), string.String());
}


int
BString::Compare(const char* string) const
{
	return strcmp(String(), Safe(string));
}


int
BString::Compare(const BString& string, int32 length) const
{
	// A length of 0 or less compares nothing and counts as equal. Passed on, a negative one would
	// turn into a huge unsigned size.
	return length > 0 ? strncmp(String(), string.String(), length) : 0;
}


int
BString::Compare(const char* string, int32 length) const
{
	return length > 0 ? strncmp(String(), Safe(string), length) : 0;
}


int
BString::ICompare(const BString& string) const
{
	// Ignores case as strcasecmp() does, so the result depends on the current locale.
	return strcasecmp(String(), string.String());
}


int
BString::ICompare(const char* string) const
{
	return strcasecmp(String(), Safe(string));
}


int
BString::ICompare(const BString& string, int32 length) const
{
	return length > 0 ? strncasecmp(String(), string.String(), length) : 0;
}


int
BString::ICompare(const char* string, int32 length) const
{
	return length > 0 ? strncasecmp(String(), Safe(string), length) : 0;
}


// #pragma mark - searching


int32
BString::_FindFirst(const char* string, int32 length, int32 fromOffset,
	bool ignoreCase) const
{
	// An offset equal to fLength is valid: an empty pattern is found there, anything longer is
	// not.
	if (fromOffset < 0 || fromOffset > fLength)
		return B_ERROR;
	const char* text = String();
	// Tries each start where the whole pattern still fits, so SameBytes() never reads past the
	// text.
	for (int32 position = fromOffset; position + length <= fLength; position++) {
		if (SameBytes(text + position, string, length, ignoreCase))
			return position;
	}
	return B_ERROR;
}


int32
BString::_FindLast(const char* string, int32 length, int32 beforeOffset,
	bool ignoreCase) const
{
	if (beforeOffset < 0)
		return B_ERROR;
	// In abcabc, searching abc with beforeOffset 5 starts at position 2 and finds 0, since the
	// match at 3 would end at 6. A pattern longer than the text gives a negative start and skips
	// the loop.
	const char* text = String();
	// The match has to end at beforeOffset at the latest.
	for (int32 position = std::min(beforeOffset, fLength) - length; position >= 0;
			position--) {
		if (SameBytes(text + position, string, length, ignoreCase))
			return position;
	}
	return B_ERROR;
}


int32
BString::FindFirst(const BString& string) const
{
	return _FindFirst(string.String(), string.Length(), 0, false);
}


int32
BString::FindFirst(const char* string) const
{
	return _FindFirst(Safe(string), LengthOf(string), 0, false);
}


int32
BString::FindFirst(const BString& string, int32 fromOffset) const
{
	return _FindFirst(string.String(), string.Length(), fromOffset, false);
}


int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	return _FindFirst(Safe(string), LengthOf(string), fromOffset, false);
}


int32
BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}


int32
BString::FindFirst(char c, int32 fromOffset) const
{
	// Here fLength itself is out of range, since one byte has to be there. This also keeps an
	// unallocated fData away from memchr().
	if (fromOffset < 0 || fromOffset >= fLength)
		return B_ERROR;
	const void* found = memchr(fData + fromOffset, c, fLength - fromOffset);
	return found != NULL ? (int32)((const char*)found - fData) : B_ERROR;
}


int32
BString::FindLast(const BString& string) const
{
	return _FindLast(string.String(), string.Length(), fLength, false);
}


int32
BString::FindLast(const char* string) const
{
	return _FindLast(Safe(string), LengthOf(string), fLength, false);
}


int32
BString::FindLast(const BString& string, int32 beforeOffset) const
{
	return _FindLast(string.String(), string.Length(), beforeOffset, false);
}


int32
BString::FindLast(const char* string, int32 beforeOffset) const
{
	return _FindLast(Safe(string), LengthOf(string), beforeOffset, false);
}


int32
BString::FindLast(char c) const
{
	// On an empty string this passes -1, which the other version answers with B_ERROR.
	return FindLast(c, fLength - 1);
}


int32
BString::FindLast(char c, int32 beforeOffset) const
{
	if (beforeOffset < 0)
		return B_ERROR;
	// For a single character beforeOffset is the last position looked at, itself included; for
	// strings it is the latest end of the match.
	for (int32 position = std::min(beforeOffset, fLength - 1); position >= 0; position--) {
		if (fData[position] == c)
			return position;
	}
	return B_ERROR;
}


int32
BString::IFindFirst(const BString& string) const
{
	return _FindFirst(string.String(), string.Length(), 0, true);
}


int32
BString::IFindFirst(const char* string) const
{
	return _FindFirst(Safe(string), LengthOf(string), 0, true);
}


int32
BString::IFindFirst(const BString& string, int32 fromOffset) const
{
	return _FindFirst(string.String(), string.Length(), fromOffset, true);
}


int32
BString::IFindFirst(const char* string, int32 fromOffset) const
{
	return _FindFirst(Safe(string), LengthOf(string), fromOffset, true);
}


int32
BString::IFindLast(const BString& string) const
{
	return _FindLast(string.String(), string.Length(), fLength, true);
}


int32
BString::IFindLast(const char* string) const
{
	return _FindLast(Safe(string), LengthOf(string), fLength, true);
}


int32
BString::IFindLast(const BString& string, int32 beforeOffset) const
{
	return _FindLast(string.String(), string.Length(), beforeOffset, true);
}


int32
BString::IFindLast(const char* string, int32 beforeOffset) const
{
	return _FindLast(Safe(string), LengthOf(string), beforeOffset, true);
}


// #pragma mark - replacing characters


BString&
BString::ReplaceFirst(char replaceThis, char withThis)
{
	return Replace(replaceThis, withThis, 1);
}


BString&
BString::ReplaceLast(char replaceThis, char withThis)
{
	int32 position = FindLast(replaceThis);
	// One byte replaces another, so neither length nor buffer changes.
	if (position >= 0)
		fData[position] = withThis;
	return *this;
}


BString&
BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	return Replace(replaceThis, withThis, INT32_MAX, fromOffset);
}


BString&
BString::Replace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset)
{
	// A negative offset starts at the beginning, and a count of 0 or less changes nothing.
	for (int32 i = std::max<int32>(fromOffset, 0); i < fLength && maxReplaceCount > 0; i++) {
		if (fData[i] == replaceThis) {
			fData[i] = withThis;
			maxReplaceCount--;
		}
	}
	return *this;
}


BString&
BString::IReplaceFirst(char replaceThis, char withThis)
{
	return IReplace(replaceThis, withThis, 1);
}


BString&
BString::IReplaceLast(char replaceThis, char withThis)
{
	// Only the search ignores case; withThis is written exactly as given.
	char lower = Lower(replaceThis);
	for (int32 i = fLength - 1; i >= 0; i--) {
		if (Lower(fData[i]) == lower) {
			fData[i] = withThis;
			break;
		}
	}
	return *this;
}


BString&
BString::IReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	return IReplace(replaceThis, withThis, INT32_MAX, fromOffset);
}


BString&
BString::IReplace(char replaceThis, char withThis, int32 maxReplaceCount, int32 fromOffset)
{
	char lower = Lower(replaceThis);
	for (int32 i = std::max<int32>(fromOffset, 0); i < fLength && maxReplaceCount > 0; i++) {
		if (Lower(fData[i]) == lower) {
			fData[i] = withThis;
			maxReplaceCount--;
		}
	}
	return *this;
}


// #pragma mark - replacing strings


BString&
BString::_Replace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
	int32 fromOffset, bool ignoreCase)
{
	// An empty pattern is turned away here, because it would match at the same place again and
	// again.
	int32 patternLength = LengthOf(replaceThis);
	if (patternLength == 0 || maxReplaceCount <= 0)
		return *this;
	withThis = Safe(withThis);
	int32 position = _FindFirst(replaceThis, patternLength, std::max<int32>(fromOffset, 0),
		ignoreCase);
	if (position < 0)
		return *this;

	// Built anew in one pass, so replacing all costs linear time; the
	// arguments may point into our own text.
	std::string result;
	int32 rest = 0;
	// Each round copies the text before the match, then the replacement, and searches on behind
	// the match. Replacing aa with b in aaaa finds 0 and 2 and gives bb; inserted text is not
	// searched again.
	while (position >= 0 && maxReplaceCount-- > 0) {
		result.append(String() + rest, position - rest);
		result.append(withThis);
		rest = position + patternLength;
		position = _FindFirst(replaceThis, patternLength, rest, ignoreCase);
	}
	result.append(String() + rest, fLength - rest);
	// From here on the result no longer depends on the arguments, so the buffer may move. If the
	// result is too long or memory is short, the old text stays.
	if (result.size() > (size_t)INT32_MAX - 1 || !_Reserve((int32)result.size()))
		return *this;
	memcpy(fData, result.data(), result.size());
	_SetLength((int32)result.size());
	return *this;
}


BString&
BString::_ReplaceLast(const char* replaceThis, const char* withThis, bool ignoreCase)
{
	int32 patternLength = LengthOf(replaceThis);
	if (patternLength == 0)
		return *this;
	int32 position = _FindLast(replaceThis, patternLength, fLength, ignoreCase);
	if (position < 0)
		return *this;
	// Copied first, as withThis may point into the text that Remove() is about to shift.
	std::string with(Safe(withThis));
	Remove(position, patternLength);
	return Insert(with.c_str(), (int32)with.size(), position);
}


BString&
BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
	return _Replace(replaceThis, withThis, 1, 0, false);
}


BString&
BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
	return _ReplaceLast(replaceThis, withThis, false);
}


BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	return _Replace(replaceThis, withThis, INT32_MAX, fromOffset, false);
}


BString&
BString::Replace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
	int32 fromOffset)
{
	return _Replace(replaceThis, withThis, maxReplaceCount, fromOffset, false);
}


BString&
BString::IReplaceFirst(const char* replaceThis, const char* withThis)
{
	return _Replace(replaceThis, withThis, 1, 0, true);
}


BString&
BString::IReplaceLast(const char* replaceThis, const char* withThis)
{
	return _ReplaceLast(replaceThis, withThis, true);
}


BString&
BString::IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	return _Replace(replaceThis, withThis, INT32_MAX, fromOffset, true);
}


BString&
BString::IReplace(const char* replaceThis, const char* withThis, int32 maxReplaceCount,
	int32 fromOffset)
{
	return _Replace(replaceThis, withThis, maxReplaceCount, fromOffset, true);
}


BString&
BString::ReplaceSet(const char* setOfChars, char with)
{
	// A NULL set matches nothing, so the text stays as it is.
	setOfChars = Safe(setOfChars);
	for (int32 i = 0; i < fLength; i++) {
		if (InSet(setOfChars, fData[i]))
			fData[i] = with;
	}
	return *this;
}


BString&
BString::ReplaceSet(const char* setOfChars, const char* with)
{
	setOfChars = Safe(setOfChars);
	// Both the replacement and the result are kept apart from fData, so with may point into this
	// string. Replacing the set ab with -- turns cab into c----.
	std::string replacement(Safe(with));
	std::string result;
	result.reserve(fLength);
	for (int32 i = 0; i < fLength; i++) {
		if (InSet(setOfChars, fData[i]))
			result += replacement;
		else
			result += fData[i];
	}
	if (result.size() > (size_t)INT32_MAX - 1 || !_Reserve((int32)result.size()))
		return *this;
	memcpy(fData, result.data(), result.size());
	_SetLength((int32)result.size());
	return *this;
}


// #pragma mark - bytes


char
BString::operator[](int32 index) const
{
	return ByteAt(index);
}


char&
BString::operator[](int32 index)
{
	// The terminator at fLength counts as out of range too, so it cannot be overwritten through
	// this reference.
	if (index < 0 || index >= fLength) {
		// Misuse must not write outside the buffer.
		static thread_local char sOutOfRange;
		// Cleared on each such call, so a stray write is not read back by the next one.
		sOutOfRange = '\0';
		return sOutOfRange;
	}
	return fData[index];
}


char
BString::ByteAt(int32 index) const
{
	if (index < 0 || index >= fLength)
		return '\0';
	return fData[index];
}


char*
BString::LockBuffer(int32 maxLength)
{
	// Never asks for less than the current text needs, so the contents survive. maxLength leaves
	// out the NUL, for which _Reserve() adds a byte. The pointer holds only until the buffer is
	// next reallocated, and UnlockBuffer() must follow to record the new length.
	if (!_Reserve(std::max(maxLength, fLength)))
		return NULL;
	return fData;
}


BString&
BString::UnlockBuffer(int32 length)
{
	if (fData == NULL)
		return *this;
	// A negative length means that the caller wrote a NUL and wants the text measured up to it.
	if (length < 0)
		length = (int32)strnlen(fData, fCapacity);
	// A length beyond the capacity is cut, so that the terminator stays inside the block.
	_SetLength(std::min(length, fCapacity));
	return *this;
}


// #pragma mark - case


BString&
BString::ToLower()
{
	for (int32 i = 0; i < fLength; i++)
		fData[i] = Lower(fData[i]);
	return *this;
}


BString&
BString::ToUpper()
{
	for (int32 i = 0; i < fLength; i++)
		fData[i] = Upper(fData[i]);
	return *this;
}


BString&
BString::Capitalize()
{
	// Everything is lowered first, so only the first byte can end up in upper case.
	ToLower();
	if (fLength > 0)
		fData[0] = Upper(fData[0]);
	return *this;
}


BString&
BString::CapitalizeEachWord()
{
	bool wordStart = true;
	for (int32 i = 0; i < fLength; i++) {
		bool letter = isalpha((unsigned char)fData[i]);
		fData[i] = wordStart ? Upper(fData[i]) : Lower(fData[i]);
		// Whatever is not a letter starts a new word, digits included: route 2go becomes Route
		// 2Go.
		wordStart = !letter;
	}
	return *this;
}


// #pragma mark - escaping


BString&
BString::CharacterEscape(const char* original, const char* setOfCharsToEscape,
	char escapeWith)
{
	SetTo(original);
	return CharacterEscape(setOfCharsToEscape, escapeWith);
}


BString&
BString::CharacterEscape(const char* setOfCharsToEscape, char escapeWith)
{
	setOfCharsToEscape = Safe(setOfCharsToEscape);
	std::string result;
	result.reserve(fLength);
	for (int32 i = 0; i < fLength; i++) {
		// The escape character is itself escaped only if the set contains it. CharacterDeescape()
		// needs that to restore a text in which it already occurs.
		if (InSet(setOfCharsToEscape, fData[i]))
			result += escapeWith;
		result += fData[i];
	}
	if (result.size() > (size_t)INT32_MAX - 1 || !_Reserve((int32)result.size()))
		return *this;
	memcpy(fData, result.data(), result.size());
	_SetLength((int32)result.size());
	return *this;
}


BString&
BString::CharacterDeescape(const char* original, char escapeChar)
{
	SetTo(original);
	return CharacterDeescape(escapeChar);
}


BString&
BString::CharacterDeescape(char escapeChar)
{
	// An escape character keeps the one after it, itself included, so that
	// escaping and de-escaping give the original back.
	int32 to = 0;
	// Works in place, as to never gets ahead of from. With a backslash as escape character, two of
	// them become one, and a single one at the very end is dropped.
	for (int32 from = 0; from < fLength; from++) {
		if (fData[from] == escapeChar) {
			from++;
			if (from == fLength)
				break;
		}
		fData[to++] = fData[from];
	}
	_SetLength(to);
	return *this;
}


// #pragma mark - streaming


BString&
BString::operator<<(const char* string)
{
	return Append(string);
}


BString&
BString::operator<<(const BString& string)
{
	return Append(string);
}


BString&
BString::operator<<(char c)
{
	return Append(c, 1);
}


BString&
BString::operator<<(int value)
{
	char text[32];
	// A 64-bit number takes at most 20 characters with its sign, so 32 bytes are enough for this
	// and the other integer versions.
	snprintf(text, sizeof(text), "%d", value);
	return Append(text);
}


BString&
BString::operator<<(unsigned int value)
{
	char text[32];
	snprintf(text, sizeof(text), "%u", value);
	return Append(text);
}


BString&
BString::operator<<(long value)
{
	char text[32];
	snprintf(text, sizeof(text), "%ld", value);
	return Append(text);
}


BString&
BString::operator<<(unsigned long value)
{
	char text[32];
	snprintf(text, sizeof(text), "%lu", value);
	return Append(text);
}


BString&
BString::operator<<(long long value)
{
	char text[32];
	snprintf(text, sizeof(text), "%lld", value);
	return Append(text);
}


BString&
BString::operator<<(unsigned long long value)
{
	char text[32];
	snprintf(text, sizeof(text), "%llu", value);
	return Append(text);
}


BString&
BString::operator<<(float value)
{
	return *this << (double)value;
}


BString&
BString::operator<<(double value)
{
	// Two decimals, as the platform prints them; large values need the room.
	char text[350];
	// The largest double has 309 digits before the point; sign, point, two decimals and NUL bring
	// that to 314 bytes.
	snprintf(text, sizeof(text), "%.2f", value);
	return Append(text);
}


// #pragma mark - free functions


bool
operator<(const char* a, const BString& b)
{
	// The operands are swapped, so the comparison is turned around: a is less than b exactly when
	// b compares greater than a. A NULL a counts as empty text.
	return b.Compare(a) > 0;
}


bool
operator<=(const char* a, const BString& b)
{
	return b.Compare(a) >= 0;
}


bool
operator==(const char* a, const BString& b)
{
	return b.Compare(a) == 0;
}


bool
operator>(const char* a, const BString& b)
{
	return b.Compare(a) < 0;
}


bool
operator>=(const char* a, const BString& b)
{
	return b.Compare(a) <= 0;
}


bool
operator!=(const char* a, const BString& b)
{
	return b.Compare(a) != 0;
}


int
Compare(const BString& a, const BString& b)
{
	return a.Compare(b);
}


int
ICompare(const BString& a, const BString& b)
{
	return a.ICompare(b);
}


int
Compare(const BString* a, const BString* b)
{
	// Both pointers are dereferenced and must not be NULL.
	return a->Compare(*b);
}


int
ICompare(const BString* a, const BString* b)
{
	return a->ICompare(*b);
}
