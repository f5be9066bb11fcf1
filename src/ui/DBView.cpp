#include "DBView.h"

#include <cstring>

#include <app/Application.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <storage/Entry.h>
#include <support/Archivable.h>
#include <tracker/Deskbar.h>


const char* kDeskbarItemName = "DBView";

namespace {

const char* kSignature = "application/x-vnd.kp-Vesperin";
const uint32 kMsgAddRemove = 'adRm';

}	// namespace

B_REGISTER_ARCHIVABLE(DBView);


DBView::DBView()
	:
	BView(BRect(0, 0, 15, 15), kDeskbarItemName, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	SetViewColor(1, 1, 1);
}


// The archive's fields are not read: every item looks the same.
DBView::DBView(BMessage* archive)
	:
	DBView()
{
}


DBView::~DBView()
{
}


BArchivable*
DBView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "DBView"))
		return NULL;
	return new DBView(archive);
}


status_t
DBView::Archive(BMessage* data, bool deep) const
{
	BView::Archive(data, deep);
	data->AddString("class", "DBView");
	data->AddString("add_on", kSignature);
	return B_OK;
}


// Inside the program this takes the item out. The platform's Deskbar lives
// in the program's own process, so there the view runs under the program's
// signature too and 'adRm' removes the item as well: the add it would ask
// for inside a Deskbar of its own cannot happen here.
void
DBView::MessageReceived(BMessage* message)
{
	if (message->what == kMsgAddRemove) {
		DeskbarAddRemove(!RunningInDeskbar());
		return;
	}
	BView::MessageReceived(message);
}


void
DBView::AttachedToWindow()
{
}


BHandler*
DBView::RecipientHandler() const
{
	return const_cast<DBView*>(this);
}


void
DBView::DeskbarAddRemove(bool add)
{
	BDeskbar deskbar;
	bool present = deskbar.HasItem(kDeskbarItemName);
	// From the program itself the requested change is always made.
	if (RunningInDeskbar())
		present = !add;

	if (add && !present) {
		entry_ref ref;
		int32 id;
		be_roster->FindApp(kSignature, &ref);
		deskbar.AddItem(&ref, &id);
	} else if (!add && present)
		deskbar.RemoveItem(kDeskbarItemName);
}


bool
DBView::RunningInDeskbar()
{
	app_info info;
	return be_app != NULL && be_app->GetAppInfo(&info) == B_OK
		&& strcmp(info.signature, kSignature) == 0;
}
