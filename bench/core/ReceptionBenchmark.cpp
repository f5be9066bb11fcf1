// Reception with the main window shown: 100,000 syslog messages sent as
// fast as one local sender goes, each to become a row.
//
//	scripts/netns-run bench_core_reception [messages] [rate]
//
// With a rate (messages a second) the sender is paced to it, which shows
// the rate the program keeps up with; without one it floods. Run it as
// root: netns-run then keeps real root, and the sockets get the whole
// receive buffer they ask for instead of the system's cap; the buffers
// granted are printed.
//
// Two runs under the same traffic, both with the application object up
// and its main window shown on the display server (offscreen unless the
// environment chose another):
//  - without rows: a second receiver on another port with the listener's
//    own loop and the same path minus the row (normalization, cutting,
//    storing in the log document);
//  - with rows: the program's own listener on port 514, every message a
//    row of the entry list, scrolled to.
// It prints both reception rates, the resident memory the rows and their
// entries take (list and document together) per message, and, where a
// screen shows the window (under Xvfb with QT_QPA_PLATFORM=xcb), the
// longest time between two update passes of the entry list while the rows
// arrive, and answers 1 when
// a message is lost, the rate with rows falls under half the rate without,
// or an update pass waits longer than 50 ms. Only 127.0.0.1 is sent to,
// and it refuses to run outside a network namespace of its own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <app/Application.h>
#include <columnlistview/ColumnListView.h>
#include <core/app.h>
#include <interface/View.h>
#include <kernel/OS.h>
#include <server/Server.h>
#include <syslog/DatagramFields.h>
#include <syslog/HeaderSource.h>
#include <syslog/Listener.h>
#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>
#include <ui/mainWindow.h>

#include "FreshHome.h"
#include "LoopbackTraffic.h"
#include "ResidentMemory.h"


namespace {

const uint16 kSecondPort = 5514;
const bigtime_t kLongestPassGap = 50000;
// Reception counts as done when nothing more arrives for this long.
const bigtime_t kQuiet = 2000000;

app* sApp = NULL;
std::atomic<int64> sReceived(0);
std::atomic<bigtime_t> sLastReceived(0);






// Drawn in every update pass that redraws the entry list's rows where it
// stands, so the times of its Draw calls are the passes.
class PassProbe : public BView {
public:
	PassProbe(BRect frame)
		:
		BView(frame, "passProbe", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	void Draw(BRect) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fPasses.push_back(system_time());
	}

	std::vector<bigtime_t> Passes()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fPasses;
	}

private:
	std::mutex fLock;
	std::vector<bigtime_t> fPasses;
};




struct Sending {
	bigtime_t	start;
	bigtime_t	end;
};


// rate 0: as fast as the sender goes; otherwise that many a second.
Sending
Send(uint16 port, int32 count, double rate)
{
	int sender = LoopbackSender(port);
	char datagram[256];
	Sending sending;
	sending.start = system_time();
	for (int32 i = 0; i < count; i++) {
		if (rate > 0) {
			bigtime_t due = sending.start + static_cast<bigtime_t>(i / rate * 1e6);
			while (system_time() < due)
				;
		}
		int length = snprintf(datagram, sizeof(datagram),
			"<38>Oct 11 22:14:15 gateway sshd[4211]: Accepted publickey for admin "
			"from 127.0.0.1 port 52212 ssh2, message %ld", static_cast<long>(i));
		send(sender, datagram, length, 0);
	}
	sending.end = system_time();
	close(sender);
	return sending;
}


// The listener's path without the row.
void
StoreWithoutRow(char* text, const struct sockaddr* sender)
{
	DatagramFields fields;
	CheckDatagram(text, HeaderSource(sender));
	CutDatagram(text, &fields);
	sApp->SaveEntry(text);
	sReceived.fetch_add(1, std::memory_order_relaxed);
	sLastReceived.store(system_time(), std::memory_order_relaxed);
}


int32
SecondListener(void* data)
{
	ReceiveDatagrams(*static_cast<int*>(data), StoreWithoutRow);
}


int
SecondSocket()
{
	int listening = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
	// The same receive buffer as the program's listener asks for.
	int size = 32 * 1024 * 1024;
	if (setsockopt(listening, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) != 0)
		setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(kSecondPort);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (bind(listening, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0) {
		perror("bind");
		exit(1);
	}
	return listening;
}




int32
CountRows()
{
	if (!sApp->LockMainWindow())
		return -1;
	int32 count = sApp->MainWindow()->EntryList()->CountRows(NULL);
	sApp->UnlockMainWindow();
	return count;
}


struct Result {
	int64		received;
	double		rate;		// a second, from the first send to the last reception
	bigtime_t	longestGap;	// between two update passes while rows arrived
	int64		passes;
	int64		drops;
	double		sendRate;
	int			receiveBuffer;	// bytes the kernel granted
	double		bytesPerRow;	// resident memory the rows and entries added
};


Result
WithoutRows(int32 count, double rate)
{
	int listening = SecondSocket();
	sReceived = 0;
	thread_id receiver = spawn_thread(SecondListener, "SecondListener", B_LOW_PRIORITY,
		&listening);
	resume_thread(receiver);

	int64 dropsBefore = ReceiveBufferErrors();
	Sending sending = Send(kSecondPort, count, rate);
	while (sReceived.load() < count && system_time() - std::max(sending.end,
			sLastReceived.load()) < kQuiet) {
		snooze(10000);
	}
	kill_thread(receiver);
	int granted = GrantedReceiveBuffer(listening);
	close(listening);

	Result result = {};
	result.receiveBuffer = granted;
	result.drops = ReceiveBufferErrors() - dropsBefore;
	result.sendRate = count / ((sending.end - sending.start) / 1e6);
	result.received = sReceived.load();
	result.rate = result.received / ((sLastReceived.load() - sending.start) / 1e6);
	return result;
}


Result
WithRows(int32 count, double rate, PassProbe* probe)
{
	long before = ResidentKilobytes();
	int64 dropsBefore = ReceiveBufferErrors();
	Sending sending = Send(kSyslogPort, count, rate);

	int32 rows = 0;
	bigtime_t lastChange = system_time();
	bigtime_t lastRowTime = sending.start;
	for (;;) {
		int32 now = CountRows();
		if (now != rows) {
			rows = now;
			lastChange = lastRowTime = system_time();
		}
		if (rows >= count || system_time() - lastChange > kQuiet)
			break;
		snooze(5000);
	}

	Result result = {};
	result.drops = ReceiveBufferErrors() - dropsBefore;
	result.sendRate = count / ((sending.end - sending.start) / 1e6);
	result.received = rows;
	result.rate = rows / ((lastRowTime - sending.start) / 1e6);
	result.bytesPerRow = rows > 0 ? (ResidentKilobytes() - before) * 1024.0 / rows : 0;

	std::vector<bigtime_t> passes = probe->Passes();
	bigtime_t previous = sending.start;
	for (bigtime_t pass : passes) {
		if (pass < sending.start || pass > lastRowTime)
			continue;
		result.longestGap = std::max(result.longestGap, pass - previous);
		previous = pass;
		result.passes++;
	}
	result.longestGap = std::max(result.longestGap, lastRowTime - previous);
	return result;
}


PassProbe*
AddProbe()
{
	PassProbe* probe = NULL;
	if (!sApp->LockMainWindow())
		return NULL;
	BColumnListView* list = sApp->MainWindow()->EntryList();
	BRect frame = list->Frame();
	// Over the list's lower rows, where every new row is drawn.
	BRect where(frame.left + 4, frame.bottom - 40, frame.left + 5, frame.bottom - 39);
	probe = new PassProbe(where);
	list->Parent()->AddChild(probe);
	sApp->UnlockMainWindow();
	return probe;
}


int
RunBenchmark(int32 count, double rate, int listenerBuffer)
{
	while (sApp->IsLaunching())
		snooze(10000);
	PassProbe* probe = AddProbe();

	Result without = WithoutRows(count, rate);
	sApp->ClearBuffer();
	Result with = WithRows(count, rate, probe);

	printf("%ld messages of about 120 bytes from one local sender (%s), main window shown\n",
		static_cast<long>(count), rate > 0 ? "paced" : "as fast as it goes");
	printf("  without rows: sent %9.0f a second, received %8lld (%lld dropped), %9.0f a second\n",
		without.sendRate, static_cast<long long>(without.received),
		static_cast<long long>(without.drops), without.rate);
	printf("  with rows:    sent %9.0f a second, shown    %8lld (%lld dropped), %9.0f a second "
		"(%.0f %% of the rate without)\n", with.sendRate, static_cast<long long>(with.received),
		static_cast<long long>(with.drops), with.rate, 100 * with.rate / without.rate);
	printf("  resident memory of the rows and their entries: %.0f bytes a message\n",
		with.bytesPerRow);
	// Without a screen nothing is drawn until the pixels are read, so there
	// are no passes to space.
	bool drawn = BPrivate::Server::Default().ShowsWindows();
	if (drawn) {
		printf("  update passes while rows arrived: %lld, longest gap %.1f ms\n",
			static_cast<long long>(with.passes), with.longestGap / 1000.0);
	} else
		printf("  update passes: none, no screen shows the window\n");
	printf("  receive buffer granted: %d bytes to the listener, %d to the second receiver\n",
		listenerBuffer, without.receiveBuffer);

	bool met = with.received == count && with.rate >= without.rate / 2
		&& (!drawn || with.longestGap <= kLongestPassGap);
	printf("  %s\n", met ? "targets met" : "TARGETS MISSED");
	return met ? 0 : 1;
}

}	// namespace


int
main(int argc, char** argv)
{
	int32 count = argc > 1 ? atol(argv[1]) : 100000;
	double rate = argc > 2 ? atof(argv[2]) : 0;
	if (!InNetworkNamespaceOfItsOwn(argv[0]))
		return 2;

	// What the program's listener gets, from a socket opened the same way
	// before the application starts its own.
	int probe = OpenListeningSocket();
	if (probe < 0)
		return 1;
	int listenerBuffer = GrantedReceiveBuffer(probe);
	close(probe);

	FreshHome home("reception");
	if (home.Folder().empty())
		return 1;

	sApp = new app();
	int result = 1;
	std::thread bench([&] {
		result = RunBenchmark(count, rate, listenerBuffer);
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	sApp->Run();
	bench.join();
	delete sApp;
	return result;
}
