#ifndef _BENCH_RESIDENT_MEMORY_H
#define _BENCH_RESIDENT_MEMORY_H

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The process's resident memory in kilobytes, the heap's free pages given
// back first, so that what is counted is what is held.
inline long
ResidentKilobytes()
{
	malloc_trim(0);
	std::ifstream status("/proc/self/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.compare(0, 6, "VmRSS:") == 0)
			return atol(line.c_str() + 6);
	}
	return 0;
}

#endif
