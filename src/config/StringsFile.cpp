/*
 * Answers text lookups from two hash maps that the constructor fills in one pass over the file:
 * trimmed line text to its first line number, and key to its occurrences in line order. A lookup
 * turns the section into a line number, then picks the key's occurrence by that number. Only the
 * current language changes later; its name and line number are set together under the lock.
 */
#include <config/StringsFile.h>

#include <config/ZINIFile.h>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kGeneralSection = "[General]";
const char* const kDefaultLanguage = "[LANG01]";
const char* const kLanguageNameKey = "LanguageName";
const int32 kLanguageCount = 20;

}	// namespace


StringsFile::StringsFile(const char* path)
	:
	fInitStatus(B_NO_INIT),
	fLock("strings file"),
	fLanguage(kDefaultLanguage),
	fLanguageLine(-1),
	fLanguageChanges(0)
{
	_Index(path);
	fLanguageLine = _SectionLine(kDefaultLanguage);
}


StringsFile::~StringsFile()
{
}


ZString
StringsFile::GetString(const char* key) const
{
	if (!fLock.Lock())
		return ZString();
	// Copying the line number is all that needs the lock: the maps stay as the constructor left
	// them, so _Lookup runs after Unlock.
	int32 line = fLanguageLine;
	fLock.Unlock();
	return _Lookup(line, key);
}


ZString
StringsFile::GetString(const char* section, const char* key) const
{
	return _Lookup(_SectionLine(section), key);
}


ZString
StringsFile::GeneralString(const char* key) const
{
	return GetString(kGeneralSection, key);
}


ZString
StringsFile::FacilityName(int32 facility) const
{
	char key[16];
	// Pads to two digits: facility 3 looks up "FAC03".
	snprintf(key, sizeof(key), "FAC%2.2d", int(facility));
	return GetString(key);
}


ZString
StringsFile::SeverityName(int32 severity) const
{
	char key[16];
	snprintf(key, sizeof(key), "SEV%2.2d", int(severity));
	return GetString(key);
}


void
StringsFile::SetLanguage(const char* section)
{
	// Resolved before locking. A section the file lacks gives -1, and language texts are then
	// empty until the next change.
	int32 line = _SectionLine(section);
	if (!fLock.Lock())
		return;
	fLanguage = section;
	fLanguageLine = line;
	fLanguageChanges++;
	fLock.Unlock();
}


BString
StringsFile::Language() const
{
	if (!fLock.Lock())
		return BString();
	BString language = fLanguage;
	fLock.Unlock();
	return language;
}


std::vector<StringsFile::LanguageEntry>
StringsFile::Languages() const
{
	std::vector<LanguageEntry> languages;
	for (int32 number = 0; number < kLanguageCount; number++) {
		ZString section;
		section.Format("[LANG%2.2d]", int(number));
		int32 line = _SectionLine(section.String());
		if (line < 0)
			continue;
		languages.push_back(LanguageEntry{ section, _Lookup(line, kLanguageNameKey) });
	}
	return languages;
}


void
StringsFile::_Index(const char* path)
{
	ZINIFile file(path, B_READ_ONLY);
	fInitStatus = file.InitCheck();

	// No line holds a line feed, so this search fails, and a failed search
	// leaves the cursor at the start of the text.
	file.GotoSection("\n");

	for (int32 line = 0; !file.IsEOF(); line++) {
		ZString text = file.ReadLine();
		Occurrence occurrence{ line, file.Value(text.String()) };
		// Lines are appended in rising order, which the binary search in _Lookup depends on. A
		// line without an assignment character goes under the empty key.
		fKeyLines[file.Key(text.String()).String()].push_back(occurrence);

		text.Trim();
		// emplace keeps an entry that is already there, so a repeated header stays at its first
		// line.
		fSectionLines.emplace(text.String(), line);
	}
}


int32
StringsFile::_SectionLine(const char* section) const
{
	auto found = fSectionLines.find(std::string_view(section != NULL ? section : ""));
	return found != fSectionLines.end() ? found->second : -1;
}


ZString
StringsFile::_Lookup(int32 sectionLine, const char* key) const
{
	if (sectionLine < 0)
		return ZString();
	auto found = fKeyLines.find(std::string_view(key != NULL ? key : ""));
	if (found == fKeyLines.end())
		return ZString();

	const std::vector<Occurrence>& lines = found->second;
	auto first = std::lower_bound(lines.begin(), lines.end(), sectionLine,
		[](const Occurrence& occurrence, int32 line) { return occurrence.line < line; });
	if (first == lines.end())
		return ZString();
	return ZString(first->value);
}
