#ifndef _PATH_H
#define _PATH_H

#include <string>

#include <storage/StorageDefs.h>

class BDirectory;
class BEntry;
class BPath;
struct entry_ref;

namespace BPrivate {
// Sets path to a path of this system as it is, without mapping it.
status_t SetRealPath(BPath* path, const std::string& realPath);
}

// An absolute path of this system. Platform paths are mapped when they come
// in, so Path() gives the real path, the one a user sees. A path is
// normalized (links of its folder part resolved, ".", ".." and repeated
// slashes gone; the folder must then exist) when asked or when it needs it.
class BPath {
public:
								BPath();
								BPath(const BPath& path);
								BPath(const entry_ref* ref);
								BPath(const BEntry* entry);
								BPath(const char* dir, const char* leaf = NULL,
									bool normalize = false);
								BPath(const BDirectory* dir, const char* leaf = NULL,
									bool normalize = false);
								~BPath();

			status_t			InitCheck() const;

			status_t			SetTo(const entry_ref* ref);
			status_t			SetTo(const BEntry* entry);
			status_t			SetTo(const char* path, const char* leaf = NULL,
									bool normalize = false);
			status_t			SetTo(const BDirectory* dir, const char* leaf = NULL,
									bool normalize = false);
			void				Unset();

			status_t			Append(const char* path, bool normalize = false);

	// NULL while the path is not initialized.
			const char*			Path() const;
			const char*			Leaf() const;
			status_t			GetParent(BPath* path) const;

			bool				operator==(const BPath& item) const;
			bool				operator==(const char* path) const;
			bool				operator!=(const BPath& item) const;
			bool				operator!=(const char* path) const;
			BPath&				operator=(const BPath& item);
			BPath&				operator=(const char* path);

private:
	friend status_t BPrivate::SetRealPath(BPath* path, const std::string& realPath);

	// realPath is already mapped.
			status_t			_SetToReal(const std::string& realPath, const char* leaf,
									bool normalize);

			std::string			fPath;
			status_t			fCStatus;
};

#endif
