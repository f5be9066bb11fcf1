// Small blocks cut from slabs, also from slabs of a thread's own.

#include <columnlistview/SmallBlocks.h>
#include <support/SupportDefs.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using BPrivate::SmallBlocks;

namespace {

struct Block {
	unsigned char*	bytes;
	size_t			size;
};


// Allocates count blocks of every size from 1 to the largest, in turn,
// each filled with mark.
std::vector<Block>
FilledBlocks(int32 count, unsigned char mark)
{
	std::vector<Block> blocks;
	for (int32 i = 0; i < count; i++) {
		size_t size = 1 + i % SmallBlocks::kLargest;
		unsigned char* bytes = static_cast<unsigned char*>(SmallBlocks::Allocate(size));
		memset(bytes, mark, size);
		blocks.push_back({ bytes, size });
	}
	return blocks;
}


bool
StillMarked(const Block& block, unsigned char mark)
{
	for (size_t i = 0; i < block.size; i++) {
		if (block.bytes[i] != mark)
			return false;
	}
	return true;
}

}	// namespace


TEST(SmallBlocks, ThreadsWithAndWithoutSlabsOfTheirOwnNeverShareBytes)
{
	const int32 kThreads = 6;
	const int32 kBlocks = 20000;
	std::vector<std::vector<Block>> made(kThreads);
	std::vector<std::thread> threads;
	for (int32 t = 0; t < kThreads; t++) {
		threads.emplace_back([&, t] {
			// Every other thread cuts from the shared slab.
			if (t % 2 == 0) {
				SmallBlocks::PrivateSlab slab;
				made[t] = FilledBlocks(kBlocks, static_cast<unsigned char>(t + 1));
			} else
				made[t] = FilledBlocks(kBlocks, static_cast<unsigned char>(t + 1));
		});
	}
	for (std::thread& thread : threads)
		thread.join();

	for (int32 t = 0; t < kThreads; t++) {
		for (const Block& block : made[t]) {
			ASSERT_TRUE(StillMarked(block, static_cast<unsigned char>(t + 1)))
				<< "thread " << t << ", block of " << block.size;
			SmallBlocks::Free(block.bytes, block.size);
		}
	}
}


// A long list emptied and filled again must reuse what it gave back.
TEST(SmallBlocks, APrivateSlabTakesFreedBlocksFirst)
{
	void* freed = SmallBlocks::Allocate(200);
	SmallBlocks::Free(freed, 200);
	void* taken = NULL;
	std::thread([&] {
		SmallBlocks::PrivateSlab slab;
		taken = SmallBlocks::Allocate(193);
	}).join();
	EXPECT_EQ(taken, freed);
	SmallBlocks::Free(taken, 193);
}


TEST(SmallBlocks, WhatAPrivateSlabLeftIsGivenBackAtItsEnd)
{
	// Freed blocks of the size go first; then two blocks in a row lie side
	// by side, cut from the thread's slab.
	std::vector<unsigned char*> taken;
	std::thread([&] {
		SmallBlocks::PrivateSlab slab;
		do {
			taken.push_back(static_cast<unsigned char*>(SmallBlocks::Allocate(8)));
		} while (taken.size() < 2 || taken.back() != taken[taken.size() - 2] + 8);
	}).join();
	unsigned char* last = taken.back();

	// The slab is far larger than a block: the next largest block comes
	// from its rest.
	unsigned char* next = static_cast<unsigned char*>(SmallBlocks::Allocate(SmallBlocks::kLargest));
	EXPECT_GT(next, last);
	EXPECT_LT(next, last + 1024 * 1024);
	SmallBlocks::Free(next, SmallBlocks::kLargest);
	for (unsigned char* block : taken)
		SmallBlocks::Free(block, 8);
}
