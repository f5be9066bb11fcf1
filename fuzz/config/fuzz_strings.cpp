// A strings file of any text, used as the program uses it: its languages
// listed, the current language changed to one of them or to any name, and
// texts looked up in it. Every text must be what the INI reader gives for
// the same section and key, and the language list what the file holds.
#include <config/StringsFile.h>
#include <config/ZINIFile.h>
#include <FuzzFiles.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <string>

using fuzz_files::Check;
using fuzz_files::MakeScratchFile;
using fuzz_files::WriteFile;

namespace {

const size_t kMaxTextLength = 8192;
const size_t kMaxNameLength = 24;
const int kMaxOperations = 32;


const std::string&
ScratchPath()
{
	static const std::string sPath = MakeScratchFile("fuzz_strings");
	return sPath;
}


std::string
NumberedKey(const char* prefix, int32 number)
{
	char key[32];
	snprintf(key, sizeof(key), "%s%2.2d", prefix, int(number));
	return key;
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FuzzedDataProvider input(data, size);
	std::string text = input.ConsumeRandomLengthString(kMaxTextLength);
	WriteFile(ScratchPath(), text.data(), text.size());
	StringsFile strings(ScratchPath().c_str());
	ZINIFile ini(ScratchPath().c_str(), B_READ_ONLY);

	// The sections [LANG00] to [LANG19] the file has, in number order,
	// each named by its own "LanguageName".
	std::vector<StringsFile::LanguageEntry> languages = strings.Languages();
	int previous = -1;
	for (const StringsFile::LanguageEntry& language : languages) {
		int number = -1;
		Check(sscanf(language.section.String(), "[LANG%2d]", &number) == 1);
		Check(number > previous && number < 20);
		Check(language.section == NumberedKey("[LANG", number).append("]").c_str());
		Check(ini.GotoSection(language.section.String()));
		Check(language.name == ini.GetString(language.section.String(), "LanguageName"));
		previous = number;
	}

	for (int i = 0; i < kMaxOperations && input.remaining_bytes() > 0; i++) {
		std::string name = input.ConsumeRandomLengthString(kMaxNameLength).c_str();
		switch (input.ConsumeIntegralInRange(0, 5)) {
			case 0:
				if (!languages.empty()) {
					size_t pick = input.ConsumeIntegralInRange<size_t>(0, languages.size() - 1);
					name = languages[pick].section.String();
				}
				[[fallthrough]];
			case 1:
				strings.SetLanguage(name.c_str());
				Check(strings.Language() == name.c_str());
				break;
			case 2:
				Check(strings.GetString(name.c_str())
					== ini.GetString(strings.Language().String(), name.c_str()));
				break;
			case 3:
			{
				int32 number = input.ConsumeIntegral<int32>();
				Check(strings.FacilityName(number) == ini.GetString(
					strings.Language().String(), NumberedKey("FAC", number).c_str()));
				Check(strings.SeverityName(number) == ini.GetString(
					strings.Language().String(), NumberedKey("SEV", number).c_str()));
				break;
			}
			case 4:
				Check(strings.GeneralString(name.c_str())
					== ini.GetString("[General]", name.c_str()));
				break;
			case 5:
				for (int32 number = 0; number < 24; number++)
					strings.FacilityName(number);
				break;
		}
	}
	return 0;
}
