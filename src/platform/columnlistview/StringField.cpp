/*
 * Keeps each text in a block cut to its length plus the terminator. The size is not stored but
 * measured again on freeing, so a text must keep its length while held.
 */
#include <columnlistview/StringField.h>

#include <columnlistview/SmallBlocks.h>

#include <cstring>

namespace {

char* CopyText(const char* string)
{
	if (string == NULL)
		string = "";
	size_t size = std::strlen(string) + 1;
	char* copy = static_cast<char*>(BPrivate::SmallBlocks::Allocate(size));
	std::memcpy(copy, string, size);
	return copy;
}


void FreeText(char* text)
{
	BPrivate::SmallBlocks::Free(text, std::strlen(text) + 1);
}

}	// namespace


BStringField::BStringField(const char* string)
	:
	fString(CopyText(string))
{
}


BStringField::BStringField()
	:
	fString(NULL)
{
}


BStringField::~BStringField()
{
	if (fString != NULL)
		FreeText(fString);
}


void BStringField::SetString(const char* string)
{
	// Copied first, so string may point into the old text.
	char* copy = CopyText(string);
	if (fString != NULL)
		FreeText(fString);
	fString = copy;
}


const char* BStringField::String() const
{
	return fString != NULL ? fString : "";
}
