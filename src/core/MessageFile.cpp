/*
 * Replaces a file by writing a neighbour and renaming it over the target; a failure up to and
 * including the rename removes the neighbour and leaves the target as it was.
 */
#include "MessageFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <app/Message.h>
#include <storage/File.h>
#include <storage/StorageDefs.h>
#include <support/Errors.h>


status_t
WriteMessageFile(const char* path, const BMessage* message)
{
	char partial[B_PATH_NAME_LENGTH + 16];
	snprintf(partial, sizeof(partial), "%s.partial", path);

	BFile file(partial, B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = message->Flatten(&file);
	if (status == B_OK)
		status = file.Sync();
	file.Unset();

	if (status == B_OK && rename(partial, path) != 0)
		status = status_from_errno(errno);
	if (status != B_OK)
		remove(partial);
	else
		SyncFolderOf(path);
	return status;
}


void
SyncFolderOf(const char* path)
{
	char folder[B_PATH_NAME_LENGTH];
	snprintf(folder, sizeof(folder), "%s", path);
	char* slash = strrchr(folder, '/');
	// "/a/b" gives "/a", "/b" keeps its slash and gives "/", and a bare "b" gives the current
	// folder.
	if (slash == NULL)
		snprintf(folder, sizeof(folder), ".");
	else if (slash == folder)
		folder[1] = '\0';
	else
		*slash = '\0';

	int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return;
	fsync(fd);
	close(fd);
}
