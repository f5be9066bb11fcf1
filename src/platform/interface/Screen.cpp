/*
 * Describes the single main screen and builds the 256-entry colour map behind its 8-bit colours.
 * The map is built once, on the first call of system_colors(), and shared by every BScreen; colour
 * lookups try an exact entry before the precomputed 15-bit table. A BScreen itself holds only
 * whether its id was valid, which decides what InitCheck, Frame and ColorSpace answer.
 */
#include <interface/Screen.h>

#include <interface/Window.h>
#include <server/Server.h>
#include <support/Errors.h>

#include <climits>
#include <mutex>

namespace {

// Our own map: a 32-step grey ramp, a 6 x 6 x 6 colour cube, the greys the
// grey look draws with, and the transparent entry 255.
const uint8 kLookGreys[] = { 216, 184, 150, 190, 120, 96, 128 };

// The squared distance is enough for comparing, and at most 3 * 255 * 255 = 195,075; alpha plays
// no part.
int32 Distance(rgb_color a, rgb_color b)
{
	int32 red = a.red - b.red;
	int32 green = a.green - b.green;
	int32 blue = a.blue - b.blue;
	return red * red + green * green + blue * blue;
}

// Ties go to the lowest index because only a strictly smaller distance replaces the best. Entry
// 255, the transparent one, is left out of the search.
uint8 NearestIndex(const color_map& map, rgb_color color)
{
	int32 best = 0;
	int32 bestDistance = INT_MAX;
	for (int32 index = 0; index < 255; index++) {
		int32 distance = Distance(map.color_list[index], color);
		if (distance < bestDistance) {
			best = index;
			bestDistance = distance;
			if (distance == 0)
				break;
		}
	}
	return (uint8)best;
}

// What NearestIndex answers for our map, looking at 40 entries instead of
// 255: the cube's steps are 51 apart, so a channel's nearest step is never
// a tie, and of the cube only the point nearest the colour can be nearest.
// The 32,768 colours of the index map took most of a window's first pass.
const int32 kRampSize = 32;
// The ramp takes entries 0 to 31, the cube 32 to 247 and the look greys 248 to 254;
// BuildSystemColors must fill them in this order.
const int32 kCubeStart = kRampSize;
const int32 kLooksStart = kCubeStart + 6 * 6 * 6;

uint8 NearestInSystemColors(const color_map& map, rgb_color color)
{
	// Rounds to the nearest multiple of 51: 25 gives step 0 and 26 gives step 1. Colour (255, 0,
	// 60) has steps 5, 0 and 1, so its cube entry is 32 + 180 + 0 + 1 = 213.
	auto step = [](uint8 value) { return (value + 25) / 51; };
	int32 cube = kCubeStart + step(color.red) * 36 + step(color.green) * 6 + step(color.blue);
	int32 best = 0;
	int32 bestDistance = INT_MAX;
	auto consider = [&](int32 index) {
		int32 distance = Distance(map.color_list[index], color);
		if (distance < bestDistance) {
			best = index;
			bestDistance = distance;
		}
	};
	// Candidates are taken in rising index order, so that ties fall to the same entry as in
	// NearestIndex.
	for (int32 index = 0; index < kRampSize; index++)
		consider(index);
	consider(cube);
	for (int32 index = kLooksStart; index < kLooksStart + (int32)sizeof(kLookGreys); index++)
		consider(index);
	return (uint8)best;
}

color_map* BuildSystemColors()
{
	// Static storage lets the returned pointer stay valid after the function ends.
	static color_map map;
	map.id = 1;
	int32 index = 0;
	for (int32 step = 0; step < kRampSize; step++, index++) {
		// The 15 rounds to nearest: step 1 gives 270 / 31 = 8, and step 31 gives 255.
		uint8 value = (uint8)((step * 255 + 15) / (kRampSize - 1));
		map.color_list[index] = make_color(value, value, value);
	}
	for (int32 red = 0; red < 6; red++) {
		for (int32 green = 0; green < 6; green++) {
			for (int32 blue = 0; blue < 6; blue++, index++)
				map.color_list[index] = make_color(red * 51, green * 51, blue * 51);
		}
	}
	for (uint8 grey : kLookGreys)
		map.color_list[index++] = make_color(grey, grey, grey);
	map.color_list[255] = B_TRANSPARENT_COLOR;

	// The searches below read color_list, so the whole palette must be in place by now. Entry 0,
	// black, inverts to white at entry 31.
	for (int32 i = 0; i < 255; i++) {
		rgb_color color = map.color_list[i];
		map.inversion_map[i] = NearestIndex(map,
			make_color(255 - color.red, 255 - color.green, 255 - color.blue));
	}
	map.inversion_map[255] = 255;
	for (int32 value = 0; value < 32768; value++) {
		// Copies the top bits into the low ones so that 5 bits span the full range: 31 becomes
		// 255, and 16 becomes 128 + 4 = 132.
		auto expand = [](int32 bits) { return (uint8)((bits << 3) | (bits >> 2)); };
		map.index_map[value] = NearestInSystemColors(map, make_color(expand((value >> 10) & 31),
			expand((value >> 5) & 31), expand(value & 31)));
	}
	return &map;
}

}	// namespace

const color_map* system_colors()
{
	// Initialising a local static runs once even when several threads arrive together; the others
	// wait for the finished map.
	static const color_map* map = BuildSystemColors();
	return map;
}

BScreen::BScreen(screen_id id)
	: fValid(id.id == B_MAIN_SCREEN_ID.id)
{
}

// With only one screen, the window makes no difference to the result.
BScreen::BScreen(BWindow* window)
	: fValid(true)
{
}

BScreen::~BScreen() = default;

status_t BScreen::InitCheck() const
{
	return fValid ? B_OK : B_ERROR;
}

bool BScreen::IsValid() const
{
	return fValid;
}

screen_id BScreen::ID() const
{
	return B_MAIN_SCREEN_ID;
}

BRect BScreen::Frame() const
{
	if (!fValid)
		return BRect();
	return BPrivate::Server::Default().ScreenFrame();
}

color_space BScreen::ColorSpace() const
{
	return fValid ? B_RGB32 : B_NO_COLOR_SPACE;
}

const color_map* BScreen::ColorMap() const
{
	return system_colors();
}

uint8 BScreen::IndexForColor(rgb_color color) const
{
	// Alpha is a plain cutoff: 127 gives the transparent index, while from 128 up only red, green
	// and blue count.
	if (color.alpha < 128)
		return B_TRANSPARENT_MAGIC_CMAP8;
	const color_map* map = system_colors();
	// The table below keeps 5 bits a channel and would lose exact entries: grey 216 would widen to
	// 222 and land on ramp entry 27, not on its own entry 248.
	for (int32 index = 0; index < 255; index++) {
		rgb_color entry = map->color_list[index];
		if (entry.red == color.red && entry.green == color.green && entry.blue == color.blue)
			return (uint8)index;
	}
	return map->index_map[((color.red >> 3) << 10) | ((color.green >> 3) << 5)
		| (color.blue >> 3)];
}

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) const
{
	return IndexForColor(make_color(red, green, blue, alpha));
}

rgb_color BScreen::ColorForIndex(uint8 index) const
{
	return system_colors()->color_list[index];
}

uint8 BScreen::InvertIndex(uint8 index) const
{
	return system_colors()->inversion_map[index];
}

rgb_color BScreen::DesktopColor() const
{
	return ui_color(B_DESKTOP_COLOR);
}

status_t BScreen::WaitForRetrace() const
{
	// Fails at once, without waiting, so a caller cannot pace its drawing with it.
	return B_ERROR;
}
