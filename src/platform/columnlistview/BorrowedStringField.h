#ifndef _COLUMNLISTVIEW_BORROWED_STRING_FIELD_H
#define _COLUMNLISTVIEW_BORROWED_STRING_FIELD_H

#include <columnlistview/Row.h>
#include <columnlistview/StringField.h>

namespace BPrivate {

// A BStringField that shows a text it does not own (a row's kept text) to
// a column, for the length of one call that draws, compares or measures it.
// Scratch holds a text that the row puts together for it.
class BorrowedStringField : public BStringField {
public:
							BorrowedStringField() {}
							~BorrowedStringField() { fString = NULL; }

			void			Show(const char* text) { fString = const_cast<char*>(text); }
			BRow::TextScratch* Scratch() { return &fScratch; }

private:
			BRow::TextScratch fScratch;
};

}	// namespace BPrivate

#endif
