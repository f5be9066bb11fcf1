// The plainest collector there is, as a peer: one recv() a datagram on UDP
// port 514, each written as a line through stdio's buffer into a file.
//
//	bench_compare_recv_loop FILE
//
// It asks for the same receive buffer as the program's listener, and ends
// on SIGTERM after writing out what it holds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>


namespace {

volatile sig_atomic_t sStop = 0;


void
Stop(int)
{
	sStop = 1;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: %s FILE\n", argv[0]);
		return 2;
	}
	FILE* out = fopen(argv[1], "w");
	if (out == NULL) {
		perror(argv[1]);
		return 1;
	}

	// No SA_RESTART, so that a blocked recv() returns to see the flag.
	struct sigaction action = {};
	action.sa_handler = Stop;
	sigaction(SIGTERM, &action, NULL);
	sigaction(SIGINT, &action, NULL);

	int listening = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
	int size = 32 * 1024 * 1024;
	if (setsockopt(listening, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) != 0)
		setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(514);
	address.sin_addr.s_addr = htonl(INADDR_ANY);
	if (bind(listening, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0) {
		perror("bind");
		return 1;
	}

	char buffer[1025];
	while (!sStop) {
		ssize_t received = recv(listening, buffer, sizeof(buffer) - 1, 0);
		if (received < 1)
			continue;
		buffer[received] = '\n';
		fwrite(buffer, 1, size_t(received) + 1, out);
	}
	fclose(out);
	close(listening);
	return 0;
}
