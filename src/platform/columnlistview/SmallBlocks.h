#ifndef _COLUMNLISTVIEW_SMALL_BLOCKS_H
#define _COLUMNLISTVIEW_SMALL_BLOCKS_H

#include <cstddef>

namespace BPrivate {

// Blocks of up to kLargest bytes cut from big slabs, in sizes of 8-byte
// steps, without the heap's per-block header: a long list holds millions
// of rows, fields and texts of a few dozen bytes each. Freed blocks are
// kept for the next allocation of their size. Larger requests go to the
// heap. Safe from any thread.
class SmallBlocks {
public:
	static constexpr size_t	kLargest = 256;

	static	void*			Allocate(size_t size);
	// size as given to Allocate.
	static	void			Free(void* block, size_t size);

	// While one lives, the thread that made it cuts fresh blocks from a slab
	// of its own, without the pool's lock: threads making rows side by side
	// would otherwise wait for each other at every block. Its end gives the
	// rest of the slab to the pool.
	class PrivateSlab {
	public:
							PrivateSlab();
							~PrivateSlab();

	private:
		friend class SmallBlocks;

							PrivateSlab(const PrivateSlab&) = delete;
			PrivateSlab&	operator=(const PrivateSlab&) = delete;

			char*			fNext;
			char*			fEnd;
	};
};

}	// namespace BPrivate

#endif
