/*
 * Checks the strings file in the source tree's resources against the key lists here.
 * LanguageInventory builds the set of keys a language must hold, and SectionTexts reads one
 * section through ZINIFile into a map; the language test compares the two in both directions. The
 * last test reads the raw file beside the parser and expects the same keys and values from both. A
 * key added to the language sections must be added to the inventory too.
 */
#include <config/StringsFile.h>

#include <config/ZINIFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

const std::string kStringsPath = std::string(VESPERIN_SOURCE_DIR) + "/resources/Vesperin.strings";

const char* const kLanguageKeys[] = {
	"LanguageName", "File", "Open_Log", "Save_Log", "Delete_Log", "Preferences", "About",
	"Quit", "Timestamp", "Facility", "Severity", "Origin", "Process", "Message",
	"- no file -", "Application", "Log_File", "PW_WindowTitle", "TIP001", "TIP002",
	"TIP003", "TIP004", "TIP005", "Select_Log_File", "ALERT001title", "ALERT001text",
	"Yes", "No", "Cancel", "AW_WindowTitle", "AW_AboutText", "PW_Language",
	"PW_Select_Language", "OK", "ALERT002title", "ALERT002text", "ALERT003text",
	"Find", "FW_WindowTitle", "FW_Text", "FW_LeastSeverity", "FW_All", "FW_Origin",
	"FW_Process", "FW_Count", "FW_Searching", "FW_DigitGroup", "EW_WindowTitle",
};

const char* const kGeneralKeys[] = {
	"ApplicationName", "ApplicationVersion", "CopyrightString",
};


std::set<std::string>
LanguageInventory()
{
	std::set<std::string> keys(std::begin(kLanguageKeys), std::end(kLanguageKeys));
	char key[16];
	for (int facility = 0; facility < 24; facility++) {
		// Two digits with a leading zero: FAC00 to FAC23 here, SEV00 to SEV07 below.
		snprintf(key, sizeof(key), "FAC%2.2d", facility);
		keys.insert(key);
	}
	for (int severity = 0; severity < 8; severity++) {
		snprintf(key, sizeof(key), "SEV%2.2d", severity);
		keys.insert(key);
	}
	return keys;
}


// The key lines of one section: from its header to the next header.
std::map<std::string, std::string>
SectionTexts(ZINIFile& ini, const char* section)
{
	std::map<std::string, std::string> texts;
	// An absent section gives an empty map, so the callers' checks report its keys.
	if (!ini.GotoSection(section))
		return texts;
	// Steps over the header itself, whose '[' would end the loop at once.
	ini.ReadLine();
	while (!ini.IsEOF()) {
		ZString line = ini.ReadLine();
		if (line.ByteAt(0) == '[')
			break;
		if (line.IsEmpty())
			continue;
		ZString key = ini.Key(line.String());
		// A repeated key fails the test but does not stop it; the later value replaces the
		// earlier.
		EXPECT_EQ(texts.count(key.String()), 0u) << section << " repeats " << key.String();
		texts[key.String()] = ini.Value(line.String()).String();
	}
	return texts;
}


TEST(ShippedStringsTest, EveryLanguageHoldsEveryKey)
{
	ZINIFile ini(kStringsPath.c_str(), B_READ_ONLY);
	ASSERT_EQ(ini.InitCheck(), B_OK) << kStringsPath;

	std::set<std::string> inventory = LanguageInventory();
	// 24 facilities and 8 severities make the 32; a name listed twice would make the set smaller.
	ASSERT_EQ(inventory.size(), std::size(kLanguageKeys) + 32u);

	StringsFile strings(kStringsPath.c_str());
	std::vector<StringsFile::LanguageEntry> languages = strings.Languages();
	ASSERT_GE(languages.size(), 4u);
	EXPECT_STREQ(languages[0].section.String(), "[LANG01]");
	EXPECT_STREQ(languages[0].name.String(), "English");

	std::set<std::string> names;
	for (const StringsFile::LanguageEntry& language : languages) {
		SCOPED_TRACE(language.section.String());
		std::map<std::string, std::string> texts = SectionTexts(ini, language.section.String());
		for (const std::string& key : inventory) {
			auto found = texts.find(key);
			// Ends the test on a missing key, since the end iterator must not be dereferenced
			// below.
			ASSERT_NE(found, texts.end()) << "missing " << key;
			EXPECT_FALSE(found->second.empty()) << "empty " << key;
		}
		for (const auto& [key, text] : texts)
			EXPECT_EQ(inventory.count(key), 1u) << "unknown key " << key;
		EXPECT_TRUE(names.insert(language.name.String()).second);
	}
}


TEST(ShippedStringsTest, GeneralSectionNamesTheProgram)
{
	ZINIFile ini(kStringsPath.c_str(), B_READ_ONLY);
	std::map<std::string, std::string> texts = SectionTexts(ini, "[General]");
	// The map's operator[] adds an empty text for an absent key, so absent and empty fail alike.
	for (const char* key : kGeneralKeys)
		EXPECT_FALSE(texts[key].empty()) << key;
	EXPECT_EQ(texts["ApplicationName"], "Vesperin");
}


// A text is shipped as written: nothing of it may be lost to the grammar's
// tab removal, comment cutting or blank trimming.
TEST(ShippedStringsTest, TextsHoldNoTabCommentMarkOrOuterBlank)
{
	// Binary, so that a carriage return reaches the check below on every platform.
	std::ifstream file(kStringsPath, std::ios::binary);
	ASSERT_TRUE(file.good()) << kStringsPath;
	ZINIFile ini(kStringsPath.c_str(), B_READ_ONLY);

	std::string line;
	int number = 0;
	while (std::getline(file, line)) {
		number++;
		SCOPED_TRACE("line " + std::to_string(number) + ": " + line);
		EXPECT_EQ(line.find_first_of("\t#\r"), std::string::npos);
		if (line.empty() || line[0] == '[')
			continue;
		size_t assignment = line.find('=');
		ASSERT_NE(assignment, std::string::npos);
		EXPECT_EQ(line.substr(assignment + 1), ini.Value(line.c_str()).String());
		EXPECT_EQ(line.substr(0, assignment), ini.Key(line.c_str()).String());
	}
}

}	// namespace
