/*
 * Translates between three forms of an error: the system's errno value, the platform's status code
 * and a text for people. status_from_errno maps an errno through one table and moves values
 * without a row into a range above B_POSIX_ERROR_BASE. status_text looks a status up in the other
 * table and, for that range, subtracts the base again and asks strerror. The two functions must
 * therefore agree on the offset. Both tables are constant and searched from the top, so the first
 * matching row wins.
 */
#include <support/Errors.h>

#include <cstring>

namespace {

struct StatusText {
	int status;
	const char* text;
};

// A status without a row here reads "Unknown error" unless it lies in the POSIX range, so a new
// status code needs a row of its own.
const StatusText kStatusTexts[] = {
	{ B_OK, "No error" },
	{ B_ERROR, "General system error" },

	{ B_NO_MEMORY, "Out of memory" },
	{ B_IO_ERROR, "I/O error" },
	{ B_PERMISSION_DENIED, "Permission denied" },
	{ B_BAD_INDEX, "Bad index" },
	{ B_BAD_TYPE, "Bad type" },
	{ B_BAD_VALUE, "Bad value" },
	{ B_MISMATCHED_VALUES, "Mismatched values" },
	{ B_NAME_NOT_FOUND, "Name not found" },
	{ B_NAME_IN_USE, "Name in use" },
	{ B_TIMED_OUT, "Operation timed out" },
	{ B_INTERRUPTED, "Interrupted system call" },
	{ B_WOULD_BLOCK, "Operation would block" },
	{ B_CANCELED, "Operation canceled" },
	{ B_NO_INIT, "Initialization failed" },
	{ B_BUSY, "Device/File/Resource busy" },
	{ B_NOT_ALLOWED, "Operation not allowed" },
	{ B_BAD_DATA, "Bad data" },
	{ B_DONT_DO_THAT, "Don't do that!" },
	{ B_PARTIAL_READ, "Partial read" },
	{ B_PARTIAL_WRITE, "Partial write" },

	{ B_BAD_SEM_ID, "Bad semaphore ID" },
	{ B_NO_MORE_SEMS, "No more semaphores" },
	{ B_BAD_THREAD_ID, "Bad thread ID" },
	{ B_NO_MORE_THREADS, "No more threads" },
	{ B_BAD_THREAD_STATE, "Thread is in inappropriate state" },
	{ B_BAD_TEAM_ID, "Bad team ID" },
	{ B_NO_MORE_TEAMS, "No more teams" },

	{ B_BAD_REPLY, "Invalid reply" },
	{ B_DUPLICATE_REPLY, "Duplicate reply" },
	{ B_MESSAGE_TO_SELF, "Can't send message to self" },
	{ B_BAD_HANDLER, "Bad handler" },
	{ B_ALREADY_RUNNING, "Already running" },
	{ B_LAUNCH_FAILED, "Launch failed" },
	{ B_AMBIGUOUS_APP_LAUNCH, "Ambiguous app launch" },
	{ B_UNKNOWN_MIME_TYPE, "Unknown MIME type" },
	{ B_BAD_SCRIPT_SYNTAX, "Bad script syntax" },
	{ B_LAUNCH_FAILED_NO_RESOLVE_LINK, "Could not resolve a link" },
	{ B_LAUNCH_FAILED_EXECUTABLE, "File is mistakenly marked as executable" },
	{ B_LAUNCH_FAILED_APP_NOT_FOUND, "Application could not be found" },
	{ B_LAUNCH_FAILED_APP_IN_TRASH, "Application is in the trash" },
	{ B_LAUNCH_FAILED_NO_PREFERRED_APP,
		"There is no preferred application for this type of file" },
	{ B_LAUNCH_FAILED_FILES_APP_NOT_FOUND,
		"This file has a preferred app, but it could not be found" },
	{ B_BAD_MIME_SNIFFER_RULE, "Bad sniffer rule" },
	{ B_NOT_A_MESSAGE, "Data is not a message" },
	{ B_SHUTDOWN_CANCELLED, "System shutdown cancelled" },
	{ B_SHUTTING_DOWN, "System is shutting down" },

	{ B_FILE_ERROR, "File error" },
	{ B_FILE_NOT_FOUND, "File not found" },
	{ B_FILE_EXISTS, "File or directory already exists" },
	{ B_ENTRY_NOT_FOUND, "Entry not found" },
	{ B_NAME_TOO_LONG, "File name too long" },
	{ B_NOT_A_DIRECTORY, "Not a directory" },
	{ B_DIRECTORY_NOT_EMPTY, "Directory not empty" },
	{ B_DEVICE_FULL, "No space left on device" },
	{ B_READ_ONLY_DEVICE, "Read-only file system" },
	{ B_IS_A_DIRECTORY, "Is a directory" },
	{ B_NO_MORE_FDS, "Too many open files" },
	{ B_CROSS_DEVICE_LINK, "Cross-device link" },
	{ B_LINK_LIMIT, "Too many symbolic links" },
	{ B_BUSTED_PIPE, "Broken pipe" },
	{ B_UNSUPPORTED, "Operation not supported" },
	{ B_PARTITION_TOO_SMALL, "Partition too small to contain filesystem" },
};

struct ErrnoStatus {
	int error;
	int status;
};

// The mapping can't be reversed: EACCES and EPERM both become B_PERMISSION_DENIED. ENOENT becomes
// B_ENTRY_NOT_FOUND, so callers testing a converted errno should compare with that and not with
// B_FILE_NOT_FOUND. The row for 0 keeps success as B_OK; without it, 0 would come out as
// B_POSIX_ERROR_BASE.
const ErrnoStatus kErrnoStatus[] = {
	{ 0, B_OK },
	{ ENOMEM, B_NO_MEMORY },
	{ EIO, B_IO_ERROR },
	{ EACCES, B_PERMISSION_DENIED },
	{ EPERM, B_PERMISSION_DENIED },
	{ EINVAL, B_BAD_VALUE },
	{ ETIMEDOUT, B_TIMED_OUT },
	{ EINTR, B_INTERRUPTED },
	{ EAGAIN, B_WOULD_BLOCK },
	{ ECANCELED, B_CANCELED },
	{ EBUSY, B_BUSY },
	{ ENOENT, B_ENTRY_NOT_FOUND },
	{ EEXIST, B_FILE_EXISTS },
	{ ENAMETOOLONG, B_NAME_TOO_LONG },
	{ ENOTDIR, B_NOT_A_DIRECTORY },
	{ ENOTEMPTY, B_DIRECTORY_NOT_EMPTY },
	{ ENOSPC, B_DEVICE_FULL },
	{ EROFS, B_READ_ONLY_DEVICE },
	{ EISDIR, B_IS_A_DIRECTORY },
	{ EMFILE, B_NO_MORE_FDS },
	{ EXDEV, B_CROSS_DEVICE_LINK },
	{ ELOOP, B_LINK_LIMIT },
	{ EPIPE, B_BUSTED_PIPE },
	{ EOPNOTSUPP, B_UNSUPPORTED },
	{ EBADMSG, B_BAD_DATA },
};

}	// namespace

int status_from_errno(int error)
{
	for (const ErrnoStatus& entry : kErrnoStatus) {
		if (entry.error == error)
			return entry.status;
	}
	// Keeps the errno recoverable. EFBIG, for example, has no row, so it becomes
	// B_POSIX_ERROR_BASE + EFBIG, and status_text later gets EFBIG back by subtraction.
	return B_POSIX_ERROR_BASE + error;
}

// The result is never NULL and isn't the caller's to free. Table texts last as long as the
// program, but a text from strerror may be overwritten by a later call to it, so copy it if it has
// to be kept.
const char* status_text(int status)
{
	for (const StatusText& entry : kStatusTexts) {
		if (entry.status == status)
			return entry.text;
	}
	// The POSIX range is only reached for errno values without a twin above.
	if (status > B_POSIX_ERROR_BASE && status < B_POSIX_ERROR_BASE + 0x1000)
		return strerror(status - B_POSIX_ERROR_BASE);
	// Also the answer for B_POSIX_ERROR_BASE itself, since the range above begins one past it.
	return "Unknown error";
}
