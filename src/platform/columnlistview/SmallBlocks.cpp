#include <columnlistview/SmallBlocks.h>

#include <atomic>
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

// Slabs are never given back: their blocks go on the free lists. The lists
// change under the lock; a thread with a private slab reads a list's head
// without it, to learn whether a freed block waits.
struct Pool {
	std::mutex lock;
	std::atomic<FreeBlock*> freeLists[kClassCount] = {};
	char* slabNext = nullptr;
	char* slabEnd = nullptr;
};

thread_local SmallBlocks::PrivateSlab* tPrivateSlab = nullptr;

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


// Call with the lock held.
FreeBlock* TakeFree(Pool& pool, size_t sizeClass)
{
	FreeBlock* block = pool.freeLists[sizeClass].load(std::memory_order_relaxed);
	if (block != nullptr)
		pool.freeLists[sizeClass].store(block->next, std::memory_order_relaxed);
	return block;
}


// Call with the lock held.
void PutFree(Pool& pool, void* block, size_t sizeClass)
{
	FreeBlock* freed = static_cast<FreeBlock*>(block);
	freed->next = pool.freeLists[sizeClass].load(std::memory_order_relaxed);
	pool.freeLists[sizeClass].store(freed, std::memory_order_relaxed);
}


// Cuts blockSize bytes from the slab from next to end, starting a new one
// when they do not fit; the rest of the old slab (a whole number of steps,
// smaller than the block) goes to the free list of its size. Call with the
// lock held unless the slab is the thread's own.
void* CutFromSlab(Pool& pool, char*& next, char*& end, size_t blockSize, bool locked)
{
	if ((size_t)(end - next) < blockSize) {
		char* slab = static_cast<char*>(std::malloc(kSlabSize));
		if (slab == nullptr)
			throw std::bad_alloc();
		if (next != end) {
			std::unique_lock<std::mutex> guard(pool.lock, std::defer_lock);
			if (!locked)
				guard.lock();
			PutFree(pool, next, ClassOf(end - next));
		}
		next = slab;
		end = slab + kSlabSize;
	}
	void* block = next;
	next += blockSize;
	return block;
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
	PrivateSlab* own = tPrivateSlab;
	if (own != nullptr
		&& pool.freeLists[sizeClass].load(std::memory_order_relaxed) == nullptr) {
		return CutFromSlab(pool, own->fNext, own->fEnd, blockSize, false);
	}
	std::lock_guard<std::mutex> guard(pool.lock);
	if (FreeBlock* block = TakeFree(pool, sizeClass))
		return block;
	return CutFromSlab(pool, pool.slabNext, pool.slabEnd, blockSize, true);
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
	Pool& pool = ThePool();
	std::lock_guard<std::mutex> guard(pool.lock);
	PutFree(pool, block, ClassOf(size));
}


// Private slabs do not nest: an inner one is idle while the outer one serves.
SmallBlocks::PrivateSlab::PrivateSlab()
	:
	fNext(nullptr),
	fEnd(nullptr)
{
	if (tPrivateSlab == nullptr)
		tPrivateSlab = this;
}


SmallBlocks::PrivateSlab::~PrivateSlab()
{
	if (tPrivateSlab == this)
		tPrivateSlab = nullptr;
	if (fNext == fEnd)
		return;
	Pool& pool = ThePool();
	std::lock_guard<std::mutex> guard(pool.lock);
	for (; (size_t)(fEnd - fNext) >= kLargest; fNext += kLargest)
		PutFree(pool, fNext, ClassOf(kLargest));
	if (fNext != fEnd)
		PutFree(pool, fNext, ClassOf(fEnd - fNext));
}

}	// namespace BPrivate
