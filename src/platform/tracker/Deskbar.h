#ifndef _TRACKER_DESKBAR_H
#define _TRACKER_DESKBAR_H

#include <support/SupportDefs.h>

class BView;
struct entry_ref;

// A program's Deskbar item: the archive of its replicant view, as a
// flattened message in the program's resource of this type and name.
enum { B_DESKBAR_ITEM_RESOURCE_TYPE = 'ARCV' };
#define B_DESKBAR_ITEM_RESOURCE_NAME "DeskbarItem"

// A connection to the Deskbar, the desktop's shelf of small replicant
// views. The shelf lives in this process: its items are views made from
// archives, living in a window of their own that is never shown, so each
// item handles its messages on that window's thread. Where the desktop
// offers a system tray, every item also stands there as an icon drawn from
// its view; without one the shelf works all the same.
//
// Items are known by an id (from 1 on, never reused) and by their view's
// name; names are unique on the shelf.
class BDeskbar {
public:
							BDeskbar();
							~BDeskbar();

	// The shelf is always there while an application runs.
			bool			IsRunning() const;

			int32			CountItems() const;
			bool			HasItem(int32 id) const;
			bool			HasItem(const char* name) const;
	// *name is a copy for the caller to free().
			status_t		GetItemInfo(int32 id, const char** name) const;
			status_t		GetItemInfo(const char* name, int32* id) const;

	// Puts a copy of view, made from its archive (deep), on the shelf; the
	// caller keeps view. B_NAME_IN_USE when an item has its name already,
	// B_ERROR when the archive makes no view, B_NO_INIT without a running
	// application.
			status_t		AddItem(BView* view, int32* id = NULL);
	// Makes the item from the Deskbar item archive in the resources of the
	// program file addOn (B_DESKBAR_ITEM_RESOURCE_NAME), through the
	// instantiation function its "class" names. B_ENTRY_NOT_FOUND when the
	// file is missing, B_BAD_VALUE when it carries no item.
			status_t		AddItem(entry_ref* addOn, int32* id = NULL);

	// The item is taken off the shelf and deleted (after the message its
	// view may be handling just now). B_NAME_NOT_FOUND / B_BAD_INDEX when
	// there is no such item.
			status_t		RemoveItem(int32 id);
			status_t		RemoveItem(const char* name);
};

#endif
