// vesperin-log on a settings folder of log files made for it: the filters,
// the listing, and one clear line with exit status 1 for a damaged log.

#include <app/Message.h>
#include <support/DataIO.h>
#include <support/TypeConstants.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const char* kTool = VESPERIN_LOG_TOOL;


// Each test gets its own fixture object and so its own temporary home: logs are written there
// first, then Run starts the tool on them, and no test sees another's files.
class LogToolTest : public testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
		// to a literal.
		char folder[] = "/tmp/vesperin-log-tool-XXXXXX";
		fHome = mkdtemp(folder);
		system(("mkdir -p '" + Settings() + "'").c_str());
	}

	void TearDown() override { system(("rm -rf '" + fHome + "'").c_str()); }

	// Run points HOME and XDG_CONFIG_HOME at fHome, so this path has to stay the one the tool
	// derives from them.
	std::string Settings() const { return fHome + "/Oakhollow/Vesperin"; }

	void Write(const std::string& leaf, const std::string& content)
	{
		// The temporary stream is closed at the end of this statement, so the content is on file
		// before a following Run.
		std::ofstream(Settings() + "/" + leaf, std::ios::binary) << content;
	}

	// Builds a log as a flattened BMessage with one raw "SysMsg" item per entry, without a
	// terminating NUL; the false marks the items as varying in length. An empty list gives a valid
	// message without that field.
	void WriteLog(const std::string& leaf, const std::vector<std::string>& entries)
	{
		BMessage log;
		for (const std::string& entry : entries)
			log.AddData("SysMsg", B_RAW_TYPE, entry.data(), entry.size(), false);
		BMallocIO bytes;
		log.Flatten(&bytes);
		Write(leaf, std::string(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength()));
	}

	// Standard output and, behind it, the exit status.
	std::pair<std::string, int> Run(const std::string& arguments, std::string* errors = NULL)
	{
		std::string errorFile = fHome + "/errors";
		// The arguments go to the shell unquoted, so "--severity err 1" arrives as three words.
		// The redirection empties the error file on each run.
		std::string command = "HOME='" + fHome + "' XDG_CONFIG_HOME='" + fHome + "' " + kTool
			+ " " + arguments + " 2>'" + errorFile + "'";
		FILE* pipe = popen(command.c_str(), "r");
		std::string output;
		char buffer[4096];
		size_t read;
		while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			output.append(buffer, read);
		// Waits for the tool to end, so the error file is complete when it is read below.
		int status = pclose(pipe);
		if (errors != NULL) {
			std::ifstream file(errorFile);
			errors->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
		}
		// A tool ended by a signal gives -1, which matches no expected status.
		return { output, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
	}

	std::string	fHome;
};


size_t
CountLines(const std::string& text)
{
	// Counts newline characters, so a last line without one is not counted.
	size_t lines = 0;
	for (char c : text)
		lines += c == '\n';
	return lines;
}

}	// namespace


TEST_F(LogToolTest, FiltersChooseTheEntries)
{
	// A priority is facility * 8 + severity: 27 is 3 * 8 + 3 (daemon, err), 30 is daemon and info,
	// 163 is 20 * 8 + 3 (local4, err). That makes three entries of err and three of daemon;
	// filters given together must all match.
	WriteLog("Quillrec0001", {
		"<27>Oct 11 22:14:15 gateway sshd: failed password",
		"<30>Oct 11 22:14:16 gateway cron: job done",
		"<163>Oct 11 22:14:17 printer lpd: paper jam",
		"<27>Oct 11 22:14:18 mail postfix: bounce",
	});
	const struct {
		const char* filters;
		size_t lines;
	} kCases[] = {
		{ "", 4 },
		{ "--severity err", 3 },
		{ "--severity 3", 3 },
		{ "--severity info", 1 },
		{ "--facility daemon", 3 },
		{ "--facility local4 --severity err", 1 },
		{ "--origin gateway", 2 },
		{ "--process cron", 1 },
		{ "--grep jam", 1 },
		{ "--origin gateway --severity err", 1 },
		{ "--grep nothing-like-it", 0 },
	};
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.filters);
		auto [output, status] = Run(std::string("print ") + testCase.filters + " 1");
		EXPECT_EQ(status, 0);
		EXPECT_EQ(CountLines(output), testCase.lines) << output;
	}
}


TEST_F(LogToolTest, ADamagedLogIsOneClearLineAndExitStatusOne)
{
	std::string valid;
	{
		BMessage log;
		// 26 is the length of the text without its NUL, as WriteLog stores entries.
		log.AddData("SysMsg", B_RAW_TYPE, "<13>Oct 11 22:14:15 a b: c", 26, false);
		BMallocIO bytes;
		log.Flatten(&bytes);
		valid.assign(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength());
	}
	BMessage otherType;
	// The right field name with a string type instead of B_RAW_TYPE: the message itself
	// unflattens, but its entries do not count as a log's.
	otherType.AddString("SysMsg", "text");
	BMallocIO otherBytes;
	otherType.Flatten(&otherBytes);

	const struct {
		const char* name;
		std::string content;
	} kCases[] = {
		{ "cut short", valid.substr(0, valid.size() - 3) },
		{ "random bytes", "\x01\x02 not a log at all" },
		{ "entries of another type", std::string(static_cast<const char*>(otherBytes.Buffer()),
			otherBytes.BufferLength()) },
	};
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		Write("Quillrec0002", testCase.content);
		for (const char* command : { "print 2", "export --json 2", "export --csv 2" }) {
			std::string errors;
			auto [output, status] = Run(command, &errors);
			EXPECT_EQ(status, 1) << command;
			// Standard output stays empty, so a reader of the JSON or CSV never gets half an
			// export.
			EXPECT_EQ(output, "") << command;
			EXPECT_EQ(CountLines(errors), 1u) << errors;
			EXPECT_NE(errors.find("Quillrec0002: not a readable log"), std::string::npos)
				<< errors;
		}
	}

	// No log 9 was written; a missing log also gives status 1, and the error names the file looked
	// for.
	std::string errors;
	EXPECT_EQ(Run("print 9", &errors).second, 1);
	EXPECT_NE(errors.find("Quillrec0009"), std::string::npos) << errors;
}


TEST_F(LogToolTest, ListShowsEveryNumberedLog)
{
	WriteLog("Quillrec0001", { "<13>Oct 11 22:14:15 a b: first", "<13>Oct 12 08:00:00 a b: last" });
	WriteLog("Quillrec0003", {});
	Write("Quillrec0001.damaged-20261224-120000", "set aside, not a numbered log");
	Write("notes", "not a log");

	auto [output, status] = Run("list");
	EXPECT_EQ(status, 0) << output;
	// Two numbered logs give three lines in all, which leaves no line for the set-aside file or
	// the notes.
	EXPECT_EQ(CountLines(output), 3u) << output;
	// The times of the first and the last entry of log 1, side by side.
	EXPECT_NE(output.find("Oct 11 22:14:15  Oct 12 08:00:00"), std::string::npos) << output;
	EXPECT_EQ(output.find("damaged"), std::string::npos) << output;

	Write("Quillrec0004", "damaged");
	// One damaged log turns the status to 1, but here the complaint is part of the listing on
	// standard output, not on standard error as with print.
	std::tie(output, status) = Run("list");
	EXPECT_EQ(status, 1);
	EXPECT_NE(output.find("not a readable log"), std::string::npos) << output;
}


TEST_F(LogToolTest, TheCommandLine)
{
	// No log exists in this test, so a 2 where a number is given shows that the command line is
	// refused before the log is looked for; a missing log would give 1.
	const struct {
		const char* arguments;
		int status;
	} kCases[] = {
		{ "--help", 0 },
		{ "print --help", 0 },
		{ "", 2 },
		{ "frobnicate", 2 },
		{ "print", 2 },
		{ "print --severity loud 1", 2 },
		{ "print --bogus 1", 2 },
		{ "export 1", 2 },
		{ "print 1 2", 2 },
	};
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.arguments);
		EXPECT_EQ(Run(testCase.arguments).second, testCase.status);
	}
}


// The names are the settings folder's; a folder without a strings file
// (read by someone the program never ran as) gets the shipped ones.
TEST_F(LogToolTest, FieldsCarryTheNamesOfTheStringsFile)
{
	WriteLog("Quillrec0001", { "<27>Oct 11 22:14:15 gateway sshd: failed password" });
	// The blank before "failed" belongs to the text: the process ends at the colon and what
	// follows is kept as it is.
	const std::string kFields = "\tgateway\tsshd\t failed password\n";

	EXPECT_EQ(Run("print 1").first, "Oct 11 22:14:15\tSystem daemons\tError" + kFields);

	// Priority 27 is facility 3 and severity 3, hence FAC03 and SEV03. The file is written only
	// after the first run, which needs the folder without it.
	Write("Vesperin.strings", "[LANG01]\nFAC03=Dienste\nSEV03=Fehler\n");
	EXPECT_EQ(Run("print 1").first, "Oct 11 22:14:15\tDienste\tFehler" + kFields);
}
