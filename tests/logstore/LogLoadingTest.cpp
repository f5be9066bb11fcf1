// Loading stored logs: the cases of the start-up load and of a file the
// user opens, the current log that does not read as a log, and the first
// flush after a load.

#include <logstore/LogStoreReading.h>

#include <app/Application.h>
#include <columnlistview/ColumnListView.h>
#include <logstore/EntryRow.h>
#include <logstore/NoticeWindow.h>
#include <syslog/Normalization.h>
#include <syslog/Parser.h>
#include <syslog/SyslogDefs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

using namespace app_host;

namespace {

// Flattened settings holding just the ActiveLog number. Written from the callback given to Start,
// they are on disk before the program looks for the log to load.
std::string
SettingsWithActiveLog(int32 number)
{
	BMessage settings;
	settings.AddInt32("ActiveLog", number);
	return Flattened(settings);
}


// The leaves of the settings folder that begin with prefix.
std::vector<std::string>
FilesStartingWith(const std::string& prefix)
{
	std::vector<std::string> found;
	DIR* folder = opendir(SettingsFolder().c_str());
	// A settings folder that cannot be opened gives the same empty list as one without a match, so
	// a caller has to check the count before it takes an element.
	if (folder == NULL)
		return found;
	while (struct dirent* entry = readdir(folder)) {
		if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
			found.push_back(entry->d_name);
	}
	closedir(folder);
	return found;
}


// Asks the application for its windows by index until WindowAt gives NULL, and counts those whose
// real type is NoticeWindow.
int32
CountNotices()
{
	int32 count = 0;
	for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
		if (dynamic_cast<NoticeWindow*>(window) != NULL)
			count++;
	}
	return count;
}


// Tells whether a file was kept or replaced under the same path: appending keeps the inode number,
// renaming a new file over the old one changes it. Gives 0 when stat fails, so two missing files
// compare as equal.
ino_t
InodeOf(const std::string& path)
{
	struct stat status;
	return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}


// What the program prints on the console while it lives.
class ConsoleCapture {
public:
	// Points descriptor 2 at a temporary file. The object has to exist before Start for messages
	// of the start-up load to be caught.
	ConsoleCapture()
	{
		char path[] = "/tmp/vesperin-console-XXXXXX";
		int fd = mkstemp(path);
		fPath = path;
		// Text still buffered from before belongs to the real console, so it goes out before the
		// descriptor changes.
		fflush(stderr);
		fSaved = dup(2);
		dup2(fd, 2);
		// Descriptor 2 is now a duplicate that keeps the file open, so this one is no longer
		// needed.
		close(fd);
	}

	// Calling Text() first gives the console back even if the test returned early at a failed
	// ASSERT; only then is the file removed.
	~ConsoleCapture()
	{
		Text();
		unlink(fPath.c_str());
	}

	// The first call ends the capture, restores the console and reads the file; later calls return
	// the text kept from then. Whatever is printed after the first call is not in it, so tests
	// call Stop() before asking.
	std::string Text()
	{
		if (fSaved >= 0) {
			// Flushed while descriptor 2 is still the file; after the dup2 the buffered rest would
			// land on the real console and be missing from the text.
			fflush(stderr);
			dup2(fSaved, 2);
			close(fSaved);
			fSaved = -1;
			fText = ReadFile(fPath);
		}
		return fText;
	}

private:
	std::string	fPath;
	std::string	fText;
	// The real console's descriptor while capturing, -1 once it has been restored.
	int			fSaved;
};


// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t
CountOccurrences(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		count++;
	return count;
}


class LogLoadingTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }
};

}	// namespace


TEST_F(LogLoadingTest, AnActiveLogThatIsNotThereYetIsCreatedByTheFirstFlush)
{
	app* application = Start([](const std::string& folder) {
		WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.settings", SettingsWithActiveLog(7));
	});
	ASSERT_NE(application, nullptr);
	EXPECT_EQ(application->CurrentLogFile(), 7);
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);

	application->SaveEntry(Datagram(1).c_str());
	application->FlushData();
	EXPECT_EQ(LogFileEntries(LogFile(7)), std::vector<std::string>{ Datagram(1) });
}


// The number comes from the digits of the file's name, and without digits it is 0. The failed load
// still changes the number but keeps the rows, the entries and the file name shown, so the next
// flush writes the old document to log 0.
TEST_F(LogLoadingTest, APlainTextFileWithoutDigitsSendsTheDocumentToNumberZero)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	application->AddLine("Jan  1 00:00:00", 1, 5, "a", "b", "one");
	application->SaveEntry(Datagram(1).c_str());

	std::string shown = CurrentFileText(application);

	std::string notes = Folder() + "/notes";
	WriteFile(notes, "plain text, no digits");
	application->LoadFile(notes.c_str());
	EXPECT_EQ(application->CurrentLogFile(), 0);
	EXPECT_EQ(CountRows(application), 1);
	EXPECT_EQ(CurrentFileText(application), shown);

	application->FlushData();
	EXPECT_EQ(LogFileEntries(LogFile(0)), std::vector<std::string>{ Datagram(1) });
	EXPECT_EQ(ReadFile(notes), "plain text, no digits");
}


TEST_F(LogLoadingTest, ALoadedEntryGivesTheRowItGaveWhenReceived)
{
	const char* kReceived[] = {
		"<34>Oct 11 22:14:15 mymachine su: 'su root' failed for lonvick on /dev/pts/8",
		"<13>Feb  5 09:03:07 host cron[4021]: (root) CMD (run-parts /etc/cron.hourly)",
		"a datagram without any header",
		"<191>Dec 31 23:59:59 edge kernel: tab\there, bell\a, escape\x1b[31m",
		"<30>Oct 11 22:14:15 gateway su:",
	};

	app* application = Start();
	ASSERT_NE(application, nullptr);
	// The row and the stored entry are both made from one buffer after CheckDatagram has had it,
	// so the comparison below is between two rows of the same text.
	for (const char* received : kReceived) {
		char text[kReceiveBufferSize];
		snprintf(text, sizeof(text), "%s", received);
		CheckDatagram(text);
		AddDatagram(text);
		application->SaveEntry(text);
	}
	std::vector<RowTexts> shown = Rows(application);
	// Five entries are fewer than the ten that cause a write, so without this flush there would be
	// no log 1 to load.
	application->FlushData();

	application->LoadEntries(1);
	std::vector<RowTexts> loaded = Rows(application);
	ASSERT_EQ(loaded.size(), shown.size());
	for (size_t i = 0; i < shown.size(); i++) {
		SCOPED_TRACE(kReceived[i]);
		EXPECT_EQ(loaded[i].timestamp, shown[i].timestamp);
		EXPECT_EQ(loaded[i].facility, shown[i].facility);
		EXPECT_EQ(loaded[i].severity, shown[i].severity);
		EXPECT_EQ(loaded[i].origin, shown[i].origin);
		EXPECT_EQ(loaded[i].process, shown[i].process);
		EXPECT_EQ(loaded[i].message, shown[i].message);
	}
}


// Rows are made side by side in runs of a few thousand: every entry of a
// long log, whatever its text, must come out as its own row, in order.
TEST_F(LogLoadingTest, EveryEntryOfALongLogGivesInOrderTheRowItGaveWhenReceived)
{
	// Seven kinds of entry in turn. The explicit length 45 in case 2 keeps the zero byte and the
	// "here" behind it; the snprintf further down stops at that byte, so the loaded row has to
	// match one made from the text up to "cut".
	auto entry = [](int32 i) -> std::string {
		switch (i % 7) {
			case 0: return Datagram(i);
			case 1: return "a datagram without any header " + std::to_string(i);
			case 2: return std::string("<13>Feb  5 09:03:07 host cron[4021]: cut\0here", 45);
			case 3: return "<99999>Oct 11 22:14:15 edge kernel: facility outside the names";
			case 4: return "<14>Oct 11 22:14:15 host app: " + std::string(1100, 'x');
			case 5: return "";
			default: return "<-8>Oct 11 22:14:15 host app: a negative priority";
		}
	};
	// Row texts and the text as stored, row by row.
	auto rowsOf = [](app* application) {
		std::vector<std::string> rows;
		// The window stays locked while its rows are read, so the list cannot change between
		// CountRows and RowAt.
		EXPECT_TRUE(application->LockMainWindow());
		BColumnListView* list = EntryList(application);
		for (int32 i = 0; i < list->CountRows(NULL); i++) {
			EntryRow* row = dynamic_cast<EntryRow*>(list->RowAt(i, NULL));
			std::string texts = std::to_string(row->Severity());
			for (int32 field = 0; field < EntryRow::kFieldCount; field++)
				texts += "|" + std::string(row->Text(field));
			rows.push_back(texts + "|" + row->StoredText());
		}
		application->UnlockMainWindow();
		return rows;
	};

	// The counts lie on both sides of multiples of 4096, where a row could be lost, doubled or
	// misplaced between two runs. The last, 12305, passes 4096, 8192 and 12288 and leaves 17
	// entries over.
	for (int32 count : { 1, 4095, 4096, 4097, 3 * 4096 + 17 }) {
		SCOPED_TRACE(count);
		std::vector<std::string> entries;
		for (int32 i = 0; i < count; i++)
			entries.push_back(entry(i));
		app* application = Start([&](const std::string& folder) {
			WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0001", LogDocumentOf(entries));
		});
		ASSERT_NE(application, nullptr);
		std::vector<std::string> loaded = rowsOf(application);
		EXPECT_EQ(Entries(application), entries);

		// Removes the loaded rows, so that the list then holds only those made from received text.
		application->ClearBuffer();
		for (const std::string& received : entries) {
			char text[kReceiveBufferSize];
			snprintf(text, sizeof(text), "%s", received.c_str());
			AddDatagram(text);
		}
		std::vector<std::string> shown = rowsOf(application);
		ASSERT_EQ(loaded.size(), shown.size());
		for (size_t i = 0; i < shown.size(); i++)
			ASSERT_EQ(loaded[i], shown[i]) << "row " << i;
		Stop();
	}
}


// A long file is read in pieces of 16 MiB or more, side by side.
TEST_F(LogLoadingTest, ALogReadInPiecesHoldsEveryEntryInOrder)
{
	std::vector<std::string> entries;
	// 50000 entries of 1100 bytes make about 52 MiB, enough for three pieces of 16 MiB. The number
	// in each text and the changing fill letter show up an entry that is out of place.
	for (int32 i = 0; i < 50000; i++) {
		std::string text = Datagram(i) + " ";
		entries.push_back(text + std::string(1100 - text.size(), 'a' + i % 26));
	}
	app* application = Start([&](const std::string& folder) {
		WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0001", LogDocumentOf(entries));
	});
	ASSERT_NE(application, nullptr);
	// Compared inside EXPECT_TRUE, since EXPECT_EQ would try to print both lists on a mismatch.
	EXPECT_TRUE(Entries(application) == entries);
	EXPECT_EQ(CountRows(application), 50000);
}


// The listener flushes every tenth entry, also while a log is being read.
TEST_F(LogLoadingTest, AFlushWhileALogIsReadWritesTheOldDocumentToItsOwnFile)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	// Three entries do not reach the tenth that causes a write, so log 1 gets them only from the
	// flush made during the loading.
	std::vector<std::string> before = { Datagram(1), Datagram(2), Datagram(3) };
	for (const std::string& entry : before)
		application->SaveEntry(entry.c_str());
	std::string opened = LogDocumentOf({ Datagram(101), Datagram(102) });
	WriteFile(LogFile(3), opened);

	// The loading reads the file, then waits for the preferences window.
	ASSERT_TRUE(application->LockPreferencesWindow());
	std::thread loading([&] { application->LoadEntries(3); });
	// These 0.3 seconds let the loading read the file and reach the lock held here; nothing else
	// signals that it got there.
	snooze(300000);
	application->FlushData();
	std::string onDisk = ReadFile(LogFile(3));
	// Has to come before the join: the loading cannot finish while this thread holds the window.
	application->UnlockPreferencesWindow();
	loading.join();

	EXPECT_EQ(onDisk, opened);
	EXPECT_EQ(LogFileEntries(LogFile(1)), before);
	EXPECT_EQ(application->CurrentLogFile(), 3);
	EXPECT_EQ(Entries(application), (std::vector<std::string>{ Datagram(101), Datagram(102) }));
}


TEST_F(LogLoadingTest, ACurrentLogThatIsNotALogIsSetAsideByteForByte)
{
	std::string valid = LogDocumentOf({ Datagram(1), Datagram(2), Datagram(3) });
	BMessage otherType;
	otherType.AddString("SysMsg", Datagram(1).c_str());
	const struct {
		const char* name;
		std::string content;
		// True puts the content in place as log 1 before the start; false opens it as log 3 in a
		// running program that already has a row and an entry.
		bool atStartUp;
	} kCases[] = {
		{ "cut short", valid.substr(0, valid.size() - 7), true },
		{ "random bytes", std::string("\x8f\x02VMSG\xff\x00\x13 garbage", 17), true },
		{ "entries of another type", Flattened(otherType), true },
		{ "cut short, opened by the user", valid.substr(0, valid.size() - 7), false },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		ConsoleCapture console;
		app* application = Start([&](const std::string& folder) {
			if (testCase.atStartUp)
				WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0001", testCase.content);
		});
		ASSERT_NE(application, nullptr);
		if (!testCase.atStartUp) {
			application->AddLine("Jan  1 00:00:00", 1, 5, "a", "b", "before");
			application->SaveEntry(Datagram(1).c_str());
			WriteFile(LogFile(3), testCase.content);
			application->LoadEntries(3);
		}
		int32 number = testCase.atStartUp ? 1 : 3;

		// Cuts the folder and its slash off the path, which leaves a prefix such as
		// "Quillrec0001.damaged-" to look for.
		std::vector<std::string> aside = FilesStartingWith(
			LogFile(number).substr(SettingsFolder().size() + 1) + ".damaged-");
		ASSERT_EQ(aside.size(), 1u);
		EXPECT_EQ(ReadFile(SettingsFolder() + "/" + aside[0]), testCase.content);
		EXPECT_FALSE(FileExists(LogFile(number)));
		EXPECT_EQ(application->CurrentLogFile(), number);
		EXPECT_EQ(CountEntries(application), 0);
		EXPECT_EQ(CountRows(application), 0);
		// The notice may open a little after the load has returned, hence the wait.
		EXPECT_TRUE(WaitFor([] { return CountNotices() == 1; }));

		// A fresh document for that number: what comes now is stored.
		std::vector<std::string> received;
		for (int32 i = 1; i <= 10; i++) {
			received.push_back(Datagram(100 + i));
			application->SaveEntry(received.back().c_str());
		}
		application->FlushData();
		EXPECT_EQ(LogFileEntries(LogFile(number)), received);
		EXPECT_EQ(ReadFile(SettingsFolder() + "/" + aside[0]), testCase.content);
		Stop();
		EXPECT_EQ(CountOccurrences(console.Text(), aside[0]), 1u) << console.Text();
	}
}


TEST_F(LogLoadingTest, TheFirstFlushAfterAStartAppendsToTheLoadedLog)
{
	std::vector<std::string> stored;
	for (int32 i = 1; i <= 100; i++)
		stored.push_back(Datagram(i));
	const struct {
		const char* name;
		std::string content;
		// Whether the flush is expected to extend the loaded file rather than replace it.
		bool appended;
	} kCases[] = {
		{ "the log as written", LogDocumentOf(stored), true },
		// Bytes past the message are not part of it: written whole.
		{ "bytes after the log", LogDocumentOf(stored) + "tail", false },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		app* application = Start([&](const std::string& folder) {
			WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0001", testCase.content);
		});
		ASSERT_NE(application, nullptr);
		ino_t loaded = InodeOf(LogFile(1));

		// The tenth of these entries causes the write by itself, so no FlushData is needed before
		// the checks.
		for (int32 i = 1; i <= 10; i++)
			application->SaveEntry(Datagram(100 + i).c_str());
		// A whole write goes through a new file that takes the old one's
		// place; an append keeps the file.
		EXPECT_EQ(InodeOf(LogFile(1)) == loaded, testCase.appended);
		EXPECT_EQ(ReadFile(LogFile(1)), FlattenedDocument(application));
		EXPECT_EQ(LogFileEntries(LogFile(1)).size(), 110u);
		Stop();
	}
}


TEST_F(LogLoadingTest, AFailedWriteIsSaidOnceAndTriedAgain)
{
	ConsoleCapture console;
	app* application = Start();
	ASSERT_NE(application, nullptr);
	// A folder where the log file belongs can be neither opened nor
	// replaced, whoever runs the program.
	ASSERT_EQ(mkdir(LogFile(1).c_str(), 0755), 0);
	// A folder with something in it cannot be removed by a plain remove or rename either.
	WriteFile(LogFile(1) + "/inside", "x");

	std::vector<std::string> received;
	// Writes fall due at entries 10, 20 and 30 and all fail, yet the console check at the end
	// allows one message.
	for (int32 i = 1; i <= 30; i++) {
		received.push_back(Datagram(i));
		application->SaveEntry(received.back().c_str());
	}
	// After a successful write at entry 30 the button would be disabled; here the entries are
	// still waiting.
	EXPECT_TRUE(SaveButtonEnabled(application));
	EXPECT_EQ(CountEntries(application), 30);

	ASSERT_EQ(system(("rm -rf '" + LogFile(1) + "'").c_str()), 0);
	for (int32 i = 31; i <= 40; i++) {
		received.push_back(Datagram(i));
		application->SaveEntry(received.back().c_str());
	}
	// All 40 entries are in the file, so those of the failed writes were kept and written once the
	// path was free.
	EXPECT_EQ(LogFileEntries(LogFile(1)), received);
	EXPECT_FALSE(SaveButtonEnabled(application));
	Stop();
	EXPECT_EQ(CountOccurrences(console.Text(), "could not be written"), 1u) << console.Text();
}
