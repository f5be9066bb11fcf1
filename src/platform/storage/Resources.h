#ifndef _RESOURCES_H
#define _RESOURCES_H

#include <string>
#include <vector>

#include <support/SupportDefs.h>

class BFile;
class BNode;

// Read-only access to the resources of a file: items of data, each with a
// type code, an id and a name. A program's own resources are compiled into
// it (vesperin_add_resources in the build); a BResources set to the
// program's own file, like BApplication::AppResources(), reads those. Any
// other file is read as a resource file in the same packed form:
//
//   "VRES", version (uint32, 1), count (uint32), then per resource its
//   type (uint32), id (int32), name length and data length (uint32), the
//   name's bytes (no NUL) and the data's bytes
//
// with every number little-endian. Damaged or truncated data is refused
// whole (B_BAD_DATA), never read past its end.
//
// Loaded data belongs to the BResources object and stays valid until it
// is set to something else or deleted.
class BResources {
public:
								BResources();
								BResources(const BFile* file, bool clobber = false);
								~BResources();

	// clobber (writing a new resource file) is not supported: B_NOT_ALLOWED.
			status_t			SetTo(const BFile* file, bool clobber = false);
			void				Unset();
			status_t			InitCheck() const;

	// The data of a resource and its size, or NULL when there is none.
			const void*			LoadResource(type_code type, int32 id, size_t* outSize);
			const void*			LoadResource(type_code type, const char* name,
									size_t* outSize);

			bool				HasResource(type_code type, int32 id);
			bool				HasResource(type_code type, const char* name);

	// By position among all resources, or among those of one type.
			bool				GetResourceInfo(int32 byIndex, type_code* typeFound,
									int32* idFound, const char** nameFound,
									size_t* lengthFound);
			bool				GetResourceInfo(type_code byType, int32 andIndex,
									int32* idFound, const char** nameFound,
									size_t* lengthFound);
			bool				GetResourceInfo(type_code byType, int32 andId,
									const char** nameFound, size_t* lengthFound);
			bool				GetResourceInfo(type_code byType, const char* andName,
									int32* idFound, size_t* lengthFound);

	// Copies up to length bytes of a resource, from offset on; answers the
	// bytes copied or B_ENTRY_NOT_FOUND.
			ssize_t				ReadResource(type_code type, int32 id, void* data,
									off_t offset, size_t length);

private:
	struct Item {
			type_code			type;
			int32				id;
			std::string			name;
			const uint8*		data;		// into fData, or the program's own data
			size_t				size;
	};

	// The program's own data stays where it is; a file's is copied first.
			status_t			_SetToData(const uint8* data, size_t size);
			const Item*			_Find(type_code type, int32 id) const;
			const Item*			_Find(type_code type, const char* name) const;

			std::vector<Item>	fItems;
			std::vector<uint8>	fData;		// owned copy of a file's resources
			status_t			fInitStatus;
};

namespace BPrivate {

// Called once, at start-up, by the source that vesperin_add_resources
// generates for a program: the packed resources it carries.
bool register_program_resources(const void* data, size_t size);

// The registered data, or NULL with *size 0 when the program has none.
const void* program_resources(size_t* size);

// True when node is the running program's own file.
bool is_program_file(const BNode* node);

}	// namespace BPrivate

#endif
