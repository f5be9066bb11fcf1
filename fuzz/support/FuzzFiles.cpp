/*
 * Support for fuzz targets in which a false condition, a failed open or a short write ends the
 * process through abort().
 */
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzz_files {

void
Check(bool condition)
{
	if (!condition)
		abort();
}


void
WriteFile(const std::string& path, const void* data, size_t size)
{
	FILE* file = fopen(path.c_str(), "wb");
	Check(file != NULL);
	// The size test comes first, so an empty input just leaves an empty file.
	Check(size == 0 || fwrite(data, 1, size, file) == size);
	fclose(file);
}


std::string
MakeScratchFile(const char* prefix)
{
	std::string path = (std::filesystem::temp_directory_path()
		/ (std::string(prefix) + "-XXXXXX")).string();
	int fd = mkstemp(path.data());
	Check(fd >= 0);
	close(fd);
	return path;
}

}	// namespace fuzz_files
