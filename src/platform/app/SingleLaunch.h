#ifndef _APP_SINGLE_LAUNCH_H
#define _APP_SINGLE_LAUNCH_H

#include <string>
#include <thread>

#include <app/Messenger.h>
#include <support/SupportDefs.h>

class BMessage;

namespace BPrivate {

// One running instance per signature. The instance holds an exclusive lock
// on a file in the runtime folder for its whole life (the system drops it
// when the process dies, so a crashed run leaves nothing that counts) and
// listens on a UNIX-domain socket there; a later start sends its hand-over
// message through the socket and ends.
class SingleLaunch {
public:
							SingleLaunch(const char* signature);
	// Stops listening and removes the socket.
							~SingleLaunch();

	// B_OK: this process is the instance now; later starts can connect.
	// B_ALREADY_RUNNING: another instance runs and has got handOver.
	// Anything else: single launch cannot be had here.
			status_t		Claim(const BMessage& handOver);
	// Posts the hand-overs of later starts to target from now on; those
	// that came before wait in the socket's backlog.
			void			Serve(const BMessenger& target);

	// $XDG_RUNTIME_DIR; when unset, a private folder of this user, which is
	// then put into XDG_RUNTIME_DIR for everything else that needs one.
	static	std::string		RuntimeDirectory();

private:
			status_t		_Listen();
			status_t		_HandOver(const BMessage& handOver);
			void			_Serve();
			void			_Receive(int connection);

			std::string		fName;
			std::string		fSocketPath;
			int				fLockFd;
			int				fListenFd;
			int				fStopPipe[2];
			std::thread		fListener;
			BMessenger		fTarget;
};

}	// namespace BPrivate

#endif
