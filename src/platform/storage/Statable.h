#ifndef _STATABLE_H
#define _STATABLE_H

#include <ctime>
#include <sys/stat.h>

#include <support/SupportDefs.h>

// What entries and nodes both answer, all through GetStat.
class BStatable {
public:
	virtual						~BStatable();

	virtual	status_t			GetStat(struct stat* st) const = 0;

			bool				IsFile() const;
			bool				IsDirectory() const;
			bool				IsSymLink() const;

			status_t			GetPermissions(mode_t* permissions) const;
			status_t			SetPermissions(mode_t permissions);
			status_t			GetSize(off_t* size) const;
			status_t			GetModificationTime(time_t* mtime) const;
			status_t			SetModificationTime(time_t mtime);
			status_t			GetAccessTime(time_t* atime) const;
			status_t			SetAccessTime(time_t atime);

protected:
	// Which members of the stat a _SetStat call changes.
	enum {
		kStatMode				= 0x0001,
		kStatAccessTime			= 0x0010,
		kStatModificationTime	= 0x0020
	};

	virtual	status_t			_SetStat(const struct stat& st, uint32 what) = 0;
	// The access and modification times of st for utimensat() and
	// futimens(), UTIME_OMIT where what leaves them.
	static	void				_TimesToSet(const struct stat& st, uint32 what,
									struct timespec times[2]);
};

#endif
