/*
 * Checks how a command line becomes an action, a port, a list of files and an error text, and how
 * those files then reach the application as refs. Arguments go through Parse(), which puts the
 * program name in front, so the tests give only what follows it. One test compares a table of
 * cases field by field. The other builds real files under /tmp, since relative names depend on a
 * start folder and readability depends on the disk. It changes the working directory of the whole
 * process and has to restore it.
 */
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <core/CommandLine.h>
#include <storage/Entry.h>
#include <storage/Path.h>


namespace {

CommandLine
Parse(const std::vector<const char*>& arguments)
{
	std::vector<const char*> argv = { "Vesperin" };
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	// No NULL follows the last argument here, so the parser has to stop at the count, as when
	// "--port" comes last without a value.
	return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}


struct ParseCase {
	std::vector<const char*>	arguments;
	CommandLine::Action			action;
	// For kUsageError the port and the files are not compared; those rows just fill in 514 and an
	// empty list.
	unsigned short				port;
	std::vector<std::string>	files;
	const char*					error;
};


// Ports 1 and 65535 are the accepted ends, 0 and 65536 the nearest refused values. After "--" even
// "--port" is a file name, and a bad port wins over an earlier "-h".
const ParseCase kCases[] = {
	{ {}, CommandLine::kRun, 514, {}, "" },
	{ { "--port", "5514" }, CommandLine::kRun, 5514, {}, "" },
	{ { "--port=65535", "a.log" }, CommandLine::kRun, 65535, { "a.log" }, "" },
	{ { "a.log", "--port", "1", "b.log" }, CommandLine::kRun, 1, { "a.log", "b.log" }, "" },
	{ { "--", "--port", "-" }, CommandLine::kRun, 514, { "--port", "-" }, "" },
	{ { "-" }, CommandLine::kRun, 514, { "-" }, "" },
	{ { "--help" }, CommandLine::kHelp, 514, {}, "" },
	{ { "-h", "--port", "x" }, CommandLine::kUsageError, 514, {},
		"--port takes a number from 1 to 65535, not 'x'" },
	{ { "--version", "--help" }, CommandLine::kHelp, 514, {}, "" },
	{ { "--version" }, CommandLine::kVersion, 514, {}, "" },
	{ { "--port" }, CommandLine::kUsageError, 514, {}, "--port needs a port number" },
	{ { "--port", "0" }, CommandLine::kUsageError, 514, {},
		"--port takes a number from 1 to 65535, not '0'" },
	{ { "--port", "65536" }, CommandLine::kUsageError, 514, {},
		"--port takes a number from 1 to 65535, not '65536'" },
	{ { "--port", "-5" }, CommandLine::kUsageError, 514, {},
		"--port takes a number from 1 to 65535, not '-5'" },
	{ { "--port=514x" }, CommandLine::kUsageError, 514, {},
		"--port takes a number from 1 to 65535, not '514x'" },
	{ { "--verbose" }, CommandLine::kUsageError, 514, {}, "unknown option '--verbose'" },
	{ { "a.log", "-x" }, CommandLine::kUsageError, 514, {}, "unknown option '-x'" },
};

}	// namespace


TEST(CommandLine, OptionsAndFiles)
{
	for (const ParseCase& expected : kCases) {
		std::string shown;
		for (const char* argument : expected.arguments)
			shown += std::string(" ") + argument;
		SCOPED_TRACE("Vesperin" + shown);

		CommandLine line = Parse(expected.arguments);
		EXPECT_EQ(line.action, expected.action);
		EXPECT_EQ(line.error, expected.error);
		if (expected.action == CommandLine::kUsageError)
			continue;
		EXPECT_EQ(line.port, expected.port);
		EXPECT_EQ(line.files, expected.files);
	}
}


TEST(CommandLine, FilesBecomeRefsFromTheFolderTheStartRanIn)
{
	// mkdtemp() writes the final name over the X's, so this must be a writable array.
	char folder[] = "/tmp/vesperin-command-line-XXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	std::string logs = std::string(folder) + "/logs";
	std::string command = "mkdir -p " + logs + " && touch " + logs + "/Quillrec0003 "
		+ folder + "/elsewhere";
	ASSERT_EQ(system(command.c_str()), 0);

	std::string absolute = std::string(folder) + "/elsewhere";
	CommandLine line = Parse({ "Quillrec0003", "../elsewhere", absolute.c_str() });
	// The process is not in the logs folder yet, so the relative names can only resolve through
	// the folder passed here.
	BMessage refs = CommandLineRefs(line, logs.c_str());
	EXPECT_EQ(refs.what, static_cast<uint32>(B_REFS_RECEIVED));

	std::vector<std::string> paths;
	entry_ref ref;
	for (int32 i = 0; refs.FindRef("refs", i, &ref) == B_OK; i++)
		paths.push_back(BPath(&ref).Path());
	// From the logs folder "../elsewhere" is the same file as the absolute path, so it is expected
	// twice: order and duplicates are kept.
	std::vector<std::string> expected = { logs + "/Quillrec0003", absolute, absolute };
	EXPECT_EQ(paths, expected);

	// Checked where the program is started.
	char started[PATH_MAX];
	// Remembered before the chdir(), so that later tests in this process run where they started.
	ASSERT_NE(getcwd(started, sizeof(started)), nullptr);
	ASSERT_EQ(chdir(logs.c_str()), 0);
	std::string error;
	EXPECT_TRUE(FilesReadable(line, &error)) << error;
	EXPECT_FALSE(FilesReadable(Parse({ "Quillrec0003", "missing" }), &error));
	EXPECT_EQ(error, "cannot open 'missing': No such file or directory");
	EXPECT_FALSE(FilesReadable(Parse({ "." }), &error));
	EXPECT_EQ(error, "cannot open '.': Is a directory");
	ASSERT_EQ(chdir(started), 0);

	command = std::string("rm -rf ") + folder;
	system(command.c_str());
}
