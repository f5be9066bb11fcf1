/*
 * Runs the application object through its life: the start of its loop, the hooks that messages,
 * pulses and signals reach, and the ways it ends. Most cases queue their messages before Run(), so
 * the loop works through a known sequence, and the counters are read once Run() has returned.
 * BWindow and FakeServer report back through flags and thread ids. The global be_app is shared by
 * all the cases, which keep only one application alive at a time.
 */
#include <app/Application.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <app/DisplayServer.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <kernel/OS.h>
#include <storage/Path.h>

// Stands in for the interface kit's window: a looper that enters itself in
// the application's window list as a window does.
class BWindow : public BLooper {
public:
	BWindow(bool* agrees, bool* deleted)
		: BLooper("window"), fAgrees(agrees), fDeleted(deleted)
	{
		// A window can only be made once an application exists, since be_app is used here without
		// a test for NULL.
		be_app->_AddWindow(this, this);
	}

	~BWindow() override
	{
		// The window leaves the list before the flag is set, so a test that sees the flag may also
		// rely on CountWindows() no longer counting it.
		be_app->_RemoveWindow(this);
		*fDeleted = true;
	}

	// The answer is read through the pointer at each request, so a test can change it between two
	// requests.
	bool QuitRequested() override { return *fAgrees; }

	bool* fAgrees;
	// Owned by the test; it must outlive the window, whose destructor writes to it.
	bool* fDeleted;
};

namespace {

const char* kSignature = "application/x-vnd.vesperin-app-test";


// Every application here gets a runtime folder of its own, so that tests
// running side by side never meet as instances of one program.
class ApplicationTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp() fills in the X's in place, so this has to be a writable array and not a
		// pointer to a literal.
		char folder[] = "/tmp/vp-app-test-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fRuntimeFolder = folder;
		setenv("XDG_RUNTIME_DIR", folder, 1);
	}

	void TearDown() override
	{
		std::filesystem::remove_all(fRuntimeFolder);
	}

	std::string fRuntimeFolder;
};


// Counts the hooks; quits once ReadyToRun has run, unless told otherwise.
class CountingApp : public BApplication {
public:
	CountingApp() : BApplication(kSignature) {}

	void ReadyToRun() override
	{
		// Sampled inside the hook, because the state has changed again by the time Run() returns.
		fLaunchingInReadyToRun = IsLaunching();
		fReadyToRun++;
		fReadyThread = find_thread(NULL);
		// Calling an empty std::function would throw, and most tests leave this one unset.
		if (fOnReady)
			fOnReady(this);
	}

	bool QuitRequested() override
	{
		// Counted before the answer is chosen, so refused requests count as well.
		fQuitRequested++;
		return fQuitAnswers.empty() ? true : _NextAnswer();
	}

	void AboutRequested() override { fAbout++; }
	void RefsReceived(BMessage* message) override { fRefs += message->what == B_REFS_RECEIVED; }
	void ArgvReceived(int32 argc, char** argv) override
	{
		// Copies the strings and replaces those of an earlier call, so the last arguments
		// delivered are the ones kept.
		fArguments.assign(argv, argv + argc);
	}

	void Pulse() override
	{
		// Testing for exactly 3 posts the request once, even if a fourth pulse comes before the
		// loop gets to it.
		if (++fPulses == 3)
			PostMessage(B_QUIT_REQUESTED);
	}

	void MessageReceived(BMessage* message) override
	{
		fReceived.push_back(message->what);
		if (message->what == 'stop')
			PostMessage(B_QUIT_REQUESTED);
		BApplication::MessageReceived(message);
	}

	bool _NextAnswer()
	{
		// Answers are used up from the front: { false, true } refuses the first request and grants
		// the second, and once the list is empty every request is granted.
		bool answer = fQuitAnswers.front();
		fQuitAnswers.erase(fQuitAnswers.begin());
		return answer;
	}

	std::function<void(CountingApp*)> fOnReady;
	std::vector<bool> fQuitAnswers;
	std::atomic<int> fReadyToRun{0};
	std::atomic<int> fQuitRequested{0};
	std::atomic<int> fPulses{0};
	// This and the plain fields below are written on the loop's thread without a lock; read them
	// only after Run() has returned.
	int fAbout = 0;
	int fRefs = 0;
	bool fLaunchingInReadyToRun = false;
	thread_id fReadyThread = -1;
	std::vector<std::string> fArguments;
	std::vector<uint32> fReceived;
};


// A display server whose Run() blocks until Stop() comes from another thread, and which notes the
// thread of each call.
class FakeServer : public BPrivate::DisplayServer {
public:
	void Init() override { fInitThread = find_thread(NULL); }

	void Run() override
	{
		fRunThread = find_thread(NULL);
		std::unique_lock<std::mutex> guard(fMutex);
		// The condition also covers a Stop() that came before Run(): fStop is then already true
		// and the wait ends at once.
		fStopped.wait(guard, [this] { return fStop; });
	}

	void Stop() override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fStop = true;
		fStopThread = find_thread(NULL);
		fStopped.notify_all();
	}

	thread_id fInitThread = -1;
	thread_id fRunThread = -1;
	thread_id fStopThread = -1;
	std::mutex fMutex;
	std::condition_variable fStopped;
	bool fStop = false;
};

}	// namespace


TEST_F(ApplicationTest, RunCallsReadyToRunOnceAndReturnsWhenTheLoopQuits)
{
	CountingApp app;
	ASSERT_EQ(app.InitCheck(), B_OK);
	EXPECT_EQ(be_app, &app);
	EXPECT_TRUE(app.IsLaunching());
	// A second B_READY_TO_RUN must not call the hook again.
	app.PostMessage(B_READY_TO_RUN);
	// Its handler posts B_QUIT_REQUESTED in turn, so the quit request is queued behind both
	// messages posted here.
	app.PostMessage('stop');

	thread_id thread = app.Run();
	EXPECT_GE(thread, B_OK);
	// Run() blocks its caller, yet the loop and its hooks run on a thread of their own.
	EXPECT_NE(thread, find_thread(NULL));
	EXPECT_EQ(app.fReadyThread, thread);
	EXPECT_EQ(app.fReadyToRun, 1);
	EXPECT_TRUE(app.fLaunchingInReadyToRun);
	EXPECT_FALSE(app.IsLaunching());
	EXPECT_EQ(app.fQuitRequested, 1);
	EXPECT_EQ(app.fReceived, std::vector<uint32>{ 'stop' });
}


TEST_F(ApplicationTest, ApplicationObjectOutlivesItsLoop)
{
	{
		CountingApp app;
		app.PostMessage(B_QUIT_REQUESTED);
		app.Run();
		// The end of the loop leaves the globals alone; they are cleared by the destructor at the
		// end of this block.
		EXPECT_EQ(be_app, &app);
		EXPECT_TRUE(be_app_messenger.IsValid());
	}
	EXPECT_EQ(be_app, nullptr);
	EXPECT_FALSE(be_app_messenger.IsValid());
}


TEST_F(ApplicationTest, QuitRequestedCanRefuse)
{
	CountingApp app;
	// Two requests are needed: the first is refused, and without a second one Run() would not
	// return.
	app.fQuitAnswers = { false, true };
	app.PostMessage(B_QUIT_REQUESTED);
	app.PostMessage(B_QUIT_REQUESTED);
	app.Run();
	EXPECT_EQ(app.fQuitRequested, 2);
}


TEST_F(ApplicationTest, QuitFromAnotherThread)
{
	CountingApp app;
	std::atomic<bool> ready{false};
	app.fOnReady = [&](CountingApp*) { ready = true; };
	std::thread quitter([&] {
		// Quitting only after the hook has begun makes the count of 1 below certain.
		while (!ready)
			snooze(1000);
		ASSERT_TRUE(be_app->Lock());
		be_app->Quit();
	});
	app.Run();
	quitter.join();
	EXPECT_EQ(app.fReadyToRun, 1);
	// Quit() ends the loop without asking.
	EXPECT_EQ(app.fQuitRequested, 0);
}


TEST_F(ApplicationTest, ConsoleSignalsReachQuitRequested)
{
	for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
		SCOPED_TRACE(signal);
		CountingApp app;
		// Unhandled, each of these signals would end the whole test process by default.
		app.fOnReady = [signal](CountingApp*) { kill(getpid(), signal); };
		app.Run();
		EXPECT_EQ(app.fQuitRequested, 1);
	}
}


TEST_F(ApplicationTest, SystemMessagesReachTheirHooks)
{
	CountingApp app;
	app.PostMessage(B_ABOUT_REQUESTED);
	app.PostMessage(B_REFS_RECEIVED);
	BMessage argv(B_ARGV_RECEIVED);
	argv.AddInt32("argc", 2);
	argv.AddString("argv", "vesperin");
	argv.AddString("argv", "--flag");
	app.PostMessage(&argv);
	// CountingApp has no hook for this code, so it shows up in MessageReceived().
	app.PostMessage(B_SILENT_RELAUNCH);
	app.PostMessage('stop');
	app.Run();

	EXPECT_EQ(app.fAbout, 1);
	EXPECT_EQ(app.fRefs, 1);
	// The test's own command line may have come first; ours is the last.
	EXPECT_EQ(app.fArguments, (std::vector<std::string>{ "vesperin", "--flag" }));
	// The activation of a relaunch is the program's to act on.
	EXPECT_EQ(app.fReceived, (std::vector<uint32>{ B_SILENT_RELAUNCH, 'stop' }));
}


TEST_F(ApplicationTest, PulseComesAtTheSetRate)
{
	CountingApp app;
	app.SetPulseRate(10000);
	bigtime_t start = system_time();
	app.Run();
	EXPECT_EQ(app.fPulses, 3);
	// Three pulses 10000 microseconds apart span at least two full intervals, hence 20000. There
	// is no upper bound, as a busy machine may deliver them late.
	EXPECT_GE(system_time() - start, 20000);
}


TEST_F(ApplicationTest, DisplayServerOwnsTheCallingThread)
{
	FakeServer server;
	// Must come before the application is made, whose constructor calls Init().
	BPrivate::SetDisplayServer(&server);
	{
		CountingApp app;
		EXPECT_EQ(server.fInitThread, find_thread(NULL));
		app.PostMessage(B_QUIT_REQUESTED);
		thread_id thread = app.Run();
		// With a server the calling thread sits in the server's Run(), and the loop's thread calls
		// Stop() to release it.
		EXPECT_EQ(server.fRunThread, find_thread(NULL));
		EXPECT_EQ(server.fStopThread, thread);
	}
	// The server is a local object, so it is taken out again once the application is gone and
	// before the server itself goes.
	BPrivate::SetDisplayServer(NULL);
}


TEST_F(ApplicationTest, DefaultQuitRequestedAsksEveryWindow)
{
	BApplication app(kSignature);
	bool firstAgrees = true, secondAgrees = false;
	bool firstDeleted = false, secondDeleted = false;
	BWindow* first = new BWindow(&firstAgrees, &firstDeleted);
	BWindow* second = new BWindow(&secondAgrees, &secondDeleted);
	// Only the first window runs; the second has no thread, and must still be asked and deleted.
	first->Run();
	EXPECT_EQ(app.CountWindows(), 2);
	EXPECT_EQ(app.WindowAt(1), second);
	EXPECT_EQ(app.WindowAt(2), nullptr);

	// One refusal keeps the application and the refusing window.
	EXPECT_FALSE(app.QuitRequested());
	// The first window had already agreed and gone when the second refused; a refusal does not
	// bring it back.
	EXPECT_TRUE(firstDeleted);
	EXPECT_FALSE(secondDeleted);
	EXPECT_EQ(app.CountWindows(), 1);

	secondAgrees = true;
	EXPECT_TRUE(app.QuitRequested());
	EXPECT_TRUE(secondDeleted);
	EXPECT_EQ(app.CountWindows(), 0);
}


TEST_F(ApplicationTest, RepliesWithoutReplyHandlerGoToTheApplication)
{
	struct Echo : BLooper {
		Echo() : BLooper("echo") {}
		// No reply handler is named, so the answer goes to the application, where 'stop' ends the
		// loop. Sent anywhere else, it would leave Run() waiting.
		void MessageReceived(BMessage* message) override { message->SendReply('stop'); }
	};
	CountingApp app;
	Echo* echo = new Echo;
	echo->Run();
	app.fOnReady = [echo](CountingApp*) { BMessenger(echo).SendMessage('echo'); };
	app.Run();
	EXPECT_EQ(app.fReceived, std::vector<uint32>{ 'stop' });
	if (echo->Lock())
		echo->Quit();
}


TEST_F(ApplicationTest, AppInfoAndRoster)
{
	CountingApp app;
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, kSignature);
	EXPECT_EQ(info.team, getpid());
	EXPECT_EQ(info.flags, (uint32)B_SINGLE_LAUNCH);
	BPath path(&info.ref);
	// /proc/self/exe is a link to the running program; canonical() resolves it to a real path that
	// can be compared.
	EXPECT_EQ(std::filesystem::path(path.Path()),
		std::filesystem::canonical("/proc/self/exe"));

	EXPECT_TRUE(be_roster->IsRunning(kSignature));
	// Signatures are compared without regard to case.
	EXPECT_TRUE(be_roster->IsRunning("Application/X-Vnd.Vesperin-App-Test"));
	EXPECT_FALSE(be_roster->IsRunning("application/x-vnd.other"));
	entry_ref ref;
	ASSERT_EQ(be_roster->FindApp(kSignature, &ref), B_OK);
	EXPECT_EQ(ref, info.ref);
	EXPECT_NE(be_roster->FindApp("application/x-vnd.other", &ref), B_OK);
	app_info byTeam;
	EXPECT_EQ(be_roster->GetRunningAppInfo(getpid(), &byTeam), B_OK);
	EXPECT_EQ(be_roster->GetAppInfo("application/x-vnd.other", &byTeam), B_ERROR);

	status_t status = B_ERROR;
	BMessenger bySignature(kSignature, -1, &status);
	EXPECT_EQ(status, B_OK);
	EXPECT_EQ(bySignature, be_app_messenger);
	BMessage stop('stop');
	// The loop has not started, so this only queues the message; its arrival is checked after
	// Run().
	EXPECT_EQ(be_roster->Broadcast(&stop), B_OK);
	app.Run();
	EXPECT_EQ(app.fReceived, std::vector<uint32>{ 'stop' });
}


TEST_F(ApplicationTest, SignatureMustNameAnApplication)
{
	// Covers no signature, an empty one, another supertype, and a supertype without a subtype. The
	// cast gives the list's elements one type.
	for (const char* signature : { (const char*)NULL, "", "text/plain", "application/" }) {
		SCOPED_TRACE(signature != NULL ? signature : "NULL");
		// Starts as B_OK, so the check below proves that the constructor wrote the error.
		status_t status = B_OK;
		BApplication app(signature, &status);
		EXPECT_EQ(status, B_BAD_VALUE);
		EXPECT_EQ(app.InitCheck(), B_BAD_VALUE);
		EXPECT_EQ(be_app, nullptr);
		// Returns the error at once instead of waiting for a loop that cannot start.
		EXPECT_EQ(app.Run(), B_BAD_VALUE);
	}
}
