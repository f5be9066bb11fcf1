// The log size limit and its three policies: overwrite the oldest entries
// in place, start the next numbered log file, start the current one over.

#include <logstore/LogStoreReading.h>

#include <columnlistview/ColumnListView.h>
#include <logstore/EntryRow.h>
#include <syslog/Parser.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app_host;

namespace {

const char* kOldestFirst = "logCV_oldentriesfirstRB";
const char* kCreateNewFile = "logCV_createnewfileRB";
const char* kOverwriteLogFile = "logCV_overwritelogfileRB";


// A datagram as the listener hands it on: its row first, then its entry.
void
Receive(app* application, const std::string& text)
{
	application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", text.c_str());
	application->SaveEntry(text.c_str());
}


// The same as the listener hands it on now: the row shares the text's
// bytes, and the entry keeps the row's.
void
ReceiveShared(app* application, const std::string& text)
{
	std::string buffer = text;
	BPrivate::SharedBytes shown = AddDatagram(buffer.data());
	application->SaveEntry(buffer.c_str(), shown);
}


// The rows' texts as stored, in the list's order.
std::vector<std::string>
StoredTexts(app* application)
{
	std::vector<std::string> texts;
	if (!application->LockMainWindow())
		return texts;
	BColumnListView* list = EntryList(application);
	for (int32 i = 0; i < list->CountRows(NULL); i++)
		texts.push_back(static_cast<EntryRow*>(list->RowAt(i, NULL))->StoredText());
	application->UnlockMainWindow();
	return texts;
}


class SizeLimitTest : public testing::Test {
protected:
	void TearDown() override { Stop(); }
};

}	// namespace


TEST_F(SizeLimitTest, WhetherTheLimitIsExceeded)
{
	const struct {
		bool on;
		const char* kilobytes;
		bool exceeded;		// by a document without entries
	} kCases[] = {
		{ true, "0", true },
		{ true, "1", false },
		{ true, "1024", false },
		{ false, "0", false },
		// Text that is not a number reads as 0.
		{ true, "abc", true },
		{ true, "", true },
		{ true, "-3", true },
		{ true, "99999999999999999999", false },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.kilobytes);
		app* application = Start();
		ASSERT_NE(application, nullptr);
		SetSizeLimit(application, testCase.on, testCase.kilobytes, kOverwriteLogFile);

		Receive(application, Datagram(1));
		// Starting the file over writes it at once; an append waits for
		// the tenth entry.
		EXPECT_EQ(FileExists(LogFile(1)), testCase.exceeded);
		EXPECT_EQ(CountEntries(application), testCase.exceeded ? 0 : 1);
		Stop();
	}
}


// The limit read for one datagram is kept for the next ones; every change
// of the field or the check box must still count from the next datagram on.
TEST_F(SizeLimitTest, AChangedLimitCountsFromTheNextDatagram)
{
	const struct {
		bool on;
		const char* kilobytes;
		bool exceeded;		// by a document of a few entries
	} kSteps[] = {
		{ true, "1024", false },
		{ true, "0", true },
		{ true, "1024", false },
		{ true, "abc", true },
		{ true, "2", false },
		{ true, "", true },
		// The same number in other text, and a text that begins a longer one.
		{ true, "02", false },
		{ true, "0", true },
		{ true, "00", true },
		{ false, "00", false },
		{ true, "00", true },
		{ true, "2", false },
		{ false, "2", false },
		{ false, "0", false },
		{ true, "0", true },
	};

	app* application = Start();
	ASSERT_NE(application, nullptr);
	int32 number = 1;
	for (const auto& step : kSteps) {
		SCOPED_TRACE(std::string(step.on ? "on, " : "off, ") + step.kilobytes);
		SetSizeLimit(application, step.on, step.kilobytes, kOverwriteLogFile);
		int32 before = CountEntries(application);
		Receive(application, Datagram(number++));
		// Past the limit the file starts over, and the document with it.
		EXPECT_EQ(CountEntries(application), step.exceeded ? 0 : before + 1);
	}
}


TEST_F(SizeLimitTest, TheSizeBeforeTheDatagramIsTested)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	SetSizeLimit(application, true, "1", kOverwriteLogFile);

	// One entry of 970 bytes makes a document of exactly 1024 bytes: not
	// past the limit, so the next datagram is appended and the document
	// exceeds it by one datagram; only the one after that starts over.
	std::string large(970, 'x');
	application->SaveEntry(large.c_str());
	ASSERT_EQ(FlattenedDocument(application).size(), 1024u);
	application->SaveEntry(Datagram(2).c_str());
	EXPECT_EQ(Entries(application), std::vector<std::string>({ large, Datagram(2) }));
	EXPECT_FALSE(FileExists(LogFile(1)));

	application->SaveEntry(Datagram(3).c_str());
	EXPECT_EQ(CountEntries(application), 0);
	EXPECT_EQ(ReadFile(LogFile(1)), Flattened(BMessage()));
}


TEST_F(SizeLimitTest, AtZeroKilobytesEveryDatagramGetsAFileOfItsOwn)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	SetSizeLimit(application, true, "0", kCreateNewFile);

	for (int32 i = 1; i <= 4; i++) {
		SCOPED_TRACE(i);
		Receive(application, Datagram(i));
		for (int32 number = 1; number <= i; number++)
			EXPECT_EQ(LogFileEntries(LogFile(number)), std::vector<std::string>{ Datagram(number) });
		EXPECT_EQ(ReadFile(LogFile(i + 1)), Flattened(BMessage()));
		EXPECT_EQ(application->CurrentLogFile(), i + 1);
		EXPECT_EQ(CurrentFileText(application), LogFile(i + 1));
		EXPECT_EQ(CountRows(application), 0);
		EXPECT_FALSE(SaveButtonEnabled(application));
	}
}


TEST_F(SizeLimitTest, CreateNewFileOnNumberThree)
{
	std::vector<std::string> stored = { Datagram(1), Datagram(2) };
	app* application = Start([&](const std::string& folder) {
		BMessage settings;
		settings.AddInt32("ActiveLog", 3);
		WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.settings", Flattened(settings));
		WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0003", LogDocumentOf(stored));
		WriteFile(folder + "/Oakhollow/Vesperin/Quillrec0004", LogDocumentOf({ "older" }));
	});
	ASSERT_NE(application, nullptr);
	ASSERT_EQ(CountRows(application), 2);
	SetSizeLimit(application, true, "0", kCreateNewFile);

	Receive(application, Datagram(3));
	stored.push_back(Datagram(3));
	EXPECT_EQ(LogFileEntries(LogFile(3)), stored);
	EXPECT_EQ(ReadFile(LogFile(4)), Flattened(BMessage()));
	EXPECT_EQ(CurrentFileText(application), LogFile(4));
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);
	EXPECT_EQ(application->CurrentLogFile(), 4);
}


TEST_F(SizeLimitTest, OverwriteLogFileStartsTheCurrentFileOver)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	for (int32 i = 1; i <= 3; i++)
		Receive(application, Datagram(i));
	SetSizeLimit(application, true, "0", kOverwriteLogFile);

	Receive(application, Datagram(4));
	EXPECT_EQ(ReadFile(LogFile(1)), Flattened(BMessage()));
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);
	EXPECT_EQ(application->CurrentLogFile(), 1);
	EXPECT_FALSE(FileExists(LogFile(2)));
}


TEST_F(SizeLimitTest, OverwriteOldestTurnsARingOfFiveWithoutWriting)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	std::vector<std::string> entries;
	for (int32 i = 1; i <= 5; i++) {
		entries.push_back(Datagram(i));
		Receive(application, entries.back());
	}
	application->FlushData();
	std::string written = ReadFile(LogFile(1));
	SetSizeLimit(application, true, "0", kOldestFirst);

	const size_t kReplaced[] = { 0, 1, 2, 3, 4, 0, 1 };
	for (size_t i = 0; i < std::size(kReplaced); i++) {
		SCOPED_TRACE(i);
		std::string text = Datagram(100 + i);
		Receive(application, text);
		entries[kReplaced[i]] = text;
		EXPECT_EQ(Entries(application), entries);
		EXPECT_EQ(ReadFile(LogFile(1)), written);
		// The rows stay; only the document turns.
		EXPECT_EQ(CountRows(application), static_cast<int32>(6 + i));
	}

	application->FlushData();
	EXPECT_EQ(LogFileEntries(LogFile(1)), entries);
}


// A replaced entry's bytes stay with the row that shows them.
TEST_F(SizeLimitTest, RowsKeepTheirTextsWhileTheRingReplacesTheirEntries)
{
	app* application = Start();
	ASSERT_NE(application, nullptr);
	std::vector<std::string> received;
	std::vector<std::string> entries;
	for (int32 i = 1; i <= 5; i++) {
		received.push_back(Datagram(i));
		entries.push_back(received.back());
		ReceiveShared(application, received.back());
	}
	SetSizeLimit(application, true, "0", kOldestFirst);

	for (int32 i = 0; i < 12; i++) {
		std::string text = Datagram(100 + i) + std::string((12 - i) * 40, 'x');
		received.push_back(text);
		ReceiveShared(application, text);
		entries[i % 5] = text;
	}
	EXPECT_EQ(Entries(application), entries);
	EXPECT_EQ(StoredTexts(application), received);

	application->FlushData();
	EXPECT_EQ(LogFileEntries(LogFile(1)), entries);
	EXPECT_EQ(StoredTexts(application), received);
}


TEST_F(SizeLimitTest, TheRingNeverDividesByZeroNorReplacesWhatIsNotThere)
{
	// No entries when the limit is first crossed: the datagram is kept, and
	// the ring is sized at the next crossing from the one entry then.
	app* application = Start();
	ASSERT_NE(application, nullptr);
	SetSizeLimit(application, true, "0", kOldestFirst);
	Receive(application, "a");
	EXPECT_EQ(Entries(application), std::vector<std::string>({ "a" }));
	Receive(application, "b");
	EXPECT_EQ(Entries(application), std::vector<std::string>({ "b" }));
	Stop();

	// A ring of three, then an emptied document: the ring fills up again
	// instead of replacing entries that are not there.
	application = Start();
	ASSERT_NE(application, nullptr);
	for (const char* text : { "c", "d", "e" })
		Receive(application, text);
	SetSizeLimit(application, true, "0", kOldestFirst);
	Receive(application, "x");
	EXPECT_EQ(Entries(application), std::vector<std::string>({ "x", "d", "e" }));
	application->ClearBuffer();

	const struct {
		const char* text;
		std::vector<std::string> entries;
	} kSteps[] = {
		{ "f", { "f" } },
		{ "g", { "f", "g" } },
		{ "h", { "h", "g" } },
		{ "i", { "h", "i" } },
		{ "j", { "h", "i", "j" } },
		{ "k", { "k", "i", "j" } },
	};
	for (const auto& step : kSteps) {
		SCOPED_TRACE(step.text);
		Receive(application, step.text);
		EXPECT_EQ(Entries(application), step.entries);
	}
}
