#ifndef _UI_ENTRY_FILTER_H
#define _UI_ENTRY_FILTER_H

#include <support/SupportDefs.h>
#include <ui/EntryIndex.h>

#include <string>
#include <vector>

// What the find window asks of an entry: a text in any of its six fields,
// a text in its origin and one in its process (each ignoring the case of
// ASCII letters and of the Latin-1 letters, such as Ä and é; an empty text
// asks nothing), and a least severity, which keeps the severities from 0
// (Emergency) to that one.
class EntryFilter {
public:
	static	const int32		kAllSeverities = -1;

							EntryFilter();

			void			SetText(const char* text);
			void			SetOrigin(const char* origin);
			void			SetProcess(const char* process);
			void			SetLeastSeverity(int32 severity);

			bool			operator==(const EntryFilter& other) const;
			bool			Matches(const EntryIndex::Entry& entry) const;
			// Asks the entries of index from *next on, in order, adding the
			// numbers of the matches to found, until the index ends, found
			// holds limit matches or the clock passes deadline (read every so
			// many entries); *next is then the first entry not asked.
			void			Scan(const EntryIndex& index, int32* next, bigtime_t deadline,
								size_t limit, std::vector<int32>* found) const;

	// Whether the length bytes of text hold needle, ignoring case as above;
	// needle is folded to lower case already.
	static	bool			Contains(const char* text, size_t length, const std::string& needle);

private:
			std::string		fText;		// each folded to lower case
			std::string		fOrigin;
			std::string		fProcess;
			int32			fLeastSeverity;
};

#endif
