/*
 * Splits, joins and resolves paths for the storage classes. JoinPath, ParentPath, LeafName and
 * NeedsNormalization work on the text alone, while ResolveEntryPath and CreateDirectoryPath ask
 * the file system. ResolveEntryPath makes a path absolute, canonicalizes its parent and puts the
 * leaf back, so an entry that does not exist yet can still be named.
 */
#include <storage/EntryPath.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/StorageDefs.h>

namespace {

// As many links as the platform follows before it gives up.
const int kMaxLinkHops = 16;


// getcwd and realpath allocate with malloc when given no buffer, so their results need free, not
// delete.
struct FreeDeleter {
	void operator()(char* pointer) const { free(pointer); }
};


// Stops at one character so that "/" survives.
std::string WithoutTrailingSlashes(std::string path)
{
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	return path;
}


status_t MakeAbsolute(const std::string& path, std::string* absolute)
{
	if (!path.empty() && path[0] == '/') {
		*absolute = path;
		return B_OK;
	}
	std::unique_ptr<char, FreeDeleter> cwd(getcwd(NULL, 0));
	if (!cwd)
		return status_from_errno(errno);
	*absolute = BPrivate::JoinPath(cwd.get(), path);
	return B_OK;
}


// realpath needs the whole path to exist, which is why ResolveEntryPath normally gives it the
// parent alone.
status_t CanonicalPath(const std::string& path, std::string* canonical)
{
	std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), NULL));
	if (!resolved)
		return status_from_errno(errno);
	*canonical = resolved.get();
	return B_OK;
}

}	// namespace


namespace BPrivate {

std::string JoinPath(const std::string& dir, const std::string& leaf)
{
	if (dir.empty())
		return leaf;
	if (dir.back() == '/')
		return dir + leaf;
	return dir + "/" + leaf;
}


// Works on text, without resolving "..": /a/b gives /a, /a gives /, and a bare name gives ".".
std::string ParentPath(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}


std::string LeafName(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return path;
	return path.substr(slash + 1);
}


bool NeedsNormalization(const std::string& path)
{
	if (path.empty() || path[0] != '/')
		return true;
	if (path.size() > 1 && path.back() == '/')
		return true;
	if (path.find("//") != std::string::npos)
		return true;

	// A "." or ".." component anywhere.
	size_t start = 1;
	// Whole components are compared, so /a/../b is caught but /a/..b is not.
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string component = path.substr(start, end - start);
		if (component == "." || component == "..")
			return true;
		start = end + 1;
	}
	return false;
}


status_t ResolveEntryPath(const std::string& path, bool traverse, std::string* resolved)
{
	if (path.empty())
		return B_ENTRY_NOT_FOUND;

	std::string current;
	status_t status = MakeAbsolute(path, &current);
	if (status != B_OK)
		return status;

	for (int hops = 0; ; hops++) {
		current = WithoutTrailingSlashes(current);
		// "/", "." and ".." offer no leaf to put back on a parent, so the whole path is
		// canonicalized and must exist.
		std::string leaf = LeafName(current);
		if (current == "/" || leaf == "." || leaf == "..")
			return CanonicalPath(current, resolved);
		if (leaf.size() >= B_FILE_NAME_LENGTH)
			return B_NAME_TOO_LONG;

		std::string parent;
		status = CanonicalPath(ParentPath(current), &parent);
		if (status != B_OK)
			return status;
		struct stat parentStat;
		if (stat(parent.c_str(), &parentStat) != 0)
			return status_from_errno(errno);
		// realpath accepts a plain file as well, so a path that goes on below a file is caught
		// here.
		if (!S_ISDIR(parentStat.st_mode))
			return B_NOT_A_DIRECTORY;

		std::string candidate = JoinPath(parent, leaf);
		struct stat st;
		if (!traverse || lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
			*resolved = candidate;
			return B_OK;
		}
		// hops is 0 at the first link, so 16 links are followed and the 17th fails. This also ends
		// links that point in a circle.
		if (hops >= kMaxLinkHops)
			return B_LINK_LIMIT;

		char target[PATH_MAX];
		// readlink does not terminate its result; the spare byte is for the zero.
		ssize_t length = readlink(candidate.c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return status_from_errno(errno);
		target[length] = '\0';
		// A relative target counts from the link's folder: /tmp/l pointing to x/f continues with
		// /tmp/x/f.
		current = target[0] == '/' ? std::string(target) : JoinPath(parent, target);
	}
}


status_t CreateDirectoryPath(const std::string& path, mode_t mode)
{
	if (path.empty())
		return B_BAD_VALUE;

	// Each leading part in turn, then the whole path.
	size_t end = 0;
	while (end != std::string::npos) {
		// Searching from end + 1 skips a leading slash: /a/b gives /a, then the whole path once
		// find returns npos. Folders already made stay if a later part fails.
		end = path.find('/', end + 1);
		std::string part = path.substr(0, end);
		if (part.empty() || part.back() == '/')
			continue;

		struct stat st;
		if (stat(part.c_str(), &st) == 0) {
			if (!S_ISDIR(st.st_mode))
				return B_NOT_A_DIRECTORY;
			continue;
		}
		if (errno != ENOENT)
			return status_from_errno(errno);
		if (mkdir(part.c_str(), mode) == 0)
			continue;
		// Someone else may have made it in the meantime.
		int error = errno;
		// The saved error outlasts the second stat. A link with a missing target also ends here
		// and reports EEXIST.
		if (error != EEXIST || stat(part.c_str(), &st) != 0)
			return status_from_errno(error);
		if (!S_ISDIR(st.st_mode))
			return B_NOT_A_DIRECTORY;
	}
	return B_OK;
}


// Links show up just when mode comes from lstat. Devices, sockets and pipes count as files.
uint32 NodeFlavorOf(mode_t mode)
{
	if (S_ISDIR(mode))
		return B_DIRECTORY_NODE;
	if (S_ISLNK(mode))
		return B_SYMLINK_NODE;
	return B_FILE_NODE;
}

}	// namespace BPrivate
