#ifndef DEMO_SCREENSHOT_H
#define DEMO_SCREENSHOT_H

#include <interface/Rect.h>
#include <kernel/OS.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class BBitmap;
class BWindow;

// A demo's --screenshot: once its window has run its first update pass
// (and an optional script has worked it), the images of the window and,
// if asked, of the popups shown over it are kept and the application is
// asked to quit. The images are taken on a thread outside every looper, as
// the test interface wants, and written on the main thread after Run():
// a thread that leaves Qt's data behind at its end may race the process's
// exit.
class DemoScreenshot {
public:
	enum Layout {
		kWindowOnly,	// the window's image as it is
		kWithPopups		// every window on screen, placed as there, on a backdrop
	};

	// path NULL or empty: no screenshot is wanted.
							DemoScreenshot(const char* program, const char* path,
								Layout layout = kWindowOnly);
							~DemoScreenshot();

	// From ReadyToRun(). Nothing happens without a path or a script.
			void			Start(BWindow* window, std::function<bool()> script = nullptr);
	// After BApplication::Run(): writes the PNG; answers the exit status.
			int				Finish();

private:
	static	int32			_Run(void* data);
			bool			_TakeImages();
			bool			_Save() const;

			std::string		fProgram;
			std::string		fPath;
			Layout			fLayout;
			BWindow*		fWindow;
			std::function<bool()> fScript;
			std::vector<std::pair<BRect, BBitmap*>> fImages;	// bitmaps owned
			bool			fSucceeded;
			thread_id		fThread;
};

#endif
