/*
 * Counts how many numbered datagrams reached a receiver's output. Both counting functions size a
 * SequenceSet to the run's count, feed it one line or one raw message item at a time, and return
 * its tally. A path that cannot be opened gives zero, not an error.
 */
#include "StoredCount.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <app/Message.h>
#include <storage/File.h>
#include <support/TypeConstants.h>


const char kSequenceMark[] = "vbench#";


namespace {

class SequenceSet {
public:
	explicit SequenceSet(int64 count) : fSeen(size_t(count), false), fDistinct(0) {}

	void Add(const char* text, size_t length)
	{
		// The copy supplies the terminating NUL that strstr and strtoll rely on, as the text comes
		// with a length only.
		std::string copy(text, length);
		const char* mark = strstr(copy.c_str(), kSequenceMark);
		if (mark == NULL)
			return;
		char* end;
		long long number = strtoll(mark + strlen(kSequenceMark), &end, 10);
		// With a count of 3, "vbench#2" is counted once; a repeat of it, "vbench#3" or a mark
		// without digits changes nothing.
		if (end == mark + strlen(kSequenceMark) || number < 0
			|| number >= static_cast<long long>(fSeen.size()) || fSeen[size_t(number)]) {
			return;
		}
		fSeen[size_t(number)] = true;
		fDistinct++;
	}

	int64 Distinct() const { return fDistinct; }

private:
	std::vector<bool> fSeen;
	int64 fDistinct;
};

}	// namespace


int64
StoredLines(const char* path, int64 count)
{
	SequenceSet seen(count);
	std::ifstream file(path);
	std::string line;
	while (std::getline(file, line))
		seen.Add(line.data(), line.size());
	return seen.Distinct();
}


int64
StoredLogEntries(const char* folder, int64 count)
{
	SequenceSet seen(count);
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
		if (entry.path().filename().string().rfind("Quillrec", 0) != 0)
			continue;
		BFile file(entry.path().c_str(), B_READ_ONLY);
		BMessage document;
		if (file.InitCheck() != B_OK || document.Unflatten(&file) != B_OK)
			continue;
		const void* data;
		ssize_t size;
		for (int32 i = 0; document.FindData("SysMsg", B_RAW_TYPE, i, &data, &size) == B_OK; i++)
			seen.Add(static_cast<const char*>(data), size_t(size));
	}
	return seen.Distinct();
}
