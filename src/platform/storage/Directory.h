#ifndef _DIRECTORY_H
#define _DIRECTORY_H

#include <memory>
#include <string>
#include <dirent.h>

#include <storage/EntryList.h>
#include <storage/Node.h>
#include <storage/StorageDefs.h>

class BEntry;
class BFile;
struct entry_ref;

// An open folder: looks entries up by a path relative to it, walks its
// entries (never "." and ".."), and makes files and folders in it.
class BDirectory : public BNode, public BEntryList {
public:
								BDirectory();
								BDirectory(const BDirectory& dir);
								BDirectory(const entry_ref* ref);
								BDirectory(const BEntry* entry);
								BDirectory(const char* path);
								BDirectory(const BDirectory* dir, const char* path);
	virtual						~BDirectory();

			status_t			SetTo(const entry_ref* ref);
			status_t			SetTo(const BEntry* entry);
			status_t			SetTo(const char* path);
			status_t			SetTo(const BDirectory* dir, const char* path);
	virtual	void				Unset() override;

			status_t			GetEntry(BEntry* entry) const;
	// The root of a volume (the folder something is mounted on, or "/").
			bool				IsRootDirectory() const;

	// path is relative to this folder or absolute; the entry must exist.
			status_t			FindEntry(const char* path, BEntry* entry,
									bool traverse = false) const;
	// A relative path: the entry exists in this folder and is of one of the
	// flavors; an absolute path or an entry: it also lies below this folder.
			bool				Contains(const char* path,
									int32 nodeFlags = B_ANY_NODE) const;
			bool				Contains(const BEntry* entry,
									int32 nodeFlags = B_ANY_NODE) const;
			status_t			GetStatFor(const char* path, struct stat* st) const;

	virtual	status_t			GetNextEntry(BEntry* entry, bool traverse = false) override;
	virtual	status_t			GetNextRef(entry_ref* ref) override;
	virtual	status_t			Rewind() override;
	// Counts the entries and rewinds the walk.
	virtual	int32				CountEntries() override;

	// Either result object may be NULL. CreateFile erases an existing file
	// unless failIfExists; CreateDirectory fails with B_FILE_EXISTS.
			status_t			CreateDirectory(const char* path, BDirectory* dir);
			status_t			CreateFile(const char* path, BFile* file,
									bool failIfExists = false);

			BDirectory&			operator=(const BDirectory& dir);

private:
	friend class BEntry;
	friend class BNode;
	friend class BPath;

	struct DirCloser {
		void operator()(DIR* dir) const { closedir(dir); }
	};

			status_t			_SetToReal(status_t pathStatus, const std::string& realPath);
	// path joined to this folder's path unless it is absolute (then mapped).
			std::string			_Resolve(const char* path) const;
			status_t			_NextName(std::string* name);
			const std::string&	_RealPath() const { return fPath; }

			std::string			fPath;
			std::unique_ptr<DIR, DirCloser> fDir;
};

// Creates the folder path with every missing parent folder; a folder that
// is there already is fine. mode is given to each new folder, less the umask.
status_t create_directory(const char* path, mode_t mode);

#endif
