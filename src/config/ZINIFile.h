#ifndef _CONFIG_ZINIFILE_H
#define _CONFIG_ZINIFILE_H

#include <config/ZString.h>
#include <storage/File.h>
#include <support/DataIO.h>

// An INI file read whole into memory at construction and worked on there,
// line by line, with one cursor (the memory copy's position). Edits change
// the memory copy only; nothing is ever written back to the file.
//
// Lines end at LF, at CR LF, or at a lone CR; the text of a line ends at its
// first NUL byte. A key is the text before the first assignment character,
// blank-trimmed; blanks are spaces only, tabs are part of keys. Keys and
// section names are compared byte for byte.
//
// One cursor and no lock: calls on one object must not overlap.
class ZINIFile : public BFile {
public:
							ZINIFile(const char* path, uint32 openMode);
	virtual					~ZINIFile();

	// Line operations at the cursor.
			ZString			ReadLine();
			void			WriteLine(const char* text);
			ZString			DeleteLine();
			ZString			ReplaceLine(const char* text);
			bool			IsEOF() const;

	// Navigation.
			bool			GotoSection(const char* name);
			bool			GotoKey(const char* key);
			bool			GotoEndOfSection();

	// Values. The one-argument forms search from the cursor to the end of
	// the text; the section forms search from the section's header on,
	// through every later section.
			ZString			GetString(const char* key);
			ZString			GetString(const char* section, const char* key);
			bool			GetBool(const char* key);
			bool			GetBool(const char* section, const char* key);
			int32			GetInt(const char* key);
			int32			GetInt(const char* section, const char* key);
			double			GetDouble(const char* key);
			double			GetDouble(const char* section, const char* key);
			float			GetFloat(const char* key);
			float			GetFloat(const char* section, const char* key);

	// Line analysis; the cursor is not touched.
			ZString			Key(const char* line) const;
			ZString			Value(const char* line) const;
			ZString			Comment(const char* line) const;

	// Editing. Missing sections and keys are never created.
			bool			SetKeyValue(const char* section, const char* key,
								const char* value);
			bool			SetKeyValue(const char* section, const char* key,
								const char* value, const char* comment);
			ZString			DeleteKey(const char* key);
			ZString			DeleteKey(const char* section, const char* key);
			bool			DeleteSection(const char* section);

			char			GetCommentMark() const { return fCommentMark; }
			char			GetAssignment() const { return fAssignment; }
			// A NUL character is refused; the current one stays.
			void			SetCommentMark(char mark);
			void			SetAssignment(char assignment);

private:
			const char*		_Text() const;
			off_t			_Length() const;
			off_t			_Cursor() const;
			void			_SetCursor(off_t position);
			// Searches from the cursor on without moving it; gives the start
			// and the end (line end included) of the first line with the key.
			bool			_FindKey(const char* key, off_t* start, off_t* next) const;
			// Puts length bytes of text in place of the range [from, to).
			void			_Replace(off_t from, off_t to, const char* text,
								size_t length);

			char			fAssignment;
			char			fCommentMark;
			BMallocIO*		fMemory;	// owned
};

#endif
