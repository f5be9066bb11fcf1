#ifndef _SYSLOG_PARSER_H
#define _SYSLOG_PARSER_H

// Cuts a normalized datagram text into its six fields and adds them as one
// row through the application object's AddLine. The text is not changed.
void AddDatagram(char* text);

#endif
