/*
 * Claims a folder by a non-blocking flock on a file in it; the open descriptor carries the claim,
 * so closing it gives the folder up.
 */
#include "FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <storage/StorageDefs.h>
#include <support/Errors.h>


FolderLock::FolderLock()
	:
	fFd(-1)
{
}


FolderLock::~FolderLock()
{
	if (fFd >= 0)
		close(fFd);
}


status_t
FolderLock::Acquire(const char* folder, const char* leaf)
{
	if (fFd >= 0)
		return B_OK;

	char path[B_PATH_NAME_LENGTH];
	snprintf(path, sizeof(path), "%s/%s", folder, leaf);
	int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
	if (fd < 0)
		return status_from_errno(errno);
	if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
		// Saved first, since close may change errno.
		int error = errno;
		close(fd);
		return error == EWOULDBLOCK ? B_BUSY : status_from_errno(error);
	}
	fFd = fd;
	return B_OK;
}
