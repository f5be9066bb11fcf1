#ifndef _UI_ENTRY_WINDOW_H
#define _UI_ENTRY_WINDOW_H

#include <interface/Window.h>
#include <logstore/EntryRow.h>
#include <support/String.h>

class BTextView;
class StringsFile;

// One entry of the list shown whole: its six fields as labelled lines, and
// the text as stored (header and message, which a cell shows cut to one
// line) in a read-only text view that keeps its line breaks and tabs and
// shows other control characters as visible marks. The text can be
// selected and copied (Ctrl+C; with nothing selected the whole text). The
// window keeps copies of the texts; several may be open at once.
//
// Views, by name: "entryW_messageTV" and, for each field, "entryW_<key>SV"
// with the column title's key ("entryW_TimestampSV", ...).
class EntryWindow : public BWindow {
public:
							EntryWindow(const EntryRow* row, const StringsFile* strings,
								const char* language);

			BTextView*		MessageView() const { return fMessage; }

private:
			BTextView*		fMessage;
};

#endif
