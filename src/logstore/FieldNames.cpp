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
	if (fStrings->LanguageChanges() != fLanguageChanges)
		_Forget();
	if (facility < 0 || facility >= kFacilities) {
		fOther = fStrings->FacilityName(facility);
		return ShortName(fOther);
	}
	if (!fFacilityKnown[facility]) {
		fFacilities[facility] = fStrings->FacilityName(facility);
		ShortName(fFacilities[facility]);
		fFacilityKnown[facility] = true;
	}
	return fFacilities[facility].String();
}


const char*
FieldNames::Severity(int32 severity)
{
	if (fStrings->LanguageChanges() != fLanguageChanges)
		_Forget();
	if (severity < 0 || severity >= kSeverities) {
		fOther = fStrings->SeverityName(severity);
		return ShortName(fOther);
	}
	if (!fSeverityKnown[severity]) {
		fSeverities[severity] = fStrings->SeverityName(severity);
		ShortName(fSeverities[severity]);
		fSeverityKnown[severity] = true;
	}
	return fSeverities[severity].String();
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
