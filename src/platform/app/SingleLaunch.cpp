/*
 * Lets the first process with a signature become its instance and makes later ones pass it their
 * start message. Claim() tries a file lock: the winner binds a socket through _Listen(), a loser
 * sends its flattened message through _HandOver(). After a successful Claim(), Serve() starts a
 * thread that accepts one connection at a time and posts what _Receive() lets through to fTarget.
 * The destructor stops that thread before it closes the descriptors the thread uses.
 */
#include <app/SingleLaunch.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <kernel/OS.h>
#include <support/DataIO.h>

namespace BPrivate {

namespace {

// A hand-over is a few arguments; anything larger is not one of ours.
const size_t kMaxHandOverSize = 64 * 1024;
// How long a peer may take to send or to take what is sent.
const int kPeerTimeoutMs = 2000;
// A running instance may be between taking its lock and listening.
const bigtime_t kConnectPatience = 2000000;


// Makes the signature usable as one file name: "application/x-demo" becomes "application_x-demo",
// where the slash would have named a subfolder.
std::string socket_name(const char* signature)
{
	std::string name;
	for (const char* c = signature; *c != '\0'; c++)
		name += (*c == '/' || *c == '\\') ? '_' : *c;
	return name;
}


bool wait_for(int fd, short events)
{
	struct pollfd entry = { fd, events, 0 };
	for (;;) {
		int ready = poll(&entry, 1, kPeerTimeoutMs);
		if (ready < 0 && errno == EINTR)
			continue;
		// Hang-ups and errors also count as ready; the caller's next read or send then reports
		// them. False covers both a timeout and a failed poll.
		return ready > 0;
	}
}


status_t write_all(int fd, const char* data, size_t size)
{
	while (size > 0) {
		if (!wait_for(fd, POLLOUT))
			return B_TIMED_OUT;
		// MSG_NOSIGNAL turns a peer that has closed into an error return, where SIGPIPE would end
		// the process. A send may take only part: 4096 of 10000 bytes leaves 5904 for the next
		// round.
		ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
		if (written < 0) {
			if (errno == EINTR || errno == EAGAIN)
				continue;
			return status_from_errno(errno);
		}
		data += written;
		size -= written;
	}
	return B_OK;
}


bool make_address(const std::string& path, struct sockaddr_un* address)
{
	memset(address, 0, sizeof(*address));
	address->sun_family = AF_UNIX;
	// The terminating zero must fit as well, so with the 108 bytes Linux has here the longest path
	// is 107.
	if (path.size() >= sizeof(address->sun_path))
		return false;
	memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}

}	// namespace


SingleLaunch::SingleLaunch(const char* signature)
	:
	fName(socket_name(signature)),
	fLockFd(-1),
	fListenFd(-1),
	fStopPipe{-1, -1}
{
}


SingleLaunch::~SingleLaunch()
{
	// Not joinable when Serve() was never called; then there is no thread to stop.
	if (fListener.joinable()) {
		char stop = 0;
		while (write(fStopPipe[1], &stop, 1) < 0 && errno == EINTR)
			;
		fListener.join();
	}
	if (fListenFd >= 0) {
		close(fListenFd);
		unlink(fSocketPath.c_str());
	}
	if (fStopPipe[0] >= 0) {
		close(fStopPipe[0]);
		close(fStopPipe[1]);
	}
	// Released last, so that no new instance starts while the socket is
	// still there.
	if (fLockFd >= 0)
		close(fLockFd);
}


status_t SingleLaunch::Claim(const BMessage& handOver)
{
	std::string folder = RuntimeDirectory();
	if (folder.empty())
		return B_ENTRY_NOT_FOUND;
	fSocketPath = folder + "/" + fName + ".socket";
	std::string lockPath = folder + "/" + fName + ".lock";

	// The file itself stays behind after a run. Only the lock on it counts, never its existence.
	fLockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	if (fLockFd < 0)
		return status_from_errno(errno);
	if (flock(fLockFd, LOCK_EX | LOCK_NB) == 0) {
		status_t status = _Listen();
		// A lock without a socket would only make later starts wait.
		if (status != B_OK) {
			close(fLockFd);
			fLockFd = -1;
		}
		return status;
	}

	// Taken before close(), which may change errno.
	status_t status = errno == EWOULDBLOCK ? B_ALREADY_RUNNING : status_from_errno(errno);
	close(fLockFd);
	fLockFd = -1;
	if (status != B_ALREADY_RUNNING)
		return status;

	status = _HandOver(handOver);
	// A successful hand-over still answers B_ALREADY_RUNNING, so that B_OK can only mean this
	// process became the instance.
	return status == B_OK ? B_ALREADY_RUNNING : status;
}


std::string SingleLaunch::RuntimeDirectory()
{
	const char* folder = getenv("XDG_RUNTIME_DIR");
	if (folder != NULL && folder[0] != '\0')
		return folder;

	std::string path = "/tmp/vesperin-runtime-" + std::to_string(getuid());
	if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
		return "";
	// Someone else's folder, or one others may write into, is no private one.
	struct stat info;
	// lstat() does not follow a symbolic link, so a link under this name is refused. Any right for
	// group or others is refused too: 0700 & 077 is 0, but 0750 & 077 leaves 050.
	if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)
		|| info.st_uid != getuid() || (info.st_mode & 077) != 0)
		return "";
	// Later calls, and child processes that inherit the environment, now find the same folder.
	setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
	return path;
}


status_t SingleLaunch::_Listen()
{
	struct sockaddr_un address;
	if (!make_address(fSocketPath, &address))
		return B_NAME_TOO_LONG;

	// Holding the lock means whatever socket is there was left by a run
	// that ended without cleaning up.
	unlink(fSocketPath.c_str());

	fListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fListenFd < 0)
		return status_from_errno(errno);
	if (bind(fListenFd, (struct sockaddr*)&address, sizeof(address)) != 0
		|| listen(fListenFd, 8) != 0) {
		status_t status = status_from_errno(errno);
		close(fListenFd);
		fListenFd = -1;
		return status;
	}
	if (pipe2(fStopPipe, O_CLOEXEC) != 0) {
		status_t status = status_from_errno(errno);
		close(fListenFd);
		fListenFd = -1;
		// The destructor unlinks only while fListenFd is set, so the bound socket has to be
		// removed here.
		unlink(fSocketPath.c_str());
		return status;
	}
	return B_OK;
}


void SingleLaunch::Serve(const BMessenger& target)
{
	if (fListenFd < 0 || fListener.joinable())
		return;
	// Set before the thread starts, which is why _Serve() can read it without a lock. A second
	// call returns above and leaves the target as it is.
	fTarget = target;
	fListener = std::thread(&SingleLaunch::_Serve, this);
}


status_t SingleLaunch::_HandOver(const BMessage& handOver)
{
	struct sockaddr_un address;
	if (!make_address(fSocketPath, &address))
		return B_NAME_TOO_LONG;

	BMallocIO flat;
	status_t status = handOver.Flatten(&flat);
	if (status != B_OK)
		return status;

	int fd = -1;
	// Each failed connect is tried again, 10000 microseconds apart, on a new socket. Within
	// 2000000 microseconds that makes about 200 tries, after which the last connect error is
	// returned.
	bigtime_t giveUp = system_time() + kConnectPatience;
	for (;;) {
		fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (fd < 0)
			return status_from_errno(errno);
		if (connect(fd, (struct sockaddr*)&address, sizeof(address)) == 0)
			break;
		status = status_from_errno(errno);
		close(fd);
		if (system_time() >= giveUp)
			return status;
		snooze(10000);
	}

	// The message carries no length. Shutting down the sending side afterwards gives the receiver
	// the end of file by which _Receive() knows it is complete.
	status = write_all(fd, (const char*)flat.Buffer(), flat.BufferLength());
	shutdown(fd, SHUT_WR);
	// The instance closes its end once it has taken the message in.
	if (status == B_OK) {
		char ignored;
		while (wait_for(fd, POLLIN) && read(fd, &ignored, 1) > 0)
			;
	}
	close(fd);
	return status;
}


void SingleLaunch::_Serve()
{
	for (;;) {
		struct pollfd entries[2] = {
			{ fListenFd, POLLIN, 0 },
			{ fStopPipe[0], POLLIN, 0 }
		};
		if (poll(entries, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		// Looked at before the listening socket, so a stop wins over connections still waiting.
		if (entries[1].revents != 0)
			return;
		if ((entries[0].revents & POLLIN) == 0)
			continue;

		int connection = accept4(fListenFd, NULL, NULL, SOCK_CLOEXEC);
		if (connection < 0)
			continue;
		_Receive(connection);
		close(connection);
	}
}


void SingleLaunch::_Receive(int connection)
{
	struct ucred peer;
	socklen_t peerSize = sizeof(peer);
	// The kernel supplies the peer's user id, so the sender cannot choose it. Only processes of
	// the same user may hand anything over.
	if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0
		|| peer.uid != getuid())
		return;

	std::vector<char> data;
	char buffer[4096];
	for (;;) {
		// The limit applies to each read, not to the whole message. A peer that falls silent is
		// dropped with what it sent so far, so that it does not hold up the next connection for
		// good.
		if (!wait_for(connection, POLLIN))
			return;
		ssize_t got = read(connection, buffer, sizeof(buffer));
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			return;
		if (got == 0)
			break;
		// Checked before the data grows: 61440 bytes held plus 4096 read is exactly 65536 and
		// passes, one byte more drops the message.
		if (data.size() + got > kMaxHandOverSize)
			return;
		data.insert(data.end(), buffer, buffer + got);
	}

	BMemoryIO stream(static_cast<const void*>(data.data()), data.size());
	BMessage message;
	if (message.Unflatten(&stream) != B_OK)
		return;
	// Only messages that a later start has reason to send get through; a B_QUIT_REQUESTED sent
	// this way goes nowhere.
	if (message.what != B_SILENT_RELAUNCH && message.what != B_ARGV_RECEIVED
		&& message.what != B_REFS_RECEIVED)
		return;
	fTarget.SendMessage(&message);
}

}	// namespace BPrivate
