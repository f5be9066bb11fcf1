/*
 * Helpers for sending UDP over loopback and measuring what became of it. The interface check
 * guards a run before any traffic; the counters come from kernel statistics that keep adding up,
 * so a caller takes the difference of two readings.
 */
#include "LoopbackTraffic.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>


bool
InNetworkNamespaceOfItsOwn(const char* program)
{
	struct if_nameindex* interfaces = if_nameindex();
	bool onlyLoopback = interfaces != NULL;
	// The array ends with an entry of index 0; a failed listing counts as not isolated.
	for (struct if_nameindex* entry = interfaces; onlyLoopback && entry->if_index != 0; entry++) {
		if (strcmp(entry->if_name, "lo") != 0)
			onlyLoopback = false;
	}
	if (interfaces != NULL)
		if_freenameindex(interfaces);
	if (!onlyLoopback) {
		fprintf(stderr, "%s: run it in a network namespace of its own: "
			"scripts/netns-run %s\n", program, program);
	}
	return onlyLoopback;
}


int64
UdpCounter(const char* wanted)
{
	std::ifstream snmp("/proc/net/snmp");
	std::string names, values;
	// The file pairs a line of names with a line of values, so both are read together and matched
	// by position.
	while (std::getline(snmp, names) && std::getline(snmp, values)) {
		if (names.rfind("Udp:", 0) != 0)
			continue;
		std::istringstream nameStream(names), valueStream(values);
		std::string name, value;
		while (nameStream >> name && valueStream >> value) {
			if (name == wanted)
				return atoll(value.c_str());
		}
	}
	return -1;
}


int64
ReceiveBufferErrors()
{
	return UdpCounter("RcvbufErrors");
}


int
LoopbackSender(uint16 port)
{
	int sender = socket(AF_INET, SOCK_DGRAM, 0);
	struct sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	// Connecting a datagram socket sends nothing; it fixes the destination for plain send().
	connect(sender, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
	return sender;
}


int
GrantedReceiveBuffer(int socket)
{
	int granted = 0;
	socklen_t length = sizeof(granted);
	// Linux reports twice the size requested, counting its own bookkeeping.
	getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &granted, &length);
	return granted;
}
