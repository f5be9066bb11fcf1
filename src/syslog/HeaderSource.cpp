#include "HeaderSource.h"

#include <cstring>
#include <unistd.h>


HeaderSource::~HeaderSource()
{
}


void
HeaderSource::LocalTime(struct tm* time) const
{
	time_t now = ::time(NULL);
	localtime_r(&now, time);
}


void
HeaderSource::HostName(char* host, size_t size) const
{
	if (size == 0)
		return;

	// gethostname need not terminate a name it had to cut.
	if (gethostname(host, size) != 0)
		host[0] = '\0';
	host[size - 1] = '\0';

	// An empty host part would shift the origin into the tag when parsed.
	if (host[0] == '\0')
		strncpy(host, "localhost", size - 1);
}
