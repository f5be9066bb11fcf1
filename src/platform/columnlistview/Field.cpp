/*
 * Takes and returns field memory through SmallBlocks; the virtual destructor gives delete the full
 * object's size.
 */
#include <columnlistview/Field.h>

#include <columnlistview/SmallBlocks.h>

BField::BField()
{
}


BField::~BField()
{
}


void* BField::operator new(size_t size)
{
	return BPrivate::SmallBlocks::Allocate(size);
}


void BField::operator delete(void* block, size_t size)
{
	BPrivate::SmallBlocks::Free(block, size);
}
