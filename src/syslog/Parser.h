#ifndef _SYSLOG_PARSER_H
#define _SYSLOG_PARSER_H

#include <app/MessageBlocks.h>

// Cuts a normalized datagram text into its six fields and adds them as one
// row through the application object's AddLine. The text is not changed.
// Answers the bytes the row shows, for the document to keep (SaveEntry).
BPrivate::SharedBytes AddDatagram(char* text);

#endif
