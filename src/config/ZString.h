#ifndef _CONFIG_ZSTRING_H
#define _CONFIG_ZSTRING_H

#include <support/String.h>

// BString with printf-style formatting and trimming of blanks. A blank is
// the space character only: tabs are kept, because the INI grammar treats
// them as part of keys.
class ZString : public BString {
public:
	using BString::BString;
							ZString() = default;
							ZString(const BString& string) : BString(string) {}
	using BString::operator=;

			// Replaces the content with the formatted text, whatever its length.
			ZString&		Format(const char* format, ...)
								__attribute__((format(printf, 2, 3)));

			ZString&		TrimLeft();
			ZString&		TrimRight();
			ZString&		Trim();
};

#endif
