#ifndef _INTERFACE_FONT_H
#define _INTERFACE_FONT_H

#include <support/SupportDefs.h>

class BString;

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Which attributes BView::SetFont takes from the font it is given.
enum {
	B_FONT_FAMILY_AND_STYLE	= 0x00000001,
	B_FONT_SIZE				= 0x00000002,
	B_FONT_SHEAR			= 0x00000004,
	B_FONT_ROTATION			= 0x00000008,
	B_FONT_SPACING			= 0x00000010,
	B_FONT_ENCODING			= 0x00000020,
	B_FONT_FACE				= 0x00000040,
	B_FONT_FLAGS			= 0x00000080,
	B_FONT_ALL				= 0x000000FF
};

enum {
	B_ITALIC_FACE		= 0x0001,
	B_UNDERSCORE_FACE	= 0x0002,
	B_NEGATIVE_FACE		= 0x0004,
	B_OUTLINED_FACE		= 0x0008,
	B_STRIKEOUT_FACE	= 0x0010,
	B_BOLD_FACE			= 0x0020,
	B_REGULAR_FACE		= 0x0040
};

enum {
	B_CHAR_SPACING		= 0,
	B_STRING_SPACING	= 1,
	B_BITMAP_SPACING	= 2,
	B_FIXED_SPACING		= 3
};

enum {
	B_UNICODE_UTF8		= 0
};

enum {
	B_DISABLE_ANTIALIASING	= 0x00000001,
	B_FORCE_ANTIALIASING	= 0x00000002
};

// Where TruncateString cuts a text that is too wide.
enum {
	B_TRUNCATE_END			= 0,
	B_TRUNCATE_BEGINNING	= 1,
	B_TRUNCATE_MIDDLE		= 2,
	B_TRUNCATE_SMART		= 3
};

struct font_height {
	float ascent;
	float descent;
	float leading;
};

// A font: family, style and size in pixels, plus the platform's other
// attributes. Metrics come from the DejaVu faces through Qt, whose
// application must exist (BApplication makes it); without it they are 0.
class BFont {
public:
							BFont();
							BFont(const BFont& font);
							BFont(const BFont* font);
			BFont&			operator=(const BFont& font);
			bool			operator==(const BFont& font) const;
			bool			operator!=(const BFont& font) const;

			// B_NAME_NOT_FOUND when no such face is installed; the font is then unchanged.
			status_t		SetFamilyAndStyle(const font_family family, const font_style style);
			status_t		SetFamilyAndFace(const font_family family, uint16 face);
			void			GetFamilyAndStyle(font_family* family, font_style* style) const;

			void			SetSize(float size);
			float			Size() const;
			void			SetShear(float shear);
			float			Shear() const;
			void			SetRotation(float rotation);
			float			Rotation() const;
			void			SetSpacing(uint8 spacing);
			uint8			Spacing() const;
			void			SetEncoding(uint8 encoding);
			uint8			Encoding() const;
			// Changes the style to match face (bold, italic, regular).
			void			SetFace(uint16 face);
			uint16			Face() const;
			void			SetFlags(uint32 flags);
			uint32			Flags() const;

			float			StringWidth(const char* string) const;
			float			StringWidth(const char* string, int32 length) const;
			void			GetStringWidths(const char* stringArray[], const int32 lengthArray[],
								int32 numStrings, float widthArray[]) const;
			void			GetHeight(font_height* height) const;

			// Shortens inOut to fit width, putting "…" where text was cut.
			void			TruncateString(BString* inOut, uint32 mode, float width) const;

			void			PrintToStream() const;

private:
	friend class BView;
			font_family		fFamily;
			font_style		fStyle;
			float			fSize;
			float			fShear;
			float			fRotation;
			uint8			fSpacing;
			uint8			fEncoding;
			uint16			fFace;
			uint32			fFlags;
};

// The system fonts: DejaVu Sans 10, DejaVu Sans Bold 12, DejaVu Sans Mono 12.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

int32 count_font_families();
status_t get_font_family(int32 index, font_family* family, uint32* flags = NULL);
int32 count_font_styles(font_family family);
status_t get_font_style(font_family family, int32 index, font_style* style,
	uint32* flags = NULL);

#endif
