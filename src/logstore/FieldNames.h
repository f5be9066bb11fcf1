#ifndef _LOGSTORE_FIELD_NAMES_H
#define _LOGSTORE_FIELD_NAMES_H

#include <config/ZString.h>
#include <support/SupportDefs.h>

class StringsFile;

// The facility and severity names of the entry list's rows, looked up once
// a language rather than twice a row, and already cut to the 127 bytes a
// name may have. Used under the main window's lock.
class FieldNames {
public:
							explicit FieldNames(const StringsFile* strings);

			const char*		Facility(int32 facility);
			const char*		Severity(int32 severity);

private:
	// Every facility a priority of up to three digits gives, and every severity.
	static constexpr int32	kFacilities = 125;
	static constexpr int32	kSeverities = 8;

			// The name of number in a table of count names, looked up in this
			// language when first asked for.
			const char*		_Name(int32 number, int32 count, ZString* names, bool* known,
								ZString (StringsFile::*lookUp)(int32) const);
			void			_Forget();

			const StringsFile* fStrings;
			uint32			fLanguageChanges;	// of fStrings when looked up
			ZString			fFacilities[kFacilities];
			bool			fFacilityKnown[kFacilities];
			ZString			fSeverities[kSeverities];
			bool			fSeverityKnown[kSeverities];
			ZString			fOther;				// a number outside the tables
};

#endif
