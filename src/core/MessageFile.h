#ifndef _CORE_MESSAGEFILE_H
#define _CORE_MESSAGEFILE_H

#include <support/SupportDefs.h>

class BMessage;

// Writes message, flattened, as the whole content of the file at path.
// The bytes go to a file beside it that then takes its place, so a program
// killed during the write leaves the old complete file or the new one,
// never a torn or empty one.
status_t WriteMessageFile(const char* path, const BMessage* message);

#endif
