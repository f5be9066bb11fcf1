#ifndef _UI_FIND_WINDOW_H
#define _UI_FIND_WINDOW_H

#include <interface/Window.h>
#include <support/String.h>

#include <vector>
#include <ui/EntryFilter.h>
#include <ui/EntryIndex.h>

class BColumnListView;
class BRow;
class BMenuField;
class BStringView;
class BTextControl;
class StringsFile;

// Finds the entries of the current log that matter: a text looked for in
// all six fields, a least severity, an origin and a process, and below
// them the matching entries in list order with a count line. It follows
// the main list: new matching rows appear, and emptying the list empties
// it. A double click or Enter on a match selects that row in the main list
// and scrolls to it.
//
// The window keeps its own copy of the main list's texts (EntryIndex),
// taken in slices of a few milliseconds, each under the main window's lock
// taken with this window's own held (never the other way round), so that
// the listener waits no longer than a slice. Asking the copy needs no lock
// of the main window and goes in slices too, so that typing is handled
// between two of them and starts the search again.
//
// Views, by name: "findW_textTC", "findW_severityMF", "findW_originTC",
// "findW_processTC", "findW_matchesCLV", "findW_countSV".
class FindWindow : public BWindow {
public:
							FindWindow();
	virtual					~FindWindow();

	virtual	void			MessageReceived(BMessage* message);
	virtual	bool			QuitRequested();

			BColumnListView* Matches() const { return fMatches; }

private:
			BString			_Text(const char* key) const;
			void			_BuildCriteria(BView* background);
			void			_CriteriaChanged();
			// Copies the main list's new rows and asks the next slice of the
			// copy; posts the next slice while work is left.
			void			_Slice();
			void			_CopyNewRows();
			void			_ClearMatches();
			void			_DeleteSomeOldMatches();
			void			_ScheduleSlice();
			void			_ShowMatch();
			void			_ShowCount();

			BTextControl*	fText;
			BMenuField*		fSeverity;
			BTextControl*	fOrigin;
			BTextControl*	fProcess;
			BColumnListView* fMatches;
			BStringView*	fCount;
			StringsFile*	fStrings;		// the application's, not owned
			BString			fLanguage;

			EntryFilter		fFilter;
			int32			fLeastSeverity;
			bool			fWatching;		// told of the main list's changes
			bool			fSlicePending;
			EntryIndex		fIndex;
			// The main list's generation the copy belongs to, how many of its
			// rows have been copied, and how many it had at the last look.
			uint32			fGeneration;
			int32			fCopied;
			int32			fTotal;
			// The entries of the copy asked with the current criteria.
			int32			fScanned;
			// Matches of earlier criteria, deleted a slice at a time: a
			// keystroke must not wait for a million rows to go.
			std::vector<BRow*> fOldMatches;	// owned
};

#endif
