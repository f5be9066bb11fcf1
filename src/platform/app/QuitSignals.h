#ifndef _APP_QUIT_SIGNALS_H
#define _APP_QUIT_SIGNALS_H

#include <signal.h>
#include <thread>

#include <app/Messenger.h>
#include <support/SupportDefs.h>

namespace BPrivate {

// Turns SIGINT, SIGTERM and SIGHUP into B_QUIT_REQUESTED for the
// application, so that a console stop quits the way the Quit command does.
// The handler only writes a byte to a pipe; a watcher thread posts.
class QuitSignals {
public:
	// Posts the quit requests to target.
							QuitSignals(const BMessenger& target);
	// Puts the former handlers back.
							~QuitSignals();

			status_t		InitCheck() const;

private:
	static	void			_Handler(int signal);
			void			_Watch();
			bool			_RequestQuit();

			int				fPipe[2];
			struct sigaction fFormer[3];
			std::thread		fWatcher;
			BMessenger		fTarget;
			status_t		fStatus;
};

}	// namespace BPrivate

#endif
