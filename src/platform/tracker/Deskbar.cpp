/*
 * Answers item queries and changes by handing them to the one DeskbarShelf of the process. A
 * BDeskbar has no state of its own, so objects can be made and dropped freely and all see the same
 * items. Adding is the longer path: a live view or a program file is first turned into an archive
 * message, from which the shelf builds its own view.
 */
#include <tracker/Deskbar.h>

#include <cstdlib>
#include <cstring>

#include <app/Application.h>
#include <app/Message.h>
#include <interface/View.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <support/Errors.h>
#include <tracker/DeskbarShelf.h>

using BPrivate::DeskbarShelf;


BDeskbar::BDeskbar()
{
}


BDeskbar::~BDeskbar()
{
}


bool BDeskbar::IsRunning() const
{
	return be_app != NULL;
}


int32 BDeskbar::CountItems() const
{
	return DeskbarShelf::Default().CountItems();
}


bool BDeskbar::HasItem(int32 id) const
{
	return DeskbarShelf::Default().HasItem(id);
}


bool BDeskbar::HasItem(const char* name) const
{
	return DeskbarShelf::Default().HasItem(name);
}


status_t BDeskbar::GetItemInfo(int32 id, const char** name) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	// found ends with this call, so the name leaves as a strdup() copy; on a failed lookup *name
	// stays as it was.
	std::string found;
	status_t status = DeskbarShelf::Default().GetItemInfo(id, &found);
	if (status != B_OK)
		return status;
	*name = strdup(found.c_str());
	return *name != NULL ? B_OK : B_NO_MEMORY;
}


status_t BDeskbar::GetItemInfo(const char* name, int32* id) const
{
	return DeskbarShelf::Default().GetItemInfo(name, id);
}


status_t BDeskbar::AddItem(BView* view, int32* id)
{
	if (view == NULL)
		return B_BAD_VALUE;
	BMessage archive;
	// true archives the child views along with view.
	status_t status = view->Archive(&archive, true);
	if (status != B_OK)
		return status;
	return DeskbarShelf::Default().AddItem(&archive, id);
}


status_t BDeskbar::AddItem(entry_ref* addOn, int32* id)
{
	if (addOn == NULL)
		return B_BAD_VALUE;
	BFile file(addOn, B_READ_ONLY);
	// Whatever keeps the file from opening is answered as B_ENTRY_NOT_FOUND.
	if (file.InitCheck() != B_OK)
		return B_ENTRY_NOT_FOUND;
	BResources resources(&file);
	size_t size = 0;
	const void* data = resources.LoadResource(B_DESKBAR_ITEM_RESOURCE_TYPE,
		B_DESKBAR_ITEM_RESOURCE_NAME, &size);
	BMessage archive;
	if (data == NULL || archive.Unflatten((const char*)data) != B_OK)
		return B_BAD_VALUE;
	return DeskbarShelf::Default().AddItem(&archive, id);
}


status_t BDeskbar::RemoveItem(int32 id)
{
	return DeskbarShelf::Default().RemoveItem(id);
}


status_t BDeskbar::RemoveItem(const char* name)
{
	return DeskbarShelf::Default().RemoveItem(name);
}
