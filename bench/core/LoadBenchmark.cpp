// Start-up with a long current log: how long from making the application
// object (which loads the log into the list and the document) until the
// main window is shown and drawn, and what the loaded log costs in memory.
//
//	scripts/netns-run bench_core_load [entries] [text-copy]
//
// Writes a log of entries (default 1,000,000) normalized datagrams of
// about 120 bytes as the current log of a fresh settings folder, then
// starts the program's application object on it with the main window
// shown (offscreen unless DISPLAY and QT_QPA_PLATFORM choose a screen).
// Prints the time to the first drawn window, the rows, and the resident
// memory the loaded entries take (list and document together) per entry.
// With text-copy it also writes the same messages, one a line, to that
// file, for a text viewer to open (bench/core/load-vs-lnav). The listener
// binds port 514, so it refuses to run outside a namespace of its own.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <app/Application.h>
#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <core/MessageFile.h>
#include <core/app.h>
#include <kernel/OS.h>
#include <server/TestInterface.h>
#include <storage/Directory.h>
#include <support/TypeConstants.h>
#include <ui/mainWindow.h>

#include "FreshHome.h"
#include "LoopbackTraffic.h"
#include "ResidentMemory.h"


namespace {

const char* const kHosts[] = { "gateway", "mail", "db-primary", "printer" };
const char* const kTags[] = { "sshd[4211]:", "postfix/smtpd[20331]:", "cron[88]:", "kernel:" };


// As the listener stores them: a priority, a timestamp, host, tag, text.
std::string
Entry(int32 index)
{
	char text[256];
	snprintf(text, sizeof(text), "<%d>Oct 11 %02d:%02d:%02d %s %s Accepted publickey for "
		"admin from 127.0.0.1 port 52212 ssh2, entry %ld", 8 + index % 150,
		index / 3600 % 24, index / 60 % 60, index % 60, kHosts[index % 4], kTags[index % 4],
		static_cast<long>(index));
	return text;
}


bool
WriteLog(const std::string& folder, int32 count, const char* textCopy)
{
	BMessage log;
	std::ofstream text;
	if (textCopy != NULL)
		text.open(textCopy);
	for (int32 i = 0; i < count; i++) {
		std::string entry = Entry(i);
		log.AddData("SysMsg", B_RAW_TYPE, entry.data(), entry.size(), false);
		if (textCopy != NULL)
			text << entry << '\n';
	}
	create_directory(folder.c_str(), 0777);
	return WriteMessageFile((folder + "/Quillrec0001").c_str(), &log) == B_OK;
}

}	// namespace


int
main(int argc, char** argv)
{
	int32 count = argc > 1 ? atol(argv[1]) : 1000000;
	const char* textCopy = argc > 2 ? argv[2] : NULL;
	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	FreshHome home("load");
	if (home.Folder().empty())
		return 1;
	if (!WriteLog(home.Folder() + "/Oakhollow/Vesperin", count, textCopy))
		return 1;

	long before = ResidentKilobytes();
	bigtime_t start = system_time();
	app* application = new app();
	bigtime_t loaded = system_time();
	int32 rows = -1;
	bigtime_t shown = 0;
	long after = 0;
	std::thread bench([&] {
		while (application->IsLaunching())
			snooze(1000);
		BWindow* window = application->MainWindow();
		BPrivate::TestInterface::WaitForUpdate(window);
		shown = system_time();
		if (application->LockMainWindow()) {
			rows = application->MainWindow()->EntryList()->CountRows(NULL);
			application->UnlockMainWindow();
		}
		after = ResidentKilobytes();
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	application->Run();
	bench.join();

	printf("%ld entries of about 120 bytes in the current log (%s)\n",
		static_cast<long>(count), getenv("QT_QPA_PLATFORM"));
	printf("  loaded into list and document: %7.3f s\n", (loaded - start) / 1e6);
	printf("  main window shown and drawn:   %7.3f s\n", (shown - start) / 1e6);
	printf("  rows: %ld\n", static_cast<long>(rows));
	printf("  resident memory of the loaded log: %.0f bytes an entry (%ld MB in all)\n",
		count > 0 ? (after - before) * 1024.0 / count : 0.0, (after - before) / 1024);
	delete application;
	return rows == count ? 0 : 1;
}
