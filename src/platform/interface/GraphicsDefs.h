#ifndef _INTERFACE_GRAPHICS_DEFS_H
#define _INTERFACE_GRAPHICS_DEFS_H

#include <support/SupportDefs.h>

// A colour; alpha 255 is opaque.
struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r; green = g; blue = b; alpha = a;
		return *this;
	}
	bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue
			&& alpha == other.alpha;
	}
	bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	return rgb_color{ red, green, blue, alpha };
}

// An 8 x 8 pattern, one byte a row, the top bit the leftmost pixel: a set
// bit takes the high colour, a clear bit the low colour.
struct pattern {
	uint8 data[8];
};

extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

// The view colour that means "no fill" before a view draws, and the value a
// 32-bit bitmap's pixel holds where it is transparent.
extern const rgb_color B_TRANSPARENT_COLOR;
extern const rgb_color B_TRANSPARENT_32_BIT;
extern const uint8 B_TRANSPARENT_MAGIC_CMAP8;
extern const uint32 B_TRANSPARENT_MAGIC_RGBA32;

// The 256-entry system colour map of B_CMAP8 data; entry 255 is transparent.
struct color_map {
	int32 id;
	rgb_color color_list[256];
	uint8 inversion_map[256];
	uint8 index_map[32768];		// 15-bit colour (5 bits each, red highest) to index
};

// Screens: there is one, the main screen.
struct screen_id {
	int32 id;
};
extern const screen_id B_MAIN_SCREEN_ID;

// Pixel layouts. The 32-bit spaces hold blue, green, red, alpha bytes in
// memory order (0xAARRGGBB read as a little-endian uint32); B_RGB32 ignores
// alpha. Bitmaps support B_CMAP8, B_GRAY8, B_RGB32 and B_RGBA32.
enum color_space {
	B_NO_COLOR_SPACE	= 0x0000,
	B_RGB32				= 0x0008,
	B_RGBA32			= 0x2008,
	B_RGB24				= 0x0003,
	B_RGB16				= 0x0005,
	B_RGB15				= 0x0010,
	B_RGBA15			= 0x2010,
	B_CMAP8				= 0x0004,
	B_GRAY8				= 0x0002,
	B_GRAY1				= 0x0001,
	B_RGB32_BIG			= 0x1008,
	B_RGBA32_BIG		= 0x3008
};

// How a drawn pixel (source) combines with the one already there (destination).
enum drawing_mode {
	B_OP_COPY,			// the source replaces the destination
	B_OP_OVER,			// like copy, but the low colour of a pattern and transparent bitmap pixels are skipped
	B_OP_ERASE,			// where the pattern is high, the low colour is drawn
	B_OP_INVERT,		// where the pattern is high, the destination is inverted
	B_OP_ADD,			// channel sum, saturated
	B_OP_SUBTRACT,		// destination minus source, saturated
	B_OP_BLEND,			// the average of source and destination
	B_OP_MIN,			// the darker of the two
	B_OP_MAX,			// the lighter of the two
	B_OP_SELECT,		// destination pixels of the high colour become low, and the other way round
	B_OP_ALPHA			// the source composed over the destination by its alpha
};

// Where B_OP_ALPHA takes its alpha from, and how it composes.
enum source_alpha {
	B_PIXEL_ALPHA,		// each source pixel's alpha (the high colour's for shapes)
	B_CONSTANT_ALPHA	// the high colour's alpha for every pixel
};

enum alpha_function {
	B_ALPHA_OVERLAY,
	B_ALPHA_COMPOSITE
};

// Bytes a pixel chunk takes, the alignment of a row in bytes and the pixels a
// chunk holds; B_BAD_VALUE for an unknown space.
status_t get_pixel_size_for(color_space space, size_t* pixelChunk,
	size_t* rowAlignment, size_t* pixelsPerChunk);

#endif
