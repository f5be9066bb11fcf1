/*
 * Names file system entries by absolute path and works on them through that path, without holding
 * them open. The BEntry setters pass through _SetToRealPath, which resolves the parent folder and
 * records the outcome in fCStatus; operations check that status and then make system calls on
 * fPath. An entry_ref carries device, directory inode and name for comparison, but it is its
 * private fPath that leads back to an entry. GetRef fills that path, and SetTo reads it.
 */
#include <storage/Entry.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include <storage/Directory.h>
#include <storage/EntryPath.h>
#include <storage/Path.h>
#include <storage/PathMapping.h>

using namespace BPrivate;


entry_ref::entry_ref()
	:
	device(-1),
	directory(-1),
	name(NULL)
{
}


entry_ref::entry_ref(dev_t device, ino_t directory, const char* name)
	:
	device(device),
	directory(directory),
	name(NULL)
{
	// name has to be NULL by now, because set_name frees the old value. fPath stays empty for the
	// caller to fill in.
	set_name(name);
}


entry_ref::entry_ref(const entry_ref& other)
	:
	device(other.device),
	directory(other.directory),
	name(NULL)
{
	set_name(other.name);
	fPath = other.fPath;
}


entry_ref::~entry_ref()
{
	free(name);
}


// Frees the old name before copying, so newName must not point into it. When memory runs out name
// stays NULL, which is how callers that build a ref notice the failure. A known path follows the
// name: /home/a renamed to "b" becomes /home/b.
status_t entry_ref::set_name(const char* newName)
{
	free(name);
	name = NULL;
	if (newName == NULL) {
		fPath.clear();
		return B_OK;
	}

	name = strdup(newName);
	if (name == NULL)
		return B_NO_MEMORY;
	// The same folder, another name.
	if (!fPath.empty())
		fPath = JoinPath(ParentPath(fPath), newName);
	return B_OK;
}


bool entry_ref::operator==(const entry_ref& other) const
{
	if (device != other.device || directory != other.directory)
		return false;
	// With a name missing on either side, the pointers are equal just when both are NULL.
	if (name == NULL || other.name == NULL)
		return name == other.name;
	return strcmp(name, other.name) == 0;
}


bool entry_ref::operator!=(const entry_ref& other) const
{
	return !(*this == other);
}


entry_ref& entry_ref::operator=(const entry_ref& other)
{
	if (this == &other)
		return *this;
	device = other.device;
	directory = other.directory;
	// The path is copied after the name, since set_name rewrites fPath. For the root, with name
	// "." and path "/", the other order would leave "/." as the path.
	set_name(other.name);
	fPath = other.fPath;
	return *this;
}


bool operator<(const entry_ref& a, const entry_ref& b)
{
	if (a.device != b.device)
		return a.device < b.device;
	if (a.directory != b.directory)
		return a.directory < b.directory;
	// A missing name sorts before any other, and two missing names are equivalent, which keeps the
	// order strict and in step with operator==.
	if (a.name == NULL || b.name == NULL)
		return a.name == NULL && b.name != NULL;
	return strcmp(a.name, b.name) < 0;
}


status_t get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == NULL || ref == NULL)
		return B_BAD_VALUE;
	BEntry entry(path);
	status_t status = entry.InitCheck();
	if (status != B_OK)
		return status;
	return entry.GetRef(ref);
}


BEntry::BEntry()
	:
	fCStatus(B_NO_INIT)
{
}


// A constructor cannot return SetTo's status; it stays in fCStatus for InitCheck.
BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(dir, path, traverse);
}


BEntry::BEntry(const entry_ref* ref, bool traverse)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}


BEntry::BEntry(const char* path, bool traverse)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}


BEntry::BEntry(const BEntry& entry)
	:
	BStatable(),
	fPath(entry.fPath),
	fCStatus(entry.fCStatus)
{
}


BEntry::~BEntry()
{
}


status_t BEntry::InitCheck() const
{
	return fCStatus;
}


// lstat does not follow a final link, so a link counts as existing even when its target is
// missing.
bool BEntry::Exists() const
{
	struct stat st;
	return fCStatus == B_OK && lstat(fPath.c_str(), &st) == 0;
}


status_t BEntry::GetStat(struct stat* st) const
{
	if (st == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (lstat(fPath.c_str(), st) != 0)
		return status_from_errno(errno);
	return B_OK;
}


// A NULL path means dir itself, while an empty one is an error. An absolute path is taken as it is
// mapped, without dir's path.
status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	if (dir == NULL || dir->InitCheck() != B_OK) {
		Unset();
		return fCStatus = B_BAD_VALUE;
	}
	if (path == NULL)
		return _SetToRealPath(dir->_RealPath(), traverse);
	if (path[0] == '\0') {
		Unset();
		return fCStatus = B_ENTRY_NOT_FOUND;
	}
	return _SetToRealPath(dir->_Resolve(path), traverse);
}


status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	if (ref == NULL) {
		Unset();
		return fCStatus = B_BAD_VALUE;
	}
	if (ref->fPath.empty()) {
		Unset();
		return fCStatus = B_ENTRY_NOT_FOUND;
	}
	return _SetToRealPath(ref->fPath, traverse);
}


status_t BEntry::SetTo(const char* path, bool traverse)
{
	if (path == NULL) {
		Unset();
		return fCStatus = B_BAD_VALUE;
	}
	if (path[0] == '\0') {
		Unset();
		return fCStatus = B_ENTRY_NOT_FOUND;
	}
	return _SetToRealPath(MapPlatformPath(path), traverse);
}


void BEntry::Unset()
{
	fPath.clear();
	fCStatus = B_NO_INIT;
}


// The numbers come from the parent folder, so the entry itself need not exist. The root is its own
// parent and gets the name ".".
status_t BEntry::GetRef(entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;

	struct stat parent;
	if (stat(ParentPath(fPath).c_str(), &parent) != 0)
		return status_from_errno(errno);

	// LeafName's temporary string lives until the constructor has copied the name. Building the
	// ref aside leaves the caller's untouched if that copy fails.
	entry_ref result(parent.st_dev, parent.st_ino, fPath == "/" ? "." : LeafName(fPath).c_str());
	if (result.name == NULL)
		return B_NO_MEMORY;
	result.fPath = fPath;
	*ref = result;
	return B_OK;
}


status_t BEntry::GetPath(BPath* path) const
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK) {
		path->Unset();
		return B_NO_INIT;
	}
	return SetRealPath(path, fPath);
}


status_t BEntry::GetParent(BEntry* entry) const
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	// ParentPath returns a new string, so entry may be this object: repeated calls climb from /a/b
	// to /a to /, where B_ENTRY_NOT_FOUND ends the climb.
	return entry->_SetToRealPath(ParentPath(fPath), false);
}


status_t BEntry::GetParent(BDirectory* dir) const
{
	if (dir == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return dir->_SetToReal(B_OK, ParentPath(fPath));
}


// buffer must have room for B_FILE_NAME_LENGTH bytes; a longer name is cut and still terminated.
// The root's name here is "/", not the "." that GetRef uses.
status_t BEntry::GetName(char* buffer) const
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK) {
		buffer[0] = '\0';
		return B_NO_INIT;
	}
	std::string leaf = fPath == "/" ? fPath : LeafName(fPath);
	snprintf(buffer, B_FILE_NAME_LENGTH, "%s", leaf.c_str());
	return B_OK;
}


status_t BEntry::Rename(const char* path, bool clobber)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;

	std::string target = path[0] == '/'
		? MapPlatformPath(path) : JoinPath(ParentPath(fPath), path);
	return _RenameTo(target, clobber);
}


status_t BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
	if (dir == NULL)
		return B_BAD_VALUE;
	if (dir->InitCheck() != B_OK)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;

	// The root has an empty leaf name, so moving it without a path ends in B_BAD_VALUE.
	std::string leaf = path != NULL ? std::string(path) : LeafName(fPath);
	if (leaf.empty())
		return B_BAD_VALUE;
	return _RenameTo(dir->_Resolve(leaf.c_str()), clobber);
}


// lstat makes a link to a folder go to unlink, which removes the link and leaves the folder. rmdir
// refuses a folder that still has entries. The object keeps its path and stays set, but Exists
// then answers false.
status_t BEntry::Remove()
{
	if (fCStatus != B_OK)
		return B_NO_INIT;

	struct stat st;
	if (lstat(fPath.c_str(), &st) != 0)
		return status_from_errno(errno);
	int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	if (result != 0)
		return status_from_errno(errno);
	return B_OK;
}


// Two entries that are not set are equal, whatever their error codes. Otherwise resolved paths are
// compared, so two hard links to one file differ.
bool BEntry::operator==(const BEntry& item) const
{
	if (fCStatus != B_OK || item.fCStatus != B_OK)
		return fCStatus != B_OK && item.fCStatus != B_OK;
	return fPath == item.fPath;
}


bool BEntry::operator!=(const BEntry& item) const
{
	return !(*this == item);
}


BEntry& BEntry::operator=(const BEntry& item)
{
	fPath = item.fPath;
	fCStatus = item.fCStatus;
	return *this;
}


// path may refer to this object's own fPath, as it is read in full before fPath changes. A failure
// clears the old entry too.
status_t BEntry::_SetToRealPath(const std::string& path, bool traverse)
{
	std::string resolved;
	status_t status = ResolveEntryPath(path, traverse, &resolved);
	if (status != B_OK) {
		Unset();
		return fCStatus = status;
	}
	fPath = resolved;
	return fCStatus = B_OK;
}


// The target's folder must exist. A final link at the target is not followed, so with clobber the
// link is replaced and not what it points to.
status_t BEntry::_RenameTo(const std::string& target, bool clobber)
{
	std::string resolved;
	status_t status = ResolveEntryPath(target, false, &resolved);
	if (status != B_OK)
		return status;
	// Renaming an entry to itself would otherwise fail with B_FILE_EXISTS when clobber is false.
	if (resolved == fPath)
		return B_OK;

	int result;
	if (clobber) {
		result = rename(fPath.c_str(), resolved.c_str());
	} else {
		result = renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, resolved.c_str(),
			RENAME_NOREPLACE);
		// EINVAL can also mean a folder is being moved into itself; the plain rename below then
		// fails the same way.
		if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
			// A file system without the no-replace flag: look first.
			struct stat st;
			if (lstat(resolved.c_str(), &st) == 0)
				return B_FILE_EXISTS;
			result = rename(fPath.c_str(), resolved.c_str());
		}
	}
	if (result != 0)
		return status_from_errno(errno);
	// Updated after success alone, so the object follows the entry to its new place and keeps the
	// old path when the rename fails.
	fPath = resolved;
	return B_OK;
}


// The mode is changed before the times and is not put back if setting the times fails.
status_t BEntry::_SetStat(const struct stat& st, uint32 what)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;

	if ((what & kStatMode) != 0 && chmod(fPath.c_str(), st.st_mode) != 0)
		return status_from_errno(errno);

	if ((what & (kStatAccessTime | kStatModificationTime)) != 0) {
		struct timespec times[2];
		_TimesToSet(st, what, times);
		if (utimensat(AT_FDCWD, fPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
			return status_from_errno(errno);
	}
	return B_OK;
}
