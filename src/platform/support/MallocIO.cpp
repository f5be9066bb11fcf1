/*
 * Provides a seekable stream over a heap buffer that grows as it is written. fLength is the number
 * of valid bytes and fMallocSize the number allocated, with fLength never above it; _Reserve()
 * must therefore succeed before the length is raised. ReadAt() and WriteAt() work at a given
 * position and leave fPosition alone, while Seek() is what moves it.
 */
#include <support/DataIO.h>

#include <support/BufferAccess.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const size_t kDefaultBlockSize = 256;

}	// namespace


BMallocIO::BMallocIO()
	:
	fBlockSize(kDefaultBlockSize),
	fMallocSize(0),
	fLength(0),
	fData(NULL),
	fPosition(0)
{
}


BMallocIO::~BMallocIO()
{
	free(fData);
}


ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	return BPrivate::ReadFromBuffer(fData, fLength, position, buffer, size);
}


ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (position < 0 || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	if (size == 0)
		return 0;
	// The first test keeps position + size from wrapping around; the second keeps the result
	// representable as ssize_t.
	if ((uint64)position > SIZE_MAX - size || size > (size_t)SSIZE_MAX)
		return B_BAD_VALUE;
	size_t end = (size_t)position + size;
	// Has to come before the copy, because growing may move fData.
	status_t status = _Reserve(end);
	if (status != B_OK)
		return status;
	BPrivate::WriteIntoBuffer(fData, &fLength, (size_t)position, buffer, size);
	return size;
}


off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = BPrivate::SeekTarget(position, seekMode, fPosition, fLength);
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}


off_t
BMallocIO::Position() const
{
	return fPosition;
}


status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0 || (uint64)size > (uint64)SSIZE_MAX)
		return B_BAD_VALUE;
	size_t newLength = (size_t)size;
	if (newLength > fLength) {
		status_t status = _Reserve(newLength);
		if (status != B_OK)
			return status;
		// The added bytes may still hold data from before an earlier shrink, so they are cleared.
		memset(fData + fLength, 0, newLength - fLength);
		fLength = newLength;
		return B_OK;
	}

	fLength = newLength;
	if (newLength == 0) {
		free(fData);
		fData = NULL;
		fMallocSize = 0;
		return B_OK;
	}
	// Give memory back only when most of it would lie idle.
	size_t rounded = (newLength + fBlockSize - 1) / fBlockSize * fBlockSize;
	// With 2048 bytes allocated and blocks of 256, a new length of 300 rounds to 512 and shrinks
	// the buffer; 900 rounds to 1024, which is not below half, and keeps it. A failed realloc
	// leaves the old block in use.
	if (rounded < fMallocSize / 2) {
		char* data = (char*)realloc(fData, rounded);
		if (data != NULL) {
			fData = data;
			fMallocSize = rounded;
		}
	}
	return B_OK;
}


void
BMallocIO::SetBlockSize(size_t blockSize)
{
	// At least 1, because the rounding divides by it.
	fBlockSize = std::max<size_t>(blockSize, 1);
}


status_t
BMallocIO::_Reserve(size_t size)
{
	if (size <= fMallocSize)
		return B_OK;
	// Doubling keeps many small writes from reallocating each time. With blocks of 256, a first
	// request for 10 bytes allocates 256, and a later one for 300 allocates 512.
	size_t wanted = std::max(size, fMallocSize <= SIZE_MAX / 2 ? fMallocSize * 2 : size);
	if (wanted > SIZE_MAX - fBlockSize)
		return B_NO_MEMORY;
	wanted = (wanted + fBlockSize - 1) / fBlockSize * fBlockSize;
	char* data = (char*)realloc(fData, wanted);
	if (data == NULL)
		return B_NO_MEMORY;
	// Stored only after success, so a failure leaves the old buffer and its contents usable.
	fData = data;
	fMallocSize = wanted;
	return B_OK;
}
