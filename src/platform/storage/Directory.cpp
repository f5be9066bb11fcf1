/*
 * Holds an open folder as a descriptor plus its resolved path, and does lookups, walks and
 * creation through them. Each SetTo works out a path and ends in _SetToReal, which resolves it,
 * opens it and fills fPath last. Lookups turn their argument into a full path with _Resolve, while
 * a walk takes names from _NextName, which opens the stream in fDir when first needed. fPath is
 * meaningful while fCStatus is B_OK, so methods check that status before relying on it.
 */
#include <storage/Directory.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Entry.h>
#include <storage/EntryPath.h>
#include <storage/File.h>
#include <storage/PathMapping.h>

using namespace BPrivate;


BDirectory::BDirectory()
{
}


// BNode(dir) runs first and sets fCStatus, which decides whether the path is taken over. The walk
// is not copied: the new object starts at the first entry.
BDirectory::BDirectory(const BDirectory& dir)
	:
	BNode(dir),
	BEntryList(),
	fPath(fCStatus == B_OK ? dir.fPath : std::string())
{
}


BDirectory::BDirectory(const entry_ref* ref)
{
	SetTo(ref);
}


BDirectory::BDirectory(const BEntry* entry)
{
	SetTo(entry);
}


BDirectory::BDirectory(const char* path)
{
	SetTo(path);
}


BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}


BDirectory::~BDirectory()
{
}


status_t BDirectory::SetTo(const entry_ref* ref)
{
	std::string path;
	status_t status = _PathFor(ref, &path);
	return _SetToReal(status, path);
}


status_t BDirectory::SetTo(const BEntry* entry)
{
	std::string path;
	status_t status = _PathFor(entry, &path);
	return _SetToReal(status, path);
}


status_t BDirectory::SetTo(const char* path)
{
	std::string realPath;
	status_t status = _PathFor(path, &realPath);
	return _SetToReal(status, realPath);
}


// The path is worked out into a local string before _SetToReal drops the current folder, so dir
// may be this object itself.
status_t BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	std::string realPath;
	status_t status = _PathFor(dir, path, &realPath);
	return _SetToReal(status, realPath);
}


void BDirectory::Unset()
{
	fDir.reset();
	fPath.clear();
	BNode::Unset();
}


status_t BDirectory::GetEntry(BEntry* entry) const
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK) {
		entry->Unset();
		return B_NO_INIT;
	}
	return entry->_SetToRealPath(fPath, false);
}


bool BDirectory::IsRootDirectory() const
{
	if (fCStatus != B_OK)
		return false;
	if (fPath == "/")
		return true;
	// A mounted folder lies on another device than its parent: with a volume on /mnt/disk, st_dev
	// differs between /mnt/disk and /mnt.
	struct stat mine, parent;
	if (fstat(fFd, &mine) != 0 || stat(ParentPath(fPath).c_str(), &parent) != 0)
		return false;
	return mine.st_dev != parent.st_dev;
}


// With traverse a link whose target is missing gives B_ENTRY_NOT_FOUND, since Exists looks at the
// target's path; without it the link itself is found.
status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (path == NULL || entry == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK) {
		entry->Unset();
		return B_NO_INIT;
	}
	status_t status = entry->_SetToRealPath(_Resolve(path), traverse);
	if (status != B_OK)
		return status;
	if (!entry->Exists()) {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	return B_OK;
}


// Resolving the parent part also catches relative paths that leave the folder: in /a/b, "../x"
// becomes /a/x and fails the prefix test of the overload below.
bool BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	if (path == NULL || fCStatus != B_OK)
		return false;
	BEntry entry;
	if (entry._SetToRealPath(_Resolve(path), false) != B_OK)
		return false;
	return Contains(&entry, nodeFlags);
}


bool BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	if (entry == NULL || entry->InitCheck() != B_OK || fCStatus != B_OK)
		return false;

	const std::string& path = entry->_RealPath();
	// The closing slash keeps /home/ab from passing as an entry of /home/a. The folder itself does
	// not count as contained, as its path is shorter than the prefix.
	std::string prefix = fPath == "/" ? fPath : fPath + "/";
	if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
		return false;

	// lstat judges a link as a link, not by the flavor of its target.
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return false;
	return (NodeFlavorOf(st.st_mode) & nodeFlags) != 0;
}


status_t BDirectory::GetStatFor(const char* path, struct stat* st) const
{
	if (path == NULL || st == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (lstat(_Resolve(path).c_str(), st) != 0)
		return status_from_errno(errno);
	return B_OK;
}


status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == NULL)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status != B_OK) {
		entry->Unset();
		return status;
	}
	return entry->_SetToRealPath(JoinPath(fPath, name), traverse);
}


status_t BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status != B_OK)
		return status;

	struct stat st;
	if (fstat(fFd, &st) != 0)
		return status_from_errno(errno);
	entry_ref result(st.st_dev, st.st_ino, name.c_str());
	if (result.name == NULL)
		return B_NO_MEMORY;
	// The constructor leaves fPath empty, and a BEntry cannot be set from a ref without it.
	result.fPath = JoinPath(fPath, name);
	*ref = result;
	return B_OK;
}


status_t BDirectory::Rewind()
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// Without a stream there is nothing to rewind: the next _NextName opens one at the first
	// entry.
	if (fDir)
		rewinddir(fDir.get());
	return B_OK;
}


// Uses the object's own stream, so a walk in progress starts over afterwards. An object that is
// not set returns its error code in place of a count.
int32 BDirectory::CountEntries()
{
	status_t status = Rewind();
	if (status != B_OK)
		return status;
	int32 count = 0;
	std::string name;
	while (_NextName(&name) == B_OK)
		count++;
	Rewind();
	return count;
}


status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	std::string realPath = _Resolve(path);
	if (mkdir(realPath.c_str(), 0777) != 0)
		return status_from_errno(errno);
	// The new folder stays on disk even if opening it for dir fails.
	if (dir != NULL)
		return dir->_SetToReal(B_OK, realPath);
	return B_OK;
}


status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	uint32 openMode = B_READ_WRITE | B_CREATE_FILE
		| (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
	BFile created;
	BFile* target = file != NULL ? file : &created;
	return target->SetTo(this, path, openMode);
}


BDirectory& BDirectory::operator=(const BDirectory& dir)
{
	if (this == &dir)
		return *this;
	// The old stream belongs to the old folder; once it is gone, the next walk opens one on the
	// new folder.
	fDir.reset();
	BNode::operator=(dir);
	fPath = fCStatus == B_OK ? dir.fPath : std::string();
	return *this;
}


// realPath must not refer to this object's fPath, which Unset clears before the path is read.
// Failures to resolve are kept in fCStatus, with fPath left empty.
status_t BDirectory::_SetToReal(status_t pathStatus, const std::string& realPath)
{
	Unset();
	if (pathStatus != B_OK)
		return fCStatus = pathStatus;

	// A folder is reached through links; its path is kept resolved so that
	// the entries it hands out carry resolved paths too.
	std::string resolved;
	status_t status = ResolveEntryPath(realPath, true, &resolved);
	if (status != B_OK)
		return fCStatus = status;
	status = _Open(resolved, O_RDONLY | O_DIRECTORY);
	if (status != B_OK)
		return status;
	fPath = resolved;
	return B_OK;
}


// path must not be NULL. The result may still hold links or ".." parts; in /home, "../x" gives
// "/home/../x".
std::string BDirectory::_Resolve(const char* path) const
{
	if (path[0] == '/')
		return MapPlatformPath(path);
	return JoinPath(fPath, path);
}


status_t BDirectory::_NextName(std::string* name)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (!fDir) {
		// An open of its own: a duplicate of fFd would share its offset
		// with every copy of this object.
		int fd = openat(fFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (fd < 0)
			return status_from_errno(errno);
		DIR* dir = fdopendir(fd);
		if (dir == NULL) {
			// close may change errno, so the error is saved first. After a successful fdopendir
			// the stream owns fd, and closedir closes it.
			int error = errno;
			close(fd);
			return status_from_errno(error);
		}
		fDir.reset(dir);
	}

	for (;;) {
		// readdir returns NULL both at the end and on an error; a cleared errno tells the two
		// apart.
		errno = 0;
		struct dirent* entry = readdir(fDir.get());
		if (entry == NULL)
			return errno != 0 ? status_from_errno(errno) : B_ENTRY_NOT_FOUND;
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
			continue;
		*name = entry->d_name;
		return B_OK;
	}
}


status_t create_directory(const char* path, mode_t mode)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	return CreateDirectoryPath(MapPlatformPath(path), mode);
}
