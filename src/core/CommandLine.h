#ifndef _CORE_COMMAND_LINE_H
#define _CORE_COMMAND_LINE_H

#include <cstdio>
#include <string>
#include <vector>

#include <app/Message.h>
#include <syslog/SyslogDefs.h>

// What the program was asked for on its command line:
//
//	Vesperin [--port N] [--help] [--version] [FILE]...
//
// FILEs are stored logs to open; "--" ends the options.
struct CommandLine {
	enum Action { kRun, kHelp, kVersion, kUsageError };

	Action						action = kRun;
	unsigned short				port = kSyslogPort;
	std::vector<std::string>	files;
	// Why the command line is not one the program takes (kUsageError).
	std::string					error;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// Whether every file can be opened for reading; error says which cannot
// and why.
bool FilesReadable(const CommandLine& line, std::string* error);

void PrintHelp(FILE* stream);

// A B_REFS_RECEIVED message with the FILEs as "refs", relative ones taken
// from folder (the folder the start ran in; NULL: this process's). A file
// that cannot be named is left out, with a console message.
BMessage CommandLineRefs(const CommandLine& line, const char* folder);

#endif
