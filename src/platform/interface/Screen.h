#ifndef _INTERFACE_SCREEN_H
#define _INTERFACE_SCREEN_H

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

class BWindow;

// The main screen (there is one). Its frame comes from the display server;
// with no display it is Qt's offscreen screen.
class BScreen {
public:
							BScreen(screen_id id = B_MAIN_SCREEN_ID);
							BScreen(BWindow* window);
							~BScreen();

			status_t		InitCheck() const;
			bool			IsValid() const;
			screen_id		ID() const;

			// (0, 0, width - 1, height - 1) of the screen, in pixels.
			BRect			Frame() const;
			color_space		ColorSpace() const;
			const color_map* ColorMap() const;
			uint8			IndexForColor(rgb_color color) const;
			uint8			IndexForColor(uint8 red, uint8 green, uint8 blue,
								uint8 alpha = 255) const;
			rgb_color		ColorForIndex(uint8 index) const;
			uint8			InvertIndex(uint8 index) const;
			rgb_color		DesktopColor() const;
			status_t		WaitForRetrace() const;

private:
			bool			fValid;
};

// The system colour map that B_CMAP8 indexes refer to.
const color_map* system_colors();

#endif
