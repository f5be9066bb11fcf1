#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <support/SupportDefs.h>

class BPath;
class BVolume;

// The platform's well-known folders that have a place on this system.
typedef enum {
	B_DESKTOP_DIRECTORY				= 0,

	B_COMMON_TEMP_DIRECTORY			= 2014,
	B_SYSTEM_TEMP_DIRECTORY			= B_COMMON_TEMP_DIRECTORY,

	B_USER_DIRECTORY				= 3000,
	B_USER_CONFIG_DIRECTORY			= 3001,
	B_USER_SETTINGS_DIRECTORY		= 3006
} directory_which;

// The real path of a well-known folder: the user folders are where their
// platform paths map to ("/boot/home", "/boot/home/config",
// "/boot/home/config/settings", "/boot/home/Desktop"), the temporary folder
// is $TMPDIR or /tmp. With create, missing folders are made (0755).
// volume must be NULL: there is one file system tree.
status_t find_directory(directory_which which, BPath* path, bool create = false,
	BVolume* volume = NULL);
status_t find_directory(directory_which which, dev_t volume, bool create,
	char* pathString, int32 length);

#endif
