// Rows of the entry list from AddLine, and ClearBuffer, on the offscreen
// display server with the main window shown.

#include <core/fixture/AppHost.h>

#include <columnlistview/Column.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/StringField.h>
#include <interface/Control.h>
#include <logstore/EntryRow.h>
#include <prefs/AppConfigView.h>
#include <prefs/ConfigWindow.h>
#include <support/DataIO.h>
#include <syslog/DatagramFields.h>
#include <ui/mainWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace app_host;

namespace {

// Names for facility 3 and severity 6, names too long for a cell's 127
// bytes under facilities 8 to 10, and a later section that has a name the
// first one lacks.
const std::string kLongNames =
	"FAC08=" + std::string(127, 'a') + "\n"
	"FAC09=" + std::string(130, 'b') + "\n"
	"FAC10=" + std::string(126, 'c') + "\xc3\xa9\n";
// Takes in kLongNames, which must stay above it: globals of one file are initialised from top to
// bottom. FAC00 is present with an empty text, which is a different case from a key that is
// absent.
const std::string kStringsText =
	"[General]\n"
	"ApplicationName=Vesperin\n"
	"\n"
	"[LANG01]\n"
	"FAC03=System daemons\n"
	"SEV06=Informational\n"
	"FAC00=\n"
	+ kLongNames +
	"\n"
	"[LANG02]\n"
	"SEV07=Debug, from a later section\n";
// Points into kStringsText, so it stays valid as long as that string is not changed.
const char* kStrings = kStringsText.c_str();


// Writes the strings file, and a settings file only when a language is given; with NULL the
// program starts on its own default. The language is the section's header with its brackets, such
// as "[LANG07]".
app*
StartWithStrings(const char* strings, const char* language = NULL)
{
	return Start([=](const std::string& folder) {
		WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.strings", strings);
		if (language == NULL)
			return;
		BMessage settings;
		settings.AddString("Lang", language);
		BMallocIO bytes;
		settings.Flatten(&bytes);
		WriteFile(folder + "/Oakhollow/Vesperin/Vesperin.settings",
			std::string(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength()));
	});
}


// SetValue() changes the box without sending its message, so the tests that use this rely on the
// program looking at the box's value when a row is added.
void
SetScrolling(app* application, bool on)
{
	ASSERT_TRUE(application->LockPreferencesWindow());
	dynamic_cast<BControl*>(application->ApplicationPage()->FindView("appCV_scrolltobottomCB"))
		->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	application->UnlockPreferencesWindow();
}


// Whether the last row lies within the list's visible rows, and how far
// the list is scrolled.
struct ScrollState {
	bool	lastRowVisible;
	float	offset;
};


// Reads the position of the last row under the main window's lock, so that no row is added between
// finding the row and measuring it.
ScrollState
CurrentScrollState(app* application)
{
	// Stays like this when the lock fails or there is no last row. An offset of -1 is neither
	// above zero nor equal to it, so it fails both of the checks made on it.
	ScrollState state = { false, -1 };
	if (!application->LockMainWindow())
		return state;
	BColumnListView* list = application->MainWindow()->EntryList();
	BRow* last = list->RowAt(list->CountRows(NULL) - 1, NULL);
	BRect rect;
	if (last != NULL && list->GetRowRect(last, &rect)) {
		state.offset = list->ScrollOffset().y;
		// Row rectangles are in the list's own coordinates, scrolling
		// included.
		state.lastRowVisible = rect.top >= 0 && rect.bottom <= list->Bounds().bottom;
	}
	application->UnlockMainWindow();
	return state;
}


class EntryListFeedTest : public testing::Test {
protected:
	// Tests that start the program once per case also call Stop() in their loop; this one covers a
	// round that an ASSERT cut short.
	void TearDown() override { Stop(); }
};

}	// namespace


// A number becomes a key of two digits, so facility 3 is looked up as FAC03 and severity 6 as
// SEV06. A key that is missing gives an empty cell and does not stop the row from being added.
TEST_F(EntryListFeedTest, RowsCarryTheFieldsAndTheLookedUpNames)
{
	const std::string kLong127(127, 'a');
	const std::string kCut130(127, 'b');
	// The last character takes bytes 127 and 128. Cutting at 127 would keep half of it and leave
	// invalid UTF-8, so the name ends after the 126 letters before it.
	const std::string kCutAtCharacter(126, 'c');
	const struct {
		const char* name;
		int facility;
		int severity;
		const char* facilityName;
		const char* severityName;
	} kCases[] = {
		{ "FAC03 and SEV06", 3, 6, "System daemons", "Informational" },
		{ "keys the file lacks", 5, 2, "", "" },
		{ "a facility past the standard's", 25, 6, "", "Informational" },
		{ "a key with an empty text", 0, 6, "", "Informational" },
		{ "a key found in a later section", 3, 7, "System daemons",
			"Debug, from a later section" },
		{ "a name of 127 bytes, kept whole", 8, 6, kLong127.c_str(), "Informational" },
		{ "a longer name, cut to 127 bytes", 9, 6, kCut130.c_str(), "Informational" },
		{ "a character across the limit, left out whole", 10, 6, kCutAtCharacter.c_str(),
			"Informational" },
	};

	app* application = StartWithStrings(kStrings);
	ASSERT_NE(application, nullptr);

	for (const auto& testCase : kCases) {
		application->AddLine("Oct 11 22:14:15", testCase.facility, testCase.severity, "gateway",
			"su", "'su root' failed");
	}

	std::vector<RowTexts> rows = Rows(application);
	// The loop uses one index for rows and cases, which holds only while each case made exactly
	// one row.
	ASSERT_EQ(rows.size(), std::size(kCases));
	for (size_t i = 0; i < rows.size(); i++) {
		SCOPED_TRACE(kCases[i].name);
		EXPECT_EQ(rows[i].timestamp, "Oct 11 22:14:15");
		EXPECT_EQ(rows[i].facility, kCases[i].facilityName);
		EXPECT_EQ(rows[i].severity, kCases[i].severityName);
		EXPECT_EQ(rows[i].origin, "gateway");
		EXPECT_EQ(rows[i].process, "su");
		EXPECT_EQ(rows[i].message, "'su root' failed");
	}
}


// A row that shares its text's bytes shows, sorts, copies and stores just
// what one made of copies of its fields does; texts whose fields are not
// all pieces of them (a timestamp put together anew) keep copies.
TEST_F(EntryListFeedTest, ARowSharingItsTextReadsAsOneMadeOfCopies)
{
	// The header up to the space after the colon is 30 bytes long, so the whole text is exactly
	// kDatagramTextSize bytes.
	const std::string kLongest = "<13>Oct 11 22:14:15 host tag: "
		+ std::string(kDatagramTextSize - 30, 'm');
	const char* kTexts[] = {
		"<34>Oct 11 22:14:15 mymachine su: 'su root' failed for lonvick on /dev/pts/8",
		"<13>Feb  5 09:03:07 host cron[4021]: (root) CMD (run-parts /etc/cron.hourly)",
		"<30>Oct 11 22:14:15 gateway su:",
		"<30>Oct 11 22:14:15 gateway",
		"<13>Oct 11 22:14",
		"<13>Oct 11 22-14-15 host odd: separators of its own",
		"<13>Feb  5",
		"a datagram without any header",
		"",
		"<99999>Oct 11 22:14:15 host far: a facility past every table",
		"<-13>Oct 11 22:14:15 host below: a priority below zero",
		"<13>Oct 11 22:14:15 host caf\xc3\xa9: a character of two bytes ends the process",
		kLongest.c_str(),
	};

	app* application = StartWithStrings(kStrings);
	ASSERT_NE(application, nullptr);
	for (const char* text : kTexts) {
		DatagramFields fields;
		CutDatagram(text, &fields);
		// The same cut fields go into both calls: first with the text they came from, then one by
		// one together with the head. Text i therefore ends up in rows 2 * i and 2 * i + 1, the
		// sharing row first.
		BPrivate::SharedBytes shown = application->AddLine(text, fields);
		EXPECT_EQ(std::string(shown.Data(), shown.Length()), text);
		application->AddLine(fields.timestamp, fields.facility, fields.severity, fields.origin,
			fields.process, fields.message, fields.head);
	}

	ASSERT_TRUE(application->LockMainWindow());
	BColumnListView* list = EntryList(application);
	ASSERT_EQ(list->CountRows(), int32(2 * std::size(kTexts)));
	// The pairs are kept as pointers because the sorting below moves the rows, after which their
	// indices no longer tell which belong together.
	std::vector<std::pair<EntryRow*, EntryRow*>> twins;
	for (size_t i = 0; i < std::size(kTexts); i++) {
		twins.emplace_back(static_cast<EntryRow*>(list->RowAt(int32(2 * i))),
			static_cast<EntryRow*>(list->RowAt(int32(2 * i + 1))));
	}
	for (size_t i = 0; i < std::size(kTexts); i++) {
		SCOPED_TRACE(kTexts[i]);
		auto [shared, copied] = twins[i];
		// Compared with the original text first, since two rows that lost the same bytes would
		// still equal each other.
		EXPECT_EQ(shared->StoredText(), kTexts[i]);
		EXPECT_EQ(shared->StoredText(), copied->StoredText());
		EXPECT_EQ(shared->Severity(), copied->Severity());
		for (int32 field = 0; field < EntryRow::kFieldCount; field++)
			EXPECT_EQ(shared->Text(field), copied->Text(field)) << field;
		BString sharedLine, copiedLine;
		// The selection has to hold one row alone, or the copied text would include the twin's
		// line as well.
		list->DeselectAll();
		list->AddToSelection(shared);
		list->GetSelectionText(&sharedLine);
		list->DeselectAll();
		list->AddToSelection(copied);
		list->GetSelectionText(&copiedLine);
		EXPECT_STREQ(sharedLine.String(), copiedLine.String());
	}
	// Sorted by each column, the rows stand in the order of their texts.
	list->SetSortingEnabled(true);
	for (int32 c = 0; c < list->CountColumns(); c++) {
		BColumn* column = list->ColumnAt(c);
		// A column's place in the list need not be the number of the field it shows, so the field
		// is asked of the column.
		int32 field = column->LogicalFieldNum();
		SCOPED_TRACE(field);
		// False replaces the previous sort column instead of adding to it, and true sorts upwards.
		list->SetSortColumn(column, false, true);
		for (int32 i = 1; i < list->CountRows(); i++) {
			// These fields are built from Text() just for the comparison; the rows' own are looked
			// at further down.
			BStringField before(static_cast<EntryRow*>(list->RowAt(i - 1))->Text(field).c_str());
			BStringField after(static_cast<EntryRow*>(list->RowAt(i))->Text(field).c_str());
			// Neighbours may be equal, as twins have the same text in every column.
			EXPECT_LE(column->CompareFields(&before, &after), 0) << i;
		}
	}
	list->SetSortingEnabled(false);

	// The rows' own fields, once asked for, hold the same texts.
	for (size_t i = 0; i < std::size(kTexts); i++) {
		SCOPED_TRACE(kTexts[i]);
		auto [shared, copied] = twins[i];
		for (int32 field = 0; field < EntryRow::kFieldCount; field++)
			EXPECT_EQ(FieldText(shared, field), FieldText(copied, field)) << field;
	}
	application->UnlockMainWindow();
}


TEST_F(EntryListFeedTest, NamesAreEmptyWithoutTheLanguageSection)
{
	const struct {
		const char* name;
		const char* strings;
		const char* language;
	} kCases[] = {
		{ "no strings file content", "", NULL },
		{ "a stored language the file lacks", kStrings, "[LANG07]" },
	};

	// FAC03 and SEV06 do exist in kStrings, so empty cells in the second case show that an unknown
	// language does not fall back to another section. The remaining fields must not suffer from
	// it.
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		app* application = StartWithStrings(testCase.strings, testCase.language);
		ASSERT_NE(application, nullptr);

		application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", "text");
		std::vector<RowTexts> rows = Rows(application);
		ASSERT_EQ(rows.size(), 1u);
		EXPECT_EQ(rows[0].facility, "");
		EXPECT_EQ(rows[0].severity, "");
		EXPECT_EQ(rows[0].timestamp, "Oct 11 22:14:15");
		EXPECT_EQ(rows[0].origin, "gateway");
		EXPECT_EQ(rows[0].process, "su");
		EXPECT_EQ(rows[0].message, "text");
		// The strings and the settings are laid down at a start, so each case needs a program of
		// its own.
		Stop();
	}
}


TEST_F(EntryListFeedTest, FieldTextsAreCopies)
{
	app* application = StartWithStrings(kStrings);
	ASSERT_NE(application, nullptr);

	// One buffer serves as four fields and is changed after the call; a row that had kept the
	// pointer would now read "Xirst message".
	char buffer[] = "first message";
	application->AddLine(buffer, 3, 6, buffer, buffer, buffer);
	buffer[0] = 'X';
	std::vector<RowTexts> rows = Rows(application);
	ASSERT_EQ(rows.size(), 1u);
	EXPECT_EQ(rows[0].message, "first message");
	EXPECT_EQ(rows[0].origin, "first message");
}


TEST_F(EntryListFeedTest, ScrollsOnlyWhileThePreferenceIsOn)
{
	// Far more rows than the window shows.
	const int32 kRows = 200;

	const struct {
		bool scroll;
	} kCases[] = { { true }, { false } };

	// A new program for each case, so that the second list does not begin with the rows or the
	// offset of the first.
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.scroll ? "on" : "off");
		app* application = StartWithStrings(kStrings);
		ASSERT_NE(application, nullptr);
		SetScrolling(application, testCase.scroll);

		for (int32 i = 0; i < kRows; i++)
			application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", "text");

		ScrollState state = CurrentScrollState(application);
		EXPECT_EQ(state.lastRowVisible, testCase.scroll);
		// When on, the offset has to have moved as well, or a window tall enough for all 200 rows
		// would pass without scrolling.
		if (testCase.scroll)
			EXPECT_GT(state.offset, 0);
		else
			EXPECT_EQ(state.offset, 0);
		Stop();
	}
}


TEST_F(EntryListFeedTest, ScrollingFollowsTheCheckBoxFromRowToRow)
{
	app* application = StartWithStrings(kStrings);
	ASSERT_NE(application, nullptr);

	// Set explicitly, so the test does not depend on the box's default.
	SetScrolling(application, false);
	for (int32 i = 0; i < 100; i++)
		application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", "text");
	EXPECT_FALSE(CurrentScrollState(application).lastRowVisible);

	SetScrolling(application, true);
	// The view is checked after another row has come, as it is the added row that brings the
	// scrolling, not the change of the box.
	application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", "the newest");
	EXPECT_TRUE(CurrentScrollState(application).lastRowVisible);
}


TEST_F(EntryListFeedTest, ClearBufferEmptiesTheListAndTheDocument)
{
	app* application = StartWithStrings(kStrings);
	ASSERT_NE(application, nullptr);

	// On an empty list and document it changes nothing.
	application->ClearBuffer();
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);

	for (int32 i = 0; i < 3; i++) {
		// The row and the stored entry are made by separate calls, so both the list and the
		// document have something to lose.
		application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", "before");
		application->SaveEntry("<30>Oct 11 22:14:15 gateway su: before");
	}
	// Clearing empties the current log but must not move on to another file number.
	int32 logFile = application->CurrentLogFile();
	application->ClearBuffer();
	EXPECT_EQ(CountRows(application), 0);
	EXPECT_EQ(CountEntries(application), 0);
	EXPECT_EQ(application->CurrentLogFile(), logFile);

	// The next message makes the first row of a fresh list.
	application->AddLine("Oct 11 22:14:16", 3, 6, "gateway", "su", "after");
	std::vector<RowTexts> rows = Rows(application);
	ASSERT_EQ(rows.size(), 1u);
	EXPECT_EQ(rows[0].message, "after");
}


// Two threads that each hold one of these windows and wait for the other would never go on. The
// cases are the operations that use both windows.
TEST_F(EntryListFeedTest, ThePreferencesLockIsGivenUpBeforeTheMainWindowIsWaitedFor)
{
	const struct {
		const char* name;
		std::function<void(app*)> operation;
	} kCases[] = {
		{ "AddLine", [](app* application) {
			application->AddLine("Oct 11 22:14:15", 3, 6, "gateway", "su", "text");
		} },
		{ "ClearBuffer", [](app* application) { application->ClearBuffer(); } },
	};

	app* application = StartWithStrings(kStrings);
	ASSERT_NE(application, nullptr);
	BWindow* preferences = application->PreferencesWindow();

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		// With the main window held here, the operation waits for it; a
		// thread that holds the preferences window and wants the main one
		// (a datagram being stored) must still get the preferences window.
		ASSERT_TRUE(application->LockMainWindow());
		// Written by the other thread and read here without a common lock, hence atomic.
		std::atomic<bool> done(false);
		// Captures by reference, so the thread must be joined before the round ends. Until then
		// only EXPECT is used: an ASSERT would return while the thread is still joinable, and its
		// destructor would end the whole process.
		std::thread other([&] {
			testCase.operation(application);
			done = true;
		});
		// A tenth of a second for the other thread to get as far as the main window's lock.
		snooze(100000);
		// Shows that the operation really is waiting; had it finished already, the check of the
		// preferences window would prove nothing.
		EXPECT_FALSE(done);
		// Gives up after one second, so an operation that kept the preferences window fails the
		// test instead of hanging it.
		EXPECT_EQ(preferences->LockWithTimeout(1000000), B_OK);
		preferences->Unlock();
		// Only now can the operation get the main window and finish, so this has to come before
		// the join.
		application->UnlockMainWindow();
		other.join();
		EXPECT_TRUE(done);
	}
}
