/*
 * Holds a command code plus a list of named, typed fields, and adds, finds, replaces and removes
 * their items. The typed Add, Find, Replace and Has calls are thin wrappers that funnel into _Add,
 * _FindItem, _FindFixed and _Replace, where name, type, index and size are checked. Fixed-size
 * items lie back to back in the field's fData and are reached by multiplying, while variable-size
 * ones are shared byte runs listed in fItems. Adding, replacing and removing also adjust the
 * field's fDataSize and the message's fFlattenedSize, which must move together. Nested messages
 * are flattened to bytes before they are stored and parsed again when found.
 */
#include <app/Message.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include <storage/Entry.h>
#include <storage/Path.h>

namespace {

// Field::fCount is a uint32, so _Add refuses another item at this count instead of letting it wrap
// to 0.
const uint32 kMaxItemCount = std::numeric_limits<uint32>::max();
// An item's length is flattened as 32 bits and fItemSize is a uint32, so longer items must be
// refused before the casts to uint32. The constant is 64 bits wide so that it compares with a
// size_t without narrowing.
const uint64 kMaxItemSize = std::numeric_limits<uint32>::max();


// Room for extra more elements, growing geometrically so that appends stay
// amortized O(1); the appends that follow then cannot fail.
template<typename Vector>
void reserve_more(Vector* vector, size_t extra)
{
	size_t needed = vector->size() + extra;
	// With size and capacity both 8 and extra 4, needed is 12 and room for 16 is reserved. For an
	// empty vector doubling gives 0, so needed wins.
	if (needed > vector->capacity())
		vector->reserve(std::max(needed, vector->capacity() * 2));
}


// Room for one more item. The list grows by half rather than doubling, so
// that a long log's slack stays at most 8 bytes an item; by a quarter, every
// item was moved four times on average as a log grew, by half twice.
void reserve_item(std::vector<BPrivate::SharedBytes>* items)
{
	// The added 16 gets the list going from capacity 0. A list filled one item at a time has room
	// for 16, then 40 (16 + 8 + 16), then 76 (40 + 20 + 16).
	if (items->size() == items->capacity())
		items->reserve(items->capacity() + items->capacity() / 2 + 16);
}


// Whether bytes lie in data, which is about to grow or move.
bool aliases(const std::vector<char>& data, const char* bytes)
{
	// Only the first byte is tested, against a half-open range: a pointer just past the end does
	// not count, and an empty vector matches nothing.
	return bytes >= data.data() && bytes < data.data() + data.size();
}


// Prints a four-character code with the highest byte first, so 0x41424344 comes out as 'ABCD'.
// Bytes outside printable ASCII become dots, which makes a code of 0 print as '....'.
void print_type(type_code type)
{
	char code[5];
	for (int i = 0; i < 4; i++) {
		char c = char(type >> (24 - 8 * i));
		code[i] = c >= 0x20 && c < 0x7f ? c : '.';
	}
	code[4] = '\0';
	printf("'%s'", code);
}

}	// namespace


// A message without fields flattens to its header alone, so the running size starts there and not
// at 0.
BMessage::BMessage()
	:
	what(0),
	fFlattenedSize(_HeaderSize())
{
}


BMessage::BMessage(uint32 what)
	:
	what(what),
	fFlattenedSize(_HeaderSize())
{
}


// A copy does not carry the original's delivery.
BMessage::BMessage(const BMessage& other)
	:
	what(other.what),
	fFields(other.fFields),
	fFlattenedSize(other.fFlattenedSize)
{
}


BMessage::~BMessage()
{
}


// fDelivery is deliberately not among the members assigned. Since fFlattenedSize describes
// fFields, the two must be taken over together.
BMessage& BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	what = other.what;
	fFields = other.fFields;
	fFlattenedSize = other.fFlattenedSize;
	return *this;
}


// #pragma mark - Fields


status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	// The name handed out is the field's own string even through this overload, so the caller must
	// neither write to it nor free it.
	return GetInfo(typeRequested, index, const_cast<const char**>(nameFound), typeFound,
		countFound);
}


status_t BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	bool anyOfType = false;
	for (const Field& field : fFields) {
		if (typeRequested != B_ANY_TYPE && field.fType != typeRequested)
			continue;
		anyOfType = true;
		// index counts down over matching fields only. With index 1 the first match is passed over
		// and leaves 0, and the second match is the one reported.
		if (index-- > 0)
			continue;
		// The pointer leads into the field's string, so it lasts only as long as the field stays
		// where it is. Adding or removing fields can move or destroy it.
		if (nameFound != NULL)
			*nameFound = field.fName.c_str();
		if (typeFound != NULL)
			*typeFound = field.fType;
		if (countFound != NULL)
			*countFound = int32(field.fCount);
		return B_OK;
	}
	// Tells an index past the last match from a type that no field has. An empty message therefore
	// answers B_BAD_TYPE, even for B_ANY_TYPE.
	return anyOfType ? B_BAD_INDEX : B_BAD_TYPE;
}


status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	return GetInfo(name, typeFound, countFound, NULL);
}


status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	return GetInfo(name, typeFound, NULL, fixedSize);
}


status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound,
	bool* fixedSize) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (typeFound != NULL)
		*typeFound = field->fType;
	if (countFound != NULL)
		*countFound = int32(field->fCount);
	if (fixedSize != NULL)
		*fixedSize = field->fFixedSize;
	return B_OK;
}


// Counts fields, not items: a field with five strings adds 1.
int32 BMessage::CountNames(type_code type) const
{
	if (type == B_ANY_TYPE)
		return int32(fFields.size());
	int32 count = 0;
	for (const Field& field : fFields) {
		if (field.fType == type)
			count++;
	}
	return count;
}


bool BMessage::IsEmpty() const
{
	return fFields.empty();
}


bool BMessage::IsSystem() const
{
	// Only the top byte of the code decides, the character print_type shows first.
	return char(what >> 24) == '_';
}


void BMessage::PrintToStream() const
{
	printf("BMessage(");
	print_type(what);
	printf(") {\n");
	for (const Field& field : fFields) {
		printf("\t%s, type = ", field.fName.c_str());
		print_type(field.fType);
		printf(", count = %" PRIu32 "\n", field.fCount);
		for (uint32 i = 0; i < field.fCount; i++) {
			const void* data;
			ssize_t size;
			_FindItem(field.fName.c_str(), field.fType, int32(i), &data, &size);
			printf("\t\t[%" PRIu32 "] ", i);
			switch (field.fType) {
				case B_STRING_TYPE:
					// String items are stored with their terminating zero, which AddString counts
					// into the size, so they can be printed without a length.
					printf("\"%s\"\n", static_cast<const char*>(data));
					break;
				case B_REF_TYPE:
					// A ref item is a path without a terminating zero, so the size has to bound
					// the print.
					printf("\"%.*s\"\n", int(size), static_cast<const char*>(data));
					break;
				case B_INT32_TYPE:
				{
					int32 value;
					// Items are kept as plain chars. Copying the bytes into a variable, here and
					// in the cases below, avoids reading them through a pointer of another type,
					// with the aliasing and alignment rules that brings.
					memcpy(&value, data, sizeof(value));
					printf("%" PRId32 "\n", value);
					break;
				}
				case B_INT64_TYPE:
				{
					int64 value;
					memcpy(&value, data, sizeof(value));
					printf("%" PRId64 "\n", value);
					break;
				}
				case B_BOOL_TYPE:
					printf("%s\n", *static_cast<const char*>(data) != 0 ? "true" : "false");
					break;
				case B_FLOAT_TYPE:
				{
					float value;
					memcpy(&value, data, sizeof(value));
					printf("%g\n", value);
					break;
				}
				case B_DOUBLE_TYPE:
				{
					double value;
					memcpy(&value, data, sizeof(value));
					printf("%g\n", value);
					break;
				}
				case B_RECT_TYPE:
				{
					BRect rect;
					memcpy(&rect, data, sizeof(rect));
					printf("BRect(%g, %g, %g, %g)\n", rect.left, rect.top, rect.right,
						rect.bottom);
					break;
				}
				case B_POINT_TYPE:
				{
					BPoint point;
					memcpy(&point, data, sizeof(point));
					printf("BPoint(%g, %g)\n", point.x, point.y);
					break;
				}
				case B_MESSAGE_TYPE:
				{
					BMessage message;
					// A nested message is stored flattened, so it is parsed into a temporary and
					// printed by recursion. The overload that takes a size keeps the parser within
					// the item.
					if (message.Unflatten(static_cast<const char*>(data), size) == B_OK)
						message.PrintToStream();
					break;
				}
				default:
					printf("%zd bytes\n", size);
					break;
			}
		}
	}
	printf("}\n");
}


status_t BMessage::RemoveName(const char* name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	// Stopping at the first match is enough for fields made by _Add, which looks a name up before
	// it creates a field.
	for (size_t i = 0; i < fFields.size(); i++) {
		if (fFields[i].fName == name) {
			_RemoveField(i);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}


// Removes one item and closes the gap, so the items after it move down by one index. A caller
// removing several by index should go from the highest down.
status_t BMessage::RemoveData(const char* name, int32 index)
{
	if (name == NULL)
		return B_BAD_VALUE;
	Field* field = _FindField(name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (index < 0 || uint32(index) >= field->fCount)
		return B_BAD_INDEX;
	// Removing the only item takes the whole field away, name and all, so no field is left behind
	// with a count of 0. _RemoveField then does the size accounting, so this path must not go on
	// to the subtractions below.
	if (field->fCount == 1) {
		_RemoveField(size_t(field - fFields.data()));
		return B_OK;
	}

	uint64 removed;
	if (field->fFixedSize) {
		// The product is taken in 64 bits, since index and item size are each 32 bits and a large
		// field would overflow them.
		uint64 begin = uint64(index) * field->fItemSize;
		removed = field->fItemSize;
		field->fData.erase(field->fData.begin() + begin,
			field->fData.begin() + begin + removed);
	} else {
		// A variable-size item flattens to a 32-bit length and its bytes, so a 6-byte item takes
		// 10 off the totals. The length has to be read before the erase on the next line destroys
		// the entry.
		removed = sizeof(uint32) + field->fItems[index].Length();
		field->fItems.erase(field->fItems.begin() + index);
	}
	// The field itself stays, so only the item's bytes leave the totals; its header and name are
	// still counted in fFlattenedSize.
	field->fDataSize -= removed;
	field->fCount--;
	fFlattenedSize -= removed;
	return B_OK;
}


// Drops the fields only. The command code and the delivery stay as they are.
status_t BMessage::MakeEmpty()
{
	fFields.clear();
	fFlattenedSize = _HeaderSize();
	return B_OK;
}


// #pragma mark - Adding


status_t BMessage::AddString(const char* name, const char* string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	// The terminating zero is part of the item: "abc" is stored as 4 bytes and flattens to 8 with
	// its length. FindString relies on this to hand out a pointer into the message as a C string.
	return _Add(name, B_STRING_TYPE, string, strlen(string) + 1, false, 1);
}


status_t BMessage::AddString(const char* name, const BString& string)
{
	return _Add(name, B_STRING_TYPE, string.String(), size_t(string.Length()) + 1, false, 1);
}


status_t BMessage::AddInt8(const char* name, int8 value)
{
	return _Add(name, B_INT8_TYPE, &value, sizeof(value), true, 1);
}


status_t BMessage::AddInt16(const char* name, int16 value)
{
	return _Add(name, B_INT16_TYPE, &value, sizeof(value), true, 1);
}


status_t BMessage::AddInt32(const char* name, int32 value)
{
	return _Add(name, B_INT32_TYPE, &value, sizeof(value), true, 1);
}


status_t BMessage::AddInt64(const char* name, int64 value)
{
	return _Add(name, B_INT64_TYPE, &value, sizeof(value), true, 1);
}


status_t BMessage::AddBool(const char* name, bool value)
{
	// A bool is stored as one byte holding 0 or 1, so the item's size does not depend on the
	// platform's sizeof(bool). FindBool and ReplaceBool use the same form.
	char byte = value ? 1 : 0;
	return _Add(name, B_BOOL_TYPE, &byte, sizeof(byte), true, 1);
}


status_t BMessage::AddFloat(const char* name, float value)
{
	return _Add(name, B_FLOAT_TYPE, &value, sizeof(value), true, 1);
}


status_t BMessage::AddDouble(const char* name, double value)
{
	return _Add(name, B_DOUBLE_TYPE, &value, sizeof(value), true, 1);
}


status_t BMessage::AddRect(const char* name, BRect rect)
{
	return _Add(name, B_RECT_TYPE, &rect, sizeof(rect), true, 1);
}


status_t BMessage::AddPoint(const char* name, BPoint point)
{
	return _Add(name, B_POINT_TYPE, &point, sizeof(point), true, 1);
}


// Flattens message into a buffer of its own and stores those bytes, so later changes to message do
// not show in the item. As the flattening is finished before this message changes, a message may
// even be added to itself, and is stored as it was before the add.
status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	std::vector<char> flat;
	try {
		flat.resize(size_t(message->FlattenedSize()));
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	status_t status = message->Flatten(flat.data(), ssize_t(flat.size()));
	if (status != B_OK)
		return status;
	// Going through AddData instead of _Add directly runs _CheckItem on the bytes, which is where
	// the nesting level comes in.
	return AddData(name, B_MESSAGE_TYPE, flat.data(), ssize_t(flat.size()), false);
}


status_t BMessage::AddPointer(const char* name, const void* pointer)
{
	// The item is the address itself, not what it points to. The message takes no ownership, and
	// the value means something only where that address does.
	return _Add(name, B_POINTER_TYPE, &pointer, sizeof(pointer), true, 1);
}


status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BPath path(ref);
	status_t status = path.InitCheck();
	if (status != B_OK)
		return status;
	// Stores the path without its terminating zero, unlike a string item, so readers of a ref must
	// go by the item's size.
	return _Add(name, B_REF_TYPE, path.Path(), strlen(path.Path()), false, 1);
}


status_t BMessage::AddData(const char* name, type_code type, const void* data,
	ssize_t numBytes, bool isFixedSize, int32 numItems)
{
	// NULL is accepted only together with 0 bytes. Checking for a negative size first matters
	// because it is cast to size_t below, where -1 would become a huge number.
	if (numBytes < 0 || (data == NULL && numBytes > 0))
		return B_BAD_VALUE;
	// Any bytes make a raw item; a log adds one a datagram.
	if (type != B_RAW_TYPE) {
		// The 2 is the nesting level: this message counts as level 1, so a message stored in it as
		// an item is at level 2.
		status_t status = _CheckItem(type, data, size_t(numBytes), 2);
		if (status != B_OK)
			return status;
	}
	return _Add(name, type, data, size_t(numBytes), isFixedSize, numItems);
}


status_t BMessage::AddSharedData(const char* name, type_code type,
	const BPrivate::SharedBytes& bytes)
{
	status_t status = _CheckItem(type, bytes.Data(), bytes.Length(), 2);
	if (status != B_OK)
		return status;
	// Data and length are passed along with the shared bytes so that _Add can do its size checks
	// and accounting as for copied items. The field must be a variable-size one, since _Add
	// refuses shared bytes for fixed-size items.
	return _Add(name, type, bytes.Data(), bytes.Length(), false, 1, &bytes);
}


// #pragma mark - Finding


status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}


status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = _FindItem(name, B_STRING_TYPE, index, &data, &size);
	// What is handed out are the message's own bytes, not a copy, so they must not be freed or
	// kept past a change to the message. On failure *string is left untouched.
	if (status == B_OK)
		*string = static_cast<const char*>(data);
	return status;
}


status_t BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}


status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const char* text;
	status_t status = FindString(name, index, &text);
	if (status == B_OK)
		*string = text;
	return status;
}


status_t BMessage::FindInt8(const char* name, int8* value) const
{
	// The typed getters below follow this pattern: the type code and the size of the caller's
	// variable must belong together, as _FindFixed copies exactly that many bytes. The forms
	// without an index read item 0.
	return _FindFixed(name, B_INT8_TYPE, 0, value, sizeof(*value));
}


status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
	return _FindFixed(name, B_INT8_TYPE, index, value, sizeof(*value));
}


status_t BMessage::FindInt16(const char* name, int16* value) const
{
	return _FindFixed(name, B_INT16_TYPE, 0, value, sizeof(*value));
}


status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
	return _FindFixed(name, B_INT16_TYPE, index, value, sizeof(*value));
}


status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return _FindFixed(name, B_INT32_TYPE, 0, value, sizeof(*value));
}


status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return _FindFixed(name, B_INT32_TYPE, index, value, sizeof(*value));
}


status_t BMessage::FindInt64(const char* name, int64* value) const
{
	return _FindFixed(name, B_INT64_TYPE, 0, value, sizeof(*value));
}


status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
	return _FindFixed(name, B_INT64_TYPE, index, value, sizeof(*value));
}


status_t BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}


status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	if (value == NULL)
		return B_BAD_VALUE;
	// The byte is read into a char and then compared with 0. Copying a stored byte other than 0 or
	// 1 straight into a bool would be undefined behaviour.
	char byte;
	status_t status = _FindFixed(name, B_BOOL_TYPE, index, &byte, sizeof(byte));
	if (status == B_OK)
		*value = byte != 0;
	return status;
}


status_t BMessage::FindFloat(const char* name, float* value) const
{
	return _FindFixed(name, B_FLOAT_TYPE, 0, value, sizeof(*value));
}


status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
	return _FindFixed(name, B_FLOAT_TYPE, index, value, sizeof(*value));
}


status_t BMessage::FindDouble(const char* name, double* value) const
{
	return _FindFixed(name, B_DOUBLE_TYPE, 0, value, sizeof(*value));
}


status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
	return _FindFixed(name, B_DOUBLE_TYPE, index, value, sizeof(*value));
}


status_t BMessage::FindRect(const char* name, BRect* rect) const
{
	return _FindFixed(name, B_RECT_TYPE, 0, rect, sizeof(*rect));
}


status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	return _FindFixed(name, B_RECT_TYPE, index, rect, sizeof(*rect));
}


status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
	return _FindFixed(name, B_POINT_TYPE, 0, point, sizeof(*point));
}


status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	return _FindFixed(name, B_POINT_TYPE, index, point, sizeof(*point));
}


status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}


status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = _FindItem(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	return message->Unflatten(static_cast<const char*>(data), size);
}


status_t BMessage::FindPointer(const char* name, void** pointer) const
{
	return _FindFixed(name, B_POINTER_TYPE, 0, pointer, sizeof(*pointer));
}


status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	return _FindFixed(name, B_POINTER_TYPE, index, pointer, sizeof(*pointer));
}


status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return FindRef(name, 0, ref);
}


// The item holds the entry's path; the ref is made anew from it, so it
// fails like get_ref_for_path when the entry's folder is gone.
status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = _FindItem(name, B_REF_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// The stored path has no terminating zero, so it is copied into a std::string by its size,
	// which supplies the one get_ref_for_path needs.
	std::string path(static_cast<const char*>(data), size_t(size));
	return get_ref_for_path(path.c_str(), ref);
}


status_t BMessage::FindData(const char* name, type_code type, const void** data,
	ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}


status_t BMessage::FindData(const char* name, type_code type, int32 index,
	const void** data, ssize_t* numBytes) const
{
	if (data == NULL || numBytes == NULL)
		return B_BAD_VALUE;
	return _FindItem(name, type, index, data, numBytes);
}


status_t BMessage::FindSharedData(const char* name, type_code type, int32 index,
	BPrivate::SharedBytes* bytes) const
{
	if (bytes == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = _FindItem(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	// The name was just found by _FindItem and nothing has changed since, so this lookup cannot
	// come back NULL.
	const Field* field = _FindField(name);
	// Fixed-size items lie together in fData and have no shared block of their own, so there is
	// nothing to share. Callers get B_BAD_TYPE even though the type matched, and can use FindData
	// instead.
	if (field->fFixedSize)
		return B_BAD_TYPE;
	*bytes = field->fItems[index];
	return B_OK;
}


// #pragma mark - Replacing


status_t BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}


status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	// The new string may be longer or shorter than the old one: _Replace puts it in fresh room and
	// corrects the sizes by the difference.
	return _Replace(name, B_STRING_TYPE, index, string, strlen(string) + 1);
}


status_t BMessage::ReplaceString(const char* name, const BString& string)
{
	return ReplaceString(name, 0, string);
}


status_t BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return _Replace(name, B_STRING_TYPE, index, string.String(), size_t(string.Length()) + 1);
}


status_t BMessage::ReplaceInt8(const char* name, int8 value)
{
	return _Replace(name, B_INT8_TYPE, 0, &value, sizeof(value));
}


status_t BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
	return _Replace(name, B_INT8_TYPE, index, &value, sizeof(value));
}


status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
	return _Replace(name, B_INT16_TYPE, 0, &value, sizeof(value));
}


status_t BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
	return _Replace(name, B_INT16_TYPE, index, &value, sizeof(value));
}


status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
	return _Replace(name, B_INT32_TYPE, 0, &value, sizeof(value));
}


status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
	return _Replace(name, B_INT32_TYPE, index, &value, sizeof(value));
}


status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
	return _Replace(name, B_INT64_TYPE, 0, &value, sizeof(value));
}


status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
	return _Replace(name, B_INT64_TYPE, index, &value, sizeof(value));
}


status_t BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}


status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	char byte = value ? 1 : 0;
	return _Replace(name, B_BOOL_TYPE, index, &byte, sizeof(byte));
}


status_t BMessage::ReplaceFloat(const char* name, float value)
{
	return _Replace(name, B_FLOAT_TYPE, 0, &value, sizeof(value));
}


status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
	return _Replace(name, B_FLOAT_TYPE, index, &value, sizeof(value));
}


status_t BMessage::ReplaceDouble(const char* name, double value)
{
	return _Replace(name, B_DOUBLE_TYPE, 0, &value, sizeof(value));
}


status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
	return _Replace(name, B_DOUBLE_TYPE, index, &value, sizeof(value));
}


status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
	return _Replace(name, B_RECT_TYPE, 0, &rect, sizeof(rect));
}


status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	return _Replace(name, B_RECT_TYPE, index, &rect, sizeof(rect));
}


status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
	return _Replace(name, B_POINT_TYPE, 0, &point, sizeof(point));
}


status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	return _Replace(name, B_POINT_TYPE, index, &point, sizeof(point));
}


status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}


status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	std::vector<char> flat;
	try {
		flat.resize(size_t(message->FlattenedSize()));
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	// As in AddMessage, the bytes are complete before anything is replaced, so message may be this
	// message itself.
	status_t status = message->Flatten(flat.data(), ssize_t(flat.size()));
	if (status != B_OK)
		return status;
	return ReplaceData(name, B_MESSAGE_TYPE, index, flat.data(), ssize_t(flat.size()));
}


status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return _Replace(name, B_POINTER_TYPE, 0, &pointer, sizeof(pointer));
}


status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	return _Replace(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}


status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
	return ReplaceRef(name, 0, ref);
}


status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BPath path(ref);
	status_t status = path.InitCheck();
	if (status != B_OK)
		return status;
	return _Replace(name, B_REF_TYPE, index, path.Path(), strlen(path.Path()));
}


status_t BMessage::ReplaceData(const char* name, type_code type, const void* data,
	ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}


status_t BMessage::ReplaceData(const char* name, type_code type, int32 index,
	const void* data, ssize_t numBytes)
{
	if (numBytes < 0 || (data == NULL && numBytes > 0))
		return B_BAD_VALUE;
	// Checked for every type, including B_RAW_TYPE, which AddData lets through without this call.
	status_t status = _CheckItem(type, data, size_t(numBytes), 2);
	if (status != B_OK)
		return status;
	return _Replace(name, type, index, data, size_t(numBytes));
}


status_t BMessage::ReplaceSharedData(const char* name, type_code type, int32 index,
	const BPrivate::SharedBytes& bytes)
{
	status_t status = _CheckItem(type, bytes.Data(), bytes.Length(), 2);
	if (status != B_OK)
		return status;
	return _Replace(name, type, index, bytes.Data(), bytes.Length(), &bytes);
}


// #pragma mark - Presence


bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
	// The results are thrown away, but _FindItem writes through both pointers without testing
	// them, so they must point somewhere.
	const void* data;
	ssize_t size;
	return _FindItem(name, type, index, &data, &size) == B_OK;
}


bool BMessage::HasString(const char* name, int32 index) const
{
	return HasData(name, B_STRING_TYPE, index);
}


bool BMessage::HasInt8(const char* name, int32 index) const
{
	return HasData(name, B_INT8_TYPE, index);
}


bool BMessage::HasInt16(const char* name, int32 index) const
{
	return HasData(name, B_INT16_TYPE, index);
}


bool BMessage::HasInt32(const char* name, int32 index) const
{
	return HasData(name, B_INT32_TYPE, index);
}


bool BMessage::HasInt64(const char* name, int32 index) const
{
	return HasData(name, B_INT64_TYPE, index);
}


bool BMessage::HasBool(const char* name, int32 index) const
{
	return HasData(name, B_BOOL_TYPE, index);
}


bool BMessage::HasFloat(const char* name, int32 index) const
{
	return HasData(name, B_FLOAT_TYPE, index);
}


bool BMessage::HasDouble(const char* name, int32 index) const
{
	return HasData(name, B_DOUBLE_TYPE, index);
}


bool BMessage::HasRect(const char* name, int32 index) const
{
	return HasData(name, B_RECT_TYPE, index);
}


bool BMessage::HasPoint(const char* name, int32 index) const
{
	return HasData(name, B_POINT_TYPE, index);
}


bool BMessage::HasMessage(const char* name, int32 index) const
{
	return HasData(name, B_MESSAGE_TYPE, index);
}


bool BMessage::HasPointer(const char* name, int32 index) const
{
	return HasData(name, B_POINTER_TYPE, index);
}


bool BMessage::HasRef(const char* name, int32 index) const
{
	return HasData(name, B_REF_TYPE, index);
}


// #pragma mark - Private


BMessage::Field* BMessage::_FindField(const char* name)
{
	// The strlen means that name must not be NULL; the callers in this class test for that first
	// and answer B_BAD_VALUE.
	return _FindField(name, strlen(name));
}


// Searches the fields one after another, comparing lengths before bytes. The pointer returned
// leads into fFields, so it must not be used after a field is added or removed.
BMessage::Field* BMessage::_FindField(const char* name, size_t length)
{
	for (Field& field : fFields) {
		if (field.fName.size() == length && memcmp(field.fName.data(), name, length) == 0)
			return &field;
	}
	return NULL;
}


const BMessage::Field* BMessage::_FindField(const char* name) const
{
	// The cast only lets both versions share one search, which changes nothing; the result becomes
	// const again on return.
	return const_cast<BMessage*>(this)->_FindField(name);
}


// The order of the checks fixes which error a caller sees: a missing name comes before a wrong
// type, and that before a bad index. The outputs are written only on success.
status_t BMessage::_FindItem(const char* name, type_code type, int32 index,
	const void** data, ssize_t* numBytes) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->fType != type)
		return B_BAD_TYPE;
	// Negative values are ruled out first, so the cast to uint32 cannot turn them into large
	// valid-looking indexes.
	if (index < 0 || uint32(index) >= field->fCount)
		return B_BAD_INDEX;

	// A fixed-size item is found by its offset: item 3 of a field of 4-byte items starts at byte
	// 12. A variable-size item is found through its list entry, and its size leaves out the 32-bit
	// length used in the flattened form.
	if (field->fFixedSize) {
		*data = field->fData.data() + uint64(index) * field->fItemSize;
		*numBytes = ssize_t(field->fItemSize);
	} else {
		*data = field->fItems[index].Data();
		*numBytes = ssize_t(field->fItems[index].Length());
	}
	return B_OK;
}


status_t BMessage::_FindFixed(const char* name, type_code type, int32 index, void* value,
	size_t size) const
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t numBytes;
	status_t status = _FindItem(name, type, index, &data, &numBytes);
	if (status != B_OK)
		return status;
	// The found size is not compared with size. The wrappers pass types whose items have a known
	// size, which _Add holds fixed, and a new caller has to keep to such types.
	memcpy(value, data, size);
	return B_OK;
}


// Works in three stages: check the arguments against the field, obtain all memory, then change the
// contents. A new step that can fail belongs before the last stage, or a failed add would leave a
// half-changed message.
status_t BMessage::_Add(const char* name, type_code type, const void* data, size_t numBytes,
	bool fixedSize, int32 numItems, const BPrivate::SharedBytes* shared)
{
	if (name == NULL)
		return B_BAD_VALUE;
	size_t nameLength = strlen(name);
	if (nameLength > size_t(B_FIELD_NAME_LENGTH) || numBytes > kMaxItemSize)
		return B_BAD_VALUE;
	// Types read as values are always fixed, strings, messages and refs never.
	if (_KnownItemSize(type) != 0)
		fixedSize = true;
	else if (_IsVariableType(type))
		fixedSize = false;
	// An item size of 0 would put every item at the same offset, and shared bytes cannot lie in
	// the contiguous buffer.
	if (fixedSize && (numBytes == 0 || shared != NULL))
		return B_BAD_VALUE;

	Field* field = _FindField(name, nameLength);
	if (field != NULL) {
		if (field->fType != type)
			return B_BAD_TYPE;
		// Items are reached by multiplying the index by fItemSize, so one item of another size
		// would misplace all those after it.
		if (field->fFixedSize && (numBytes != field->fItemSize || shared != NULL))
			return B_BAD_VALUE;
		if (field->fCount == kMaxItemCount)
			return B_NO_MEMORY;
	}

	// All memory is had before anything changes, so a failed add leaves the
	// message as it was. A variable-size item's bytes go to fresh room, so
	// they may come from this very field.
	const char* bytes = static_cast<const char*>(data);
	std::vector<char> own;
	BPrivate::SharedBytes item;
	bool added = false;
	size_t itemBytes = fixedSize ? numBytes : sizeof(uint32) + numBytes;
	try {
		// Growing fData can free the buffer that bytes points into, as when a caller adds an item
		// that FindData returned from the same field. The bytes are therefore copied aside first.
		if (field != NULL && field->fFixedSize && aliases(field->fData, bytes)) {
			own.assign(bytes, bytes + numBytes);
			bytes = own.data();
		}
		if (field == NULL) {
			Field newField;
			newField.fName = name;
			newField.fType = type;
			newField.fFixedSize = fixedSize;
			newField.fItemSize = fixedSize ? uint32(numBytes) : 0;
			newField.fCount = 0;
			// The hint counts only when the field is created; 0 and negative values reserve
			// nothing, which also keeps the casts to size_t harmless.
			if (numItems > 1) {
				if (fixedSize)
					newField.fData.reserve(size_t(numItems) * itemBytes);
				else
					newField.fItems.reserve(size_t(numItems));
			}
			fFields.push_back(std::move(newField));
			// The pointer is taken after push_back, which may have moved the whole vector and has
			// emptied newField.
			field = &fFields.back();
			// Set only once the field is in the list, so the handler below removes exactly what
			// was put there: if push_back itself throws, there is nothing to pop.
			added = true;
		}
		if (field->fFixedSize)
			reserve_more(&field->fData, itemBytes);
		else {
			// Makes room in the list before the bytes are written, so the push_back further down
			// needs no allocation. Until then the item is held in a local and simply goes away on
			// failure.
			reserve_item(&field->fItems);
			// Not a conditional expression: its const result would be
			// copied, costing a reference taken and dropped.
			if (shared != NULL)
				item = *shared;
			else
				item = field->fWriter.Write(bytes, uint32(numBytes));
		}
	} catch (const std::bad_alloc&) {
		if (added)
			fFields.pop_back();
		return B_NO_MEMORY;
	}
	// Taken while the field has no items, so this adds what the field costs by itself. The item's
	// bytes follow below and would otherwise be counted twice.
	if (added)
		fFlattenedSize += _FieldSize(*field);

	// The room was reserved above, so neither branch allocates, and nothing from here on is
	// expected to fail.
	if (field->fFixedSize)
		field->fData.insert(field->fData.end(), bytes, bytes + numBytes);
	else
		field->fItems.push_back(std::move(item));
	field->fDataSize += itemBytes;
	field->fCount++;
	fFlattenedSize += itemBytes;
	return B_OK;
}


status_t BMessage::_Replace(const char* name, type_code type, int32 index, const void* data,
	size_t numBytes, const BPrivate::SharedBytes* shared)
{
	if (name == NULL)
		return B_BAD_VALUE;
	Field* field = _FindField(name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	// The type must match exactly. B_ANY_TYPE gets no special treatment here, unlike in _FindItem.
	if (field->fType != type)
		return B_BAD_TYPE;
	if (index < 0 || uint32(index) >= field->fCount)
		return B_BAD_INDEX;

	if (field->fFixedSize) {
		if (numBytes != field->fItemSize || shared != NULL)
			return B_BAD_VALUE;
		// The new bytes may come from this same buffer and overlap the item, which memmove allows
		// and memcpy does not. The size is unchanged, so the totals need no correction.
		memmove(field->fData.data() + uint64(index) * field->fItemSize, data, numBytes);
		return B_OK;
	}

	if (numBytes > kMaxItemSize)
		return B_BAD_VALUE;
	// The new bytes go to fresh room; the old ones stay for whoever holds them.
	BPrivate::SharedBytes item;
	// This is the only step that may run out of memory, and it comes before the item or the totals
	// are touched, so a failure leaves the old item in place.
	try {
		if (shared != NULL)
			item = *shared;
		else
			item = field->fWriter.Write(data, uint32(numBytes));
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	// Computed before the old item is overwritten, and signed since the item may shrink: going
	// from 10 bytes to 4 gives -6. The 32-bit length is there before and after, so it cancels out.
	// Adding a negative delta to the unsigned totals wraps round to the right value.
	int64 delta = int64(numBytes) - int64(field->fItems[index].Length());
	field->fItems[index] = std::move(item);
	field->fDataSize += delta;
	fFlattenedSize += delta;
	return B_OK;
}


void BMessage::_RemoveField(size_t fieldIndex)
{
	// The size must be read before the erase, while the field still exists. It covers the header,
	// name and items together, so callers must not subtract item bytes as well.
	fFlattenedSize -= _FieldSize(fFields[fieldIndex]);
	// The remaining fields keep their order, but those behind the removed one move, so Field
	// pointers and names handed out earlier may no longer hold.
	fFields.erase(fFields.begin() + fieldIndex);
}
