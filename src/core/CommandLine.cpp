/*
 * Turns the arguments into a CommandLine, and its files into a message of refs. ParseCommandLine
 * stops at the first bad option and FilesReadable at the first file that cannot be read, while
 * CommandLineRefs skips a file it cannot name and goes on. ArgvReceived runs the same parser but
 * uses only the files, and posts the refs to the application itself, so they arrive in
 * RefsReceived like files handed over by the desktop.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <app/Message.h>
#include <core/app.h>
#include <storage/Entry.h>
#include <storage/Path.h>


namespace {

const char kHelp[] =
	"Usage: Vesperin [OPTION]... [FILE]...\n"
	"Collects syslog messages sent over UDP (BSD syslog and RFC 5424, IPv4 and\n"
	"IPv6) and shows them in a list; each FILE is a stored log to open. When\n"
	"the program is already running, it opens the FILEs.\n"
	"\n"
	"  --port N     receive on UDP port N (default 514); a port below 1024 needs\n"
	"               root or the capability cap_net_bind_service\n"
	"  --help       show this help and exit\n"
	"  --version    show the version and exit\n"
	"\n"
	"Logs and settings are kept in ~/.config/Oakhollow/Vesperin (under\n"
	"$XDG_CONFIG_HOME when it is set).\n";


bool
ReadPort(const char* text, unsigned short* port)
{
	// strtol would skip leading spaces and take a sign, so "+514" is refused here, as is an empty
	// value.
	if (text == NULL || text[0] < '0' || text[0] > '9')
		return false;
	errno = 0;
	char* end;
	long value = strtol(text, &end, 10);
	if (errno != 0 || *end != '\0' || value < 1 || value > 65535)
		return false;
	*port = static_cast<unsigned short>(value);
	return true;
}


// Starts from a fresh CommandLine, so files and a port read before the error are dropped, and
// ArgvReceived then posts nothing.
CommandLine
UsageError(const std::string& error)
{
	CommandLine line;
	line.action = CommandLine::kUsageError;
	line.error = error;
	return line;
}

}	// namespace


CommandLine
ParseCommandLine(int argc, const char* const* argv)
{
	CommandLine line;
	bool options = true;
	for (int i = 1; i < argc; i++) {
		const char* argument = argv[i];
		// A lone "-" counts as a file, and so does everything after "--".
		if (!options || argument[0] != '-' || argument[1] == '\0') {
			line.files.push_back(argument);
			continue;
		}

		if (strcmp(argument, "--") == 0)
			options = false;
		else if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0)
			line.action = CommandLine::kHelp;
		else if (strcmp(argument, "--version") == 0) {
			// Help wins over version in either order.
			if (line.action != CommandLine::kHelp)
				line.action = CommandLine::kVersion;
		} else if (strcmp(argument, "--port") == 0 || strncmp(argument, "--port=", 7) == 0) {
			// Index 6 is just past "--port": a '=' there means the value follows in the same
			// argument. Otherwise the next argument is consumed, so "--port 5140" leaves no file
			// named 5140. "--port=" yields an empty value, which ReadPort refuses.
			const char* value = argument[6] == '=' ? argument + 7 : (i + 1 < argc ? argv[++i] : NULL);
			if (value == NULL)
				return UsageError("--port needs a port number");
			if (!ReadPort(value, &line.port)) {
				return UsageError(std::string("--port takes a number from 1 to 65535, not '")
					+ value + "'");
			}
		} else
			return UsageError(std::string("unknown option '") + argument + "'");
	}
	return line;
}


bool
FilesReadable(const CommandLine& line, std::string* error)
{
	for (const std::string& file : line.files) {
		struct stat info;
		int failure = 0;
		// A readable directory passes both calls, so it gets an error of its own below.
		if (stat(file.c_str(), &info) != 0 || access(file.c_str(), R_OK) != 0)
			failure = errno;
		else if (S_ISDIR(info.st_mode))
			failure = EISDIR;
		if (failure != 0) {
			*error = "cannot open '" + file + "': " + strerror(failure);
			return false;
		}
	}
	return true;
}


void
PrintHelp(FILE* stream)
{
	fputs(kHelp, stream);
}


BMessage
CommandLineRefs(const CommandLine& line, const char* folder)
{
	BMessage refs(B_REFS_RECEIVED);
	for (const std::string& file : line.files) {
		BPath path;
		if (file[0] != '/' && folder != NULL)
			path.SetTo(folder, file.c_str(), true);
		else
			path.SetTo(file.c_str(), NULL, true);

		entry_ref ref;
		if (path.InitCheck() != B_OK || get_ref_for_path(path.Path(), &ref) != B_OK) {
			fprintf(stderr, "Vesperin: cannot open '%s'\n", file.c_str());
			continue;
		}
		refs.AddRef("refs", &ref);
	}
	return refs;
}


void
app::ArgvReceived(int32 argc, char** argv)
{
	// The files of this start, or of a later one that handed its command
	// line over; relative names are taken from where that start ran.
	const char* folder = NULL;
	if (CurrentMessage() != NULL)
		CurrentMessage()->FindString("cwd", &folder);

	BMessage refs = CommandLineRefs(ParseCommandLine(argc, argv), folder);
	if (refs.HasRef("refs"))
		PostMessage(&refs);
}
