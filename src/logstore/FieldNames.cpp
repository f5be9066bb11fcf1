/*
 * Looks up names once for each language and hands out pointers into tables that are kept. The
 * usual numbers sit in arrays filled by the constructor and read without a lock; others go into
 * maps under one. Reading never adds a name, so Learn must come first.
 */
#include <logstore/FieldNames.h>

#include <config/StringsFile.h>


namespace {

// A looked-up name is at most this many bytes, cut at a character's start
// so that a long name never ends in half a character.
const int32 kNameLength = 127;


ZString
ShortName(ZString name)
{
	if (name.Length() > kNameLength) {
		int32 length = kNameLength;
		// If a three-byte character starts at byte 126, byte 127 is a continuation byte, so the
		// cut moves back to 126 and drops the character whole.
		while (length > 0 && (name.ByteAt(length) & 0xc0) == 0x80)
			length--;
		name.Truncate(length);
	}
	return name;
}

}	// namespace


NameTable::NameTable(const StringsFile* strings)
	:
	fStrings(strings)
{
	for (int32 i = 0; i < kFacilities; i++)
		fFacilities[i] = ShortName(strings->FacilityName(i));
	for (int32 i = 0; i < kSeverities; i++)
		fSeverities[i] = ShortName(strings->SeverityName(i));
}


const char*
NameTable::Facility(int32 facility) const
{
	if (facility >= 0 && facility < kFacilities)
		return fFacilities[facility].String();
	return _Other(true, facility);
}


const char*
NameTable::Severity(int32 severity) const
{
	if (severity >= 0 && severity < kSeverities)
		return fSeverities[severity].String();
	return _Other(false, severity);
}


void
NameTable::Learn(int32 facility, int32 severity)
{
	_Learn(true, facility);
	_Learn(false, severity);
}


void
NameTable::_Learn(bool facility, int32 number)
{
	if (facility ? number >= 0 && number < kFacilities : number >= 0 && number < kSeverities)
		return;
	std::lock_guard<std::mutex> guard(fOthersLock);
	std::map<int32, ZString>& others = facility ? fOtherFacilities : fOtherSeverities;
	// A name already there is never replaced, as rows may be using its pointer.
	if (others.find(number) == others.end()) {
		others[number] = ShortName(facility ? fStrings->FacilityName(number)
			: fStrings->SeverityName(number));
	}
}


// Map nodes never move, so the name stays where it is.
const char*
NameTable::_Other(bool facility, int32 number) const
{
	// Another thread may be adding a name just now.
	std::lock_guard<std::mutex> guard(fOthersLock);
	const std::map<int32, ZString>& others = facility ? fOtherFacilities : fOtherSeverities;
	auto found = others.find(number);
	return found != others.end() ? found->second.String() : "";
}


FieldNames::FieldNames(const StringsFile* strings)
	:
	fStrings(strings),
	fLanguageChanges(strings->LanguageChanges())
{
}


NameTable*
FieldNames::Table()
{
	std::lock_guard<std::mutex> guard(fLock);
	if (fTables.empty() || fStrings->LanguageChanges() != fLanguageChanges) {
		// Noted before the names are looked up: a language change in between is then seen at the
		// next call.
		fLanguageChanges = fStrings->LanguageChanges();
		fTables.push_back(std::make_unique<NameTable>(fStrings));
	}
	return fTables.back().get();
}


const char*
FieldNames::Facility(int32 facility)
{
	NameTable* table = Table();
	// 0 is one of the usual numbers, so nothing is learnt for the severity.
	table->Learn(facility, 0);
	return table->Facility(facility);
}


const char*
FieldNames::Severity(int32 severity)
{
	NameTable* table = Table();
	table->Learn(0, severity);
	return table->Severity(severity);
}
