#ifndef _FILE_H
#define _FILE_H

#include <support/DataIO.h>
#include <storage/Node.h>
#include <storage/StorageDefs.h>

// A plain file opened with the platform's open modes (StorageDefs.h):
// B_READ_ONLY, B_WRITE_ONLY or B_READ_WRITE, with B_CREATE_FILE,
// B_ERASE_FILE, B_FAIL_IF_EXISTS and B_OPEN_AT_END (every write appends).
// Files are created with permissions 0666 less the umask.
class BFile : public BNode, public BPositionIO {
public:
								BFile();
								BFile(const BFile& file);
								BFile(const entry_ref* ref, uint32 openMode);
								BFile(const BEntry* entry, uint32 openMode);
								BFile(const char* path, uint32 openMode);
								BFile(const BDirectory* dir, const char* path,
									uint32 openMode);
	virtual						~BFile();

			status_t			SetTo(const entry_ref* ref, uint32 openMode);
			status_t			SetTo(const BEntry* entry, uint32 openMode);
			status_t			SetTo(const char* path, uint32 openMode);
			status_t			SetTo(const BDirectory* dir, const char* path,
									uint32 openMode);
	virtual	void				Unset() override;

			bool				IsReadable() const;
			bool				IsWritable() const;

	virtual	ssize_t				Read(void* buffer, size_t size) override;
	virtual	ssize_t				ReadAt(off_t location, void* buffer, size_t size) override;
	virtual	ssize_t				Write(const void* buffer, size_t size) override;
	virtual	ssize_t				WriteAt(off_t location, const void* buffer,
									size_t size) override;

	// seekMode is SEEK_SET, SEEK_CUR or SEEK_END; answers the new position
	// or an error code.
	virtual	off_t				Seek(off_t offset, uint32 seekMode) override;
	virtual	off_t				Position() const override;

	virtual	status_t			SetSize(off_t size) override;
	virtual	status_t			GetSize(off_t* size) const override;

			BFile&				operator=(const BFile& file);

private:
			status_t			_OpenFile(status_t pathStatus, const std::string& realPath,
									uint32 openMode);

			uint32				fMode;
};

#endif
