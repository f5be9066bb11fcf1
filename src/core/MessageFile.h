#ifndef _CORE_MESSAGEFILE_H
#define _CORE_MESSAGEFILE_H

#include <support/SupportDefs.h>

class BMessage;

// Writes message, flattened, as the whole content of the file at path.
// The bytes go to a file beside it, which is synced and then takes its
// place, and the folder is synced after the rename: a program killed
// during the write, or a machine that loses power, leaves the old complete
// file or the new one, never a torn or empty one.
status_t WriteMessageFile(const char* path, const BMessage* message);

// Syncs the folder that holds path, so that a rename in it lasts.
void SyncFolderOf(const char* path);

#endif
