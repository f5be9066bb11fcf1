#ifndef _APP_MESSAGE_BLOCKS_H
#define _APP_MESSAGE_BLOCKS_H

#include <support/SupportDefs.h>

#include <cstddef>

namespace BPrivate {

class SharedBlock;

// Bytes that lie in a shared block, which lives as long as anything refers
// to bytes in it: the items of a message's variable-size fields, copies of
// that message, and whoever else holds some (a list row showing a stored
// text). Bytes once written never move or change, so any thread may read
// them while another writes further on in the same block.
class SharedBytes {
public:
							SharedBytes() : fBlock(NULL), fOffset(0), fLength(0) {}
							SharedBytes(const SharedBytes& other);
	// Inline: a message's item list moves all of them each time it grows.
							SharedBytes(SharedBytes&& other) noexcept
								: fBlock(other.fBlock), fOffset(other.fOffset),
								fLength(other.fLength)
							{
								other.fBlock = NULL;
								other.fLength = 0;
							}
							~SharedBytes()
							{
								if (fBlock != NULL)
									Release(fBlock);
							}

			SharedBytes&	operator=(const SharedBytes& other);
			SharedBytes&	operator=(SharedBytes&& other) noexcept
							{
								if (this != &other) {
									if (fBlock != NULL)
										Release(fBlock);
									fBlock = other.fBlock;
									fOffset = other.fOffset;
									fLength = other.fLength;
									other.fBlock = NULL;
									other.fLength = 0;
								}
								return *this;
							}

			bool			IsEmpty() const { return fBlock == NULL; }
			const char*		Data() const;
			size_t			Length() const { return fLength; }
			// Whether these are bytes held that equal length bytes at bytes.
			bool			Holds(const char* bytes, size_t length) const;

	// For a holder that keeps the parts itself (the block referred to once).
			SharedBlock*	Block() const { return fBlock; }
			uint32			Offset() const { return fOffset; }
	static	const char*		DataIn(const SharedBlock* block, uint32 offset);
	static	void			Acquire(SharedBlock* block);
	static	void			Release(SharedBlock* block);

private:
	friend class BlockWriter;

							SharedBytes(SharedBlock* block, uint32 offset, uint32 length)
								: fBlock(block), fOffset(offset), fLength(length) {}

			SharedBlock*	fBlock;
			uint32			fOffset;
			uint32			fLength;
};


// Writes bytes into fresh room at the end of its own last block, starting
// a larger block (up to 1 MiB, or the bytes' size) when they do not fit.
// Only one writer ever writes into a block: a copy starts with none, and
// writes into blocks of its own. Not safe from two threads.
class BlockWriter {
public:
							BlockWriter() : fTail(NULL), fUsed(0), fCapacity(0) {}
							BlockWriter(const BlockWriter&) : BlockWriter() {}
							BlockWriter(BlockWriter&& other) noexcept;
							~BlockWriter();

			BlockWriter&	operator=(const BlockWriter& other);
			BlockWriter&	operator=(BlockWriter&& other) noexcept;

	// Throws std::bad_alloc when no block can be had.
			SharedBytes		Write(const void* bytes, uint32 length);

private:
			SharedBlock*	fTail;
			size_t			fUsed;
			size_t			fCapacity;
};

}	// namespace BPrivate

#endif
