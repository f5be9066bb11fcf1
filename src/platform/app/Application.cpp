/*
 * Carries the application object from command line to shutdown. Construction checks the signature,
 * hands the arguments to an instance already running or queues them for itself, and publishes
 * be_app. Run() then splits the work: the message loop gets a thread of its own while the calling
 * thread runs the display server, which is stopped when the loop ends. The window lists are shared
 * between threads under fWindowsLock, which is given up before a window is locked or asked to
 * quit.
 */
#include <app/Application.h>
#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <strings.h>
#include <unistd.h>

#include <app/DisplayServer.h>
#include <app/Message.h>
#include <app/QuitSignals.h>
#include <app/SingleLaunch.h>
#include <app/TokenSpace.h>
#include <kernel/Kernel.h>
#include <kernel/OS.h>
#include <storage/Entry.h>

BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

// The command line as the platform hands it over: "argc", "argv", "cwd".
BMessage argv_message()
{
	BMessage message(B_ARGV_RECEIVED);
	std::ifstream file("/proc/self/cmdline", std::ios::binary);
	std::string line((std::istreambuf_iterator<char>(file)),
		std::istreambuf_iterator<char>());

	int32 argc = 0;
	// Each argument ends with a NUL. For "prog", NUL, "-x", NUL (8 bytes) the starts are 0 and 5,
	// then 8 ends the loop with argc 2. Empty arguments are kept.
	for (size_t start = 0; start < line.size();) {
		size_t end = line.find('\0', start);
		if (end == std::string::npos)
			end = line.size();
		message.AddString("argv", line.substr(start, end - start).c_str());
		argc++;
		start = end + 1;
	}
	message.AddInt32("argc", argc);

	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) != NULL)
		message.AddString("cwd", cwd);
	return message;
}


// The prefix matches in either case and is 12 characters long, so "application/" with nothing
// after it is refused.
bool is_application_signature(const char* signature)
{
	return signature != NULL && strncasecmp(signature, "application/", 12) == 0
		&& signature[12] != '\0' && strlen(signature) < B_MIME_TYPE_LENGTH;
}

}	// namespace


BApplication::BApplication(const char* signature)
	:
	BLooper(signature)
{
	_InitData(signature, NULL);
}


BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper(signature)
{
	_InitData(signature, error);
}


BApplication::~BApplication()
{
	fQuitSignals.reset();
	fSingleLaunch.reset();
	_QuitDisownedWindows();
	// Windows that closed on their own may still be ending; the process
	// usually exits next, and must not take their last steps from under them.
	BPrivate::Kernel::Default().JoinEnded();
	// An object whose construction was refused never became be_app, and must leave another
	// application's globals alone.
	if (be_app == this) {
		be_app_messenger = BMessenger();
		be_app = NULL;
	}
}


void BApplication::_InitData(const char* signature, status_t* error)
{
	fSignature = signature != NULL ? signature : "";
	fInitError = B_OK;
	fMainThread = find_thread(NULL);
	fReadyToRunDone = false;
	fQuitBeforeRun = false;
	fDeletesItself = false;

	// Only one application object can be live in a process; a second is refused before its
	// signature is looked at.
	if (be_app != NULL)
		fInitError = B_NOT_ALLOWED;
	else if (!is_application_signature(signature))
		fInitError = B_BAD_VALUE;

	BMessage arguments = argv_message();
	if (fInitError == B_OK) {
		int32 argc = 0;
		arguments.FindInt32("argc", &argc);
		// argc counts the program's own name, so 1 means there are no arguments to hand over.
		BMessage handOver = argc > 1 ? arguments : BMessage(B_SILENT_RELAUNCH);
		fSingleLaunch = std::make_unique<BPrivate::SingleLaunch>(signature);
		// Without a runtime folder the program simply runs unguarded.
		if (fSingleLaunch->Claim(handOver) == B_ALREADY_RUNNING)
			fInitError = B_ALREADY_RUNNING;
	}

	if (error != NULL)
		*error = fInitError;
	// A caller without an error pointer would not learn that another instance took over, so the
	// process ends here with success. Other errors are kept for InitCheck() and Run().
	if (fInitError == B_ALREADY_RUNNING && error == NULL)
		exit(0);
	if (fInitError != B_OK)
		return;

	be_app = this;
	be_app_messenger._SetTo(this, NULL);
	fQuitSignals = std::make_unique<BPrivate::QuitSignals>(be_app_messenger);
	if (fSingleLaunch != NULL)
		fSingleLaunch->Serve(be_app_messenger);

	int32 argc = 0;
	arguments.FindInt32("argc", &argc);
	// Posted ahead of B_READY_TO_RUN, so that the arguments are queued before the ready message.
	if (argc > 1)
		PostMessage(&arguments);
	PostMessage(B_READY_TO_RUN);

	if (BPrivate::DisplayServer* server = BPrivate::GetDisplayServer())
		server->Init();
}


status_t BApplication::InitCheck() const
{
	return fInitError;
}


thread_id BApplication::Run()
{
	if (fInitError != B_OK)
		return fInitError;
	if (fQuitBeforeRun)
		return B_OK;

	// The loop must be started first: the server's Run() keeps this thread until _ThreadEntry()
	// calls Stop() after the loop.
	thread_id thread = _Start(&BApplication::_ThreadEntry);
	if (thread < B_OK)
		return thread;

	if (BPrivate::DisplayServer* server = BPrivate::GetDisplayServer())
		server->Run();
	status_t exitValue;
	wait_for_thread(thread, &exitValue);
	return thread;
}


int32 BApplication::_ThreadEntry(void* application)
{
	static_cast<BApplication*>(application)->_Loop();
	if (BPrivate::DisplayServer* server = BPrivate::GetDisplayServer())
		server->Stop();
	return 0;
}


void BApplication::Quit()
{
	bool locked = IsLocked();
	if (!locked && !Lock())
		return;

	// There is no loop to end yet; the flag makes a later Run() return B_OK at once. The lock is
	// released only if it was taken here.
	if (!fRunCalled) {
		fQuitBeforeRun = true;
		if (!locked)
			Unlock();
		return;
	}
	// The loop's own thread cannot wait for itself to finish, so it only sets the flag and
	// returns.
	if (find_thread(NULL) == fThread) {
		fTerminating = true;
		return;
	}
	_PostQuitAndWait();
}


bool BApplication::QuitRequested()
{
	return _QuitAllWindows();
}


void BApplication::ReadyToRun()
{
}


void BApplication::ArgvReceived(int32 argc, char** argv)
{
}


void BApplication::RefsReceived(BMessage* message)
{
}


void BApplication::AboutRequested()
{
}


void BApplication::Pulse()
{
}


void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}

	switch (message->what) {
		case B_READY_TO_RUN:
			if (!fReadyToRunDone) {
				ReadyToRun();
				// Set after the hook, so IsLaunching() still answers true inside ReadyToRun(), and
				// a repeated message does not call it again.
				fReadyToRunDone = true;
			}
			break;
		case B_ARGV_RECEIVED:
			_DispatchArgv(message);
			break;
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_PULSE:
			Pulse();
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}


void BApplication::SetPulseRate(bigtime_t rate)
{
	_SetPulseRate(rate);
}


bool BApplication::IsLaunching() const
{
	return !fReadyToRunDone;
}


status_t BApplication::GetAppInfo(app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (fInitError != B_OK)
		return fInitError;

	*info = app_info();
	info->thread = fThread >= 0 ? fThread : fMainThread;
	info->team = getpid();
	info->flags = B_SINGLE_LAUNCH;
	// The structure was zeroed above and the last byte is left out, so a long signature is cut but
	// still terminated.
	strncpy(info->signature, fSignature.c_str(), sizeof(info->signature) - 1);

	char path[PATH_MAX];
	// readlink() adds no NUL; one byte is held back for it.
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length < 0)
		return status_from_errno(errno);
	path[length] = '\0';
	return get_ref_for_path(path, &info->ref);
}


const char* BApplication::Signature() const
{
	return fSignature.c_str();
}


int32 BApplication::CountWindows() const
{
	std::lock_guard<std::mutex> guard(fWindowsLock);
	return (int32)fWindows.size();
}


BWindow* BApplication::WindowAt(int32 index) const
{
	std::lock_guard<std::mutex> guard(fWindowsLock);
	if (index < 0 || index >= (int32)fWindows.size())
		return NULL;
	return fWindows[index].window;
}


void BApplication::_AddWindow(BWindow* window, BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fWindowsLock);
	fWindows.push_back(WindowEntry{window, looper});
}


void BApplication::_RemoveWindow(BWindow* window)
{
	std::lock_guard<std::mutex> guard(fWindowsLock);
	auto isWindow = [window](const WindowEntry& entry) { return entry.window == window; };
	// The window may be in either list, as _DisownWindow() moves entries between them.
	std::erase_if(fWindows, isWindow);
	std::erase_if(fDisownedWindows, isWindow);
}


void BApplication::_DisownWindow(BWindow* window)
{
	std::lock_guard<std::mutex> guard(fWindowsLock);
	auto found = std::find_if(fWindows.begin(), fWindows.end(),
		[window](const WindowEntry& entry) { return entry.window == window; });
	if (found == fWindows.end())
		return;
	// From here on CountWindows(), WindowAt() and _QuitAllWindows() pass the window over; it is
	// quit in the destructor if it is still listed.
	fDisownedWindows.push_back(*found);
	fWindows.erase(found);
}


void BApplication::_QuitDisownedWindows()
{
	std::vector<WindowEntry> windows;
	{
		// The list is copied because _RemoveWindow() takes this same lock, which is not recursive.
		std::lock_guard<std::mutex> guard(fWindowsLock);
		windows = fDisownedWindows;
	}
	for (const WindowEntry& entry : windows) {
		if (BPrivate::TokenSpace::Default().LockLooper(entry.looper, B_INFINITE_TIMEOUT) == B_OK)
			entry.looper->Quit();
	}
}


bool BApplication::_QuitAllWindows()
{
	std::vector<WindowEntry> windows;
	{
		std::lock_guard<std::mutex> guard(fWindowsLock);
		windows = fWindows;
	}

	// Each window is asked on this thread with its lock held; a window
	// that went away meanwhile cannot be locked any more and is skipped.
	for (const WindowEntry& entry : windows) {
		BLooper* looper = entry.looper;
		if (BPrivate::TokenSpace::Default().LockLooper(looper, B_INFINITE_TIMEOUT) != B_OK)
			continue;
		// A refusal stops the round but undoes nothing: if the second of three windows refuses,
		// the first has already quit and the third is not asked.
		if (!looper->QuitRequested()) {
			looper->Unlock();
			return false;
		}
		looper->Quit();
	}
	return true;
}


void BApplication::_DispatchArgv(BMessage* message)
{
	int32 argc = 0;
	if (message->FindInt32("argc", &argc) != B_OK || argc <= 0)
		return;

	std::vector<std::string> arguments;
	const char* argument;
	// Stops at the first missing string, so ArgvReceived() is told the number found, which can be
	// less than the message's argc.
	for (int32 i = 0; i < argc && message->FindString("argv", i, &argument) == B_OK; i++)
		arguments.push_back(argument);

	// Pointers are taken only once the strings are all in place, since a growing vector moves
	// them. The closing NULL is not counted.
	std::vector<char*> argv;
	for (std::string& text : arguments)
		argv.push_back(text.data());
	argv.push_back(NULL);
	ArgvReceived((int32)arguments.size(), argv.data());
}
