#ifndef _SERVER_TEST_INTERFACE_H
#define _SERVER_TEST_INTERFACE_H

#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Point.h>

#include <memory>

class BBitmap;
class BWindow;

namespace BPrivate {

class WindowLink;

// Drives the display server the way a user would, for window tests. It
// needs a running application on the server (the test main in
// tests/platform/interface/fixture/ gives one) and a shown window.
//
// Call these from the test's own thread, never from a looper: each waits
// for the server's main thread. Points are in the window's coordinates
// (its Bounds()); input takes the same road as native input, so a modal
// window blocks it.
//
// Input results: B_OK delivered to the window, B_NOT_ALLOWED kept from it
// by a modal window, B_BAD_VALUE when the window has no native window
// (never shown, or quit), B_NO_INIT without a server.
class TestInterface {
public:
	static	status_t		MouseDown(BWindow* window, BPoint where,
								uint32 buttons = B_PRIMARY_MOUSE_BUTTON, uint32 modifiers = 0);
	static	status_t		MouseUp(BWindow* window, BPoint where, uint32 modifiers = 0);
	static	status_t		MouseMoved(BWindow* window, BPoint where, uint32 buttons = 0);
	// Down and up at the same place.
	static	status_t		Click(BWindow* window, BPoint where,
								uint32 buttons = B_PRIMARY_MOUSE_BUTTON, uint32 modifiers = 0);
	// bytes as a B_KEY_DOWN carries them ("\n" is B_ENTER); key is the key number.
	static	status_t		KeyDown(BWindow* window, const char* bytes, uint32 modifiers = 0,
								int32 key = 0);
	static	status_t		KeyUp(BWindow* window, const char* bytes, uint32 modifiers = 0,
								int32 key = 0);
	// Down and up.
	static	status_t		TypeKey(BWindow* window, const char* bytes, uint32 modifiers = 0,
								int32 key = 0);

	// The user clicks the close box, or drags the window to a new size.
	static	status_t		CloseBox(BWindow* window);
	static	status_t		UserResize(BWindow* window, float width, float height);

	// Waits until the server has handled every request queued before the call.
	static	status_t		WaitForServer();
	// Waits until the window has handled every message queued before the
	// call (input included) and has run its update pass; B_TIMED_OUT.
	static	status_t		WaitForUpdate(BWindow* window, bigtime_t timeout = 5000000);

	// The window's image now, read with the window locked: a B_RGB32
	// bitmap of Bounds(); the caller owns it. NULL when the lock fails.
	static	BBitmap*		WindowImage(BWindow* window);
	// One pixel of the window's image (alpha 0 outside it).
	static	rgb_color		PixelAt(BWindow* window, BPoint where);
	// What the native window shows (the last presented image), or NULL.
	static	BBitmap*		PresentedImage(BWindow* window);
	// What the native window's backing store holds once the server has
	// painted what was presented, or NULL when it shows nothing.
	static	BBitmap*		ShownImage(BWindow* window);
	// Whether the server shows a native window for window now.
	static	bool			IsOnScreen(BWindow* window);

private:
	static	std::shared_ptr<WindowLink> _LinkOf(BWindow* window);
};

}	// namespace BPrivate

#endif
