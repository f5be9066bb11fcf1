#ifndef _BUBBLEHELP_BUBBLE_HELPER_H
#define _BUBBLEHELP_BUBBLE_HELPER_H

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <app/Messenger.h>
#include <app/TokenSpace.h>
#include <interface/Point.h>
#include <kernel/OS.h>

class BView;
class BWindow;

// Tool tips. A view given a help text shows it in a small borderless
// window below the pointer once the pointer has rested over the view for
// about a second, in the active window; the tip goes when the pointer
// moves or a mouse button is pressed, and comes back only after the
// pointer has rested again. Over nested views the innermost one with help
// wins.
//
// Make one per process, after the application object. Its watcher thread
// "helper" (low priority) looks at the pointer ten times a second while it
// is over one of the program's windows, and sleeps while it is not. A view
// that is deleted loses its help; the helper never touches it again.
// SetHelp and EnableHelp may be called from any thread, with or without a
// window locked.
class BubbleHelper {
public:
	// How long the pointer rests before a tip shows.
	static constexpr bigtime_t kRestDelay = 1000000;

							BubbleHelper();
	virtual					~BubbleHelper();

	// Replaces the view's help with a copy of text; NULL removes it. A NULL
	// view is ignored. The view need not be attached to a window yet.
			void			SetHelp(BView* view, const char* text);
	// Switches all tips on or off; the texts stay. Off takes a tip that is
	// shown away at once.
			void			EnableHelp(bool enable = true);
			bool			IsEnabled() const;

private:
	struct Help {
		BView*			view;		// not owned; compared, only touched in a locked window
		std::string		text;
	};

	struct Hover {
		int32			viewToken = BPrivate::kNoToken;	// kNoToken: over no view with help
		std::string		text;
		BPoint			screenWhere;
		uint32			buttons = 0;
		bool			inWindow = false;
		// A window was too busy to be asked: where the pointer is, is not known.
		bool			unknown = false;

		// Over the same view with the same text, the pointer not moved.
		bool			SamePlace(const Hover& other) const;
	};

	static	int32			_WatcherEntry(void* helper);
			void			_Watch();
			Hover			_FindHover();
			void			_ForgetDeletedViews();
			void			_ShowTip(const std::string& text, BPoint screenWhere);
			void			_HideTip();

	mutable	std::mutex		fLock;			// guards fHelp and the setting of fTipWindow;
											// never held while locking a window
			std::map<int32, Help> fHelp;	// by the view's handler token
			std::atomic<bool> fEnabled;
			std::atomic<bool> fQuitting;
			std::atomic<bool> fWakeUp;		// the watcher looks again at once
			thread_id		fWatcher;

			// The watcher's own state.
			BMessenger		fTipWindow;		// set under fLock; the window may go with the
											// application's quit
			bool			fTipShown;
			Hover			fLastHover;
			bigtime_t		fRestingSince;
			bool			fSuppressed;	// a button went down: no tip until the pointer moves
};

#endif
