/*
 * Tests StringsFile lookups on small files held in TempFile. A lookup starts at the header of the
 * chosen language and runs on through later sections, so a missing key can be answered by another
 * language; several tests rest on that. One test takes ZINIFile's own lookup as the reference and
 * compares many section and key pairs, and the last one changes the language while other threads
 * read.
 */
#include <config/StringsFile.h>

#include <config/ZINIFile.h>

#include "TempFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Quit and FAC25 stand only under [LANG02], for lookups that run on from [LANG01]; ApplicationName
// stands only above the languages, where such a lookup does not reach.
const char* const kTwoLanguages =
	"[General]\n"
	"ApplicationName=Vesperin\n"
	"\n"
	"[LANG01]\n"
	"LanguageName=English\n"
	"File=File\n"
	"FAC00=Kernel\n"
	"SEV00=Emergency\n"
	"SEV03=Error\n"
	"\n"
	"[LANG02]\n"
	"LanguageName=Deutsch\n"
	"File=Datei\n"
	"Quit=Beenden\n"
	"FAC00=Kernel-Meldungen\n"
	"SEV00=Notfall\n"
	"SEV03=Fehler\n"
	"FAC25=Jenseits\n";


TEST(StringsFileTest, TextsComeFromLang01ByDefault)
{
	TempFile file(kTwoLanguages);
	StringsFile strings(file.Path());
	EXPECT_EQ(strings.InitCheck(), B_OK);
	EXPECT_STREQ(strings.Language().String(), "[LANG01]");
	EXPECT_STREQ(strings.GetString("File").String(), "File");
	EXPECT_STREQ(strings.GeneralString("ApplicationName").String(), "Vesperin");
}


TEST(StringsFileTest, KeyMissingFromTheLanguageComesFromALaterSection)
{
	TempFile file(kTwoLanguages);
	StringsFile strings(file.Path());
	EXPECT_STREQ(strings.GetString("Quit").String(), "Beenden");
	// A general key is never searched before its header.
	EXPECT_STREQ(strings.GetString("[LANG01]", "ApplicationName").String(), "");
}


TEST(StringsFileTest, MissingLanguageSectionGivesEmptyLanguageTexts)
{
	TempFile file(kTwoLanguages);
	StringsFile strings(file.Path());
	// The name is kept though no such section exists. Language texts are then empty rather than
	// taken from another section, while general texts do not depend on the language.
	strings.SetLanguage("[LANG07]");
	EXPECT_STREQ(strings.Language().String(), "[LANG07]");
	EXPECT_STREQ(strings.GetString("File").String(), "");
	EXPECT_STREQ(strings.FacilityName(0).String(), "");
	EXPECT_STREQ(strings.GeneralString("ApplicationName").String(), "Vesperin");
}


TEST(StringsFileTest, EmptyLanguageSearchesFromTheFirstBlankLine)
{
	TempFile file(kTwoLanguages);
	StringsFile strings(file.Path());
	// The first blank line follows the general keys: a search from there meets File under [LANG01]
	// but has already passed ApplicationName.
	strings.SetLanguage("");
	EXPECT_STREQ(strings.GetString("File").String(), "File");
	EXPECT_STREQ(strings.GetString("ApplicationName").String(), "");
	strings.SetLanguage(NULL);
	EXPECT_STREQ(strings.GetString("File").String(), "File");
}


TEST(StringsFileTest, FacilityAndSeverityNamesFollowTheLanguage)
{
	TempFile file(kTwoLanguages);
	StringsFile strings(file.Path());
	EXPECT_STREQ(strings.FacilityName(0).String(), "Kernel");
	EXPECT_STREQ(strings.SeverityName(3).String(), "Error");

	strings.SetLanguage("[LANG02]");
	EXPECT_STREQ(strings.FacilityName(0).String(), "Kernel-Meldungen");
	EXPECT_STREQ(strings.SeverityName(3).String(), "Fehler");

	// Priority 200: facility 25, severity 0.
	strings.SetLanguage("[LANG01]");
	// 200 / 8 = 25 gives the key FAC25, which [LANG01] lacks, so the text comes from [LANG02]; 200
	// % 8 = 0 gives SEV00 from [LANG01] itself.
	EXPECT_STREQ(strings.FacilityName(200 / 8).String(), "Jenseits");
	EXPECT_STREQ(strings.SeverityName(200 % 8).String(), "Emergency");
	EXPECT_STREQ(strings.FacilityName(26).String(), "");
	EXPECT_STREQ(strings.FacilityName(-1).String(), "");
}


TEST(StringsFileTest, LanguagesFollowTheSectionNumbers)
{
	// The sections stand out of order, and the header of [LANG05] has blanks around it. [LANG20]
	// is not listed, yet a lookup that starts earlier can still find its name.
	TempFile file(
		"[LANG03]\nLanguageName=Français\n"
		"[LANG01]\nFile=File\n"
		"[LANG20]\nLanguageName=Too far\n"
		"  [LANG05]  \nLanguageName=Español\n");
	StringsFile strings(file.Path());
	std::vector<StringsFile::LanguageEntry> languages = strings.Languages();
	ASSERT_EQ(languages.size(), 3u);
	EXPECT_STREQ(languages[0].section.String(), "[LANG01]");
	// [LANG01] has no name of its own: the next one in the file is taken.
	EXPECT_STREQ(languages[0].name.String(), "Too far");
	EXPECT_STREQ(languages[1].section.String(), "[LANG03]");
	EXPECT_STREQ(languages[1].name.String(), "Français");
	EXPECT_STREQ(languages[2].section.String(), "[LANG05]");
	EXPECT_STREQ(languages[2].name.String(), "Español");
}


TEST(StringsFileTest, MissingFileGivesEmptyTexts)
{
	StringsFile strings((testing::TempDir() + "vesperin-config-missing/none").c_str());
	EXPECT_NE(strings.InitCheck(), B_OK);
	EXPECT_STREQ(strings.GetString("File").String(), "");
	EXPECT_STREQ(strings.GeneralString("ApplicationName").String(), "");
	EXPECT_STREQ(strings.SeverityName(0).String(), "");
	EXPECT_TRUE(strings.Languages().empty());
}


// The index must answer exactly what the cursor walk answers, for every
// section name and key the file could be asked for.
TEST(StringsFileTest, AnswersAsTheCursorWalkDoes)
{
	// Beside the usual form these cover a section name that comes twice, CRLF and lone CR line
	// ends, tabs, comments, an empty key, a line without '=', a last line without an end, and an
	// empty file.
	const char* const kFixtures[] = {
		kTwoLanguages,
		"[A]\nx=1\n[B]\ny=2\n[A]\nx=3\ny=4\n",
		"  [A]  \r\nx = a\tb # c\r\n\r\n[B]\r\nx=#\r\n=empty key\r\n",
		"x=0\n\n   \ny=1\n[A]\t\nname\t=v\n#y=2\nno assignment\n[A]\ny=last",
		"[A]\rx=1\r\r[B]\ry=2\r",
		"",
	};
	const char* const kExtraNames[] = { "", "[Missing]", "\t", "[A]\t", "x" };

	for (const char* fixture : kFixtures) {
		SCOPED_TRACE(fixture);
		TempFile file(fixture);
		StringsFile strings(file.Path());
		ZINIFile ini(file.Path(), B_READ_ONLY);

		std::set<std::string> sections(std::begin(kExtraNames), std::end(kExtraNames));
		std::set<std::string> keys(std::begin(kExtraNames), std::end(kExtraNames));
		ini.GotoSection("\n");
		while (!ini.IsEOF()) {
			ZString line = ini.ReadLine();
			// Each line serves twice: its key is tried as a key and its trimmed text as a section
			// name, header or not.
			keys.insert(ini.Key(line.String()).String());
			sections.insert(line.Trim().String());
		}

		for (const std::string& section : sections) {
			for (const std::string& key : keys) {
				SCOPED_TRACE("section \"" + section + "\", key \"" + key + "\"");
				EXPECT_STREQ(strings.GetString(section.c_str(), key.c_str()).String(),
					ini.GetString(section.c_str(), key.c_str()).String());
			}
		}
	}
}


TEST(StringsFileTest, LookupsDuringLanguageChangesGiveOneLanguageOrTheOther)
{
	TempFile file(kTwoLanguages);
	StringsFile strings(file.Path());
	std::atomic<bool> done(false);
	std::atomic<int> mixed(0);

	std::vector<std::thread> readers;
	for (int i = 0; i < 3; i++) {
		readers.emplace_back([&]() {
			while (!done) {
				// SEV00 differs between the languages, so a text that is neither shows a mixed
				// lookup. The language may change before the next call, so name and language are
				// checked apart, not as a pair.
				BString name = strings.SeverityName(0);
				if (name != "Emergency" && name != "Notfall")
					mixed++;
				BString language = strings.Language();
				if (language != "[LANG01]" && language != "[LANG02]")
					mixed++;
			}
		});
	}
	for (int i = 0; i < 20000; i++)
		strings.SetLanguage(i % 2 == 0 ? "[LANG02]" : "[LANG01]");
	// Must come before the joins, or the readers would never end.
	done = true;
	for (std::thread& reader : readers)
		reader.join();
	EXPECT_EQ(mixed, 0);
}

}	// namespace
