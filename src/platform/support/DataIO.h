#ifndef _SUPPORT_DATA_IO_H
#define _SUPPORT_DATA_IO_H

#include <support/SupportDefs.h>

#include <cstdio>

// A stream of bytes. Read and Write answer the number of bytes moved, or a
// negative status code.
class BDataIO {
public:
							BDataIO();
	virtual					~BDataIO();

	virtual	ssize_t			Read(void* buffer, size_t size) = 0;
	virtual	ssize_t			Write(const void* buffer, size_t size) = 0;

			// Repeat Read/Write until size bytes have moved; B_PARTIAL_READ /
			// B_PARTIAL_WRITE when the stream ends first.
			status_t		ReadExactly(void* buffer, size_t size, size_t* _bytesRead = NULL);
			status_t		WriteExactly(const void* buffer, size_t size,
								size_t* _bytesWritten = NULL);

private:
							BDataIO(const BDataIO&) = delete;
			BDataIO&		operator=(const BDataIO&) = delete;
};

// A stream with a position; Read and Write go through ReadAt and WriteAt at
// the position and move it on.
class BPositionIO : public BDataIO {
public:
							BPositionIO();
	virtual					~BPositionIO();

	virtual	ssize_t			Read(void* buffer, size_t size);
	virtual	ssize_t			Write(const void* buffer, size_t size);

	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size) = 0;

			// seekMode is SEEK_SET, SEEK_CUR or SEEK_END; answers the new
			// position or a negative status code.
	virtual	off_t			Seek(off_t position, uint32 seekMode) = 0;
	virtual	off_t			Position() const = 0;

	virtual	status_t		SetSize(off_t size);
	virtual	status_t		GetSize(off_t* size) const;
};

// A growable stream in memory.
class BMallocIO : public BPositionIO {
public:
							BMallocIO();
	virtual					~BMallocIO();

	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size);
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size);

	virtual	off_t			Seek(off_t position, uint32 seekMode);
	virtual	off_t			Position() const;

	virtual	status_t		SetSize(off_t size);

			// The buffer grows in whole blocks (256 bytes unless set), and at
			// least doubles, so a run of small writes costs linear time.
			void			SetBlockSize(size_t blockSize);

			const void*		Buffer() const { return fData; }
			size_t			BufferLength() const { return fLength; }

private:
			status_t		_Reserve(size_t size);

			size_t			fBlockSize;
			size_t			fMallocSize;
			size_t			fLength;
			char*			fData;		// owned (malloc)
			off_t			fPosition;
};

// A stream over a buffer the caller owns: read-only from a const buffer, or
// read-write within a fixed buffer that never grows.
class BMemoryIO : public BPositionIO {
public:
							BMemoryIO(void* data, size_t length);
							BMemoryIO(const void* data, size_t length);
	virtual					~BMemoryIO();

	virtual	ssize_t			ReadAt(off_t position, void* buffer, size_t size);
	virtual	ssize_t			WriteAt(off_t position, const void* buffer, size_t size);

	virtual	off_t			Seek(off_t position, uint32 seekMode);
	virtual	off_t			Position() const;

	virtual	status_t		SetSize(off_t size);

private:
			bool			fReadOnly;
			char*			fBuffer;	// not owned
			size_t			fLength;
			size_t			fBufferSize;
			off_t			fPosition;
};

#endif
