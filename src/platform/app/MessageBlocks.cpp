/*
 * Packs byte runs into reference-counted heap blocks. BlockWriter::Write copies bytes in behind
 * the last ones and returns a SharedBytes holding block, offset and length. The writer keeps one
 * reference to its current block and each non-empty SharedBytes another, so a block can outlive
 * its writer and goes with the last Release.
 */
#include <app/MessageBlocks.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace BPrivate {

// A header, its bytes behind it in the same allocation.
class SharedBlock {
public:
	std::atomic<uint32>	refs;

	char*				Bytes() { return reinterpret_cast<char*>(this + 1); }
	const char*			Bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

namespace {

constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = 1024 * 1024;


SharedBlock*
MakeBlock(size_t capacity)
{
	void* memory = std::malloc(sizeof(SharedBlock) + capacity);
	if (memory == NULL)
		throw std::bad_alloc();
	SharedBlock* block = static_cast<SharedBlock*>(memory);
	new (&block->refs) std::atomic<uint32>(1);
	return block;
}

}	// namespace


SharedBytes::SharedBytes(const SharedBytes& other)
	:
	fBlock(other.fBlock),
	fOffset(other.fOffset),
	fLength(other.fLength)
{
	Acquire(fBlock);
}


SharedBytes&
SharedBytes::operator=(const SharedBytes& other)
{
	// Taken before the release: in self-assignment with the sole reference, releasing first would
	// free the block.
	Acquire(other.fBlock);
	Release(fBlock);
	fBlock = other.fBlock;
	fOffset = other.fOffset;
	fLength = other.fLength;
	return *this;
}


const char*
SharedBytes::Data() const
{
	return fBlock != NULL ? DataIn(fBlock, fOffset) : "";
}


bool
SharedBytes::Holds(const char* bytes, size_t length) const
{
	return fBlock != NULL && fLength == length && std::equal(bytes, bytes + length, Data());
}


const char*
SharedBytes::DataIn(const SharedBlock* block, uint32 offset)
{
	return block->Bytes() + offset;
}


void
SharedBytes::Acquire(SharedBlock* block)
{
	if (block != NULL)
		block->refs.fetch_add(1, std::memory_order_relaxed);
}


void
SharedBytes::Release(SharedBlock* block)
{
	// fetch_sub returns the count before the decrement, so 1 marks the last reference.
	if (block != NULL && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
		std::free(block);
}


BlockWriter::BlockWriter(BlockWriter&& other) noexcept
	:
	fTail(other.fTail),
	fUsed(other.fUsed),
	fCapacity(other.fCapacity)
{
	other.fTail = NULL;
	other.fUsed = other.fCapacity = 0;
}


BlockWriter::~BlockWriter()
{
	SharedBytes::Release(fTail);
}


BlockWriter&
BlockWriter::operator=(const BlockWriter& other)
{
	if (this != &other) {
		SharedBytes::Release(fTail);
		fTail = NULL;
		fUsed = fCapacity = 0;
	}
	return *this;
}


BlockWriter&
BlockWriter::operator=(BlockWriter&& other) noexcept
{
	if (this != &other) {
		SharedBytes::Release(fTail);
		fTail = other.fTail;
		fUsed = other.fUsed;
		fCapacity = other.fCapacity;
		other.fTail = NULL;
		other.fUsed = other.fCapacity = 0;
	}
	return *this;
}


SharedBytes
BlockWriter::Write(const void* bytes, uint32 length)
{
	// fUsed never exceeds fCapacity, so the subtraction can't wrap. Without a tail even a
	// zero-length write makes a block, so its result isn't IsEmpty().
	if (fTail == NULL || fCapacity - fUsed < length) {
		// Each block twice the last, so that a few small items cost little
		// and a long run of them few allocations.
		size_t capacity = std::max<size_t>(std::min(kLargestBlock,
			fCapacity == 0 ? kFirstBlock : fCapacity * 2), length);
		// Allocated before the old tail is let go, so a throw leaves the writer as it was. A first
		// write of 300 bytes gets a block of 300, and the next block has at least 600.
		SharedBlock* block = MakeBlock(capacity);
		SharedBytes::Release(fTail);
		fTail = block;
		fUsed = 0;
		fCapacity = capacity;
	}
	if (length > 0)
		std::copy_n(static_cast<const char*>(bytes), length, fTail->Bytes() + fUsed);
	SharedBytes written(fTail, uint32(fUsed), length);
	// The constructor doesn't count, so this adds the reference that the destructor of written
	// gives back.
	SharedBytes::Acquire(fTail);
	fUsed += length;
	return written;
}

}	// namespace BPrivate
