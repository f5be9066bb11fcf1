#ifndef _LOGSTORE_FIELD_NAMES_H
#define _LOGSTORE_FIELD_NAMES_H

#include <config/ZString.h>
#include <support/SupportDefs.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class StringsFile;

// The facility and severity names of one language, shared by every row
// made in it rather than copied into each: a table is never changed (only
// added to), so a row keeps the names it was made with after the language
// changes. Names are cut to the 127 bytes a name may have. Safe from any
// thread.
class NameTable {
public:
							explicit NameTable(const StringsFile* strings);

			// Looks up the names of numbers outside the usual ones, which
			// are there from the start; call it before a row of them is made.
			void			Learn(int32 facility, int32 severity);
			// "" for a number not learnt.
			const char*		Facility(int32 facility) const;
			const char*		Severity(int32 severity) const;

private:
	// Every facility a priority of up to three digits gives, and every severity.
	static constexpr int32	kFacilities = 125;
	static constexpr int32	kSeverities = 8;

			void			_Learn(bool facility, int32 number);
			const char*		_Other(bool facility, int32 number) const;

			const StringsFile* fStrings;
			ZString			fFacilities[kFacilities];
			ZString			fSeverities[kSeverities];
	mutable	std::mutex		fOthersLock;
			std::map<int32, ZString> fOtherFacilities;
			std::map<int32, ZString> fOtherSeverities;
};


// The table of the strings file's current language, made anew when the
// language has changed; the older ones are kept for the rows made in them,
// until this goes (with the application object, after its windows and
// their rows). Safe from any thread.
class FieldNames {
public:
							explicit FieldNames(const StringsFile* strings);

			NameTable*		Table();
			const char*		Facility(int32 facility);
			const char*		Severity(int32 severity);

private:
			const StringsFile* fStrings;
			std::mutex		fLock;
			uint32			fLanguageChanges;	// of fStrings when looked up
			std::vector<std::unique_ptr<NameTable>> fTables;	// the last is current
};

#endif
