// The flattened form of a message; docs/message-format.md describes it.
#include <app/Message.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <new>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include <support/DataIO.h>

// Fixed-size items and the lengths of variable-size ones are kept and
// written in the host's order; the format is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

const char kMagic[4] = { 'V', 'M', 'S', 'G' };
const uint32 kFormatVersion = 1;
const size_t kHeaderSize = 16;
const size_t kFieldHeaderSize = 28;
const size_t kCountsOffset = 8;		// item count, item size, data size
const size_t kCountsSize = 16;
const uint32 kFixedSizeFlag = 1;

// Reading from a stream, a field's data buffer grows by what has arrived so
// far (at least this much), so a damaged size costs no more memory than the
// bytes that are really there.
const size_t kStreamChunk = 64 * 1024;
// Fields whose data is this large are written to a stream straight from
// the message instead of through the staging buffer.
const size_t kDirectWrite = 64 * 1024;


void put32(char* out, uint32 value)
{
	memcpy(out, &value, sizeof(value));
}


void put64(char* out, uint64 value)
{
	memcpy(out, &value, sizeof(value));
}


uint32 get32(const char* in)
{
	uint32 value;
	memcpy(&value, in, sizeof(value));
	return value;
}


uint64 get64(const char* in)
{
	uint64 value;
	memcpy(&value, in, sizeof(value));
	return value;
}


void write_header(char* out, uint32 what, uint32 fieldCount)
{
	memcpy(out, kMagic, sizeof(kMagic));
	put32(out + 4, kFormatVersion);
	put32(out + 8, what);
	put32(out + 12, fieldCount);
}


// B_NOT_A_MESSAGE for bytes that are not ours at all, B_BAD_DATA for ours cut short.
status_t check_header(const char* header, size_t available)
{
	if (available < sizeof(kMagic) || memcmp(header, kMagic, sizeof(kMagic)) != 0)
		return B_NOT_A_MESSAGE;
	if (available < 8)
		return B_BAD_DATA;
	if (get32(header + 4) != kFormatVersion)
		return B_NOT_A_MESSAGE;
	if (available < kHeaderSize)
		return B_BAD_DATA;
	return B_OK;
}


bool valid_name(const char* name, size_t length)
{
	return memchr(name, '\0', length) == NULL;
}


status_t read_status(status_t status)
{
	return status == B_PARTIAL_READ ? B_BAD_DATA : status;
}

}	// namespace


// #pragma mark - Format rules


size_t BMessage::_HeaderSize()
{
	return kHeaderSize;
}


size_t BMessage::_FieldSize(const Field& field)
{
	return kFieldHeaderSize + field.fName.size() + field.fDataSize;
}


// Item size of the types that BMessage itself reads as values; 0 for others.
size_t BMessage::_KnownItemSize(type_code type)
{
	switch (type) {
		case B_INT8_TYPE:
		case B_BOOL_TYPE:
			return 1;
		case B_INT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_FLOAT_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_DOUBLE_TYPE:
			return 8;
		case B_POINT_TYPE:
			return sizeof(BPoint);
		case B_RECT_TYPE:
			return sizeof(BRect);
		case B_POINTER_TYPE:
			return sizeof(void*);
		default:
			return 0;
	}
}


bool BMessage::_IsVariableType(type_code type)
{
	return type == B_STRING_TYPE || type == B_MESSAGE_TYPE || type == B_REF_TYPE;
}


status_t BMessage::_CheckItem(type_code type, const void* data, size_t size, int32 depth)
{
	return _IsValidItem(type, static_cast<const char*>(data), size, depth)
		? B_OK : B_BAD_VALUE;
}


bool BMessage::_IsValidItem(type_code type, const char* data, size_t size, int32 depth)
{
	size_t known = _KnownItemSize(type);
	if (known != 0)
		return size == known;
	switch (type) {
		case B_STRING_TYPE:
			return size > 0 && data[size - 1] == '\0';
		case B_REF_TYPE:
			return size > 0 && memchr(data, '\0', size) == NULL;
		case B_MESSAGE_TYPE:
		{
			size_t consumed;
			return _Parse(data, size, depth, NULL, NULL, NULL, &consumed) == B_OK
				&& consumed == size;
		}
		default:
			return true;
	}
}


// Reads the fixed part of a field's header into field (type, fixed size,
// item size, count) and checks it.
status_t BMessage::_CheckFieldHeader(const char* header, Field* field, uint64* dataSize,
	uint32* nameLength)
{
	field->fType = get32(header);
	uint32 flags = get32(header + 4);
	field->fCount = get32(header + 8);
	field->fItemSize = get32(header + 12);
	*dataSize = get64(header + 16);
	*nameLength = get32(header + 24);
	field->fFixedSize = (flags & kFixedSizeFlag) != 0;

	if ((flags & ~kFixedSizeFlag) != 0 || *nameLength > uint32(B_FIELD_NAME_LENGTH)
		|| field->fCount == 0)
		return B_BAD_DATA;
	if (field->fFixedSize) {
		if (field->fItemSize == 0 || *dataSize != uint64(field->fCount) * field->fItemSize)
			return B_BAD_DATA;
	} else if (field->fItemSize != 0 || *dataSize / sizeof(uint32) < field->fCount)
		return B_BAD_DATA;

	size_t known = _KnownItemSize(field->fType);
	if (known != 0 && (!field->fFixedSize || field->fItemSize != known))
		return B_BAD_DATA;
	if (_IsVariableType(field->fType) && field->fFixedSize)
		return B_BAD_DATA;
	return B_OK;
}


// Checks the items of a variable-size field and, when keep is set, copies
// them into the field's blocks. A fixed-size field's data is kept as it is.
status_t BMessage::_TakeItems(Field* field, const char* data, uint64 dataSize, int32 depth,
	bool keep)
{
	field->fDataSize = dataSize;
	if (field->fFixedSize) {
		if (keep && field->fData.data() != data)
			field->fData.assign(data, data + dataSize);
		return B_OK;
	}
	if (keep)
		field->fItems.reserve(field->fCount);
	uint64 position = 0;
	for (uint32 i = 0; i < field->fCount; i++) {
		if (dataSize - position < sizeof(uint32))
			return B_BAD_DATA;
		uint32 length = get32(data + position);
		position += sizeof(uint32);
		if (dataSize - position < length)
			return B_BAD_DATA;
		if (!_IsValidItem(field->fType, data + position, length, depth))
			return B_BAD_DATA;
		if (keep)
			field->fItems.push_back(field->fWriter.Write(data + position, length));
		position += length;
	}
	return position == dataSize ? B_OK : B_BAD_DATA;
}


// Reads one message from buffer; with fields NULL it only checks. consumed
// is where the message ends.
status_t BMessage::_Parse(const char* buffer, size_t size, int32 depth, uint32* what,
	std::vector<Field>* fields, size_t* flattenedSize, size_t* consumed)
{
	if (depth > B_MESSAGE_MAX_DEPTH)
		return B_BAD_DATA;
	status_t status = check_header(buffer, size);
	if (status != B_OK)
		return status;
	uint32 fieldCount = get32(buffer + 12);
	if (fieldCount > (size - kHeaderSize) / kFieldHeaderSize)
		return B_BAD_DATA;

	std::unordered_set<std::string_view> names;
	size_t position = kHeaderSize;
	for (uint32 i = 0; i < fieldCount; i++) {
		if (size - position < kFieldHeaderSize)
			return B_BAD_DATA;
		Field field;
		uint64 dataSize;
		uint32 nameLength;
		status = _CheckFieldHeader(buffer + position, &field, &dataSize, &nameLength);
		if (status != B_OK)
			return status;
		position += kFieldHeaderSize;

		if (size - position < nameLength)
			return B_BAD_DATA;
		std::string_view name(buffer + position, nameLength);
		if (!valid_name(name.data(), name.size()) || !names.insert(name).second)
			return B_BAD_DATA;
		position += nameLength;

		if (size - position < dataSize)
			return B_BAD_DATA;
		const char* data = buffer + position;
		status = _TakeItems(&field, data, dataSize, depth + 1, fields != NULL);
		if (status != B_OK)
			return status;
		position += dataSize;

		if (fields != NULL) {
			field.fName.assign(name);
			fields->push_back(std::move(field));
		}
	}

	if (what != NULL)
		*what = get32(buffer + 8);
	if (flattenedSize != NULL)
		*flattenedSize = position;
	*consumed = position;
	return B_OK;
}


void BMessage::_WriteFieldHeader(char* out, const Field& field)
{
	put32(out, field.fType);
	put32(out + 4, field.fFixedSize ? kFixedSizeFlag : 0);
	put32(out + 8, field.fCount);
	put32(out + 12, field.fFixedSize ? field.fItemSize : 0);
	put64(out + 16, field.fDataSize);
	put32(out + 24, uint32(field.fName.size()));
	memcpy(out + kFieldHeaderSize, field.fName.data(), field.fName.size());
}


// #pragma mark - Flattening


ssize_t BMessage::FlattenedSize() const
{
	return ssize_t(fFlattenedSize);
}


status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == NULL || size < ssize_t(fFlattenedSize))
		return B_BAD_VALUE;
	write_header(buffer, what, uint32(fFields.size()));
	char* out = buffer + kHeaderSize;
	for (const Field& field : fFields) {
		_WriteFieldHeader(out, field);
		out += kFieldHeaderSize + field.fName.size();
		if (!field.fFixedSize)
			_WriteItems(field, 0, out);
		else if (!field.fData.empty())
			memcpy(out, field.fData.data(), field.fData.size());
		out += field.fDataSize;
	}
	return B_OK;
}


// Items from first on, each its length and its bytes.
void BMessage::_WriteItems(const Field& field, uint32 first, char* out)
{
	for (size_t i = first; i < field.fItems.size(); i++) {
		const BPrivate::SharedBytes& item = field.fItems[i];
		put32(out, uint32(item.Length()));
		if (item.Length() > 0)
			memcpy(out + sizeof(uint32), item.Data(), item.Length());
		out += sizeof(uint32) + item.Length();
	}
}


status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == NULL)
		return B_BAD_VALUE;
	status_t status;
	try {
		status = _Write(stream);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (status == B_OK && size != NULL)
		*size = ssize_t(fFlattenedSize);
	return status;
}


// Small fields gather in one buffer so that the stream sees few writes.
status_t BMessage::_Write(BDataIO* stream) const
{

	std::vector<char> staging(kHeaderSize);
	write_header(staging.data(), what, uint32(fFields.size()));
	for (const Field& field : fFields) {
		size_t headerSize = kFieldHeaderSize + field.fName.size();
		size_t at = staging.size();
		staging.resize(at + headerSize);
		_WriteFieldHeader(staging.data() + at, field);
		if (!field.fFixedSize) {
			// Through the staging buffer, written out whenever it is full.
			for (const BPrivate::SharedBytes& item : field.fItems) {
				char length[sizeof(uint32)];
				put32(length, uint32(item.Length()));
				staging.insert(staging.end(), length, length + sizeof(length));
				staging.insert(staging.end(), item.Data(), item.Data() + item.Length());
				if (staging.size() >= kDirectWrite) {
					status_t status = stream->WriteExactly(staging.data(), staging.size());
					if (status != B_OK)
						return status;
					staging.clear();
				}
			}
			continue;
		}
		if (field.fData.size() < kDirectWrite) {
			staging.insert(staging.end(), field.fData.begin(), field.fData.end());
			continue;
		}
		status_t status = stream->WriteExactly(staging.data(), staging.size());
		if (status == B_OK)
			status = stream->WriteExactly(field.fData.data(), field.fData.size());
		if (status != B_OK)
			return status;
		staging.clear();
	}
	return stream->WriteExactly(staging.data(), staging.size());
}


status_t BMessage::Unflatten(const char* flatBuffer)
{
	// The caller vouches for the bytes; the size only keeps the arithmetic sound.
	return Unflatten(flatBuffer, SSIZE_MAX / 2);
}


status_t BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	if (flatBuffer == NULL || size < 0)
		return B_BAD_VALUE;
	uint32 newWhat;
	std::vector<Field> fields;
	size_t flattenedSize;
	size_t consumed;
	status_t status;
	try {
		status = _Parse(flatBuffer, size_t(size), 1, &newWhat, &fields, &flattenedSize,
			&consumed);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (status != B_OK)
		return status;
	what = newWhat;
	fFields = std::move(fields);
	fFlattenedSize = flattenedSize;
	return B_OK;
}


status_t BMessage::Unflatten(BDataIO* stream)
{
	if (stream == NULL)
		return B_BAD_VALUE;
	uint32 newWhat;
	std::vector<Field> fields;
	size_t flattenedSize;
	status_t status;
	try {
		status = _Read(stream, &newWhat, &fields, &flattenedSize);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (status != B_OK)
		return status;
	what = newWhat;
	fFields = std::move(fields);
	fFlattenedSize = flattenedSize;
	return B_OK;
}


status_t BMessage::_Read(BDataIO* stream, uint32* what, std::vector<Field>* fields,
	size_t* flattenedSize)
{
	char header[kHeaderSize];
	size_t got = 0;
	status_t status = stream->ReadExactly(header, sizeof(header), &got);
	if (status != B_OK && status != B_PARTIAL_READ)
		return status;
	status = check_header(header, got);
	if (status != B_OK)
		return status;

	uint32 fieldCount = get32(header + 12);
	std::unordered_set<std::string> names;
	*flattenedSize = kHeaderSize;
	for (uint32 i = 0; i < fieldCount; i++) {
		char fieldHeader[kFieldHeaderSize];
		status = stream->ReadExactly(fieldHeader, sizeof(fieldHeader));
		if (status != B_OK)
			return read_status(status);
		Field field;
		uint64 dataSize;
		uint32 nameLength;
		status = _CheckFieldHeader(fieldHeader, &field, &dataSize, &nameLength);
		if (status != B_OK)
			return status;

		field.fName.resize(nameLength);
		status = stream->ReadExactly(field.fName.data(), nameLength);
		if (status != B_OK)
			return read_status(status);
		if (!valid_name(field.fName.data(), nameLength) || !names.insert(field.fName).second)
			return B_BAD_DATA;

		uint64 have = 0;
		while (have < dataSize) {
			uint64 step = std::min<uint64>(dataSize - have, std::max<uint64>(kStreamChunk, have));
			field.fData.resize(have + step);
			status = stream->ReadExactly(field.fData.data() + have, step);
			if (status != B_OK)
				return read_status(status);
			have += step;
		}
		status = _TakeItems(&field, field.fData.data(), dataSize, 2, true);
		if (status != B_OK)
			return status;
		if (!field.fFixedSize)
			std::vector<char>().swap(field.fData);

		*flattenedSize += _FieldSize(field);
		fields->push_back(std::move(field));
	}
	*what = get32(header + 8);
	return B_OK;
}


// The last field's data ends the flattened message, so its new items go at
// the end; one write of its counts then makes them part of it. Until that
// write lands the bytes on disk still read as the old message.
status_t BMessage::FlattenAppendedItems(BPositionIO* stream, off_t start,
	int32 firstNew) const
{
	if (stream == NULL || fFields.empty())
		return B_BAD_VALUE;
	const Field& last = fFields.back();
	if (firstNew < 1 || uint32(firstNew) > last.fCount)
		return B_BAD_VALUE;

	// Counted back from the end: the new items are few, the old ones many.
	uint64 oldDataSize = last.fDataSize;
	if (last.fFixedSize)
		oldDataSize = uint64(firstNew) * last.fItemSize;
	else {
		for (size_t i = firstNew; i < last.fItems.size(); i++)
			oldDataSize -= sizeof(uint32) + last.fItems[i].Length();
	}
	off_t fieldStart = start + off_t(fFlattenedSize - _FieldSize(last));

	// The bytes there must be this message as it was.
	char header[kHeaderSize];
	ssize_t read = stream->ReadAt(start, header, sizeof(header));
	if (read < 0)
		return status_t(read);
	if (size_t(read) < sizeof(header) || check_header(header, sizeof(header)) != B_OK
		|| get32(header + 8) != what || get32(header + 12) != fFields.size())
		return B_BAD_DATA;

	std::vector<char> expected(kFieldHeaderSize + last.fName.size());
	_WriteFieldHeader(expected.data(), last);
	put32(expected.data() + 8, uint32(firstNew));
	put64(expected.data() + 16, oldDataSize);
	std::vector<char> present(expected.size());
	read = stream->ReadAt(fieldStart, present.data(), present.size());
	if (read < 0)
		return status_t(read);
	if (size_t(read) < present.size() || present != expected)
		return B_BAD_DATA;

	if (uint32(firstNew) == last.fCount)
		return B_OK;

	off_t dataStart = fieldStart + off_t(expected.size());
	size_t newBytes = last.fDataSize - oldDataSize;
	std::vector<char> items;
	const char* newData;
	if (last.fFixedSize)
		newData = last.fData.data() + oldDataSize;
	else {
		items.resize(newBytes);
		_WriteItems(last, uint32(firstNew), items.data());
		newData = items.data();
	}
	ssize_t written = stream->WriteAt(dataStart + off_t(oldDataSize), newData, newBytes);
	if (written < 0)
		return status_t(written);
	if (size_t(written) != newBytes)
		return B_PARTIAL_WRITE;

	char counts[kCountsSize];
	_WriteFieldHeader(expected.data(), last);
	memcpy(counts, expected.data() + kCountsOffset, sizeof(counts));
	written = stream->WriteAt(fieldStart + off_t(kCountsOffset), counts, sizeof(counts));
	if (written < 0)
		return status_t(written);
	return size_t(written) == sizeof(counts) ? B_OK : B_PARTIAL_WRITE;
}
