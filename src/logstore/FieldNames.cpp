#include <logstore/FieldNames.h>

#include <config/StringsFile.h>


namespace {

// A looked-up name is at most this many bytes, cut at a character's start
// so that a long name never ends in half a character.
const int32 kNameLength = 127;


const char*
ShortName(ZString& name)
{
	if (name.Length() > kNameLength) {
		int32 length = kNameLength;
		while (length > 0 && (name.ByteAt(length) & 0xc0) == 0x80)
			length--;
		name.Truncate(length);
	}
	return name.String();
}

}	// namespace


FieldNames::FieldNames(const StringsFile* strings)
	:
	fStrings(strings),
	fLanguageChanges(strings->LanguageChanges())
{
	_Forget();
}


const char*
FieldNames::Facility(int32 facility)
{
	return _Name(facility, kFacilities, fFacilities, fFacilityKnown, &StringsFile::FacilityName);
}


const char*
FieldNames::Severity(int32 severity)
{
	return _Name(severity, kSeverities, fSeverities, fSeverityKnown, &StringsFile::SeverityName);
}


const char*
FieldNames::_Name(int32 number, int32 count, ZString* names, bool* known,
	ZString (StringsFile::*lookUp)(int32) const)
{
	if (fStrings->LanguageChanges() != fLanguageChanges)
		_Forget();
	if (number < 0 || number >= count) {
		fOther = (fStrings->*lookUp)(number);
		return ShortName(fOther);
	}
	if (!known[number]) {
		names[number] = (fStrings->*lookUp)(number);
		ShortName(names[number]);
		known[number] = true;
	}
	return names[number].String();
}


void
FieldNames::_Forget()
{
	fLanguageChanges = fStrings->LanguageChanges();
	for (bool& known : fFacilityKnown)
		known = false;
	for (bool& known : fSeverityKnown)
		known = false;
}
