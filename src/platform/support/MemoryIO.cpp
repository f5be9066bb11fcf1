/*
 * Provides a seekable stream over memory that the caller supplies and keeps; nothing here
 * allocates or frees it. fBufferSize is the fixed capacity, while fLength is the part that counts
 * as content and can move below that limit through writes and SetSize(). A stream made from const
 * memory refuses both.
 */
#include <support/DataIO.h>

#include <support/BufferAccess.h>

#include <algorithm>
#include <cstring>

// A NULL buffer gets length 0. fBufferSize is initialized from fLength, so fLength has to be
// declared before it in the class.
BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fReadOnly(false),
	fBuffer((char*)data),
	fLength(data != NULL ? length : 0),
	fBufferSize(fLength),
	fPosition(0)
{
}


// The const is cast away only to share fBuffer; fReadOnly is what keeps the memory unwritten.
BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fReadOnly(true),
	fBuffer((char*)data),
	fLength(data != NULL ? length : 0),
	fBufferSize(fLength),
	fPosition(0)
{
}


BMemoryIO::~BMemoryIO()
{
}


ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	return BPrivate::ReadFromBuffer(fBuffer, fLength, position, buffer, size);
}


ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (position < 0 || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	if ((uint64)position >= fBufferSize)
		return 0;
	// The buffer never grows: what does not fit is not written.
	size = std::min(size, fBufferSize - (size_t)position);
	// With a capacity of 10, writing 5 bytes at position 8 stores 2 and returns 2.
	BPrivate::WriteIntoBuffer(fBuffer, &fLength, (size_t)position, buffer, size);
	return size;
}


off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = BPrivate::SeekTarget(position, seekMode, fPosition, fLength);
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}


off_t
BMemoryIO::Position() const
{
	return fPosition;
}


status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	if ((uint64)size > fBufferSize)
		return B_NO_MEMORY;
	if ((size_t)size > fLength)
		memset(fBuffer + fLength, 0, size - fLength);
	fLength = size;
	return B_OK;
}
