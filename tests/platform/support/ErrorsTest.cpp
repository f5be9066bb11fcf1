/*
 * Checks the text given for a status code and the translation of errno values into status codes.
 * Platform codes have fixed English texts, codes built on B_POSIX_ERROR_BASE borrow the system's
 * text, and the unknown numbers tried here answer "Unknown error". In the other direction, errno
 * values with a platform code of their own map to it, and the rest are added to
 * B_POSIX_ERROR_BASE.
 */
#include <support/Errors.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct TextCase {
	int status;
	const char* text;
};

const TextCase kTextCases[] = {
	{ B_OK, "No error" },
	{ B_ERROR, "General system error" },
	{ B_NO_MEMORY, "Out of memory" },
	{ B_BAD_VALUE, "Bad value" },
	{ B_NAME_NOT_FOUND, "Name not found" },
	{ B_BAD_TYPE, "Bad type" },
	{ B_BAD_INDEX, "Bad index" },
	{ B_ENTRY_NOT_FOUND, "Entry not found" },
	{ B_TIMED_OUT, "Operation timed out" },
	{ B_BAD_SEM_ID, "Bad semaphore ID" },
	{ B_PERMISSION_DENIED, "Permission denied" },
	{ B_FILE_EXISTS, "File or directory already exists" },
	{ B_PARTITION_TOO_SMALL, "Partition too small to contain filesystem" },
};

TEST(StatusText, NamesEachCode)
{
	for (const TextCase& c : kTextCases)
		EXPECT_STREQ(status_text(c.status), c.text) << c.status;
}

TEST(StatusText, EveryDeclaredCodeHasItsOwnText)
{
	// Both ends of a range count, and the codes between them must follow one another without a
	// gap, since each number is tried. A code added after the last one of a group needs its range
	// extended here.
	const int kRanges[][2] = {
		{ B_NO_MEMORY, B_PARTIAL_WRITE },
		{ B_BAD_SEM_ID, B_NO_MORE_SEMS },
		{ B_BAD_THREAD_ID, B_NO_MORE_TEAMS },
		{ B_BAD_REPLY, B_SHUTTING_DOWN },
		{ B_FILE_ERROR, B_PARTITION_TOO_SMALL },
	};
	for (const auto& range : kRanges) {
		for (int status = range[0]; status <= range[1]; status++)
			EXPECT_STRNE(status_text(status), "Unknown error") << status;
	}
	EXPECT_STRNE(status_text(B_BAD_VALUE), status_text(B_BAD_TYPE));
}

TEST(StatusText, PosixCodesUseTheSystemText)
{
	int status = B_POSIX_ERROR_BASE + EDOM;
	// Compared with strerror() and not with a literal, because the wording belongs to the host's C
	// library.
	EXPECT_STREQ(status_text(status), strerror(EDOM));
}

TEST(StatusText, UnknownCodesSaySo)
{
	EXPECT_STREQ(status_text(12345), "Unknown error");
	// Lying in a known group is not enough; a number there without a code is still unknown.
	EXPECT_STREQ(status_text(B_OS_ERROR_BASE + 0x50), "Unknown error");
}

struct ErrnoCase {
	int error;
	int status;
};

// EACCES and EPERM share one status, so the translation cannot be turned back. EDOM and
// ECONNREFUSED show the fallback, the errno value on top of the base.
const ErrnoCase kErrnoCases[] = {
	{ 0, B_OK },
	{ ENOENT, B_ENTRY_NOT_FOUND },
	{ EEXIST, B_FILE_EXISTS },
	{ ENOMEM, B_NO_MEMORY },
	{ EINVAL, B_BAD_VALUE },
	{ EACCES, B_PERMISSION_DENIED },
	{ EPERM, B_PERMISSION_DENIED },
	{ EIO, B_IO_ERROR },
	{ ENOTDIR, B_NOT_A_DIRECTORY },
	{ EISDIR, B_IS_A_DIRECTORY },
	{ ENAMETOOLONG, B_NAME_TOO_LONG },
	{ ENOTEMPTY, B_DIRECTORY_NOT_EMPTY },
	{ ENOSPC, B_DEVICE_FULL },
	{ EROFS, B_READ_ONLY_DEVICE },
	{ EINTR, B_INTERRUPTED },
	{ EAGAIN, B_WOULD_BLOCK },
	{ ETIMEDOUT, B_TIMED_OUT },
	{ EBUSY, B_BUSY },
	{ EMFILE, B_NO_MORE_FDS },
	{ EXDEV, B_CROSS_DEVICE_LINK },
	{ ELOOP, B_LINK_LIMIT },
	{ EPIPE, B_BUSTED_PIPE },
	{ EDOM, B_POSIX_ERROR_BASE + EDOM },
	{ ECONNREFUSED, B_POSIX_ERROR_BASE + ECONNREFUSED },
};

TEST(StatusFromErrno, MapsOntoThePlatformCodes)
{
	for (const ErrnoCase& c : kErrnoCases)
		EXPECT_EQ(status_from_errno(c.error), c.status) << strerror(c.error);
}

}	// namespace
