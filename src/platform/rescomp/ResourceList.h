#ifndef _RESCOMP_RESOURCE_LIST_H
#define _RESCOMP_RESOURCE_LIST_H

#include <string>
#include <vector>

#include <support/SupportDefs.h>

namespace BPrivate {

// A program's resource list, read from its text form: one resource after
// the other, each its type, id, name and data; '#' starts a comment.
//
//   'ICON' 101 "BEOS:L:STD_ICON"  icon "icons/Vesperin.32.icon"
//   'MIMS' 1   "BEOS:APP_SIG"     string "application/x-vnd.kp-Vesperin"
//   'APPF' 1   "BEOS:APP_FLAGS"   int32 0
//   'CSTR' 1   "Vesperin.strings" text "Vesperin.strings"
//   'RAWT' 7   ""                 file "blob.bin"
//   'ARCV' 1   "DeskbarItem"      message 0 {
//       "class"  string "DBView"
//       "count"  int32 3
//       "shown"  bool true
//       "ratio"  float 0.5
//   }
//
// A type is four characters in single quotes or a number. Data kinds:
// icon (a text pixel map, rescomp/IconText.h), file (its bytes), text (its
// bytes and a NUL), string (the text and a NUL), int32 (little-endian),
// message (a flattened BMessage with that `what` and those fields). File
// names are relative to the list's folder. Strings take \" \\ \n \t.
// A type and id may stand only once.
class ResourceList {
public:
	struct Resource {
		uint32				type;
		int32				id;
		std::string			name;
		std::vector<uint8>	data;
	};

	// Reads a list; false with *error (line and what) when it is not one.
	// Inputs() then names every file it read.
			bool			Parse(const std::string& text, const std::string& folder,
								std::string* error);

	const std::vector<Resource>& Resources() const { return fResources; }
	const std::vector<std::string>& Inputs() const { return fInputs; }

	// The packed form that BResources reads (storage/Resources.h).
			std::vector<uint8> Pack() const;

private:
			std::vector<Resource> fResources;
			std::vector<std::string> fInputs;
};

}	// namespace BPrivate

#endif
