/*
 * Keeps the process's Deskbar items in a list, and their views in a hidden window with a thread of
 * its own. Adding builds a view from an archive, lists it under a fresh id, attaches it to the
 * window and then sets up its tray icon; removing goes from the list to the icon and then the
 * view. fLock guards the list, and it is released before the window is locked.
 */
#include <tracker/DeskbarShelf.h>

#include <algorithm>

#include <app/Application.h>
#include <app/Message.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <support/Archivable.h>
#include <support/Errors.h>
#include <tracker/DeskbarTray.h>

namespace BPrivate {

namespace {

const uint32 kMsgDeleteItem = 'dbDI';


// The hidden window the items' views live in. A view taken off the shelf
// is deleted by a message to the window, so that a view that asked for
// its own removal while handling a message is not deleted under itself.
class ShelfWindow : public BWindow {
public:
	ShelfWindow()
		:
		BWindow(BRect(0, 0, 255, 31), "Deskbar", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
				| B_NOT_RESIZABLE | B_AVOID_FOCUS)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kMsgDeleteItem) {
			BWindow::MessageReceived(message);
			return;
		}
		void* view = NULL;
		if (message->FindPointer("view", &view) == B_OK)
			delete static_cast<BView*>(view);
	}
};

}	// namespace


DeskbarShelf& DeskbarShelf::Default()
{
	static DeskbarShelf shelf;
	return shelf;
}


DeskbarShelf::DeskbarShelf()
	:
	fNextId(1)
{
}


int32 DeskbarShelf::CountItems()
{
	std::lock_guard<std::mutex> guard(fLock);
	_ForgetIfWindowGone();
	return (int32)fItems.size();
}


bool DeskbarShelf::HasItem(int32 id)
{
	std::lock_guard<std::mutex> guard(fLock);
	_ForgetIfWindowGone();
	for (const Item& item : fItems) {
		if (item.id == id)
			return true;
	}
	return false;
}


bool DeskbarShelf::HasItem(const char* name)
{
	if (name == NULL)
		return false;
	std::lock_guard<std::mutex> guard(fLock);
	_ForgetIfWindowGone();
	for (const Item& item : fItems) {
		if (item.name == name)
			return true;
	}
	return false;
}


status_t DeskbarShelf::GetItemInfo(int32 id, std::string* name)
{
	std::lock_guard<std::mutex> guard(fLock);
	_ForgetIfWindowGone();
	for (const Item& item : fItems) {
		if (item.id == id) {
			*name = item.name;
			return B_OK;
		}
	}
	return B_BAD_INDEX;
}


status_t DeskbarShelf::GetItemInfo(const char* name, int32* id)
{
	if (name == NULL || id == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	_ForgetIfWindowGone();
	for (const Item& item : fItems) {
		if (item.name == name) {
			*id = item.id;
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}


status_t DeskbarShelf::AddItem(BMessage* archive, int32* id)
{
	if (archive == NULL)
		return B_BAD_VALUE;
	// Takes fLock itself, and std::mutex is not recursive, so the lock must not be held here.
	status_t status = _EnsureWindow();
	if (status != B_OK)
		return status;

	std::shared_ptr<DeskbarTray::Picture> picture = DeskbarTray::Render(archive);
	BArchivable* object = instantiate_object(archive);
	BView* view = dynamic_cast<BView*>(object);
	// An archive may name a class that is no view; its object is dropped.
	if (view == NULL) {
		delete object;
		return B_ERROR;
	}
	std::string name = view->Name() != NULL ? view->Name() : "";

	Item item{ 0, name, view };
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Check and insertion share one hold of fLock, or two threads could both add the same
		// name. The id is taken after the check, so a refused name uses none up.
		for (const Item& other : fItems) {
			if (other.name == name) {
				delete view;
				return B_NAME_IN_USE;
			}
		}
		item.id = fNextId++;
		fItems.push_back(item);
	}

	if (!fWindow.LockTarget()) {
		std::lock_guard<std::mutex> guard(fLock);
		// Undoes the listing by id, since other threads may have changed the list meanwhile and
		// the item need not be last.
		std::erase_if(fItems, [&item](const Item& other) { return other.id == item.id; });
		delete view;
		return B_NO_INIT;
	}
	BLooper* looper = NULL;
	fWindow.Target(&looper);
	// From here on the window owns the view. The cast holds because fWindow is only ever set to a
	// ShelfWindow.
	static_cast<BWindow*>(looper)->AddChild(view);
	looper->Unlock();

	DeskbarTray::AddIcon(item.id, name, picture);
	if (id != NULL)
		*id = item.id;
	return B_OK;
}


status_t DeskbarShelf::RemoveItem(int32 id)
{
	Item removed;
	{
		std::lock_guard<std::mutex> guard(fLock);
		_ForgetIfWindowGone();
		auto found = std::find_if(fItems.begin(), fItems.end(),
			[id](const Item& item) { return item.id == id; });
		if (found == fItems.end())
			return B_BAD_INDEX;
		// Copied before erase(), which ends the element. Because it leaves the list under fLock, a
		// second removal of the same id finds nothing, and the view is deleted once.
		removed = *found;
		fItems.erase(found);
	}
	return _Remove(removed);
}


status_t DeskbarShelf::RemoveItem(const char* name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	Item removed;
	{
		std::lock_guard<std::mutex> guard(fLock);
		_ForgetIfWindowGone();
		auto found = std::find_if(fItems.begin(), fItems.end(),
			[name](const Item& item) { return item.name == name; });
		if (found == fItems.end())
			return B_NAME_NOT_FOUND;
		removed = *found;
		fItems.erase(found);
	}
	return _Remove(removed);
}


void DeskbarShelf::_ForgetIfWindowGone()
{
	if (fItems.empty() || fWindow.IsValid())
		return;
	// The views went with their window, so only the icons, which it does not hold, are taken down
	// one by one.
	for (const Item& item : fItems)
		DeskbarTray::RemoveIcon(item.id);
	fItems.clear();
}


status_t DeskbarShelf::_EnsureWindow()
{
	// Held over test and creation, so that two threads cannot each make a window.
	std::lock_guard<std::mutex> guard(fLock);
	if (fWindow.IsValid())
		return B_OK;
	if (be_app == NULL)
		return B_NO_INIT;
	ShelfWindow* window = new ShelfWindow;
	// The Deskbar is not one of the program's windows: a program that
	// quits all of its windows still takes its item out itself.
	be_app->_DisownWindow(window);
	fWindow = BMessenger(window);
	// Its thread runs although it is never shown: the items handle their
	// messages there.
	window->Run();
	return B_OK;
}


status_t DeskbarShelf::_Remove(const Item& item)
{
	DeskbarTray::RemoveIcon(item.id);
	if (!fWindow.LockTarget())
		return B_OK;
	BLooper* looper = NULL;
	fWindow.Target(&looper);
	BWindow* window = static_cast<BWindow*>(looper);
	window->RemoveChild(item.view);
	BMessage message(kMsgDeleteItem);
	message.AddPointer("view", item.view);
	// The window is still locked, so its thread cannot take this message before Unlock(). When an
	// item removes itself from that thread, the message waits until the current one is done.
	window->PostMessage(&message);
	window->Unlock();
	return B_OK;
}

}	// namespace BPrivate
