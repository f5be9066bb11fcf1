#ifndef _FUZZ_FUZZ_FILES_H
#define _FUZZ_FUZZ_FILES_H

// What every fuzz target needs to fail loudly and to hand an input to code
// that reads files.

#include <cstddef>
#include <string>

namespace fuzz_files {

// Aborts, so that the fuzzer reports the input.
void Check(bool condition);

// Writes size bytes of data as the whole file at path.
void WriteFile(const std::string& path, const void* data, size_t size);

// A new empty file in the temporary folder, its name starting with prefix.
std::string MakeScratchFile(const char* prefix);

}	// namespace fuzz_files

#endif
