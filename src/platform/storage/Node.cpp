/*
 * Holds a file or folder open through one owned descriptor and keeps the outcome of the last
 * attempt in fCStatus. Each SetTo gets a real path from the matching _PathFor and passes it to
 * _Open, or its error to _Fail. Both unset the old node first, so a failed SetTo does not leave
 * the earlier node in place. While fCStatus is B_OK, fFd is a valid descriptor; otherwise it is
 * -1.
 */
#include <storage/Node.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/PathMapping.h>

using namespace BPrivate;


BNode::BNode()
	:
	fFd(-1),
	fCStatus(B_NO_INIT)
{
}


// Delegates to the default constructor so that fFd is -1 before SetTo runs; SetTo ends in Unset,
// which closes any fFd of 0 or more.
BNode::BNode(const entry_ref* ref)
	:
	BNode()
{
	SetTo(ref);
}


BNode::BNode(const BEntry* entry)
	:
	BNode()
{
	SetTo(entry);
}


BNode::BNode(const char* path)
	:
	BNode()
{
	SetTo(path);
}


BNode::BNode(const BDirectory* dir, const char* path)
	:
	BNode()
{
	SetTo(dir, path);
}


BNode::BNode(const BNode& node)
	:
	BStatable(),
	fFd(-1),
	fCStatus(B_NO_INIT)
{
	*this = node;
}


BNode::~BNode()
{
	if (fFd >= 0)
		close(fFd);
}


status_t BNode::InitCheck() const
{
	return fCStatus;
}


status_t BNode::GetStat(struct stat* st) const
{
	if (st == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (fstat(fFd, st) != 0)
		return status_from_errno(errno);
	return B_OK;
}


// A plain node only looks at the node, so a FIFO must not block the open.
status_t BNode::SetTo(const entry_ref* ref)
{
	std::string path;
	status_t status = _PathFor(ref, &path);
	return status == B_OK ? _Open(path, O_RDONLY | O_NONBLOCK) : _Fail(status);
}


status_t BNode::SetTo(const BEntry* entry)
{
	std::string path;
	status_t status = _PathFor(entry, &path);
	return status == B_OK ? _Open(path, O_RDONLY | O_NONBLOCK) : _Fail(status);
}


status_t BNode::SetTo(const char* path)
{
	std::string realPath;
	status_t status = _PathFor(path, &realPath);
	return status == B_OK ? _Open(realPath, O_RDONLY | O_NONBLOCK) : _Fail(status);
}


status_t BNode::SetTo(const BDirectory* dir, const char* path)
{
	std::string realPath;
	status_t status = _PathFor(dir, path, &realPath);
	return status == B_OK ? _Open(realPath, O_RDONLY | O_NONBLOCK) : _Fail(status);
}


void BNode::Unset()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fCStatus = B_NO_INIT;
}


status_t BNode::Sync()
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (fsync(fFd) != 0)
		return status_from_errno(errno);
	return B_OK;
}


// Compares device and inode, so two nodes opened by different paths or hard links are equal when
// they reach the same file. Two uninitialized nodes are equal too; one of each kind is not.
bool BNode::operator==(const BNode& node) const
{
	if (fCStatus != B_OK || node.fCStatus != B_OK)
		return fCStatus != B_OK && node.fCStatus != B_OK;
	struct stat mine, theirs;
	if (fstat(fFd, &mine) != 0 || fstat(node.fFd, &theirs) != 0)
		return false;
	return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}


bool BNode::operator!=(const BNode& node) const
{
	return !(*this == node);
}


// The copy holds its own descriptor and each object closes its own, but both refer to one open
// file and share its position. A source that is not initialized passes on its status.
BNode& BNode::operator=(const BNode& node)
{
	if (this == &node)
		return *this;
	// Named with its class to skip overrides: a derived class handles its own state in its own
	// assignment, as BFile does with fMode.
	BNode::Unset();
	if (node.fCStatus != B_OK) {
		fCStatus = node.fCStatus;
		return *this;
	}
	fFd = fcntl(node.fFd, F_DUPFD_CLOEXEC, 0);
	fCStatus = fFd >= 0 ? B_OK : status_from_errno(errno);
	return *this;
}


// Links are followed, the last part of the path included. The permissions 0666 matter only when
// the flags include O_CREAT.
status_t BNode::_Open(const std::string& realPath, int openFlags)
{
	Unset();
	int fd = open(realPath.c_str(), openFlags | O_CLOEXEC, 0666);
	if (fd < 0)
		return fCStatus = status_from_errno(errno);
	fFd = fd;
	return fCStatus = B_OK;
}


status_t BNode::_Fail(status_t status)
{
	// Unset sets the status to B_NO_INIT, so the given one is stored after it.
	Unset();
	return fCStatus = status;
}


status_t BNode::_PathFor(const entry_ref* ref, std::string* realPath)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BEntry entry(ref);
	if (entry.InitCheck() != B_OK)
		return entry.InitCheck();
	*realPath = entry._RealPath();
	return B_OK;
}


status_t BNode::_PathFor(const BEntry* entry, std::string* realPath)
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (entry->InitCheck() != B_OK)
		return entry->InitCheck();
	*realPath = entry->_RealPath();
	return B_OK;
}


status_t BNode::_PathFor(const char* path, std::string* realPath)
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (path[0] == '\0')
		return B_ENTRY_NOT_FOUND;
	*realPath = MapPlatformPath(path);
	return B_OK;
}


// A folder that is not initialized gives B_BAD_VALUE, not its own status as the BEntry overload
// does.
status_t BNode::_PathFor(const BDirectory* dir, const char* path, std::string* realPath)
{
	if (dir == NULL || path == NULL)
		return B_BAD_VALUE;
	if (dir->InitCheck() != B_OK)
		return B_BAD_VALUE;
	if (path[0] == '\0')
		return B_ENTRY_NOT_FOUND;
	*realPath = dir->_Resolve(path);
	return B_OK;
}


// Changes what the bits in what ask for. Mode comes first; if setting the times then fails, the
// new mode stays in effect.
status_t BNode::_SetStat(const struct stat& st, uint32 what)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;

	if ((what & kStatMode) != 0 && fchmod(fFd, st.st_mode) != 0)
		return status_from_errno(errno);

	if ((what & (kStatAccessTime | kStatModificationTime)) != 0) {
		// One futimens call takes both times, the access time in the first slot and the
		// modification time in the second.
		struct timespec times[2];
		_TimesToSet(st, what, times);
		if (futimens(fFd, times) != 0)
			return status_from_errno(errno);
	}
	return B_OK;
}
