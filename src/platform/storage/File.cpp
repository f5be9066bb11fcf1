/*
 * Opens plain files with the platform's open modes and reads, writes, seeks and resizes them
 * through a POSIX descriptor. Each SetTo turns its argument into a real path and hands it, with
 * the status of that step, to _OpenFile, which translates the mode, opens the descriptor and
 * records the mode in fMode. Descriptor and init status live in BNode, so the I/O methods check
 * fCStatus before they touch fFd.
 */
#include <storage/File.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/Entry.h>

namespace {

// The access mode is a number in the two lowest bits, not a set of flags, so it is masked out and
// compared whole.
const uint32 kAccessMask = 0x0003;


// The POSIX flags of a platform open mode, or -1 for a mode that is none.
int OpenFlagsFor(uint32 openMode)
{
	int flags;
	switch (openMode & kAccessMask) {
		case B_READ_ONLY:
			flags = O_RDONLY;
			break;
		case B_WRITE_ONLY:
			flags = O_WRONLY;
			break;
		case B_READ_WRITE:
			flags = O_RDWR;
			break;
		default:
			return -1;
	}
	if ((openMode & B_CREATE_FILE) != 0)
		flags |= O_CREAT;
	if ((openMode & B_ERASE_FILE) != 0)
		flags |= O_TRUNC;
	if ((openMode & B_FAIL_IF_EXISTS) != 0)
		flags |= O_EXCL;
	if ((openMode & B_OPEN_AT_END) != 0)
		flags |= O_APPEND;
	return flags;
}


// Writes go on until all is written, so a short write never passes for a
// complete one. A location below 0 writes at the file's position.
ssize_t WriteAll(int fd, const char* bytes, size_t size, off_t location)
{
	size_t written = 0;
	while (written < size) {
		// With size 10 and location 100, a first write of 4 bytes makes the next one start at
		// bytes + 4 and location 104, with 6 bytes left.
		ssize_t result = location < 0
			? write(fd, bytes + written, size - written)
			: pwrite(fd, bytes + written, size - written, location + written);
		if (result < 0 && errno == EINTR)
			continue;
		// Once some bytes are out, their count is answered instead of the error, so the caller
		// learns how far the write got.
		if (result < 0)
			return written > 0 ? (ssize_t)written : status_from_errno(errno);
		if (result == 0)
			break;
		written += result;
	}
	return written;
}

}	// namespace


BFile::BFile()
	:
	fMode(0)
{
}


// BNode duplicates the descriptor, so both objects share one file position. When the duplicate
// fails, the mode stays 0.
BFile::BFile(const BFile& file)
	:
	BNode(file),
	BPositionIO(),
	fMode(fCStatus == B_OK ? file.fMode : 0)
{
}


BFile::BFile(const entry_ref* ref, uint32 openMode)
	:
	fMode(0)
{
	SetTo(ref, openMode);
}


BFile::BFile(const BEntry* entry, uint32 openMode)
	:
	fMode(0)
{
	SetTo(entry, openMode);
}


BFile::BFile(const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(path, openMode);
}


BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(dir, path, openMode);
}


BFile::~BFile()
{
}


status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	std::string path;
	status_t status = _PathFor(ref, &path);
	return _OpenFile(status, path, openMode);
}


status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	std::string path;
	status_t status = _PathFor(entry, &path);
	return _OpenFile(status, path, openMode);
}


status_t BFile::SetTo(const char* path, uint32 openMode)
{
	std::string realPath;
	status_t status = _PathFor(path, &realPath);
	return _OpenFile(status, realPath, openMode);
}


status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	std::string realPath;
	status_t status = _PathFor(dir, path, &realPath);
	return _OpenFile(status, realPath, openMode);
}


// Also reached through the virtual call in _Open and _Fail, so a failed open leaves no old mode
// behind.
void BFile::Unset()
{
	fMode = 0;
	BNode::Unset();
}


bool BFile::IsReadable() const
{
	uint32 access = fMode & kAccessMask;
	return fCStatus == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}


bool BFile::IsWritable() const
{
	uint32 access = fMode & kAccessMask;
	return fCStatus == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}


// Answers the bytes read, which may be fewer than size, and 0 at the end of the file. A read
// interrupted by a signal is tried again.
ssize_t BFile::Read(void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (buffer == NULL && size > 0)
		return B_BAD_VALUE;
	ssize_t result;
	do {
		result = read(fFd, buffer, size);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}


// Reads through pread, so the file's position stays where it was.
ssize_t BFile::ReadAt(off_t location, void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (location < 0 || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	ssize_t result;
	do {
		result = pread(fFd, buffer, size, location);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}


ssize_t BFile::Write(const void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (buffer == NULL && size > 0)
		return B_BAD_VALUE;
	// The location -1 makes WriteAll use write(), which moves the file's position.
	return WriteAll(fFd, static_cast<const char*>(buffer), size, -1);
}


ssize_t BFile::WriteAt(off_t location, const void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// A negative location must stop here: WriteAll would take it as a write at the current
	// position.
	if (location < 0 || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	return WriteAll(fFd, static_cast<const char*>(buffer), size, location);
}


off_t BFile::Seek(off_t offset, uint32 seekMode)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
		return B_BAD_VALUE;
	off_t result = lseek(fFd, offset, seekMode);
	return result < 0 ? status_from_errno(errno) : result;
}


off_t BFile::Position() const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// Moving by 0 from the current position reports it without changing it.
	off_t result = lseek(fFd, 0, SEEK_CUR);
	return result < 0 ? status_from_errno(errno) : result;
}


// Shrinking drops the tail and growing adds zero bytes. The file's position does not move, so
// after a shrink it may lie past the end.
status_t BFile::SetSize(off_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (size < 0)
		return B_BAD_VALUE;
	if (!IsWritable())
		return B_PERMISSION_DENIED;
	int result;
	do {
		result = ftruncate(fFd, size);
	} while (result != 0 && errno == EINTR);
	return result != 0 ? status_from_errno(errno) : B_OK;
}


status_t BFile::GetSize(off_t* size) const
{
	return BStatable::GetSize(size);
}


BFile& BFile::operator=(const BFile& file)
{
	if (this == &file)
		return *this;
	BNode::operator=(file);
	// Taken over after the base assignment, whose duplicate of the descriptor may have failed.
	fMode = fCStatus == B_OK ? file.fMode : 0;
	return *this;
}


// The common end of the SetTo overloads. A bad path status or an invalid mode goes through _Fail,
// which closes the old file and keeps the error as init status.
status_t BFile::_OpenFile(status_t pathStatus, const std::string& realPath,
	uint32 openMode)
{
	if (pathStatus != B_OK)
		return _Fail(pathStatus);
	int flags = OpenFlagsFor(openMode);
	if (flags < 0)
		return _Fail(B_BAD_VALUE);

	// When it fails, _Open has already stored its status, so no _Fail is needed.
	status_t status = _Open(realPath, flags);
	if (status != B_OK)
		return status;

	// A folder opens for reading here; on the platform it is no file.
	struct stat st;
	if (fstat(fFd, &st) != 0)
		return _Fail(status_from_errno(errno));
	if (S_ISDIR(st.st_mode))
		return _Fail(B_IS_A_DIRECTORY);

	// Set last, because _Open calls Unset, which resets fMode to 0.
	fMode = openMode;
	return B_OK;
}
