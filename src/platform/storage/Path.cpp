/*
 * Holds one absolute real path as text together with its init status. Platform paths given as
 * strings are joined with their leaf, mapped and then passed to _SetToReal, which normalizes when
 * asked or needed; folders and Append hand it a path that is real already. Refs and entries supply
 * a finished path that is stored as it is. Failed SetTo calls leave the object unset with the
 * error as its status.
 */
#include <storage/Path.h>

#include <cstring>

#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/EntryPath.h>
#include <storage/PathMapping.h>

using namespace BPrivate;


BPath::BPath()
	:
	fCStatus(B_NO_INIT)
{
}


BPath::BPath(const BPath& path)
	:
	fPath(path.fPath),
	fCStatus(path.fCStatus)
{
}


BPath::BPath(const entry_ref* ref)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(ref);
}


BPath::BPath(const BEntry* entry)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(entry);
}


BPath::BPath(const char* dir, const char* leaf, bool normalize)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}


BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
	:
	fCStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}


BPath::~BPath()
{
}


status_t BPath::InitCheck() const
{
	return fCStatus;
}


status_t BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == NULL)
		return fCStatus = B_BAD_VALUE;
	// A ref made from numbers alone names no path here.
	if (ref->fPath.empty())
		return fCStatus = B_ENTRY_NOT_FOUND;
	// Taken without a check that the entry exists.
	fPath = ref->fPath;
	return fCStatus = B_OK;
}


status_t BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == NULL)
		return fCStatus = B_BAD_VALUE;
	if (entry->InitCheck() != B_OK)
		return fCStatus = entry->InitCheck();
	fPath = entry->_RealPath();
	return fCStatus = B_OK;
}


status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	if (path == NULL || path[0] == '\0') {
		Unset();
		return fCStatus = B_BAD_VALUE;
	}
	// The platform path is the joined one: "/boot" with "home" is the home folder.
	std::string joined = path;
	if (leaf != NULL) {
		if (leaf[0] == '/') {
			Unset();
			return fCStatus = B_BAD_VALUE;
		}
		joined = JoinPath(joined, leaf);
	}
	// The leaf is joined already, so NULL goes in its place; mapping the first part alone would
	// miss a prefix that the two form together.
	return _SetToReal(MapPlatformPath(joined.c_str()), NULL, normalize);
}


status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	if (dir == NULL || dir->InitCheck() != B_OK) {
		Unset();
		return fCStatus = B_BAD_VALUE;
	}
	return _SetToReal(dir->_RealPath(), leaf, normalize);
}


void BPath::Unset()
{
	fPath.clear();
	fCStatus = B_NO_INIT;
}


// A NULL path leaves the object as it was, but an absolute one or a failed normalization unsets
// it.
status_t BPath::Append(const char* path, bool normalize)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (path == NULL)
		return B_BAD_VALUE;
	return _SetToReal(std::string(fPath), path, normalize);
}


// The pointer leads into fPath, so it holds only until this object is changed or destroyed.
const char* BPath::Path() const
{
	return fCStatus == B_OK ? fPath.c_str() : NULL;
}


const char* BPath::Leaf() const
{
	if (fCStatus != B_OK)
		return NULL;
	size_t slash = fPath.rfind('/');
	// In "/usr/bin" the last slash is at 4 and the leaf starts at 5, "bin". For "/" the leaf is an
	// empty string.
	return fPath.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}


status_t BPath::GetParent(BPath* path) const
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// ParentPath gives "/" for "/", so without this a loop climbing from parent to parent would
	// not end.
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	// path may be this very object, as ParentPath returns a new string.
	return SetRealPath(path, ParentPath(fPath));
}


bool BPath::operator==(const BPath& item) const
{
	return *this == item.Path();
}


// Compares the text, so two paths to one file through different links differ. An uninitialized
// path equals NULL, and thereby another uninitialized path.
bool BPath::operator==(const char* path) const
{
	const char* mine = Path();
	if (mine == NULL || path == NULL)
		return mine == path;
	return strcmp(mine, path) == 0;
}


bool BPath::operator!=(const BPath& item) const
{
	return !(*this == item);
}


bool BPath::operator!=(const char* path) const
{
	return !(*this == path);
}


BPath& BPath::operator=(const BPath& item)
{
	fPath = item.fPath;
	fCStatus = item.fCStatus;
	return *this;
}


BPath& BPath::operator=(const char* path)
{
	if (path == NULL)
		Unset();
	else
		SetTo(path);
	return *this;
}


// Stores realPath, joined with a relative leaf if there is one. "/tmp/../etc" is normalized even
// when normalize is false, and then its folder must exist.
status_t BPath::_SetToReal(const std::string& realPath, const char* leaf, bool normalize)
{
	std::string joined = realPath;
	if (leaf != NULL) {
		if (leaf[0] == '/') {
			Unset();
			return fCStatus = B_BAD_VALUE;
		}
		joined = JoinPath(joined, leaf);
	}

	if (!normalize && !NeedsNormalization(joined)) {
		fPath = joined;
		return fCStatus = B_OK;
	}

	std::string normalized;
	// Without traverse a link in the last place is kept, so the path names the link and not its
	// target.
	status_t status = ResolveEntryPath(joined, false, &normalized);
	if (status != B_OK) {
		Unset();
		return fCStatus = status;
	}
	fPath = normalized;
	return fCStatus = B_OK;
}


namespace BPrivate {

// Mapping a real path again could change it: with HOME set to "/boot/home/x", "/boot/home" maps to
// "/boot/home/x", and a second time to "/boot/home/x/x".
status_t SetRealPath(BPath* path, const std::string& realPath)
{
	if (path == NULL)
		return B_BAD_VALUE;
	return path->_SetToReal(realPath, NULL, false);
}

}	// namespace BPrivate
