#ifndef _APP_MESSAGE_H
#define _APP_MESSAGE_H

#include <memory>
#include <string>
#include <vector>

#include <app/AppDefs.h>
#include <app/MessageBlocks.h>
#include <interface/Point.h>
#include <interface/Rect.h>
#include <kernel/OS.h>
#include <support/String.h>
#include <support/SupportDefs.h>
#include <support/TypeConstants.h>

class BDataIO;
class BHandler;
class BMessenger;
class BPositionIO;
struct entry_ref;

namespace BPrivate { class MessageDelivery; }

// Longest field name, in bytes, and deepest nesting of messages in messages
// (a message without message fields has depth 1).
static const int32 B_FIELD_NAME_LENGTH = 255;
static const int32 B_MESSAGE_MAX_DEPTH = 64;

// A command code (`what`) with named fields; every field holds one or more
// items of one type. Fixed-size items of a field lie in one contiguous
// buffer, laid out as in the flattened form (docs/message-format.md); the
// bytes of variable-size items lie in large shared blocks
// (app/MessageBlocks.h), where they never move: a copy of the message
// shares them, and so may whoever holds an item. FlattenedSize() is kept
// up to date on every change.
//
// Find... answers B_OK only for a present item of the asked type:
// B_NAME_NOT_FOUND for a missing name, B_BAD_TYPE for a field of another
// type, B_BAD_INDEX for a missing index. B_ANY_TYPE matches every type in
// FindData, HasData and CountNames.
class BMessage {
public:
							BMessage();
							BMessage(uint32 what);
	// Copying takes `what` and the fields, never the delivery: a copy was
	// not delivered, and an assigned message keeps its own delivery.
							BMessage(const BMessage& other);
	virtual					~BMessage();

			BMessage&		operator=(const BMessage& other);

	// Fields

			status_t		GetInfo(type_code typeRequested, int32 index, char** nameFound,
								type_code* typeFound, int32* countFound = NULL) const;
			status_t		GetInfo(type_code typeRequested, int32 index,
								const char** nameFound, type_code* typeFound,
								int32* countFound = NULL) const;
			status_t		GetInfo(const char* name, type_code* typeFound,
								int32* countFound = NULL) const;
			status_t		GetInfo(const char* name, type_code* typeFound,
								bool* fixedSize) const;
			status_t		GetInfo(const char* name, type_code* typeFound,
								int32* countFound, bool* fixedSize) const;

			int32			CountNames(type_code type) const;
			bool			IsEmpty() const;
			bool			IsSystem() const;
			void			PrintToStream() const;

			status_t		RemoveName(const char* name);
			status_t		RemoveData(const char* name, int32 index = 0);
			status_t		MakeEmpty();

	// Flattening (docs/message-format.md). Unflatten replaces `what` and the
	// fields, and leaves the message as it was when it fails:
	// B_NOT_A_MESSAGE for bytes that do not start as a flattened message,
	// B_BAD_DATA for damaged or truncated ones, B_NO_MEMORY, or the
	// stream's own error.

			ssize_t			FlattenedSize() const;
			status_t		Flatten(char* buffer, ssize_t size) const;
			status_t		Flatten(BDataIO* stream, ssize_t* size = NULL) const;
	// Unflatten(buffer) reads as far as the bytes say; bytes from outside
	// go through Unflatten(buffer, size), which reads no more than size
	// bytes. Bytes after the message are not looked at.
			status_t		Unflatten(const char* flatBuffer);
			status_t		Unflatten(const char* flatBuffer, ssize_t size);
			status_t		Unflatten(BDataIO* stream);

	// stream holds, from start, this message as flattened when its last field
	// had firstNew items (and nothing else differed). Appends the newer
	// items and patches the counts in place, so the bytes there become what
	// Flatten writes now. B_BAD_DATA when the bytes there do not match.
			status_t		FlattenAppendedItems(BPositionIO* stream, off_t start,
								int32 firstNew) const;

	// Delivery (defined with the loopers in app/Delivery.cpp)

			status_t		SendReply(uint32 command, BHandler* replyTo = NULL);
			status_t		SendReply(BMessage* reply, BHandler* replyTo = NULL,
								bigtime_t timeout = B_INFINITE_TIMEOUT);
			status_t		SendReply(BMessage* reply, BMessage* replyToReply,
								bigtime_t sendTimeout = B_INFINITE_TIMEOUT,
								bigtime_t replyTimeout = B_INFINITE_TIMEOUT);
			BMessenger		ReturnAddress() const;
			bool			IsSourceWaiting() const;
			bool			WasDelivered() const;
			bool			IsReply() const;
			const BMessage*	Previous() const;

	// Adding. A field's type and, for AddData, its fixed size are set by
	// its first item; numItems only reserves room.

			status_t		AddString(const char* name, const char* string);
			status_t		AddString(const char* name, const BString& string);
			status_t		AddInt8(const char* name, int8 value);
			status_t		AddInt16(const char* name, int16 value);
			status_t		AddInt32(const char* name, int32 value);
			status_t		AddInt64(const char* name, int64 value);
			status_t		AddBool(const char* name, bool value);
			status_t		AddFloat(const char* name, float value);
			status_t		AddDouble(const char* name, double value);
			status_t		AddRect(const char* name, BRect rect);
			status_t		AddPoint(const char* name, BPoint point);
			status_t		AddMessage(const char* name, const BMessage* message);
			status_t		AddPointer(const char* name, const void* pointer);
			status_t		AddRef(const char* name, const entry_ref* ref);
			status_t		AddData(const char* name, type_code type, const void* data,
								ssize_t numBytes, bool isFixedSize = true,
								int32 numItems = 1);
	// Adds bytes held elsewhere as a variable-size item without copying
	// them; the same checks as AddData(..., false).
			status_t		AddSharedData(const char* name, type_code type,
								const BPrivate::SharedBytes& bytes);

	// Finding

			status_t		FindString(const char* name, const char** string) const;
			status_t		FindString(const char* name, int32 index,
								const char** string) const;
			status_t		FindString(const char* name, BString* string) const;
			status_t		FindString(const char* name, int32 index, BString* string) const;
			status_t		FindInt8(const char* name, int8* value) const;
			status_t		FindInt8(const char* name, int32 index, int8* value) const;
			status_t		FindInt16(const char* name, int16* value) const;
			status_t		FindInt16(const char* name, int32 index, int16* value) const;
			status_t		FindInt32(const char* name, int32* value) const;
			status_t		FindInt32(const char* name, int32 index, int32* value) const;
			status_t		FindInt64(const char* name, int64* value) const;
			status_t		FindInt64(const char* name, int32 index, int64* value) const;
			status_t		FindBool(const char* name, bool* value) const;
			status_t		FindBool(const char* name, int32 index, bool* value) const;
			status_t		FindFloat(const char* name, float* value) const;
			status_t		FindFloat(const char* name, int32 index, float* value) const;
			status_t		FindDouble(const char* name, double* value) const;
			status_t		FindDouble(const char* name, int32 index, double* value) const;
			status_t		FindRect(const char* name, BRect* rect) const;
			status_t		FindRect(const char* name, int32 index, BRect* rect) const;
			status_t		FindPoint(const char* name, BPoint* point) const;
			status_t		FindPoint(const char* name, int32 index, BPoint* point) const;
			status_t		FindMessage(const char* name, BMessage* message) const;
			status_t		FindMessage(const char* name, int32 index,
								BMessage* message) const;
			status_t		FindPointer(const char* name, void** pointer) const;
			status_t		FindPointer(const char* name, int32 index, void** pointer) const;
			status_t		FindRef(const char* name, entry_ref* ref) const;
			status_t		FindRef(const char* name, int32 index, entry_ref* ref) const;
	// The bytes stay owned by the message, valid until it changes.
			status_t		FindData(const char* name, type_code type, const void** data,
								ssize_t* numBytes) const;
			status_t		FindData(const char* name, type_code type, int32 index,
								const void** data, ssize_t* numBytes) const;
	// A variable-size item's bytes as shared: they stay as they are while
	// held, whatever happens to the message.
			status_t		FindSharedData(const char* name, type_code type, int32 index,
								BPrivate::SharedBytes* bytes) const;

	// Replacing an item that must exist (B_BAD_INDEX otherwise)

			status_t		ReplaceString(const char* name, const char* string);
			status_t		ReplaceString(const char* name, int32 index, const char* string);
			status_t		ReplaceString(const char* name, const BString& string);
			status_t		ReplaceString(const char* name, int32 index,
								const BString& string);
			status_t		ReplaceInt8(const char* name, int8 value);
			status_t		ReplaceInt8(const char* name, int32 index, int8 value);
			status_t		ReplaceInt16(const char* name, int16 value);
			status_t		ReplaceInt16(const char* name, int32 index, int16 value);
			status_t		ReplaceInt32(const char* name, int32 value);
			status_t		ReplaceInt32(const char* name, int32 index, int32 value);
			status_t		ReplaceInt64(const char* name, int64 value);
			status_t		ReplaceInt64(const char* name, int32 index, int64 value);
			status_t		ReplaceBool(const char* name, bool value);
			status_t		ReplaceBool(const char* name, int32 index, bool value);
			status_t		ReplaceFloat(const char* name, float value);
			status_t		ReplaceFloat(const char* name, int32 index, float value);
			status_t		ReplaceDouble(const char* name, double value);
			status_t		ReplaceDouble(const char* name, int32 index, double value);
			status_t		ReplaceRect(const char* name, BRect rect);
			status_t		ReplaceRect(const char* name, int32 index, BRect rect);
			status_t		ReplacePoint(const char* name, BPoint point);
			status_t		ReplacePoint(const char* name, int32 index, BPoint point);
			status_t		ReplaceMessage(const char* name, const BMessage* message);
			status_t		ReplaceMessage(const char* name, int32 index,
								const BMessage* message);
			status_t		ReplacePointer(const char* name, const void* pointer);
			status_t		ReplacePointer(const char* name, int32 index,
								const void* pointer);
			status_t		ReplaceRef(const char* name, const entry_ref* ref);
			status_t		ReplaceRef(const char* name, int32 index, const entry_ref* ref);
			status_t		ReplaceData(const char* name, type_code type, const void* data,
								ssize_t numBytes);
			status_t		ReplaceData(const char* name, type_code type, int32 index,
								const void* data, ssize_t numBytes);
			status_t		ReplaceSharedData(const char* name, type_code type, int32 index,
								const BPrivate::SharedBytes& bytes);

	// Presence of an item

			bool			HasData(const char* name, type_code type, int32 index = 0) const;
			bool			HasString(const char* name, int32 index = 0) const;
			bool			HasInt8(const char* name, int32 index = 0) const;
			bool			HasInt16(const char* name, int32 index = 0) const;
			bool			HasInt32(const char* name, int32 index = 0) const;
			bool			HasInt64(const char* name, int32 index = 0) const;
			bool			HasBool(const char* name, int32 index = 0) const;
			bool			HasFloat(const char* name, int32 index = 0) const;
			bool			HasDouble(const char* name, int32 index = 0) const;
			bool			HasRect(const char* name, int32 index = 0) const;
			bool			HasPoint(const char* name, int32 index = 0) const;
			bool			HasMessage(const char* name, int32 index = 0) const;
			bool			HasPointer(const char* name, int32 index = 0) const;
			bool			HasRef(const char* name, int32 index = 0) const;

			uint32			what;

private:
	friend class BLooper;
	friend class BMessenger;
	friend class BApplication;
	friend class BHandler;

	// One field. Fixed-size items lie back to back in fData, as flattened;
	// a variable-size item is its bytes in a shared block, written by the
	// field's own writer or held from elsewhere, and flattened as a 32-bit
	// length and the bytes.
	struct Field {
		std::string			fName;
		type_code			fType;
		bool				fFixedSize;
		uint32				fItemSize;		// fixed-size fields only
		uint32				fCount;
		std::vector<char>	fData;			// fixed-size fields only
		std::vector<BPrivate::SharedBytes> fItems;	// variable-size fields only
		uint64				fDataSize = 0;	// the items' flattened size
		BPrivate::BlockWriter fWriter;
	};

			Field*			_FindField(const char* name);
			Field*			_FindField(const char* name, size_t length);
			const Field*	_FindField(const char* name) const;
			status_t		_FindItem(const char* name, type_code type, int32 index,
								const void** data, ssize_t* numBytes) const;
			status_t		_FindFixed(const char* name, type_code type, int32 index,
								void* value, size_t size) const;
	// With shared, a variable-size item takes those bytes (data and
	// numBytes being theirs) instead of a copy.
			status_t		_Add(const char* name, type_code type, const void* data,
								size_t numBytes, bool fixedSize, int32 numItems,
								const BPrivate::SharedBytes* shared = NULL);
			status_t		_Replace(const char* name, type_code type, int32 index,
								const void* data, size_t numBytes,
								const BPrivate::SharedBytes* shared = NULL);
			void			_RemoveField(size_t fieldIndex);

	// Replies (app/Delivery.cpp)
			std::shared_ptr<BPrivate::MessageDelivery> _ReplyDelivery() const;
			status_t		_AnswerWaitingSender(const BMessage& reply,
								std::shared_ptr<BPrivate::MessageDelivery> answer);

	// The format (MessageFlattening.cpp)
	static	size_t			_HeaderSize();
	static	size_t			_FieldSize(const Field& field);
	static	size_t			_KnownItemSize(type_code type);
	static	bool			_IsVariableType(type_code type);
	// For AddData and ReplaceData: B_BAD_VALUE for bytes that the flattened
	// form would not hold as an item of type (depth is the item's nesting
	// level when it is a message).
	static	status_t		_CheckItem(type_code type, const void* data, size_t size,
								int32 depth);
	static	bool			_IsValidItem(type_code type, const char* data, size_t size,
								int32 depth);
	static	status_t		_CheckFieldHeader(const char* header, Field* field,
								uint64* dataSize, uint32* nameLength);
	static	status_t		_TakeItems(Field* field, const char* data, uint64 dataSize,
								int32 depth, bool keep);
	static	void			_WriteItems(const Field& field, uint32 first, char* out);
	static	status_t		_Parse(const char* buffer, size_t size, int32 depth,
								uint32* what, std::vector<Field>* fields,
								size_t* flattenedSize, size_t* consumed);
	static	status_t		_Read(BDataIO* stream, uint32* what, std::vector<Field>* fields,
								size_t* flattenedSize);
			status_t		_Write(BDataIO* stream) const;
	static	void			_WriteFieldHeader(char* out, const Field& field);

			std::vector<Field> fFields;
			size_t			fFlattenedSize;

			std::shared_ptr<BPrivate::MessageDelivery> fDelivery;
};

#endif
