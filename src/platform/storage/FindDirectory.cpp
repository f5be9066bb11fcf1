/*
 * Finds the real path of a well-known folder and can create it on request. RealPathFor picks the
 * path, FindRealPath adds the creation, and the two find_directory overloads deliver the result as
 * a BPath or into a caller's buffer.
 */
#include <storage/FindDirectory.h>

#include <cstdio>
#include <cstdlib>

#include <storage/EntryPath.h>
#include <storage/Path.h>
#include <storage/PathMapping.h>

using namespace BPrivate;

namespace {

// As the platform makes well-known folders.
const mode_t kCreateMode = 0755;


status_t RealPathFor(directory_which which, std::string* path)
{
	const char* platformPath = NULL;
	switch (which) {
		case B_DESKTOP_DIRECTORY:
			platformPath = "/boot/home/Desktop";
			break;
		case B_USER_DIRECTORY:
			platformPath = "/boot/home";
			break;
		case B_USER_CONFIG_DIRECTORY:
			platformPath = "/boot/home/config";
			break;
		case B_USER_SETTINGS_DIRECTORY:
			platformPath = "/boot/home/config/settings";
			break;
		// $TMPDIR and /tmp are real paths already, so this case returns before the mapping below.
		// A relative TMPDIR is ignored.
		case B_COMMON_TEMP_DIRECTORY:
		{
			const char* temp = getenv("TMPDIR");
			*path = temp != NULL && temp[0] == '/' ? temp : "/tmp";
			return B_OK;
		}
		default:
			return B_BAD_VALUE;
	}
	*path = MapPlatformPath(platformPath);
	return B_OK;
}


status_t FindRealPath(directory_which which, bool create, std::string* path)
{
	status_t status = RealPathFor(which, path);
	if (status != B_OK || !create)
		return status;
	return CreateDirectoryPath(*path, kCreateMode);
}

}	// namespace


status_t find_directory(directory_which which, BPath* path, bool create, BVolume* volume)
{
	if (path == NULL || volume != NULL)
		return B_BAD_VALUE;
	std::string realPath;
	status_t status = FindRealPath(which, create, &realPath);
	if (status != B_OK)
		return status;
	// The path is mapped already, so it goes in through SetRealPath; BPath::SetTo would map it a
	// second time.
	return SetRealPath(path, realPath);
}


status_t find_directory(directory_which which, dev_t volume, bool create,
	char* pathString, int32 length)
{
	if (pathString == NULL || length <= 0)
		return B_BAD_VALUE;
	std::string realPath;
	status_t status = FindRealPath(which, create, &realPath);
	if (status != B_OK)
		return status;
	// The length counts the closing NUL: a path of 10 characters needs a length of 11. With create
	// set, the folder has been made by then even when the buffer is too short.
	if (realPath.size() >= (size_t)length)
		return B_NAME_TOO_LONG;
	snprintf(pathString, length, "%s", realPath.c_str());
	return B_OK;
}
