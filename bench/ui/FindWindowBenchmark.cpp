// The find window of the running program over a long list, as a user
// meets it: opening it, then typing a word, then picking a least severity,
// each timed until the count line shows the finished answer, and how long
// the window took at most to answer a message while it worked.
//
//	scripts/netns-run bench_ui_find_window [entries]
//
// Starts the program's application object on a fresh settings folder
// (offscreen unless DISPLAY and QT_QPA_PLATFORM choose a screen), adds
// entries rows (default 1,000,000) of mixed traffic through AddLine, and
// drives the find window through the display server's test interface. The
// listener binds port 514, so it refuses to run outside a namespace of its
// own.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <app/Application.h>
#include <app/Message.h>
#include <core/Commands.h>
#include <core/app.h>
#include <interface/Menu.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <kernel/OS.h>
#include <server/TestInterface.h>
#include <ui/FindWindow.h>

#include "FreshHome.h"
#include "LoopbackTraffic.h"

using BPrivate::TestInterface;


namespace {

const char* const kProcesses[] = { "sshd", "cron", "kernel", "postfix", "systemd", "dhclient" };


void
AddEntries(app* application, int32 count)
{
	const int32 kBatch = 4096;
	char origin[16];
	char message[128];
	for (int32 i = 0; i < count;) {
		application->BeginBatch();
		for (int32 end = std::min(count, i + kBatch); i < end; i++) {
			uint32 mixed = static_cast<uint32>(i) * 2654435761u;
			snprintf(origin, sizeof(origin), "host-%u", (mixed >> 8) % 50);
			snprintf(message, sizeof(message), "request %u from 198.51.100.%u took %u ms",
				mixed % 100000, (mixed >> 3) % 255, (mixed >> 5) % 900);
			application->AddLine("Jan 5 09:03:07", (mixed >> 16) % 24, (mixed >> 4) % 8,
				origin, kProcesses[(mixed >> 12) % 6], message);
		}
		application->EndBatch();
	}
}


FindWindow*
FindOpenWindow()
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		if (FindWindow* window = dynamic_cast<FindWindow*>(be_app->WindowAt(i)))
			return window;
	}
	return NULL;
}


std::string
CountLine(FindWindow* window)
{
	std::string text;
	if (window->Lock()) {
		text = static_cast<BStringView*>(window->FindView("findW_countSV"))->Text();
		window->Unlock();
	}
	return text;
}


// Waits until the count line gives the answer over all of total (no
// percentage); answers the seconds from start and, in *longest, the
// longest the window took to answer.
double
WaitUntilDone(FindWindow* window, const std::string& total, bigtime_t start,
	bigtime_t* longest)
{
	*longest = 0;
	std::string done = " of " + total + " entries";
	for (;;) {
		bigtime_t asked = system_time();
		TestInterface::WaitForUpdate(window, 60000000);
		*longest = std::max(*longest, system_time() - asked);
		std::string line = CountLine(window);
		if (line.size() > done.size() && line.compare(line.size() - done.size(), done.size(),
				done) == 0) {
			return (system_time() - start) / 1e6;
		}
		snooze(1000);
	}
}


std::string
Grouped(int32 number)
{
	std::string digits = std::to_string(number);
	for (int32 at = (int32)digits.size() - 3; at > 0; at -= 3)
		digits.insert(at, ",");
	return digits;
}


void
Report(const char* what, FindWindow* window, const std::string& total, bigtime_t start)
{
	bigtime_t longest;
	double seconds = WaitUntilDone(window, total, start, &longest);
	printf("  %-34s %7.3f s  (%s; the window answered within %.0f ms)\n", what, seconds,
		CountLine(window).c_str(), longest / 1e3);
}

}	// namespace


int
main(int argc, char** argv)
{
	int32 count = argc > 1 ? atol(argv[1]) : 1000000;
	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	FreshHome home("find");
	if (home.Folder().empty())
		return 1;

	app* application = new app();
	bool done = false;
	std::thread bench([&] {
		while (application->IsLaunching())
			snooze(1000);
		AddEntries(application, count);
		printf("%ld entries in the list (%s)\n", static_cast<long>(count),
			getenv("QT_QPA_PLATFORM"));

		std::string total = Grouped(count);
		bigtime_t start = system_time();
		be_app_messenger.SendMessage(kMsgShowFind);
		FindWindow* window = NULL;
		while ((window = FindOpenWindow()) == NULL)
			snooze(1000);
		Report("opened, every entry a match:", window, total, start);

		start = system_time();
		for (const char* c = "sshd"; *c != '\0'; c++) {
			char key[2] = { *c, '\0' };
			TestInterface::TypeKey(window, key);
		}
		Report("\"sshd\" typed:", window, total, start);

		start = system_time();
		if (window->Lock()) {
			BMenu* menu = static_cast<BMenuField*>(window->FindView("findW_severityMF"))->Menu();
			menu->ItemAt(4)->SetMarked(true);
			menu->ItemAt(4)->Invoke();
			window->Unlock();
		}
		Report("and least severity Error:", window, total, start);
		done = true;
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	application->Run();
	bench.join();
	delete application;
	return done ? 0 : 1;
}
