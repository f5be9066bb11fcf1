/*
 * Answers questions about the desktop: its single workspace, its colours, the modifier keys and
 * the double-click time. Colours come from a fixed table and can be shaded with tint_color, while
 * keys and click time come from BPrivate::Server.
 */
#include <interface/InterfaceDefs.h>

#include <server/Server.h>
#include <support/Errors.h>

#include <algorithm>

int32 count_workspaces()
{
	return 1;
}

int32 current_workspace()
{
	return 0;
}

void activate_workspace(int32 workspace)
{
	// There is one workspace, always active.
}

rgb_color ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
		case B_CONTROL_BACKGROUND_COLOR:
			return make_color(216, 216, 216);
		case B_WINDOW_TAB_COLOR:
			return make_color(255, 203, 0);
		case B_KEYBOARD_NAVIGATION_COLOR:
		case B_CONTROL_HIGHLIGHT_COLOR:
			return make_color(0, 0, 229);
		case B_DESKTOP_COLOR:
			return make_color(51, 102, 152);
		case B_MENU_SELECTION_BACKGROUND_COLOR:
			return make_color(115, 115, 115);
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
		case B_DOCUMENT_BACKGROUND_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_BORDER_COLOR:
			return make_color(96, 96, 96);
		case B_TOOL_TIP_BACKGROUND_COLOR:
			return make_color(255, 255, 225);
		case B_MENU_ITEM_TEXT_COLOR:
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_TOOL_TIP_TEXT_COLOR:
			return make_color(0, 0, 0);
	}
	return make_color(0, 0, 0);
}

// Scales each channel's distance to white or to black and keeps alpha. The panel grey 216 becomes
// 184 at tint 1.147 (216 * 0.853 = 184.2) and 231 at 0.59 (255 - 39 * 0.59 = 231.99), as the
// fraction is cut off.
rgb_color tint_color(rgb_color color, float tint)
{
	auto tinted = [tint](uint8 channel) -> uint8 {
		float value = tint < 1.0f
			? 255.0f - (255.0f - channel) * tint	// towards white
			: channel * (2.0f - tint);				// towards black
		// Tints below 0 or above 2 can leave the byte range, so the clamp must come before the
		// cast.
		return (uint8)std::clamp(value, 0.0f, 255.0f);
	};
	return make_color(tinted(color.red), tinted(color.green), tinted(color.blue), color.alpha);
}

uint32 modifiers()
{
	return BPrivate::Server::Default().Modifiers();
}

status_t get_click_speed(bigtime_t* speed)
{
	if (speed == NULL)
		return B_BAD_VALUE;
	*speed = BPrivate::Server::kClickSpeed;
	return B_OK;
}
