/*
 * Holds text in one buffer the object owns, with length and capacity kept beside it, so reading
 * the length needs no scan. Growing is split up in the protected part: first room is reserved or a
 * gap opened, which can fail, and only then can the length and the NUL be set. Code that writes
 * the bytes itself brackets the work with LockBuffer() and UnlockBuffer(), in that order.
 */
#ifndef _SUPPORT_STRING_H
#define _SUPPORT_STRING_H

#include <support/SupportDefs.h>

// A growable, NUL-terminated byte string. A NULL const char* argument is
// taken as the empty string everywhere. Offsets and lengths are in bytes;
// CountChars() counts UTF-8 characters.
class BString {
public:
							BString();
							BString(const char* string);
							BString(const char* string, int32 maxLength);
							BString(const BString& string);
							BString(BString&& string) noexcept;
							~BString();

			// Answers "" while fData is NULL, so callers can pass the result on without a check.
			// The pointer goes into the string's own buffer; fetch it again after a change, which
			// may move or free that buffer.
			const char*		String() const { return fData != NULL ? fData : ""; }
			int32			Length() const { return fLength; }
			bool			IsEmpty() const { return fLength == 0; }
			int32			CountChars() const;

			BString&		operator=(const BString& string);
			BString&		operator=(BString&& string) noexcept;
			BString&		operator=(const char* string);
			// An integer argument lands here too, by conversion to char: string = 65 stores "A",
			// not "65". Use operator<< for digits.
			BString&		operator=(char c);

			BString&		SetTo(const char* string);
			BString&		SetTo(const char* string, int32 maxLength);
			BString&		SetTo(const BString& string);
			BString&		SetTo(const BString& string, int32 maxLength);
			BString&		SetTo(char c, int32 count);
			// Takes over from's buffer; from is left empty.
			BString&		Adopt(BString& from);
			BString&		Adopt(BString& from, int32 maxLength);

			BString&		CopyInto(BString& into, int32 fromOffset, int32 length) const;
			void			CopyInto(char* into, int32 fromOffset, int32 length) const;
			// Like CopyInto, then removes the copied range from this string.
			BString&		MoveInto(BString& into, int32 from, int32 length);
			void			MoveInto(char* into, int32 from, int32 length);

			BString&		operator+=(const BString& string);
			BString&		operator+=(const char* string);
			BString&		operator+=(char c);

			BString&		Append(const BString& string);
			BString&		Append(const char* string);
			BString&		Append(const BString& string, int32 length);
			BString&		Append(const char* string, int32 length);
			BString&		Append(char c, int32 count);

			BString&		Prepend(const char* string);
			BString&		Prepend(const BString& string);
			BString&		Prepend(const char* string, int32 length);
			BString&		Prepend(const BString& string, int32 length);
			BString&		Prepend(char c, int32 count);

			BString&		Insert(const char* string, int32 position);
			// With two numbers the first is the length and the last the position: Insert("abc", 1,
			// 3) puts "a" at offset 3.
			BString&		Insert(const char* string, int32 length, int32 position);
			// With three numbers the source offset comes first: Insert("abcd", 1, 2, 0) puts "bc"
			// at the front.
			BString&		Insert(const char* string, int32 fromOffset, int32 length,
								int32 position);
			BString&		Insert(const BString& string, int32 position);
			BString&		Insert(const BString& string, int32 length, int32 position);
			BString&		Insert(const BString& string, int32 fromOffset, int32 length,
								int32 position);
			BString&		Insert(char c, int32 count, int32 position);

			// newLength counts bytes, so a cut can split a UTF-8 character: "é" cut to 1 keeps
			// half of it.
			BString&		Truncate(int32 newLength, bool lazy = true);
			BString&		Remove(int32 from, int32 length);

			BString&		RemoveFirst(const BString& string);
			BString&		RemoveLast(const BString& string);
			BString&		RemoveAll(const BString& string);
			BString&		RemoveFirst(const char* string);
			BString&		RemoveLast(const char* string);
			BString&		RemoveAll(const char* string);
			// The argument is a set of single characters, not a substring: RemoveSet("ab") turns
			// "cabbage" into "cge".
			BString&		RemoveSet(const char* setOfCharsToRemove);

			bool			operator<(const BString& string) const;
			bool			operator<=(const BString& string) const;
			bool			operator==(const BString& string) const;
			bool			operator>=(const BString& string) const;
			bool			operator>(const BString& string) const;
			bool			operator!=(const BString& string) const;

			bool			operator<(const char* string) const;
			bool			operator<=(const char* string) const;
			bool			operator==(const char* string) const;
			bool			operator>=(const char* string) const;
			bool			operator>(const char* string) const;
			bool			operator!=(const char* string) const;

			int				Compare(const BString& string) const;
			int				Compare(const char* string) const;
			int				Compare(const BString& string, int32 length) const;
			int				Compare(const char* string, int32 length) const;
			int				ICompare(const BString& string) const;
			int				ICompare(const char* string) const;
			int				ICompare(const BString& string, int32 length) const;
			int				ICompare(const char* string, int32 length) const;

			// The Find methods answer a byte offset, or B_ERROR when not found.
			// A string FindLast finds matches that end at beforeOffset at the
			// latest; a character FindLast searches back from beforeOffset on.
			int32			FindFirst(const BString& string) const;
			int32			FindFirst(const char* string) const;
			int32			FindFirst(const BString& string, int32 fromOffset) const;
			// The answer counts from the start of the string, not from fromOffset: in "abcabc",
			// FindFirst("b", 2) is 4.
			int32			FindFirst(const char* string, int32 fromOffset) const;
			int32			FindFirst(char c) const;
			int32			FindFirst(char c, int32 fromOffset) const;

			int32			FindLast(const BString& string) const;
			int32			FindLast(const char* string) const;
			int32			FindLast(const BString& string, int32 beforeOffset) const;
			// In "abcabc", FindLast("abc", 5) is 0, because the match at 3 would end at 6; with
			// beforeOffset 6 it is 3.
			int32			FindLast(const char* string, int32 beforeOffset) const;
			int32			FindLast(char c) const;
			// In "abcabc", FindLast('b', 4) is 4, while FindLast("b", 4) is 1, since the match at
			// 4 ends at 5.
			int32			FindLast(char c, int32 beforeOffset) const;

			int32			IFindFirst(const BString& string) const;
			int32			IFindFirst(const char* string) const;
			int32			IFindFirst(const BString& string, int32 fromOffset) const;
			int32			IFindFirst(const char* string, int32 fromOffset) const;

			int32			IFindLast(const BString& string) const;
			int32			IFindLast(const char* string) const;
			int32			IFindLast(const BString& string, int32 beforeOffset) const;
			int32			IFindLast(const char* string, int32 beforeOffset) const;

			BString&		ReplaceFirst(char replaceThis, char withThis);
			BString&		ReplaceLast(char replaceThis, char withThis);
			BString&		ReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
			// Stops after maxReplaceCount matches and leaves the bytes before fromOffset alone:
			// "aaaa" with Replace('a', 'b', 2, 1) becomes "abba".
			BString&		Replace(char replaceThis, char withThis, int32 maxReplaceCount,
								int32 fromOffset = 0);
			BString&		ReplaceFirst(const char* replaceThis, const char* withThis);
			BString&		ReplaceLast(const char* replaceThis, const char* withThis);
			BString&		ReplaceAll(const char* replaceThis, const char* withThis,
								int32 fromOffset = 0);
			// The length may change: replacing one "-" by "::" turns "a-b-c" (5 bytes) into
			// "a::b-c" (6), so offsets found earlier past that point no longer fit.
			BString&		Replace(const char* replaceThis, const char* withThis,
								int32 maxReplaceCount, int32 fromOffset = 0);

			BString&		IReplaceFirst(char replaceThis, char withThis);
			BString&		IReplaceLast(char replaceThis, char withThis);
			BString&		IReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
			BString&		IReplace(char replaceThis, char withThis, int32 maxReplaceCount,
								int32 fromOffset = 0);
			BString&		IReplaceFirst(const char* replaceThis, const char* withThis);
			BString&		IReplaceLast(const char* replaceThis, const char* withThis);
			BString&		IReplaceAll(const char* replaceThis, const char* withThis,
								int32 fromOffset = 0);
			BString&		IReplace(const char* replaceThis, const char* withThis,
								int32 maxReplaceCount, int32 fromOffset = 0);

			BString&		ReplaceSet(const char* setOfChars, char with);
			BString&		ReplaceSet(const char* setOfChars, const char* with);

			// Out of range reads answer 0; the non-const form must stay in range.
			char			operator[](int32 index) const;
			// Overload choice goes by constness, not by use: reading string[i] from a non-const
			// object picks this form too, without the 0 for a bad index. ByteAt() reads with that
			// rule on either kind.
			char&			operator[](int32 index);
			char			ByteAt(int32 index) const;

			// Direct access to the bytes: LockBuffer makes room for maxLength
			// bytes plus a NUL, UnlockBuffer sets the length (-1: up to the
			// first NUL).
			char*			LockBuffer(int32 maxLength);
			// Until this call Length() does not know about bytes written through the LockBuffer()
			// pointer. After LockBuffer(64) and writing "12" with its NUL, UnlockBuffer() gives
			// length 2; pass the length when the data may hold NUL bytes.
			BString&		UnlockBuffer(int32 length = -1);

			BString&		ToLower();
			BString&		ToUpper();
			BString&		Capitalize();
			BString&		CapitalizeEachWord();

			BString&		CharacterEscape(const char* original, const char* setOfCharsToEscape,
								char escapeWith);
			// Put escapeWith into the set too when the text may contain it. With '%' as escapeWith
			// and only the space in the set, "a%b" stays as it is, and CharacterDeescape('%') then
			// makes "ab" of it.
			BString&		CharacterEscape(const char* setOfCharsToEscape, char escapeWith);
			BString&		CharacterDeescape(const char* original, char escapeChar);
			BString&		CharacterDeescape(char escapeChar);

			BString&		operator<<(const char* string);
			BString&		operator<<(const BString& string);
			BString&		operator<<(char c);
			BString&		operator<<(int value);
			BString&		operator<<(unsigned int value);
			BString&		operator<<(long value);
			BString&		operator<<(unsigned long value);
			BString&		operator<<(long long value);
			BString&		operator<<(unsigned long long value);
			BString&		operator<<(float value);
			BString&		operator<<(double value);

protected:
			// Makes room for length bytes plus the NUL, keeping the content;
			// false when memory runs out.
			bool			_Reserve(int32 length);
			// Sets the length and writes the NUL (room must be there).
			void			_SetLength(int32 length);
			// Opens a gap of count bytes at position; false when memory runs out.
			bool			_OpenGap(int32 position, int32 count);
			int32			_FindFirst(const char* string, int32 length, int32 fromOffset,
								bool ignoreCase) const;
			int32			_FindLast(const char* string, int32 length, int32 beforeOffset,
								bool ignoreCase) const;
			BString&		_Replace(const char* replaceThis, const char* withThis,
								int32 maxReplaceCount, int32 fromOffset, bool ignoreCase);
			BString&		_ReplaceLast(const char* replaceThis, const char* withThis,
								bool ignoreCase);

			// While this is NULL, fLength must be 0, since String() then answers "".
			char*			fData;		// owned; NULL while nothing was ever stored
			int32			fLength;
			// The allocation is at least one byte larger than this, and fLength must not exceed
			// it: "Desk" needs fCapacity 4 and 5 bytes.
			int32			fCapacity;	// bytes usable for text, the NUL not counted
};

// A member operator takes no conversion on its left side, so "abc" < string needs a free function.
bool operator<(const char* a, const BString& b);
bool operator<=(const char* a, const BString& b);
bool operator==(const char* a, const BString& b);
bool operator>(const char* a, const BString& b);
bool operator>=(const char* a, const BString& b);
bool operator!=(const char* a, const BString& b);

int Compare(const BString& a, const BString& b);
int ICompare(const BString& a, const BString& b);
int Compare(const BString* a, const BString* b);
int ICompare(const BString* a, const BString* b);

#endif
