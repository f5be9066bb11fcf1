// The log document and its log files: storing, writing every tenth entry,
// loading a stored file, the next free file number, batches on two threads.

#include <logstore/LogStoreReading.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

using namespace app_host;

namespace {

std::mutex sSyncsLock;
std::vector<std::pair<bigtime_t, std::string>> sSyncs;	// when, and which file


// When the files at path were synced with fdatasync, in order.
std::vector<bigtime_t>
SyncsOf(const std::string& path)
{
	char real[PATH_MAX];
	if (realpath(path.c_str(), real) == NULL)
		return {};
	std::lock_guard<std::mutex> held(sSyncsLock);
	std::vector<bigtime_t> times;
	for (const auto& [time, file] : sSyncs) {
		if (file == real)
			times.push_back(time);
	}
	return times;
}

}	// namespace


// The program's every fdatasync, noted on its way to the system.
extern "C" int
fdatasync(int fd)
{
	char link[64], file[PATH_MAX];
	snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
	ssize_t length = readlink(link, file, sizeof(file) - 1);
	file[length > 0 ? length : 0] = '\0';
	{
		std::lock_guard<std::mutex> held(sSyncsLock);
		sSyncs.emplace_back(system_time(), file);
	}
	return syscall(SYS_fdatasync, fd);
}


namespace {

class LogDocumentTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }
};

}	// namespace


TEST_F(LogDocumentTest, EveryTenthEntryIsWritten)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	EXPECT_FALSE(SaveButtonEnabled(application));

	std::vector<std::string> sent;
	for (int32 i = 1; i <= 35; i++) {
		sent.push_back(Datagram(i));
		application->SaveEntry(sent.back().c_str());

		SCOPED_TRACE(i);
		size_t written = i / 10 * 10;
		if (written == 0)
			EXPECT_FALSE(FileExists(LogFile(1)));
		else {
			EXPECT_EQ(ReadFile(LogFile(1)),
				LogDocumentOf(std::vector<std::string>(sent.begin(), sent.begin() + written)));
		}
		// Enabled while entries wait to be written.
		EXPECT_EQ(SaveButtonEnabled(application), i % 10 != 0);
	}
	EXPECT_EQ(CurrentFileText(application), LogFile(1));

	application->FlushData();
	EXPECT_EQ(ReadFile(LogFile(1)), FlattenedDocument(application));
	EXPECT_EQ(LogFileEntries(LogFile(1)), sent);
	EXPECT_FALSE(SaveButtonEnabled(application));
}


TEST_F(LogDocumentTest, WritesAreWholeAfterAnyChangeOfTheDocument)
{
	const struct {
		const char* name;
		std::function<void(app*)> change;
	} kCases[] = {
		{ "emptied", [](app* application) { application->ClearBuffer(); } },
		{ "file replaced from outside", [](app*) { WriteFile(LogFile(1), "not a log"); } },
		{ "file removed", [](app*) { remove(LogFile(1).c_str()); } },
		{ "file cut short", [](app*) {
			std::string bytes = ReadFile(LogFile(1));
			WriteFile(LogFile(1), bytes.substr(0, bytes.size() - 7));
		} },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		app* application = Start();
		ASSERT_NE(application, nullptr);

		for (int32 i = 1; i <= 12; i++)
			application->SaveEntry(Datagram(i).c_str());
		application->FlushData();
		testCase.change(application);
		for (int32 i = 13; i <= 15; i++)
			application->SaveEntry(Datagram(i).c_str());
		application->FlushData();

		EXPECT_EQ(ReadFile(LogFile(1)), FlattenedDocument(application));
		Stop();
	}
}


TEST_F(LogDocumentTest, AnEmptiedDocumentIsWrittenWithoutFields)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);

	application->SaveEntry(Datagram(1).c_str());
	application->ClearBuffer();
	application->FlushData();
	EXPECT_EQ(ReadFile(LogFile(1)), Flattened(BMessage()));
}


TEST_F(LogDocumentTest, FindNextFreeFileIndex)
{
	const struct {
		std::vector<int32> present;
		int32 expected;
	} kCases[] = {
		{ {}, 0 },
		{ { 0, 1 }, 2 },
		{ { 1, 2 }, 0 },
		{ { 0, 1, 3 }, 2 },
	};

	for (const auto& testCase : kCases) {
		app* application = Start();
		ASSERT_NE(application, nullptr);
		for (int32 number : testCase.present)
			WriteFile(LogFile(number), LogDocumentOf({}));
		EXPECT_EQ(application->FindNextFreeFileIndex(), testCase.expected);
		Stop();
	}
}


TEST_F(LogDocumentTest, LoadingAStoredLogRebuildsTheList)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	application->AddLine("Jan  1 00:00:00", 1, 5, "old", "old", "a row from before");

	std::vector<std::string> stored = { Datagram(1), Datagram(2), Datagram(3) };
	WriteFile(LogFile(5), LogDocumentOf(stored));
	application->LoadFile(LogFile(5).c_str());

	EXPECT_EQ(application->CurrentLogFile(), 5);
	EXPECT_EQ(CurrentFileText(application), LogFile(5));
	EXPECT_EQ(Entries(application), stored);
	std::vector<RowTexts> rows = Rows(application);
	ASSERT_EQ(rows.size(), 3u);
	for (size_t i = 0; i < rows.size(); i++) {
		EXPECT_EQ(rows[i].message, " message " + std::to_string(i + 1));
		EXPECT_EQ(rows[i].origin, "gateway");
		EXPECT_EQ(rows[i].process, "su");
	}

	// Later writes go to the loaded file's number.
	application->SaveEntry(Datagram(4).c_str());
	application->FlushData();
	stored.push_back(Datagram(4));
	EXPECT_EQ(LogFileEntries(LogFile(5)), stored);
}


TEST_F(LogDocumentTest, OpeningALogAfterSavingWritesWhatArrivedSinceTheSave)
{
	// The user chose to save before opening: what the listener stored after
	// that save, while the other file was read, is written to the current
	// log before the opened one takes its place.
	app* application = Start();
	ASSERT_NE(application, nullptr);
	int32 current = application->CurrentLogFile();
	std::vector<std::string> stored = { Datagram(1), Datagram(2) };
	application->SaveEntry(stored[0].c_str());
	application->FlushData();
	application->SaveEntry(stored[1].c_str());

	WriteFile(LogFile(5), LogDocumentOf({ Datagram(3) }));
	application->LoadFile(LogFile(5).c_str(), true);

	EXPECT_EQ(application->CurrentLogFile(), 5);
	EXPECT_EQ(LogFileEntries(LogFile(current)), stored);
	EXPECT_EQ(Entries(application), std::vector<std::string>{ Datagram(3) });
}


TEST_F(LogDocumentTest, FilesThatCannotBeLoaded)
{
	const struct {
		const char* name;
		const char* leaf;
		std::string content;
		int32 number;
		size_t rows;			// of the two there before
	} kCases[] = {
		{ "not a flattened message", "notes", "plain text", 0, 2 },
		{ "a message without entries", "Quillrec0007", LogDocumentOf({}), 7, 0 },
		{ "a name with text after the digits", "Quillrec0012.old", "plain text", 12, 2 },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		app* application = Start();
		ASSERT_NE(application, nullptr);
		application->AddLine("Jan  1 00:00:00", 1, 5, "a", "b", "one");
		application->AddLine("Jan  1 00:00:01", 1, 5, "a", "b", "two");

		std::string path = SettingsFolder() + "/" + testCase.leaf;
		WriteFile(path, testCase.content);
		application->LoadFile(path.c_str());
		EXPECT_EQ(application->CurrentLogFile(), testCase.number);
		EXPECT_EQ(static_cast<size_t>(CountRows(application)), testCase.rows);
		Stop();
	}
}


TEST_F(LogDocumentTest, StartUpLoadsTheActiveLog)
{
	std::vector<std::string> stored = { Datagram(1), Datagram(2), Datagram(3) };
	app* application = Start([&](const std::string& folder) {
		BMessage settings;
		settings.AddInt32("ActiveLog", 5);
		WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.settings", Flattened(settings));
		WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0005", LogDocumentOf(stored));
	});
	ASSERT_NE(application, nullptr);

	EXPECT_EQ(application->CurrentLogFile(), 5);
	EXPECT_EQ(CountRows(application), 3);
	EXPECT_EQ(Entries(application), stored);
	EXPECT_FALSE(SaveButtonEnabled(application));
}


// A flood flushes every tenth datagram; its appends reach the disk at most
// once a second, and what the last second appended at shut-down.
TEST_F(LogDocumentTest, AppendsAreSyncedAtMostOnceASecondAndAtShutDown)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	int32 number = 0;
	auto storeTen = [&] {
		for (int32 i = 0; i < 10; i++)
			application->SaveEntry(Datagram(++number).c_str());
	};
	// The first flush writes the file whole, which syncs itself.
	storeTen();
	std::string log = LogFile(1);
	ASSERT_TRUE(FileExists(log));

	// Flushes every millisecond until three syncs came (bounded for a
	// machine that stalls).
	bigtime_t start = system_time();
	while (SyncsOf(log).size() < 3 && system_time() - start < 20000000) {
		storeTen();
		snooze(1000);
	}
	std::vector<bigtime_t> syncs = SyncsOf(log);
	ASSERT_EQ(syncs.size(), 3u);
	for (size_t i = 1; i < syncs.size(); i++)
		EXPECT_GE(syncs[i] - syncs[i - 1], 1000000) << "sync " << i;

	// Appended just after a sync, it waits for the quit.
	bigtime_t lastFlush = system_time();
	storeTen();
	Stop();
	syncs = SyncsOf(log);
	ASSERT_FALSE(syncs.empty());
	EXPECT_GE(syncs.back(), lastFlush);
	EXPECT_EQ(LogFileEntries(log).size(), size_t(number));
}


// The listener's batches and a loading's run on threads of their own: each
// batch must give back both windows it took, whatever the other does.
TEST_F(LogDocumentTest, BatchesOnTwoThreadsEachGiveBothWindowsBack)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	const int32 kThreads = 2;
	const int32 kBatches = 3000;
	std::atomic<int32> finished{0};
	std::vector<std::thread> threads;
	for (int32 t = 0; t < kThreads; t++) {
		threads.emplace_back([&, t] {
			for (int32 i = 0; i < kBatches; i++) {
				application->BeginBatch();
				if (i % 100 == 0)
					application->SaveEntry(Datagram(t * kBatches + i).c_str());
				application->EndBatch();
			}
			finished++;
		});
	}
	// A batch that kept a window would leave the other thread waiting for
	// ever; such threads are left behind rather than joined.
	bigtime_t end = system_time() + 20000000;
	while (finished < kThreads && system_time() < end)
		snooze(10000);
	for (std::thread& thread : threads) {
		if (finished == kThreads)
			thread.join();
		else
			thread.detach();
	}
	ASSERT_EQ(finished, kThreads) << "a batch kept a window locked";

	std::atomic<bool> locked{false};
	std::thread other([&] {
		if (application->LockPreferencesWindow()) {
			if (application->LockMainWindow()) {
				locked = true;
				application->UnlockMainWindow();
			}
			application->UnlockPreferencesWindow();
		}
	});
	for (end = system_time() + 5000000; !locked && system_time() < end; snooze(10000)) {
	}
	if (locked)
		other.join();
	else
		other.detach();
	EXPECT_TRUE(locked) << "a window is still locked by a batch that ended";
}
