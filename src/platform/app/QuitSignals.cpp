#include <app/QuitSignals.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <unistd.h>

#include <app/AppDefs.h>

namespace BPrivate {

namespace {

const int kSignals[] = { SIGINT, SIGTERM, SIGHUP };
const char kStopWatching = 0;
const char kQuitRequested = 1;
const int kRetryMilliseconds = 10;
const size_t kRoomForRequest = 64 * 1024;

// The handler's only state; a lock-free atomic is safe in a handler.
std::atomic<int> sSignalPipe{-1};

}	// namespace


QuitSignals::QuitSignals(const BMessenger& target)
	:
	fPipe{-1, -1},
	fTarget(target),
	fStatus(B_OK)
{
	if (pipe2(fPipe, O_CLOEXEC) != 0) {
		fStatus = status_from_errno(errno);
		return;
	}
	// A full pipe already holds a quit request; the handler must not block.
	fcntl(fPipe[1], F_SETFL, O_NONBLOCK);
	sSignalPipe = fPipe[1];

	fWatcher = std::thread(&QuitSignals::_Watch, this);

	struct sigaction action = {};
	action.sa_handler = &QuitSignals::_Handler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); i++)
		sigaction(kSignals[i], &action, &fFormer[i]);
}


QuitSignals::~QuitSignals()
{
	if (fStatus != B_OK)
		return;
	for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); i++)
		sigaction(kSignals[i], &fFormer[i], NULL);
	sSignalPipe = -1;

	// The watcher drains the pipe, so a full one empties soon.
	char stop = kStopWatching;
	while (write(fPipe[1], &stop, 1) < 0 && (errno == EINTR || errno == EAGAIN))
		usleep(1000);
	fWatcher.join();
	close(fPipe[0]);
	close(fPipe[1]);
}


status_t QuitSignals::InitCheck() const
{
	return fStatus;
}


void QuitSignals::_Handler(int signal)
{
	int savedErrno = errno;
	int fd = sSignalPipe;
	if (fd >= 0) {
		char request = kQuitRequested;
		ssize_t written = write(fd, &request, 1);
		(void)written;
	}
	errno = savedErrno;
}


void QuitSignals::_Watch()
{
	// The allocator gives a thread memory of its own at its first
	// allocation. Made now (through a volatile pointer, which the compiler
	// may not leave out), it leaves room there for the request, which may
	// come when the program's memory is full and no new room can be had.
	char* volatile room = new char[kRoomForRequest];
	delete[] room;
	for (;;) {
		char byte;
		ssize_t got = read(fPipe[0], &byte, 1);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0 || byte == kStopWatching || !_RequestQuit())
			return;
	}
}


// The program may be told to end just when its memory has run out (a flood
// filled it): the request is then sent again every few milliseconds until
// an allocation succeeds, rather than lost or ending the program through an
// exception nobody catches. False when told to stop watching meanwhile.
bool QuitSignals::_RequestQuit()
{
	for (;;) {
		try {
			fTarget.SendMessage(B_QUIT_REQUESTED);
			return true;
		} catch (const std::bad_alloc&) {
		}
		struct pollfd pipeEnd = { fPipe[0], POLLIN, 0 };
		char byte;
		if (poll(&pipeEnd, 1, kRetryMilliseconds) > 0 && read(fPipe[0], &byte, 1) == 1
			&& byte == kStopWatching)
			return false;
	}
}

}	// namespace BPrivate
