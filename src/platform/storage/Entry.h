#ifndef _ENTRY_H
#define _ENTRY_H

#include <string>
#include <sys/types.h>

#include <storage/Statable.h>
#include <storage/StorageDefs.h>

class BDirectory;
class BPath;

// A reference to an entry: the platform's (device, directory, name). This
// system cannot turn a directory's inode back into a path, so a ref also
// keeps the entry's absolute path privately; refs made by get_ref_for_path,
// BEntry::GetRef or a directory walk carry it, a ref built from numbers
// alone does not name any entry.
struct entry_ref {
								entry_ref();
								entry_ref(dev_t device, ino_t directory, const char* name);
								entry_ref(const entry_ref& other);
								~entry_ref();

			status_t			set_name(const char* name);

			bool				operator==(const entry_ref& other) const;
			bool				operator!=(const entry_ref& other) const;
			entry_ref&			operator=(const entry_ref& other);

			dev_t				device;
			ino_t				directory;
			char*				name;		// owned

private:
	friend class BDirectory;
	friend class BEntry;
	friend class BPath;

			std::string			fPath;		// absolute real path, or empty
};

bool operator<(const entry_ref& a, const entry_ref& b);

// An entry of a folder, which need not exist yet: an entry is valid while
// its parent folder exists. It keeps the entry's absolute real path, whose
// parent part has its links resolved.
class BEntry : public BStatable {
public:
								BEntry();
								BEntry(const BDirectory* dir, const char* path,
									bool traverse = false);
								BEntry(const entry_ref* ref, bool traverse = false);
								BEntry(const char* path, bool traverse = false);
								BEntry(const BEntry& entry);
	virtual						~BEntry();

			status_t			InitCheck() const;
			bool				Exists() const;

	virtual	status_t			GetStat(struct stat* st) const override;

			status_t			SetTo(const BDirectory* dir, const char* path,
									bool traverse = false);
			status_t			SetTo(const entry_ref* ref, bool traverse = false);
			status_t			SetTo(const char* path, bool traverse = false);
			void				Unset();

			status_t			GetRef(entry_ref* ref) const;
			status_t			GetPath(BPath* path) const;
			status_t			GetParent(BEntry* entry) const;
			status_t			GetParent(BDirectory* dir) const;
			status_t			GetName(char* buffer) const;

	// path is relative to the entry's folder or absolute; without clobber an
	// existing entry there makes it fail with B_FILE_EXISTS.
			status_t			Rename(const char* path, bool clobber = false);
			status_t			MoveTo(BDirectory* dir, const char* path = NULL,
									bool clobber = false);
			status_t			Remove();

			bool				operator==(const BEntry& item) const;
			bool				operator!=(const BEntry& item) const;
			BEntry&				operator=(const BEntry& item);

private:
	friend class BDirectory;
	friend class BNode;
	friend class BPath;

			status_t			_SetToRealPath(const std::string& path, bool traverse);
			status_t			_RenameTo(const std::string& target, bool clobber);
			const std::string&	_RealPath() const { return fPath; }

	virtual	status_t			_SetStat(const struct stat& st, uint32 what) override;

			std::string			fPath;
			status_t			fCStatus;
};

// Makes a ref for the entry that path names; the entry itself need not
// exist, its folder must.
status_t get_ref_for_path(const char* path, entry_ref* ref);

#endif
