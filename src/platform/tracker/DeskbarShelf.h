#ifndef _TRACKER_DESKBAR_SHELF_H
#define _TRACKER_DESKBAR_SHELF_H

#include <mutex>
#include <string>
#include <vector>

#include <app/Messenger.h>
#include <support/SupportDefs.h>

class BMessage;
class BView;

namespace BPrivate {

// The process's Deskbar: its items and the hidden window that holds their
// views, and their icons in the desktop's system tray when there is one.
//
// Locks: the shelf's mutex is never held while the shelf window is locked
// by this code, since an item's view may call the Deskbar from the
// window's own thread, with that window locked.
class DeskbarShelf {
public:
	static	DeskbarShelf&	Default();

			int32			CountItems();
			bool			HasItem(int32 id);
			bool			HasItem(const char* name);
			status_t		GetItemInfo(int32 id, std::string* name);
			status_t		GetItemInfo(const char* name, int32* id);

	// Makes the item's view from archive and shelves it.
			status_t		AddItem(BMessage* archive, int32* id);
			status_t		RemoveItem(int32 id);
			status_t		RemoveItem(const char* name);

private:
	struct Item {
		int32			id;
		std::string		name;
		BView*			view;		// owned by the shelf window
	};

							DeskbarShelf();

	// With fLock held: forgets everything when the shelf window is gone
	// (an application's quit closes all its windows).
			void			_ForgetIfWindowGone();
			status_t		_EnsureWindow();
			status_t		_Remove(const Item& item);

	std::mutex				fLock;
	std::vector<Item>		fItems;
	BMessenger				fWindow;
	int32					fNextId;
};

}	// namespace BPrivate

#endif
