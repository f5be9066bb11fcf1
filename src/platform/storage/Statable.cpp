/*
 * Answers questions about a node by asking the subclass's GetStat for a struct stat and picking
 * one member out of it. The setters go the other way: they fill one member of a zeroed struct stat
 * and hand it to _SetStat with a flag saying which member counts. No stat is kept here between
 * calls, so a getter's output is written only when its own GetStat succeeds.
 */
#include <storage/Statable.h>

BStatable::~BStatable()
{
}


bool BStatable::IsFile() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}


bool BStatable::IsDirectory() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}


// Can be true only when GetStat describes the link itself, as lstat() does, and not its target.
bool BStatable::IsSymLink() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}


status_t BStatable::GetPermissions(mode_t* permissions) const
{
	if (permissions == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*permissions = st.st_mode & 07777;
	return status;
}


status_t BStatable::SetPermissions(mode_t permissions)
{
	struct stat st = {};
	// Drops the file type bits, so 0100644 taken from a stat becomes 0644.
	st.st_mode = permissions & 07777;
	return _SetStat(st, kStatMode);
}


status_t BStatable::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*size = st.st_size;
	return status;
}


status_t BStatable::GetModificationTime(time_t* mtime) const
{
	if (mtime == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*mtime = st.st_mtim.tv_sec;
	return status;
}


status_t BStatable::SetModificationTime(time_t mtime)
{
	struct stat st = {};
	st.st_mtim.tv_sec = mtime;
	return _SetStat(st, kStatModificationTime);
}


status_t BStatable::GetAccessTime(time_t* atime) const
{
	if (atime == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*atime = st.st_atim.tv_sec;
	return status;
}


status_t BStatable::SetAccessTime(time_t atime)
{
	struct stat st = {};
	st.st_atim.tv_sec = atime;
	return _SetStat(st, kStatAccessTime);
}


void BStatable::_TimesToSet(const struct stat& st, uint32 what, struct timespec times[2])
{
	times[0] = st.st_atim;
	times[1] = st.st_mtim;
	// UTIME_OMIT makes the system ignore the tv_sec beside it, so the zero SetAccessTime leaves in
	// st_mtim doesn't set the modification time to 1970.
	if ((what & kStatAccessTime) == 0)
		times[0].tv_nsec = UTIME_OMIT;
	if ((what & kStatModificationTime) == 0)
		times[1].tv_nsec = UTIME_OMIT;
}
