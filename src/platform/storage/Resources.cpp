/*
 * Reads resources, which are typed blocks of data with an id and a name, from a resource file or
 * from data registered for the running program. SetTo chooses the source and _SetToData checks it
 * and builds the fItems table; lookups then search that table in order. Items point into the
 * source and do not copy it: fData for a file, the registered memory for the program. Before a
 * successful SetTo the table is empty, so lookups find nothing.
 */
#include <storage/Resources.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include <storage/File.h>
#include <support/Errors.h>

namespace {

const char kMagic[4] = { 'V', 'R', 'E', 'S' };
const uint32 kVersion = 1;
// Magic, version and item count, 4 bytes each.
const size_t kHeaderSize = 12;
// Type, id, name length and data length, 4 bytes each; the name and then the data follow without
// padding.
const size_t kItemHeaderSize = 16;
// A resource file is read whole; anything larger is not one of ours.
const off_t kMaxFileSize = 64 * 1024 * 1024;

// Initialized with constants, so these are set before any constructor of a static object runs and
// a registration made there is not overwritten.
const void* sProgramData = NULL;
size_t sProgramSize = 0;


// The lowest byte comes first, so 0, 1, 0, 0 reads as 256. Going byte by byte works at any
// alignment, which matters as names of any length shift the headers.
uint32 ReadUInt32(const uint8* bytes)
{
	return (uint32)bytes[0] | ((uint32)bytes[1] << 8) | ((uint32)bytes[2] << 16)
		| ((uint32)bytes[3] << 24);
}

}	// namespace


namespace BPrivate {

// Keeps the pointer, not a copy: data must stay in place while any BResources may use it. A later
// call replaces the earlier data.
bool register_program_resources(const void* data, size_t size)
{
	sProgramData = data;
	sProgramSize = size;
	return true;
}


const void* program_resources(size_t* size)
{
	*size = sProgramSize;
	return sProgramData;
}


// Compares device and inode, so the program is recognized under another name or through a link.
bool is_program_file(const BNode* node)
{
	struct stat fileStat;
	struct stat programStat;
	if (node == NULL || node->GetStat(&fileStat) != B_OK
		|| stat("/proc/self/exe", &programStat) != 0)
		return false;
	return fileStat.st_dev == programStat.st_dev && fileStat.st_ino == programStat.st_ino;
}

}	// namespace BPrivate


BResources::BResources()
	:
	fInitStatus(B_NO_INIT)
{
}


BResources::BResources(const BFile* file, bool clobber)
	:
	fInitStatus(B_NO_INIT)
{
	SetTo(file, clobber);
}


BResources::~BResources()
{
}


status_t BResources::SetTo(const BFile* file, bool clobber)
{
	Unset();
	if (file == NULL || file->InitCheck() != B_OK)
		return fInitStatus = B_BAD_VALUE;
	// Resources are only read here, so a request to start with an emptied file is turned down.
	if (clobber)
		return fInitStatus = B_NOT_ALLOWED;

	if (BPrivate::is_program_file(file)) {
		size_t size;
		const void* data = BPrivate::program_resources(&size);
		// A program built without resources simply has none.
		if (data == NULL)
			return fInitStatus = B_OK;
		return fInitStatus = _SetToData((const uint8*)data, size);
	}

	off_t size;
	status_t status = file->GetSize(&size);
	if (status != B_OK)
		return fInitStatus = status;
	if (size < (off_t)kHeaderSize || size > kMaxFileSize)
		return fInitStatus = B_BAD_DATA;
	// ReadAt leaves the file's position alone; the file is shared with the
	// caller. Other files are told apart by their first bytes before the rest
	// is read.
	BFile* readable = const_cast<BFile*>(file);
	uint8 magic[sizeof(kMagic)];
	if (readable->ReadAt(0, magic, sizeof(magic)) != (ssize_t)sizeof(magic)
		|| memcmp(magic, kMagic, sizeof(kMagic)) != 0)
		return fInitStatus = B_BAD_DATA;
	fData.resize((size_t)size);
	ssize_t read = readable->ReadAt(0, fData.data(), fData.size());
	// A short count means that the file is no longer as long as GetSize reported.
	if (read != (ssize_t)size) {
		Unset();
		return fInitStatus = read < 0 ? (status_t)read : B_BAD_DATA;
	}
	// The items will point into fData, so it must not be resized while they are in use.
	return fInitStatus = _SetToData(fData.data(), fData.size());
}


void BResources::Unset()
{
	fItems.clear();
	fData.clear();
	fData.shrink_to_fit();
	fInitStatus = B_NO_INIT;
}


status_t BResources::InitCheck() const
{
	return fInitStatus;
}


// The data belongs to this object or to the program and must not be freed; for a file it is gone
// after Unset or the next SetTo. A missing resource gives NULL and size 0.
const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
	const Item* item = _Find(type, id);
	if (outSize != NULL)
		*outSize = item != NULL ? item->size : 0;
	return item != NULL ? item->data : NULL;
}


const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
	const Item* item = _Find(type, name);
	if (outSize != NULL)
		*outSize = item != NULL ? item->size : 0;
	return item != NULL ? item->data : NULL;
}


bool BResources::HasResource(type_code type, int32 id)
{
	return _Find(type, id) != NULL;
}


bool BResources::HasResource(type_code type, const char* name)
{
	return _Find(type, name) != NULL;
}


bool BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
	const char** nameFound, size_t* lengthFound)
{
	if (byIndex < 0 || (size_t)byIndex >= fItems.size())
		return false;
	const Item& item = fItems[byIndex];
	if (typeFound != NULL)
		*typeFound = item.type;
	if (idFound != NULL)
		*idFound = item.id;
	if (nameFound != NULL)
		*nameFound = item.name.c_str();
	if (lengthFound != NULL)
		*lengthFound = item.size;
	return true;
}


// andIndex counts within the type. With items of types A, B, A, index 1 of A is the third: the
// first A raises index to 1, B is skipped, and the next A matches.
bool BResources::GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
	const char** nameFound, size_t* lengthFound)
{
	int32 index = 0;
	for (const Item& item : fItems) {
		if (item.type != byType)
			continue;
		if (index++ != andIndex)
			continue;
		if (idFound != NULL)
			*idFound = item.id;
		if (nameFound != NULL)
			*nameFound = item.name.c_str();
		if (lengthFound != NULL)
			*lengthFound = item.size;
		return true;
	}
	return false;
}


bool BResources::GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
	size_t* lengthFound)
{
	const Item* item = _Find(byType, andId);
	if (item == NULL)
		return false;
	if (nameFound != NULL)
		*nameFound = item->name.c_str();
	if (lengthFound != NULL)
		*lengthFound = item->size;
	return true;
}


bool BResources::GetResourceInfo(type_code byType, const char* andName, int32* idFound,
	size_t* lengthFound)
{
	const Item* item = _Find(byType, andName);
	if (item == NULL)
		return false;
	if (idFound != NULL)
		*idFound = item->id;
	if (lengthFound != NULL)
		*lengthFound = item->size;
	return true;
}


ssize_t BResources::ReadResource(type_code type, int32 id, void* data, off_t offset,
	size_t length)
{
	const Item* item = _Find(type, id);
	if (item == NULL)
		return B_ENTRY_NOT_FOUND;
	if (data == NULL || offset < 0)
		return B_BAD_VALUE;
	if ((size_t)offset >= item->size)
		return 0;
	// For a resource of 10 bytes, offset 8 and length 5 give min(5, 2) = 2 bytes. Offsets at or
	// past the end returned 0 above, so the subtraction cannot wrap.
	size_t count = std::min(length, item->size - (size_t)offset);
	memcpy(data, item->data + offset, count);
	return (ssize_t)count;
}


// Checks each length before using it, and any damage empties the table, so a partly read list is
// not left behind. Bytes after the last item are ignored.
status_t BResources::_SetToData(const uint8* data, size_t size)
{
	fItems.clear();
	if (size < kHeaderSize || memcmp(data, kMagic, sizeof(kMagic)) != 0
		|| ReadUInt32(data + 4) != kVersion)
		return B_BAD_DATA;

	uint32 count = ReadUInt32(data + 8);
	size_t offset = kHeaderSize;
	// Every item needs its header, so a count beyond that is damage.
	if (count > (size - offset) / kItemHeaderSize)
		return B_BAD_DATA;
	// The check above bounds count by the real size, so a damaged count cannot ask for a huge
	// reservation.
	fItems.reserve(count);
	for (uint32 index = 0; index < count; index++) {
		// The count was checked as if items were headers alone; names and data read so far may
		// have used up the room.
		if (size - offset < kItemHeaderSize) {
			fItems.clear();
			return B_BAD_DATA;
		}
		const uint8* header = data + offset;
		uint32 nameLength = ReadUInt32(header + 8);
		uint32 dataLength = ReadUInt32(header + 12);
		offset += kItemHeaderSize;
		// The order keeps the subtractions from wrapping. With size 40 and one item, offset is 28
		// here and 12 bytes are left: a name of 4 leaves room for 8 bytes of data, and 9 are
		// refused.
		if (nameLength > size - offset || dataLength > size - offset - nameLength) {
			fItems.clear();
			return B_BAD_DATA;
		}
		// A name is read back as a C string: one with a NUL inside could
		// not be found by the name it is listed under.
		if (memchr(data + offset, '\0', nameLength) != NULL) {
			fItems.clear();
			return B_BAD_DATA;
		}
		Item item;
		item.type = ReadUInt32(header);
		item.id = (int32)ReadUInt32(header + 4);
		item.name.assign((const char*)data + offset, nameLength);
		item.data = data + offset + nameLength;
		item.size = dataLength;
		fItems.push_back(std::move(item));
		offset += nameLength + dataLength;
	}
	return B_OK;
}


// When two items share type and id, the first in the file wins. The pointer leads into fItems and
// ends with the table.
const BResources::Item* BResources::_Find(type_code type, int32 id) const
{
	for (const Item& item : fItems) {
		if (item.type == type && item.id == id)
			return &item;
	}
	return NULL;
}


const BResources::Item* BResources::_Find(type_code type, const char* name) const
{
	if (name == NULL)
		return NULL;
	for (const Item& item : fItems) {
		// The name must match exactly, case included.
		if (item.type == type && item.name == name)
			return &item;
	}
	return NULL;
}
