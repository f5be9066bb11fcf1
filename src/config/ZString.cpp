/*
 * Builds formatted text in a string of its own and then takes it over, and trims spaces by
 * counting them first and cutting once.
 */
#include <config/ZString.h>

#include <cstdarg>
#include <cstdio>

namespace {

const char kBlank = ' ';

}	// namespace


ZString&
ZString::Format(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	va_list measureArgs;
	va_copy(measureArgs, args);
	// This pass only measures, and it uses up its argument list, so the writing pass needs the
	// untouched one. A negative result leaves the content empty.
	int length = vsnprintf(NULL, 0, format, measureArgs);
	va_end(measureArgs);

	// Formatted apart from the content, so that an argument may point into it.
	BString result;
	char* buffer = length >= 0 ? result.LockBuffer(length) : NULL;
	if (buffer != NULL) {
		vsnprintf(buffer, length + 1, format, args);
		result.UnlockBuffer(length);
	}
	va_end(args);
	Adopt(result);
	return *this;
}


ZString&
ZString::TrimLeft()
{
	const char* text = String();
	int32 count = 0;
	while (count < Length() && text[count] == kBlank)
		count++;
	if (count > 0)
		Remove(0, count);
	return *this;
}


ZString&
ZString::TrimRight()
{
	const char* text = String();
	int32 length = Length();
	while (length > 0 && text[length - 1] == kBlank)
		length--;
	if (length < Length())
		Truncate(length);
	return *this;
}


ZString&
ZString::Trim()
{
	TrimLeft();
	return TrimRight();
}
