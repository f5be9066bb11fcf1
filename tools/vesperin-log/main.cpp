// vesperin-log: the stored logs of Vesperin without its window.
//
//	vesperin-log list
//	vesperin-log print [--raw] [FILTERS] FILE|NUMBER
//	vesperin-log export --json|--csv [FILTERS] FILE|NUMBER
//	vesperin-log follow [--raw] [FILTERS] [FILE|NUMBER]
//
// Entries are cut into their six fields exactly as the window cuts them.
// Every text is printed escaped, so that a message cannot drive the
// terminal. A file that is not a log gives one line and exit status 1.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include <config/StringsFile.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <syslog/DatagramFields.h>
#include <syslog/SyslogDefs.h>

#include "Escaping.h"
#include "StoredLog.h"


namespace {

const char* kUsage =
	"Usage: vesperin-log COMMAND [OPTIONS]\n"
	"\n"
	"Reads the logs that Vesperin stores in its settings folder.\n"
	"\n"
	"Commands:\n"
	"  list                       the log files: number, entries, size, first and\n"
	"                             last timestamp; * marks the current log\n"
	"  print [--raw] LOG          the entries as six tab-separated fields (timestamp,\n"
	"                             facility, severity, origin, process, message), or\n"
	"                             as stored with --raw\n"
	"  export --json|--csv LOG    the entries as JSON lines or as CSV with a header\n"
	"  follow [--raw] [LOG]       the entries, then each new one as Vesperin stores\n"
	"                             it, until interrupted; the current log by default\n"
	"\n"
	"LOG is a log number (1 means Quillrec0001 in the settings folder) or a file.\n"
	"\n"
	"Filters of print, export and follow (all given must match):\n"
	"  --severity S     severity number (0-7), keyword (err, warning, ...) or name\n"
	"  --facility F     facility number (0-23), keyword (daemon, local3, ...) or name\n"
	"  --origin HOST    origin host, exactly\n"
	"  --process TAG    process, exactly\n"
	"  --grep TEXT      entries whose stored text holds TEXT\n"
	"\n"
	"Control characters, escape sequences and bytes that are not UTF-8 are\n"
	"printed escaped (\\x1b, \\n, ...). Exit status 0, or 1 on an error (a log\n"
	"that is missing or damaged), or 2 for a wrong command line.\n";

// The position in the table is the syslog severity code, and ParseCode() answers that position, so
// the order must stay.
const char* kSeverityKeywords[] = {
	"emerg", "alert", "crit", "err", "warning", "notice", "info", "debug"
};
// Ordered by facility code in the same way, from 0 to 23.
const char* kFacilityKeywords[] = {
	"kern", "user", "mail", "daemon", "auth", "syslog", "lpr", "news", "uucp", "cron",
	"authpriv", "ftp", "ntp", "audit", "logalert", "clock", "local0", "local1", "local2",
	"local3", "local4", "local5", "local6", "local7"
};
// In microseconds: Follow() looks at the file four times a second.
const useconds_t kFollowInterval = 250000;


// What the command line asks for; -1 and NULL mean that a filter was not given. The strings point
// into argv and are not owned.
struct Filters {
	int			severity = -1;
	int			facility = -1;
	const char*	origin = NULL;
	const char*	process = NULL;
	const char*	grep = NULL;
};

enum OutputForm { kFields, kRaw, kJson, kCsv };


// The names come from the settings folder's strings file, as the window's
// do. Whoever reads a folder the program never ran in as them (an
// administrator reading a service's logs by path) has none there, so the
// strings file shipped inside the tool stands in.
class Reader {
public:
	Reader()
		:
		fStrings(new StringsFile((SettingsFolderPath() + "/Vesperin.strings").c_str()))
	{
		// The fallback may put another object into fStrings, so the language is set only after it.
		// If the shipped strings cannot be had either, the first object stays and the names are
		// whatever it answers.
		if (fStrings->InitCheck() != B_OK)
			_UseShippedStrings();
		fStrings->SetLanguage(SettingsLanguage().c_str());
	}

	std::string FacilityName(int facility) const
		{ return fStrings->FacilityName(facility).String(); }
	std::string SeverityName(int severity) const
		{ return fStrings->SeverityName(severity).String(); }

private:
	// Read through a memory file: the strings file reads from a path.
	void _UseShippedStrings()
	{
		// The running program's own file, which carries the strings as a resource.
		BFile self("/proc/self/exe", B_READ_ONLY);
		BResources resources(&self);
		size_t size = 0;
		const void* shipped = resources.LoadResource(kStringsResourceType,
			kStringsResourceName, &size);
		// An anonymous file in memory: nothing is written to disk, and it vanishes with its last
		// reference.
		int file = memfd_create("Vesperin.strings", MFD_CLOEXEC);
		if (shipped == NULL || file < 0) {
			if (file >= 0)
				close(file);
			return;
		}
		// After a short write the strings would be incomplete, so fStrings is then left as it was.
		if (write(file, shipped, size) == static_cast<ssize_t>(size)) {
			// This path names the file only while the descriptor is open, so close() has to come
			// after the constructor.
			std::string path = "/proc/self/fd/" + std::to_string(file);
			fStrings = std::make_unique<StringsFile>(path.c_str());
		}
		close(file);
	}

	std::unique_ptr<StringsFile> fStrings;
};


// Escapes what, usually a path from the command line, but prints problem as it is, so callers pass
// only fixed or system texts there. The answer is the exit status for an error.
int
Fail(const std::string& what, const std::string& problem)
{
	fprintf(stderr, "vesperin-log: %s: %s\n", TerminalText(what).c_str(), problem.c_str());
	return 1;
}


// Prints problem unescaped; callers run unknown words of the command line through TerminalText()
// first. The answer is the exit status for a wrong command line.
int
Usage(const char* problem)
{
	fprintf(stderr, "vesperin-log: %s\nTry 'vesperin-log --help'.\n", problem);
	return 2;
}


// A number up to limit, one of the keywords, or the name the strings file
// gives; -1 when it is none of them.
int
ParseCode(const char* text, const char* const* keywords, int count,
	const Reader& reader, bool severity)
{
	char* end;
	long number = strtol(text, &end, 10);
	// An empty text also leaves end at its terminator and would pass as 0 without the first test.
	// Whatever is a number as a whole is judged by range alone: for a severity "3" gives 3, and
	// "8" gives -1 without a look at the names.
	if (*text != '\0' && *end == '\0')
		return number >= 0 && number < (severity ? 8 : 24) ? static_cast<int>(number) : -1;
	for (int code = 0; code < count; code++) {
		std::string name = severity ? reader.SeverityName(code) : reader.FacilityName(code);
		// Case does not matter, so "ERR" gives 3. A code without a name is passed over, or an
		// empty argument would match it.
		if (strcasecmp(text, keywords[code]) == 0
			|| (!name.empty() && strcasecmp(text, name.c_str()) == 0)) {
			return code;
		}
	}
	return -1;
}


bool
Matches(const Filters& filters, const std::string& entry, const DatagramFields& fields)
{
	// A filter that was not given is tested first, which also keeps NULL away from strcmp() and
	// find(). The grep text is looked for in the stored bytes, header included, not in the escaped
	// form that gets printed.
	return (filters.severity < 0 || fields.severity == filters.severity)
		&& (filters.facility < 0 || fields.facility == filters.facility)
		&& (filters.origin == NULL || strcmp(fields.origin, filters.origin) == 0)
		&& (filters.process == NULL || strcmp(fields.process, filters.process) == 0)
		&& (filters.grep == NULL || entry.find(filters.grep) != std::string::npos);
}


// Writes one entry as one line. Each text is escaped by itself, so a tab or line break inside a
// message comes out as \t or \n and cannot add a column or a row.
void
PrintEntry(OutputForm form, size_t index, const std::string& entry,
	const DatagramFields& fields, const Reader& reader)
{
	std::string facility = reader.FacilityName(fields.facility);
	std::string severity = reader.SeverityName(fields.severity);
	switch (form) {
		case kRaw:
			printf("%s\n", TerminalText(entry).c_str());
			break;
		case kFields:
			printf("%s\t%s\t%s\t%s\t%s\t%s\n", TerminalText(fields.timestamp).c_str(),
				TerminalText(facility).c_str(), TerminalText(severity).c_str(),
				TerminalText(fields.origin).c_str(), TerminalText(fields.process).c_str(),
				TerminalText(fields.message).c_str());
			break;
		case kJson:
			// Numbers go out bare and texts through JsonString(), which brings its own quotes;
			// that is why the format has none around %s.
			printf("{\"index\":%zu,\"timestamp\":%s,\"facility\":%d,\"facility_name\":%s,"
				"\"severity\":%d,\"severity_name\":%s,\"origin\":%s,\"process\":%s,"
				"\"message\":%s,\"raw\":%s}\n", index, JsonString(fields.timestamp).c_str(),
				fields.facility, JsonString(facility).c_str(), fields.severity,
				JsonString(severity).c_str(), JsonString(fields.origin).c_str(),
				JsonString(fields.process).c_str(), JsonString(fields.message).c_str(),
				JsonString(entry).c_str());
			break;
		case kCsv:
			// The column order has to match the header line that Print() writes.
			printf("%zu,%s,%d,%s,%d,%s,%s,%s,%s,%s\n", index,
				CsvField(fields.timestamp).c_str(), fields.facility, CsvField(facility).c_str(),
				fields.severity, CsvField(severity).c_str(), CsvField(fields.origin).c_str(),
				CsvField(fields.process).c_str(), CsvField(fields.message).c_str(),
				CsvField(entry).c_str());
			break;
	}
}


// Prints the matching entries from position from on; Follow() uses this to print just what is new.
// The index given out is the place in the log, so filters leave gaps: if only the first and fourth
// entries match, the indices are 0 and 3.
void
PrintEntries(OutputForm form, const Filters& filters, const std::vector<std::string>& entries,
	size_t from, const Reader& reader)
{
	for (size_t index = from; index < entries.size(); index++) {
		DatagramFields fields;
		// Cut before the filters run, because four of the five compare fields.
		CutStoredText(entries[index].data(), entries[index].size(), &fields);
		if (Matches(filters, entries[index], fields))
			PrintEntry(form, index, entries[index], fields, reader);
	}
	// Output into a pipe is buffered in blocks; without the flush a reader of follow would wait
	// for entries already printed.
	fflush(stdout);
}


// Digits only, no sign and no blanks; an empty text is not a number.
bool
IsNumber(const char* text)
{
	if (*text == '\0')
		return false;
	for (; *text != '\0'; text++) {
		if (*text < '0' || *text > '9')
			return false;
	}
	return true;
}


// Digits always mean a log number, so a file whose name is all digits has to be given with a
// folder, as in ./12.
std::string
LogPath(const char* log)
{
	return IsNumber(log) ? LogPathOf(static_cast<int32>(strtol(log, NULL, 10))) : log;
}


// Prints one row for each numbered log. An unreadable one gets a dash for its count and the reason
// in place of the timestamps; the listing goes on, but the exit status becomes 1.
int
List()
{
	int32 active = ActiveLogNumber();
	int status = 0;
	printf("   NUMBER  ENTRIES        BYTES  FIRST            LAST\n");
	for (const LogFileInfo& file : ListLogFiles()) {
		std::vector<std::string> entries;
		std::string problem;
		struct stat info;
		// A file that cannot be examined is shown with 0 bytes.
		long long bytes = stat(file.path.c_str(), &info) == 0 ? info.st_size : 0;
		char mark = file.number == active ? '*' : ' ';
		if (!ReadStoredLog(file.path, &entries, &problem)) {
			printf("%c %7ld  %7s  %11lld  %s\n", mark, static_cast<long>(file.number), "-",
				bytes, problem.c_str());
			status = 1;
			continue;
		}
		DatagramFields first, last;
		// An empty log has no front() or back(); its two timestamp columns show a dash instead.
		if (!entries.empty()) {
			CutStoredText(entries.front().data(), entries.front().size(), &first);
			CutStoredText(entries.back().data(), entries.back().size(), &last);
		}
		printf("%c %7ld  %7zu  %11lld  %-15s  %s\n", mark, static_cast<long>(file.number),
			entries.size(), bytes, entries.empty() ? "-" : TerminalText(first.timestamp).c_str(),
			entries.empty() ? "-" : TerminalText(last.timestamp).c_str());
	}
	fflush(stdout);
	return status;
}


int
Print(OutputForm form, const Filters& filters, const char* log, const Reader& reader)
{
	std::string path = LogPath(log);
	std::vector<std::string> entries;
	std::string problem;
	if (!ReadStoredLog(path, &entries, &problem))
		return Fail(path, problem);
	// Written only once the log has been read, so a failed export leaves standard output empty.
	if (form == kCsv) {
		printf("index,timestamp,facility,facility_name,severity,severity_name,origin,process,"
			"message,raw\n");
	}
	PrintEntries(form, filters, entries, 0, reader);
	return 0;
}


// Reads the log again whenever its file changes. A log that holds fewer
// entries than were printed has been started over; a numbered log whose
// next number appears has been followed by a new file, which is taken up.
int
Follow(OutputForm form, const Filters& filters, const char* log, const Reader& reader)
{
	// Only a log known by number has a successor to go on to; a file given by path is followed for
	// good.
	bool numbered = log == NULL || IsNumber(log);
	int32 number = log == NULL ? ActiveLogNumber() : static_cast<int32>(strtol(log, NULL, 10));
	std::string path = numbered ? LogPathOf(number) : log;

	// Counts the entries of the current file that were dealt with, including those the filters
	// held back, so it serves as the position to go on from.
	size_t printed = 0;
	struct timespec seen = {};
	// No file has this size, so the first pass reads the log whatever its time stamp is.
	off_t seenSize = -1;
	bool problemSaid = false;
	for (;;) {
		struct stat info;
		// The nanoseconds tell apart two writes within one second that leave the size unchanged. A
		// file that is absent for the moment is simply tried again on the next round.
		if (stat(path.c_str(), &info) == 0
			&& (info.st_size != seenSize || info.st_mtim.tv_sec != seen.tv_sec
				|| info.st_mtim.tv_nsec != seen.tv_nsec)) {
			// Noted from before the read: a write that comes in between differs from these values
			// on the next round and causes another read, while printed keeps old entries from
			// appearing twice.
			seenSize = info.st_size;
			seen = info.st_mtim;
			std::vector<std::string> entries;
			std::string problem;
			if (ReadStoredLog(path, &entries, &problem)) {
				problemSaid = false;
				// With 50 entries printed and 3 in the file now, the count goes back to 0 and all
				// 3 are printed.
				if (entries.size() < printed) {
					fprintf(stderr, "vesperin-log: %s was started over\n",
						TerminalText(path).c_str());
					printed = 0;
				}
				PrintEntries(form, filters, entries, printed, reader);
				printed = entries.size();
			} else if (!problemSaid) {
				// Vesperin replaces a file in one step; this one is not a log.
				Fail(path, problem);
				// Said once until a read succeeds again, not at each change of a file that stays
				// unreadable.
				problemSaid = true;
			}
		}

		// Looked at after the current file was read, so entries found there come out before the
		// switch. The continue skips the pause: starting at 3 with 4 and 5 present, all three are
		// printed in turn without waiting.
		if (numbered && access(LogPathOf(number + 1).c_str(), F_OK) == 0) {
			number++;
			path = LogPathOf(number);
			fprintf(stderr, "vesperin-log: going on with %s\n", path.c_str());
			printed = 0;
			// Makes the new file count as changed, even if its size and time equal those of the
			// old one.
			seenSize = -1;
			continue;
		}
		usleep(kFollowInterval);
	}
}

}	// namespace


int
main(int argc, char** argv)
{
	// The command is checked before the Reader is made, so help and a wrong command are answered
	// without reading settings or strings.
	if (argc < 2)
		return Usage("a command is missing");
	const char* command = argv[1];
	if (strcmp(command, "--help") == 0 || strcmp(command, "-h") == 0
		|| strcmp(command, "help") == 0) {
		fputs(kUsage, stdout);
		return 0;
	}

	bool list = strcmp(command, "list") == 0;
	bool print = strcmp(command, "print") == 0;
	bool exporting = strcmp(command, "export") == 0;
	bool follow = strcmp(command, "follow") == 0;
	if (!list && !print && !exporting && !follow)
		return Usage((std::string("unknown command ") + TerminalText(command)).c_str());

	// Needed while the options are parsed, since --severity and --facility also accept the names
	// it knows.
	Reader reader;
	Filters filters;
	// For export this is only a start value; formChosen makes sure that --json or --csv was really
	// given.
	OutputForm form = exporting ? kJson : kFields;
	bool formChosen = false;
	const char* log = NULL;
	for (int i = 2; i < argc; i++) {
		const char* argument = argv[i];
		bool takesValue = strcmp(argument, "--severity") == 0
			|| strcmp(argument, "--facility") == 0 || strcmp(argument, "--origin") == 0
			|| strcmp(argument, "--process") == 0 || strcmp(argument, "--grep") == 0;
		if (strcmp(argument, "--help") == 0) {
			fputs(kUsage, stdout);
			return 0;
		} else if (list) {
			return Usage("list takes no arguments");
		} else if (takesValue) {
			if (i + 1 >= argc)
				return Usage((std::string(argument) + " needs a value").c_str());
			// The next argument is taken whatever it looks like: --grep --raw searches for the
			// text "--raw". A filter given twice keeps the last value.
			const char* value = argv[++i];
			if (strcmp(argument, "--severity") == 0) {
				filters.severity = ParseCode(value, kSeverityKeywords, 8, reader, true);
				if (filters.severity < 0)
					return Usage("--severity takes 0 to 7, a keyword or a name");
			} else if (strcmp(argument, "--facility") == 0) {
				filters.facility = ParseCode(value, kFacilityKeywords, 24, reader, false);
				if (filters.facility < 0)
					return Usage("--facility takes 0 to 23, a keyword or a name");
			} else if (strcmp(argument, "--origin") == 0)
				filters.origin = value;
			else if (strcmp(argument, "--process") == 0)
				filters.process = value;
			else
				filters.grep = value;
		} else if (strcmp(argument, "--raw") == 0 && !exporting) {
			form = kRaw;
		} else if ((strcmp(argument, "--json") == 0 || strcmp(argument, "--csv") == 0)
			&& exporting) {
			form = strcmp(argument, "--json") == 0 ? kJson : kCsv;
			formChosen = true;
		} else if (argument[0] == '-' && argument[1] != '\0') {
			// A lone "-" is not an option here and is taken as the name of a log.
			return Usage((std::string("unknown option ") + TerminalText(argument)).c_str());
		} else if (log == NULL) {
			log = argument;
		} else
			return Usage("only one log at a time");
	}

	if (list)
		return List();
	if (exporting && !formChosen)
		return Usage("export needs --json or --csv");
	// Comes before the check for a missing log, because follow takes the current one when none is
	// named.
	if (follow)
		return Follow(form, filters, log, reader);
	if (log == NULL)
		return Usage("which log? Give its number or a file");
	return Print(form, filters, log, reader);
}
