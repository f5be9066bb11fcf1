#include "MessageFile.h"

#include <cerrno>
#include <cstdio>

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
	file.Unset();

	if (status == B_OK && rename(partial, path) != 0)
		status = status_from_errno(errno);
	if (status != B_OK)
		remove(partial);
	return status;
}
