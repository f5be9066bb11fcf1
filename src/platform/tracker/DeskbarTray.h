#ifndef _TRACKER_DESKBAR_TRAY_H
#define _TRACKER_DESKBAR_TRAY_H

#include <memory>
#include <string>

#include <support/SupportDefs.h>

class BMessage;

namespace BPrivate {

// The Deskbar's items in the desktop's system tray, when it has one: each
// item an icon drawn from a copy of its view. Calls return at once; the
// icons are made and taken away on the display server's thread, and
// nothing happens where there is no tray (or no display server).
class DeskbarTray {
public:
	// What a copy of the view that archive makes draws; NULL without a
	// display server. Made before the item's own view, which stays alone.
	struct Picture;
	static	std::shared_ptr<Picture> Render(BMessage* archive);
	static	void			AddIcon(int32 id, const std::string& name,
								std::shared_ptr<Picture> picture);
	static	void			RemoveIcon(int32 id);
};

}	// namespace BPrivate

#endif
