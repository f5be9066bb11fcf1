#ifndef _CONFIG_STRINGSFILE_H
#define _CONFIG_STRINGSFILE_H

#include <config/ZString.h>
#include <support/Locker.h>
#include <support/SupportDefs.h>

#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The program's strings file: every user-visible text by key, in the
// current language, safe to use from any thread.
//
// A text is what ZINIFile::GetString(section, key) gives on the same file:
// the value of the first line holding the key, at or after the first header
// line of the section, through every later section; the section is
// "[General]" for the general keys and the current language section for all
// others. A missing section or key gives the empty text.
//
// The file is read and indexed once, when the object is made, and never
// changes, so a lookup costs two hash lookups and no walk of the text. The
// lock guards only the current language section name, so a lookup never
// sees half a language change. It is held for a few instructions and never
// while calling out, so any thread may look up texts under any window lock.
//
// How the application object uses it:
//  - It owns one StringsFile, made on the strings file's path at start-up
//    before the main window, and deleted at shut-down. Its current language
//    section name lives here, not in a copy of its own.
//  - The settings' "Lang" goes in with SetLanguage() ("[LANG01]" until then)
//    and is saved from Language().
//  - Every text is looked up through it, from whatever thread:
//    GetString(key) for language texts, GeneralString(key) for
//    "ApplicationName", "ApplicationVersion" and "CopyrightString",
//    FacilityName() and SeverityName() for the list's columns.
//  - The application preferences page fills its menu from Languages() and
//    calls SetLanguage() with the picked section; texts looked up after that
//    come in the new language.
// The strings file as shipped: a resource of the program and of its
// log tool, for a settings folder that has none.
inline constexpr type_code kStringsResourceType = 'CSTR';
inline constexpr const char* kStringsResourceName = "Vesperin.strings";

class StringsFile {
public:
			struct LanguageEntry {
				BString		section;	// "[LANG02]"
				BString		name;		// its "LanguageName" text
			};

							StringsFile(const char* path);
							~StringsFile();

			// The status of opening the file; a file that could not be
			// opened gives empty texts everywhere.
			status_t		InitCheck() const { return fInitStatus; }

			ZString			GetString(const char* key) const;
			ZString			GetString(const char* section, const char* key) const;
			ZString			GeneralString(const char* key) const;
			// "FAC%2.2d" and "SEV%2.2d" in the current language.
			ZString			FacilityName(int32 facility) const;
			ZString			SeverityName(int32 severity) const;

			// The section name with its brackets; an empty name makes the
			// lookups start at the first empty or blank line of the file.
			void			SetLanguage(const char* section);
			BString			Language() const;
			// Counts the calls of SetLanguage, for those who keep texts.
			uint32			LanguageChanges() const { return fLanguageChanges; }

			// The sections [LANG00] to [LANG19] the file has, in number order.
			std::vector<LanguageEntry> Languages() const;

private:
			struct Occurrence {
				int32		line;
				BString		value;
			};

			struct TextHash {
				using is_transparent = void;
				size_t operator()(std::string_view text) const
					{ return std::hash<std::string_view>()(text); }
			};

			template<typename Value>
			using TextMap = std::unordered_map<std::string, Value, TextHash,
				std::equal_to<>>;

			void			_Index(const char* path);
			int32			_SectionLine(const char* section) const;
			ZString			_Lookup(int32 sectionLine, const char* key) const;

			status_t		fInitStatus;
			// The first line whose blank-trimmed text is the key.
			TextMap<int32>	fSectionLines;
			// Every line holding the key, in file order.
			TextMap<std::vector<Occurrence>> fKeyLines;

	mutable	BLocker			fLock;
			BString			fLanguage;
			int32			fLanguageLine;	// -1 while the file lacks the section
			std::atomic<uint32> fLanguageChanges;
};

#endif
