/*
 * Parses and edits INI text held in a growable memory buffer whose position serves as the cursor.
 * The constructor copies the file in; from then on LineAt cuts the text into lines, and helpers
 * working on spans pick out key, value and comment. Lookups by section first move the cursor to
 * the header and then search onward from it. Edits go through _Replace, after which the caller
 * sets the cursor again. Spans and _Text() pointers refer to the buffer itself, so they must not
 * be used across an edit.
 */
#include <config/ZINIFile.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

const size_t kReadBlockSize = 1024;
const char kBlank = ' ';
const char kTab = '\t';
const char kSectionStart = '[';
const char* const kCommentSeparator = "\t\t";


// Bytes of a line's text, not NUL-terminated.
struct Span {
	const char*	text;
	size_t		length;
};


// A line of the memory copy: its text is [start, end), the next line starts
// at next.
struct Line {
	off_t		start;
	off_t		end;
	off_t		next;
};


// At or past the end of the text this gives an empty line whose next is length, so loops that step
// by next come to a stop. For "A=1\r\nB=2" at position 0 it gives start 0, end 3 and next 5.
Line
LineAt(const char* text, off_t length, off_t position)
{
	if (position >= length)
		return Line{ length, length, length };

	off_t end = position;
	while (end < length && text[end] != '\n' && text[end] != '\r')
		end++;

	off_t next = end;
	if (end < length) {
		next = end + 1;
		// Only the LF of a CR LF pair goes with the CR: a lone CR ends its
		// line without swallowing the first byte of the next one.
		if (text[end] == '\r' && next < length && text[next] == '\n')
			next++;
	}

	// Only end moves back to the NUL; next stays behind the line break, so the bytes after the NUL
	// are skipped rather than read as another line.
	const char* nul = (const char*)memchr(text + position, '\0', size_t(end - position));
	if (nul != NULL)
		end = nul - text;
	return Line{ position, end, next };
}


Span
TextOf(const char* text, const Line& line)
{
	return Span{ text + line.start, size_t(line.end - line.start) };
}


Span
TextSpan(const char* text)
{
	if (text == NULL)
		return Span{ "", 0 };
	return Span{ text, strlen(text) };
}


Span
TrimBlanks(Span span)
{
	while (span.length > 0 && span.text[0] == kBlank) {
		span.text++;
		span.length--;
	}
	while (span.length > 0 && span.text[span.length - 1] == kBlank)
		span.length--;
	return span;
}


bool
Equals(Span a, Span b)
{
	return a.length == b.length && memcmp(a.text, b.text, a.length) == 0;
}


ZString
ToString(Span span)
{
	return ZString(span.text, int32(span.length));
}


// The blank-trimmed text before the first assignment character; empty when
// the line has none.
Span
KeyOf(Span line, char assignment)
{
	const char* found = (const char*)memchr(line.text, assignment, line.length);
	if (found == NULL)
		return Span{ line.text, 0 };
	return TrimBlanks(Span{ line.text, size_t(found - line.text) });
}


// The comment is cut off first, then tabs go, then outer blanks. For "Size = 12\t\t# px" the part
// behind the assignment is " 12\t\t# px" with the mark at index 5; four characters are kept, "
// 12\t", and the result is "12".
ZString
ValueOf(Span line, char assignment, char commentMark)
{
	const char* found = (const char*)memchr(line.text, assignment, line.length);
	if (found == NULL)
		return ZString();

	Span value{ found + 1, size_t(line.text + line.length - (found + 1)) };
	const char* mark = (const char*)memchr(value.text, commentMark, value.length);
	if (mark != NULL) {
		// The character in front of the mark separates the comment and goes
		// with it; a mark right behind the assignment has none to take.
		size_t kept = size_t(mark - value.text);
		// For "A=red#x" the mark is at index 3, so two characters stay and the value is "re".
		value.length = kept > 0 ? kept - 1 : 0;
	}

	std::string withoutTabs;
	withoutTabs.reserve(value.length);
	for (size_t i = 0; i < value.length; i++) {
		if (value.text[i] != kTab)
			withoutTabs += value.text[i];
	}
	// Trimming has to follow the removal of tabs, since a tab at the edge would shield the blanks
	// next to it.
	Span trimmed = TrimBlanks(Span{ withoutTabs.data(), withoutTabs.size() });
	return ToString(trimmed);
}


// The first mark anywhere in the line counts, even one in front of the assignment. The result
// includes the mark itself, so SetKeyValue can put it back unchanged.
ZString
CommentOf(Span line, char commentMark)
{
	const char* mark = (const char*)memchr(line.text, commentMark, line.length);
	if (mark == NULL)
		return ZString();
	Span comment{ mark, size_t(line.text + line.length - mark) };
	while (comment.length > 0 && comment.text[comment.length - 1] == kBlank)
		comment.length--;
	return ToString(comment);
}


// Takes a copy, because ToLower changes the string. Any other text is false, including the empty
// one that a missing key gives.
bool
IsTrue(ZString value)
{
	value.ToLower();
	return value == "true" || value == "yes" || value == "1";
}


// As strtol on a platform whose long has 32 bits: out of range saturates.
int32
ToInt32(const ZString& value)
{
	// strtol stops at the first character that does not fit: "12px" gives 12, and the empty text
	// of a missing key gives 0.
	long number = strtol(value.String(), NULL, 10);
	if (number > INT32_MAX)
		return INT32_MAX;
	if (number < INT32_MIN)
		return INT32_MIN;
	return int32(number);
}


// Numbers in the file have a decimal point, whatever the process locale
// (which the display server sets from the environment) says.
double
ToDouble(const ZString& value)
{
	// Made at the first call and kept for the life of the process. If it cannot be made, the
	// process locale decides after all.
	static locale_t sCLocale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
	if (sCLocale == (locale_t)0)
		return strtod(value.String(), NULL);
	return strtod_l(value.String(), NULL, sCLocale);
}


const char*
NotNull(const char* text)
{
	return text != NULL ? text : "";
}

}	// namespace


ZINIFile::ZINIFile(const char* path, uint32 openMode)
	:
	BFile(path, openMode),
	fAssignment('='),
	fCommentMark('#'),
	fMemory(new BMallocIO())
{
	char block[kReadBlockSize];
	while (true) {
		// Zero at the end of the file and a negative error code both end the loop, so a file that
		// cannot be read leaves an empty text; InitCheck() tells whether it was opened.
		ssize_t bytesRead = Read(block, sizeof(block));
		if (bytesRead < 1)
			break;
		fMemory->Write(block, size_t(bytesRead));
	}
	// Searches from the cursor find nothing until a section was sought.
	_SetCursor(_Length());
}


ZINIFile::~ZINIFile()
{
	delete fMemory;
}


// At the end of the text the result is empty, just as for an empty line, so a loop has to ask
// IsEOF() to tell them apart.
ZString
ZINIFile::ReadLine()
{
	Line line = LineAt(_Text(), _Length(), _Cursor());
	_SetCursor(line.next);
	return ToString(TextOf(_Text(), line));
}


void
ZINIFile::WriteLine(const char* text)
{
	// The text is inserted here and what follows moves back. The cursor ends up behind the new
	// line, so successive calls write lines in order.
	off_t position = _Cursor();
	std::string line(NotNull(text));
	line += '\n';
	_Replace(position, position, line.data(), line.size());
	_SetCursor(position + off_t(line.size()));
}


ZString
ZINIFile::DeleteLine()
{
	off_t position = _Cursor();
	Line line = LineAt(_Text(), _Length(), position);
	// Copied out before _Replace, which overwrites the bytes the offsets point at.
	ZString text = ToString(TextOf(_Text(), line));
	_Replace(line.start, line.next, NULL, 0);
	// What followed the line has moved up to this position, so the next read continues there.
	_SetCursor(position);
	return text;
}


ZString
ZINIFile::ReplaceLine(const char* text)
{
	off_t position = _Cursor();
	ZString old = DeleteLine();
	WriteLine(text);
	// WriteLine left the cursor behind the new line; it returns to where the old one stood.
	_SetCursor(position);
	return old;
}


bool
ZINIFile::IsEOF() const
{
	return _Cursor() >= _Length();
}


bool
ZINIFile::GotoSection(const char* name)
{
	// The whole trimmed line must match, so the name includes its brackets, as in "[General]". A
	// null or empty name matches the first line that is empty or holds only spaces.
	Span wanted = TextSpan(name);
	const char* text = _Text();
	off_t length = _Length();
	for (off_t position = 0; position < length;) {
		Line line = LineAt(text, length, position);
		if (Equals(TrimBlanks(TextOf(text, line)), wanted)) {
			_SetCursor(line.start);
			return true;
		}
		position = line.next;
	}
	// The section forms below give up on false at once: a key search from here would cover the
	// whole text.
	_SetCursor(0);
	return false;
}


bool
ZINIFile::GotoKey(const char* key)
{
	off_t start;
	off_t next;
	if (!_FindKey(key, &start, &next))
		return false;
	_SetCursor(start);
	return true;
}


// Call this with the cursor behind the section's own header; on the header line it would stop
// right there. A header counts only if its bracket is the line's first byte. With "A=1", two empty
// lines and "[B]" the cursor lands on the first empty line, where a new key would directly follow
// "A=1".
bool
ZINIFile::GotoEndOfSection()
{
	const char* text = _Text();
	off_t length = _Length();
	off_t firstEmpty = -1;
	for (off_t position = _Cursor(); position < length;) {
		Line line = LineAt(text, length, position);
		if (line.end > line.start && text[line.start] == kSectionStart) {
			// Empty lines in front of the next header belong to neither section.
			_SetCursor(firstEmpty >= 0 ? firstEmpty : line.start);
			return true;
		}
		// A line with text, even just spaces, ends a run of empty lines, so only the run directly
		// in front of the header is remembered.
		if (line.end > line.start)
			firstEmpty = -1;
		else if (firstEmpty < 0)
			firstEmpty = line.start;
		position = line.next;
	}
	_SetCursor(length);
	return true;
}


ZString
ZINIFile::GetString(const char* key)
{
	off_t start;
	off_t next;
	if (!_FindKey(key, &start, &next))
		return ZString();
	// Going past the found line lets repeated calls with one key return its successive
	// occurrences. A failed search leaves the cursor alone.
	_SetCursor(next);
	Line line = LineAt(_Text(), _Length(), start);
	return ValueOf(TextOf(_Text(), line), fAssignment, fCommentMark);
}


ZString
ZINIFile::GetString(const char* section, const char* key)
{
	if (!GotoSection(section))
		return ZString();
	return GetString(key);
}


bool
ZINIFile::GetBool(const char* key)
{
	return IsTrue(GetString(key));
}


bool
ZINIFile::GetBool(const char* section, const char* key)
{
	return IsTrue(GetString(section, key));
}


int32
ZINIFile::GetInt(const char* key)
{
	return ToInt32(GetString(key));
}


int32
ZINIFile::GetInt(const char* section, const char* key)
{
	return ToInt32(GetString(section, key));
}


double
ZINIFile::GetDouble(const char* key)
{
	return ToDouble(GetString(key));
}


double
ZINIFile::GetDouble(const char* section, const char* key)
{
	return ToDouble(GetString(section, key));
}


float
ZINIFile::GetFloat(const char* key)
{
	return float(GetDouble(key));
}


float
ZINIFile::GetFloat(const char* section, const char* key)
{
	return float(GetDouble(section, key));
}


ZString
ZINIFile::Key(const char* line) const
{
	return ToString(KeyOf(TextSpan(line), fAssignment));
}


ZString
ZINIFile::Value(const char* line) const
{
	return ValueOf(TextSpan(line), fAssignment, fCommentMark);
}


ZString
ZINIFile::Comment(const char* line) const
{
	return CommentOf(TextSpan(line), fCommentMark);
}


bool
ZINIFile::SetKeyValue(const char* section, const char* key, const char* value)
{
	if (!GotoSection(section) || !GotoKey(key))
		return false;

	// Deleting and then writing at the same cursor keeps the line in its place. With the value 20,
	// "Size = 12 # px" becomes "Size=20\t\t# px": the key is trimmed and the old comment kept.
	ZString old = DeleteLine();
	ZString comment = Comment(old.String());
	ZString line;
	line.Format("%s%c%s%s%s", Key(old.String()).String(), fAssignment, NotNull(value),
		comment.IsEmpty() ? "" : kCommentSeparator, comment.String());
	WriteLine(line.String());
	return true;
}


bool
ZINIFile::SetKeyValue(const char* section, const char* key, const char* value,
	const char* comment)
{
	if (!GotoSection(section) || !GotoKey(key))
		return false;

	ZString old = DeleteLine();
	ZString line;
	// The comment is given without its mark, which is added here, and replaces the old one. A null
	// or empty comment still leaves the tabs and the mark.
	line.Format("%s%c%s\t\t%c%s", Key(old.String()).String(), fAssignment,
		NotNull(value), fCommentMark, NotNull(comment));
	WriteLine(line.String());
	return true;
}


ZString
ZINIFile::DeleteKey(const char* key)
{
	if (!GotoKey(key))
		return ZString();
	return DeleteLine();
}


ZString
ZINIFile::DeleteKey(const char* section, const char* key)
{
	if (!GotoSection(section))
		return ZString();
	return DeleteKey(key);
}


bool
ZINIFile::DeleteSection(const char* section)
{
	if (!GotoSection(section))
		return false;

	// Deleting line by line would move the tail once a line; the run up to
	// the next header goes in one step, with the same result.
	const char* text = _Text();
	off_t length = _Length();
	off_t start = _Cursor();
	// Starts behind the section's own header, which would otherwise end the search at once.
	for (off_t position = LineAt(text, length, start).next; position < length;) {
		Line line = LineAt(text, length, position);
		Span header = TrimBlanks(TextOf(text, line));
		if (header.length > 0 && header.text[0] == kSectionStart) {
			// The span points into the buffer that _Replace is about to rewrite, so the header's
			// text is copied first.
			std::string kept(header.text, header.length);
			kept += '\n';
			// The range includes the next header, which goes back trimmed and ended by LF.
			// Deleting "[A]" from "[A]\nx=1\n [B]\r\ny=2" leaves "[B]\ny=2".
			_Replace(start, line.next, kept.data(), kept.size());
			_SetCursor(start);
			return true;
		}
		position = line.next;
	}
	_Replace(start, length, NULL, 0);
	_SetCursor(start);
	return false;
}


void
ZINIFile::SetCommentMark(char mark)
{
	if (mark != '\0')
		fCommentMark = mark;
}


void
ZINIFile::SetAssignment(char assignment)
{
	// Lines in memory are not converted; they are just split at the new character from now on.
	if (assignment != '\0')
		fAssignment = assignment;
}


const char*
ZINIFile::_Text() const
{
	// The buffer has no closing NUL, so the text is only valid together with _Length().
	const char* text = (const char*)fMemory->Buffer();
	return text != NULL ? text : "";
}


off_t
ZINIFile::_Length() const
{
	return off_t(fMemory->BufferLength());
}


off_t
ZINIFile::_Cursor() const
{
	return fMemory->Position();
}


void
ZINIFile::_SetCursor(off_t position)
{
	fMemory->Seek(position, SEEK_SET);
}


bool
ZINIFile::_FindKey(const char* key, off_t* start, off_t* next) const
{
	Span wanted = TextSpan(key);
	const char* text = _Text();
	off_t length = _Length();
	for (off_t position = _Cursor(); position < length;) {
		Line line = LineAt(text, length, position);
		// KeyOf gives an empty key for a line without an assignment character, so a null or empty
		// key matches such a line too.
		if (Equals(KeyOf(TextOf(text, line), fAssignment), wanted)) {
			*start = line.start;
			*next = line.next;
			return true;
		}
		position = line.next;
	}
	return false;
}


void
ZINIFile::_Replace(off_t from, off_t to, const char* text, size_t length)
{
	// The tail behind the range moves through a temporary block.
	std::string tail(_Text() + to, size_t(_Length() - to));
	// Cutting at from first makes the final size from + length + tail. Replacing [4, 8) of 20
	// bytes by 6 bytes saves a tail of 12, cuts to 4, and writes up to 10 and then 22. The text
	// passed in must not lie in the buffer.
	fMemory->SetSize(from);
	if (length > 0)
		fMemory->WriteAt(from, text, length);
	if (!tail.empty())
		fMemory->WriteAt(from + off_t(length), tail.data(), tail.size());
}
