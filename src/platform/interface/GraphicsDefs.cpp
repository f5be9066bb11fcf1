/*
 * Defines the shared patterns, transparent colours and main screen id, and tells how the pixels of
 * a colour space are packed in memory. The lookup keeps no state.
 */
#include <interface/GraphicsDefs.h>

#include <support/Errors.h>

const pattern B_SOLID_HIGH = { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } };
const pattern B_SOLID_LOW = { { 0, 0, 0, 0, 0, 0, 0, 0 } };
// 0xaa is 10101010 and 0x55 is 01010101, so each row is shifted one pixel against the last, which
// makes a checkerboard.
const pattern B_MIXED_COLORS = { { 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55 } };

const rgb_color B_TRANSPARENT_COLOR = { 0x77, 0x74, 0x77, 0x00 };
const rgb_color B_TRANSPARENT_32_BIT = { 0x77, 0x74, 0x77, 0x00 };
const uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
const uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;

const screen_id B_MAIN_SCREEN_ID = { 0 };

status_t get_pixel_size_for(color_space space, size_t* pixelChunk, size_t* rowAlignment,
	size_t* pixelsPerChunk)
{
	size_t chunk = 0;
	size_t perChunk = 1;
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			chunk = 4;
			break;
		case B_RGB24:
			chunk = 3;
			break;
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
			chunk = 2;
			break;
		case B_CMAP8:
		case B_GRAY8:
			chunk = 1;
			break;
		case B_GRAY1:
			chunk = 1;
			// Eight pixels share one byte, so 20 pixels take 3 chunks, padded to a row of 4 bytes.
			perChunk = 8;
			break;
		default:
			return B_BAD_VALUE;
	}
	if (pixelChunk != NULL)
		*pixelChunk = chunk;
	if (rowAlignment != NULL)
		*rowAlignment = 4;
	if (pixelsPerChunk != NULL)
		*pixelsPerChunk = perChunk;
	return B_OK;
}
