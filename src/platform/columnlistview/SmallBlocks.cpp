#include <columnlistview/SmallBlocks.h>

#include <cstdlib>
#include <mutex>
#include <new>

namespace BPrivate {

namespace {

constexpr size_t kStep = 8;
constexpr size_t kClassCount = SmallBlocks::kLargest / kStep;
constexpr size_t kSlabSize = 256 * 1024;

struct FreeBlock {
	FreeBlock* next;
};

// Slabs are never given back: their blocks go on the free lists.
struct Pool {
	std::mutex lock;
	FreeBlock* freeLists[kClassCount] = {};
	char* slabNext = nullptr;
	char* slabEnd = nullptr;
};

Pool& ThePool()
{
	// Never destroyed, so that rows deleted by static destructors still
	// have their pool.
	static Pool* pool = new Pool;
	return *pool;
}

size_t ClassOf(size_t size)
{
	return (size + kStep - 1) / kStep - 1;
}

}	// namespace


void* SmallBlocks::Allocate(size_t size)
{
	if (size == 0)
		size = 1;
	if (size > kLargest)
		return ::operator new(size);

	size_t sizeClass = ClassOf(size);
	size_t blockSize = (sizeClass + 1) * kStep;
	Pool& pool = ThePool();
	std::lock_guard<std::mutex> guard(pool.lock);
	if (FreeBlock* block = pool.freeLists[sizeClass]) {
		pool.freeLists[sizeClass] = block->next;
		return block;
	}
	if ((size_t)(pool.slabEnd - pool.slabNext) < blockSize) {
		// The rest of the old slab (a whole number of steps, smaller than
		// this block) goes to the free list of its size.
		size_t rest = pool.slabEnd - pool.slabNext;
		if (rest > 0) {
			FreeBlock* block = reinterpret_cast<FreeBlock*>(pool.slabNext);
			block->next = pool.freeLists[ClassOf(rest)];
			pool.freeLists[ClassOf(rest)] = block;
		}
		char* slab = static_cast<char*>(std::malloc(kSlabSize));
		if (slab == nullptr)
			throw std::bad_alloc();
		pool.slabNext = slab;
		pool.slabEnd = slab + kSlabSize;
	}
	void* block = pool.slabNext;
	pool.slabNext += blockSize;
	return block;
}


void SmallBlocks::Free(void* block, size_t size)
{
	if (block == nullptr)
		return;
	if (size == 0)
		size = 1;
	if (size > kLargest) {
		::operator delete(block);
		return;
	}
	size_t sizeClass = ClassOf(size);
	Pool& pool = ThePool();
	std::lock_guard<std::mutex> guard(pool.lock);
	FreeBlock* freed = static_cast<FreeBlock*>(block);
	freed->next = pool.freeLists[sizeClass];
	pool.freeLists[sizeClass] = freed;
}

}	// namespace BPrivate
