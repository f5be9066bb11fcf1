// The collector end to end, in a network namespace of its own: syslog
// messages from util-linux logger become rows with the names a user reads,
// in the application object on the offscreen server and in the real
// program, which ends cleanly on SIGTERM and leaves its log behind.

#include "Program.h"
#include "fixture/Outside.h"

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <kernel/OS.h>
#include <support/TypeConstants.h>
#include <syslog/HeaderSource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace app_host;

namespace {

void
Logger(const std::string& options, const std::string& text)
{
	std::string command = "logger --udp --server 127.0.0.1 --port 514 --rfc3164 " + options
		+ " '" + text + "'";
	ASSERT_EQ(system(command.c_str()), 0) << command;
}


struct LoggerCase {
	const char*	options;
	const char*	facility;
	const char*	severity;
	const char*	process;
};

// Names as the shipped strings file gives them in its first language.
const LoggerCase kMessages[] = {
	{ "-t backup", "User", "Notice", "backup" },
	{ "-t sshd -p auth.warning", "Security/authorization", "Warning", "sshd" },
	{ "-t cron -p local3.err", "Local use 3", "Error", "cron" },
	{ "-t postfix -p mail.crit", "Mail", "Critical", "postfix" },
	{ "-t ntpd -p daemon.info", "System daemons", "Informational", "ntpd" },
};


class CollectorTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }
};

}	// namespace


TEST_F(CollectorTest, LoggerMessagesBecomeRows)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	ASSERT_TRUE(WaitFor(SyslogPortBound));

	for (const LoggerCase& message : kMessages)
		Logger(message.options, std::string("nightly run of ") + message.process);
	ASSERT_TRUE(WaitFor([&] {
		return CountRows(application) == static_cast<int32>(std::size(kMessages));
	})) << CountRows(application);

	std::vector<RowTexts> rows = Rows(application);
	for (size_t i = 0; i < rows.size(); i++) {
		SCOPED_TRACE(kMessages[i].options);
		EXPECT_EQ(rows[i].facility, kMessages[i].facility);
		EXPECT_EQ(rows[i].severity, kMessages[i].severity);
		EXPECT_EQ(rows[i].origin, ShortHostName());
		EXPECT_EQ(rows[i].process, kMessages[i].process);
		EXPECT_EQ(rows[i].message, std::string(" nightly run of ") + kMessages[i].process);
		EXPECT_EQ(rows[i].timestamp.size(), 15u) << rows[i].timestamp;
	}
	EXPECT_EQ(CountEntries(application), static_cast<int32>(std::size(kMessages)));
}


TEST_F(CollectorTest, TheProgramReceivesAndEndsCleanlyOnSigterm)
{
	Program program;
	std::string settings = program.SettingsFolder();
	pid_t running = program.Start();

	ASSERT_TRUE(WaitFor(SyslogPortBound));
	// The tenth message writes the log file (with those read together with
	// it), so it shows that all arrived.
	const int kCount = 12;
	for (int i = 0; i < kCount; i++)
		Logger("-t e2e -p user.notice", "message " + std::to_string(i));
	ASSERT_TRUE(WaitFor([&] { return LogFileEntries(settings + "/Quillrec0001").size() >= 10; }));
	snooze(200000);

	ASSERT_EQ(program.Stop(running), 0);

	// Shut-down wrote the whole log and the settings.
	std::vector<std::string> entries = LogFileEntries(settings + "/Quillrec0001");
	ASSERT_EQ(entries.size(), static_cast<size_t>(kCount));
	for (int i = 0; i < kCount; i++) {
		EXPECT_NE(entries[i].find(" e2e: message " + std::to_string(i)), std::string::npos)
			<< entries[i];
	}
	BMessage stored;
	std::string bytes = ReadFile(settings + "/Vesperin.settings");
	ASSERT_EQ(stored.Unflatten(bytes.data(), bytes.size()), B_OK);
	EXPECT_TRUE(stored.HasString("Lang"));
	EXPECT_TRUE(FileExists(settings + "/Vesperin.strings"));
}
