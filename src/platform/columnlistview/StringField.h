#ifndef _COLUMNLISTVIEW_STRING_FIELD_H
#define _COLUMNLISTVIEW_STRING_FIELD_H

#include <columnlistview/Field.h>

namespace BPrivate {
class BorrowedStringField;
}

// A field holding its own copy of a UTF-8 text; NULL counts as "".
class BStringField : public BField {
public:
							BStringField(const char* string);
	virtual					~BStringField();

			void			SetString(const char* string);
			const char*		String() const;

private:
	friend class BPrivate::BorrowedStringField;

							// Holds no text until given one to show.
							BStringField();
							BStringField(const BStringField&) = delete;
			BStringField&	operator=(const BStringField&) = delete;

			char*			fString;	// owned, a small block; NULL before a borrowed text
};

#endif
