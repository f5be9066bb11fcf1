#ifndef _COLUMNLISTVIEW_FIELD_H
#define _COLUMNLISTVIEW_FIELD_H

#include <support/SupportDefs.h>

#include <cstddef>

// One cell's value in a BRow. A column draws and compares the fields of its
// logical index; subclasses hold the data (BStringField a text).
//
// Fields and rows come from a pool of small blocks rather than one heap
// block each: a list of a million rows holds six million of them.
class BField {
public:
							BField();
	virtual					~BField();

	static	void*			operator new(size_t size);
	static	void			operator delete(void* block, size_t size);
};

#endif
