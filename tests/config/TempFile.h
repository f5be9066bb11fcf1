#ifndef _TESTS_CONFIG_TEMPFILE_H
#define _TESTS_CONFIG_TEMPFILE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// A file with the given bytes in the test's temporary folder, removed again
// when the object goes.
class TempFile {
public:
	explicit TempFile(const std::string& contents)
	{
		fPath = testing::TempDir() + "vesperin-config-XXXXXX";
		int fd = mkstemp(fPath.data());
		if (fd < 0) {
			ADD_FAILURE() << "mkstemp failed";
			return;
		}
		if (write(fd, contents.data(), contents.size()) != ssize_t(contents.size()))
			ADD_FAILURE() << "short write";
		close(fd);
	}

	~TempFile()
	{
		unlink(fPath.c_str());
	}

	const char* Path() const { return fPath.c_str(); }

private:
	std::string fPath;
};

#endif
