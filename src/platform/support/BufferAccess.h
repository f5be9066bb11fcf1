#ifndef _SUPPORT_BUFFER_ACCESS_H
#define _SUPPORT_BUFFER_ACCESS_H

// Private to the support kit: the reading, writing and seeking that the
// streams over a buffer in memory (BMallocIO, BMemoryIO) share.

#include <support/Errors.h>
#include <support/SupportDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace BPrivate {

// Copies what the buffer holds from position on, at most size bytes.
inline ssize_t ReadFromBuffer(const char* data, size_t length, off_t position, void* buffer,
	size_t size)
{
	if (position < 0 || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	if ((uint64)position >= length)
		return 0;
	size = std::min(size, length - (size_t)position);
	memcpy(buffer, data + position, size);
	return size;
}


// Copies size bytes to position, which the buffer has room for, zeroing
// any gap behind its old length, and moves the length up to their end.
inline void WriteIntoBuffer(char* data, size_t* length, size_t position, const void* buffer,
	size_t size)
{
	if (position > *length)
		memset(data + *length, 0, position - *length);
	memcpy(data + position, buffer, size);
	*length = std::max(*length, position + size);
}


// The position a seek asks for, or -1 when it lies before the start or
// beyond what off_t holds.
inline off_t SeekTarget(off_t position, uint32 seekMode, off_t current, off_t length)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:
			base = 0;
			break;
		case SEEK_CUR:
			base = current;
			break;
		case SEEK_END:
			base = length;
			break;
		default:
			return -1;
	}
	if (position > 0 && base > INT64_MAX - position)
		return -1;
	off_t target = base + position;
	return target >= 0 ? target : -1;
}

}	// namespace BPrivate

#endif
