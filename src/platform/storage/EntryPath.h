#ifndef _ENTRY_PATH_H
#define _ENTRY_PATH_H

#include <string>
#include <sys/types.h>

#include <support/SupportDefs.h>

// Path handling shared by the storage classes; every path here is already
// a path of this system.
namespace BPrivate {

std::string JoinPath(const std::string& dir, const std::string& leaf);
// Of an absolute path without a trailing slash; the parent of "/" is "/".
std::string ParentPath(const std::string& path);
std::string LeafName(const std::string& path);

// A relative path, ".", "..", a repeated or a trailing slash.
bool NeedsNormalization(const std::string& path);

// The absolute path of the entry that path names: its folder must exist
// and has its links resolved; the leaf is kept, or followed while it is a
// link when traverse is set.
status_t ResolveEntryPath(const std::string& path, bool traverse, std::string* resolved);

// Makes the folder and every missing parent.
status_t CreateDirectoryPath(const std::string& path, mode_t mode);

// The node_flavor of a stat mode.
uint32 NodeFlavorOf(mode_t mode);

}	// namespace BPrivate

#endif
