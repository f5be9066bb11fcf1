/*
 * Turns the possibly short transfers of a subclass's Read and Write into complete ones, by asking
 * again for the remainder until all bytes have moved, an error comes back or nothing moves. A size
 * of 0 succeeds without calling either.
 */
#include <support/DataIO.h>

BDataIO::BDataIO()
{
}


BDataIO::~BDataIO()
{
}


status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* _bytesRead)
{
	char* bytes = (char*)buffer;
	size_t total = 0;
	status_t status = B_OK;
	while (total < size) {
		ssize_t read = Read(bytes + total, size - total);
		if (read < 0) {
			status = (status_t)read;
			break;
		}
		if (read == 0) {
			status = B_PARTIAL_READ;
			break;
		}
		total += read;
	}
	// Set on failure too, so the caller knows how many bytes at the front of the buffer are valid.
	if (_bytesRead != NULL)
		*_bytesRead = total;
	return status;
}


status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* _bytesWritten)
{
	const char* bytes = (const char*)buffer;
	size_t total = 0;
	status_t status = B_OK;
	while (total < size) {
		ssize_t written = Write(bytes + total, size - total);
		if (written < 0) {
			status = (status_t)written;
			break;
		}
		if (written == 0) {
			status = B_PARTIAL_WRITE;
			break;
		}
		total += written;
	}
	if (_bytesWritten != NULL)
		*_bytesWritten = total;
	return status;
}
