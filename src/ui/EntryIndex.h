#ifndef _UI_ENTRY_INDEX_H
#define _UI_ENTRY_INDEX_H

#include <support/SupportDefs.h>

#include <memory>
#include <vector>

class BRow;
class EntryRow;

// The find window's own copy of the entry list's texts, in list order and
// in large blocks: asking a million entries then reads memory straight
// through, instead of following a row's pointers to six texts, and takes
// no lock of the main window.
//
// An entry's six texts lie one after the other, each ended by a NUL, so a
// text looked for in all of them (which holds no NUL) never matches across
// two fields.
class EntryIndex {
public:
	struct Entry {
		const char*	texts;
		uint32		length;		// of all six, their NULs included
		int32		severity;
		const BRow*	source;		// the main list's row, not owned
	};

							EntryIndex();
							~EntryIndex();

			void			Add(const EntryRow* row);
			void			MakeEmpty();

			int32			Count() const { return (int32)fEntries.size(); }
			const Entry&	At(int32 index) const { return fEntries[index]; }

	// The text of field (0 to 5) of entry.
	static	const char*		Text(const Entry& entry, int32 field);

private:
			char*			_Room(size_t length);

			std::vector<std::unique_ptr<char[]>> fBlocks;
			size_t			fBlockUsed;		// of the last block
			std::vector<Entry> fEntries;
};

#endif
