#ifndef _CORE_FOLDERLOCK_H
#define _CORE_FOLDERLOCK_H

#include <support/SupportDefs.h>

// An exclusive claim on a folder, held through a lock on a file in it for
// as long as the object lives. The system drops the lock when the process
// ends in any way, so a program that was killed leaves no claim behind.
class FolderLock {
public:
							FolderLock();
							~FolderLock();

	// B_OK: the folder is this process's now. B_BUSY: another process
	// holds it. Another error: no lock can be had there (the file cannot
	// be made), which claims nothing.
			status_t		Acquire(const char* folder, const char* leaf);

private:
							FolderLock(const FolderLock&) = delete;
			FolderLock&		operator=(const FolderLock&) = delete;

			int				fFd;
};

#endif
