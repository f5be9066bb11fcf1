/*
 * Builds sequential reading and writing from ReadAt(), WriteAt(), Position() and Seek().
 */
#include <support/DataIO.h>

BPositionIO::BPositionIO()
{
}


BPositionIO::~BPositionIO()
{
}


ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	ssize_t read = ReadAt(Position(), buffer, size);
	// Advances by what was really read; an error or end of data leaves the position alone.
	if (read > 0)
		Seek(read, SEEK_CUR);
	return read;
}


ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	ssize_t written = WriteAt(Position(), buffer, size);
	if (written > 0)
		Seek(written, SEEK_CUR);
	return written;
}


status_t
BPositionIO::SetSize(off_t size)
{
	// This base version refuses every size.
	return B_ERROR;
}


status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	// Seeking to the end and back leaves the stream as it was.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	off_t end = self->Seek(0, SEEK_END);
	// Done before end is checked, so a failed seek also restores the position.
	self->Seek(position, SEEK_SET);
	if (end < 0)
		return (status_t)end;
	*size = end;
	return B_OK;
}
