#ifndef _APP_APPLICATION_H
#define _APP_APPLICATION_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Messenger.h>
#include <app/Roster.h>

class BResources;
class BWindow;

namespace BPrivate {
class DeskbarShelf;
class QuitSignals;
class SingleLaunch;
}

// The process's one application: its looper runs on a thread of its own
// while the main thread runs the display server, if there is one.
// Single launch: a second start with the same signature hands its
// arguments over to the running program and ends.
class BApplication : public BLooper {
public:
	// Exits with 0 when another instance with this signature already runs.
							BApplication(const char* signature);
	// Sets *error to B_ALREADY_RUNNING instead of exiting (after the hand
	// over), or to another failure; InitCheck() tells the same.
							BApplication(const char* signature, status_t* error);
	virtual					~BApplication();

			status_t		InitCheck() const;

	// Runs the loop until it quits, with the display server (if any) on the
	// calling thread; answers the loop's thread id.
	virtual	thread_id		Run();
	// Ends the loop; the application object is not deleted.
	virtual	void			Quit();
	// Asks every window to quit, as the platform does; false when one
	// refuses.
	virtual	bool			QuitRequested();

	virtual	void			ReadyToRun();
	virtual	void			ArgvReceived(int32 argc, char** argv);
	virtual	void			RefsReceived(BMessage* message);
	virtual	void			AboutRequested();
	virtual	void			Pulse();
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			DispatchMessage(BMessage* message, BHandler* handler);

	// B_PULSE every rate microseconds; 0 (the default) means none.
			void			SetPulseRate(bigtime_t rate);

	// True until ReadyToRun() has returned.
			bool			IsLaunching() const;
			status_t		GetAppInfo(app_info* info) const;
			const char*		Signature() const;

	// The resources compiled into the program; never NULL (empty when it
	// has none). Owned by the kit.
	static	BResources*		AppResources();

			int32			CountWindows() const;
			BWindow*		WindowAt(int32 index) const;

private:
	friend class BWindow;
	friend class BRoster;
	friend class BPrivate::DeskbarShelf;

	struct WindowEntry {
		BWindow*	window;		// not owned
		BLooper*	looper;		// the same object, as a looper
	};

			void			_InitData(const char* signature, status_t* error);
	static	int32			_ThreadEntry(void* application);
			void			_AddWindow(BWindow* window, BLooper* looper);
			void			_RemoveWindow(BWindow* window);
	// Takes a window of the kits (the Deskbar's shelf) out of the
	// program's window list; it is quit with the application object.
			void			_DisownWindow(BWindow* window);
			void			_QuitDisownedWindows();
			bool			_QuitAllWindows();
			void			_DispatchArgv(BMessage* message);

			std::string		fSignature;
			status_t		fInitError;
			thread_id		fMainThread;
	// IsLaunching() is asked from any thread.
			std::atomic<bool> fReadyToRunDone;
			bool			fQuitBeforeRun;
	mutable	std::mutex		fWindowsLock;
			std::vector<WindowEntry> fWindows;
			std::vector<WindowEntry> fDisownedWindows;
			std::unique_ptr<BPrivate::SingleLaunch> fSingleLaunch;
			std::unique_ptr<BPrivate::QuitSignals> fQuitSignals;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif
