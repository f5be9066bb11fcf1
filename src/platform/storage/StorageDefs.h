#ifndef _STORAGE_DEFS_H
#define _STORAGE_DEFS_H

#include <support/SupportDefs.h>

// Name and path limits, both counting the terminating NUL.
#define B_FILE_NAME_LENGTH		256
#define B_PATH_NAME_LENGTH		1024
#define B_ATTR_NAME_LENGTH		(B_FILE_NAME_LENGTH - 1)

// Open modes with the platform's values; BFile turns them into the POSIX
// flags of this system, which differ.
enum {
	B_READ_ONLY			= 0x0000,
	B_WRITE_ONLY		= 0x0001,
	B_READ_WRITE		= 0x0002,

	B_FAIL_IF_EXISTS	= 0x0100,
	B_CREATE_FILE		= 0x0200,
	B_ERASE_FILE		= 0x0400,
	B_OPEN_AT_END		= 0x0800
};

// The kinds of node a lookup or a panel accepts, combinable.
enum node_flavor {
	B_FILE_NODE			= 0x01,
	B_SYMLINK_NODE		= 0x02,
	B_DIRECTORY_NODE	= 0x04,
	B_ANY_NODE			= 0x07
};

#endif
