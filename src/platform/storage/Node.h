#ifndef _NODE_H
#define _NODE_H

#include <string>

#include <storage/Statable.h>
#include <storage/StorageDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

// An open node: a file or folder, reached through links. It holds the node
// open, so it stays the same node when its entry is renamed or removed.
class BNode : public BStatable {
public:
								BNode();
								BNode(const entry_ref* ref);
								BNode(const BEntry* entry);
								BNode(const char* path);
								BNode(const BDirectory* dir, const char* path);
								BNode(const BNode& node);
	virtual						~BNode();

			status_t			InitCheck() const;

	virtual	status_t			GetStat(struct stat* st) const override;

			status_t			SetTo(const entry_ref* ref);
			status_t			SetTo(const BEntry* entry);
			status_t			SetTo(const char* path);
			status_t			SetTo(const BDirectory* dir, const char* path);
	virtual	void				Unset();

	// Writes what the system still buffers of the node to its device.
			status_t			Sync();

			bool				operator==(const BNode& node) const;
			bool				operator!=(const BNode& node) const;
			BNode&				operator=(const BNode& node);

protected:
	// Opens the node at an already mapped path with POSIX open flags.
			status_t			_Open(const std::string& realPath, int openFlags);
	// Unsets the node and keeps status as its init status.
			status_t			_Fail(status_t status);
	// The mapped path for each way of naming a node.
	static	status_t			_PathFor(const entry_ref* ref, std::string* realPath);
	static	status_t			_PathFor(const BEntry* entry, std::string* realPath);
	static	status_t			_PathFor(const char* path, std::string* realPath);
	static	status_t			_PathFor(const BDirectory* dir, const char* path,
									std::string* realPath);

			int					fFd;		// owned
			status_t			fCStatus;

private:
	virtual	status_t			_SetStat(const struct stat& st, uint32 what) override;
};

#endif
