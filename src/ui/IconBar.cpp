/*
 * Paints a raised bar and adds views to it from left to right. Button icons go from the
 * application's resources into a new BBitmap and through _AddIconButton into an IconButton; _Place
 * then lists the view, adds it to the tree and moves it to its spot. Placing, indexes and removal
 * share fChildren, while lookup by name searches the view tree instead.
 */
#include "IconBar.h"

#include <cstring>

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <storage/Resources.h>
#include <support/DataIO.h>
#include <ui/IconButton.h>


namespace {

const float kGap = 5.0f;
const rgb_color kBarGrey = { 216, 216, 216, 255 };
const rgb_color kLitEdge = { 255, 255, 255, 255 };
const rgb_color kShadedEdge = { 150, 150, 150, 255 };

const type_code kLargeIconType = 'ICON';
const type_code kSmallIconType = 'MICN';
const type_code kArchivedBitmapType = 'MSGG';

BRect IconRect(bool small)
{
	return small ? BRect(0, 0, 15, 15) : BRect(0, 0, 31, 31);
}

BRect ButtonFrame(bool small)
{
	return small ? BRect(0, 0, 24, 22) : BRect(0, 0, 38, 38);
}

// A missing resource leaves the bitmap as it is made: fully transparent.
BBitmap* IconFrom(const void* data, size_t size, bool small)
{
	BBitmap* icon = new BBitmap(IconRect(small), B_CMAP8);
	// SetBits copies the bytes, so the bitmap does not depend on data, which stays with the
	// application's BResources.
	if (data != NULL)
		icon->SetBits(data, (int32)size, 0, B_CMAP8);
	return icon;
}

}	// namespace


IconBar::IconBar(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	SetViewColor(kBarGrey);
}


IconBar::~IconBar()
{
}


void
IconBar::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	float r = bounds.right;
	float b = bounds.bottom;

	SetHighColor(kLitEdge);
	// The white lines stop one pixel short, so the top right and bottom left corners belong to the
	// shaded edge.
	StrokeLine(BPoint(0, 0), BPoint(r - 1, 0));
	StrokeLine(BPoint(0, 1), BPoint(0, b - 1));

	SetHighColor(kShadedEdge);
	StrokeLine(BPoint(r, 0), BPoint(r, b));
	StrokeLine(BPoint(0, b), BPoint(r, b));

	SetHighColor(kBarGrey);
	FillRect(bounds.InsetByCopy(1, 1));
}


void
IconBar::FrameResized(float width, float height)
{
	// When the bar grows from 300 to 350, its old shaded line at x = 300 lies inside the new fill
	// and is painted over.
	Draw(Bounds());
}


int32
IconBar::AddButton(int32 resourceId, const char* viewName, BMessage* message,
	uint32 resizingMode, bool small)
{
	size_t size = 0;
	const void* data = BApplication::AppResources()->LoadResource(
		small ? kSmallIconType : kLargeIconType, resourceId, &size);
	return _AddIconButton(IconFrom(data, size, small), ButtonFrame(small), viewName, message,
		resizingMode);
}


int32
IconBar::AddButton(const char* resourceName, const char* viewName, BMessage* message,
	uint32 resizingMode, bool small)
{
	size_t size = 0;
	const void* data = resourceName != NULL
		? BApplication::AppResources()->LoadResource(
			small ? kSmallIconType : kLargeIconType, resourceName, &size)
		: NULL;
	return _AddIconButton(IconFrom(data, size, small), ButtonFrame(small), viewName, message,
		resizingMode);
}


int32
IconBar::AddButtonMSGG(const char* resourceName, const char* viewName, BMessage* message,
	uint32 resizingMode)
{
	BBitmap* icon = NULL;
	BRect frame(0, 0, -1, -1);

	size_t size = 0;
	const void* data = resourceName != NULL
		? BApplication::AppResources()->LoadResource(kArchivedBitmapType, resourceName, &size)
		: NULL;
	if (data != NULL) {
		// Read within the resource's size: its bytes come from outside.
		BMemoryIO stream(data, size);
		BMessage archive;
		if (archive.Unflatten(&stream) == B_OK) {
			BArchivable* object = BBitmap::Instantiate(&archive);
			// The archive may hold another class; the cast then gives NULL and the object is
			// deleted here.
			icon = dynamic_cast<BBitmap*>(object);
			if (icon == NULL)
				delete object;
			else if (!icon->IsValid()) {
				delete icon;
				icon = NULL;
			}
		}
	}
	// Bounds of 0 to 31 become -3 to 34, which is 38 pixels a side; _Place later moves the origin.
	if (icon != NULL)
		frame = icon->Bounds().InsetByCopy(-3, -3);

	return _AddIconButton(icon, frame, viewName, message, resizingMode);
}


void
IconBar::AddChildView(BView* view)
{
	if (view == NULL)
		return;
	_Place(view);
}


BView*
IconBar::ChildViewAt(const char* name)
{
	return FindView(name);
}


BView*
IconBar::ChildViewAt(int32 index)
{
	return (BView*)fChildren.ItemAt(index);
}


BView*
IconBar::RemoveChildView(const char* name)
{
	if (name == NULL)
		return NULL;

	for (int32 index = 0; index < fChildren.CountItems(); index++) {
		BView* view = (BView*)fChildren.ItemAt(index);
		if (view->Name() == NULL || std::strcmp(view->Name(), name) != 0)
			continue;
		fChildren.RemoveItem(index);
		view->RemoveSelf();
		return view;
	}
	return NULL;
}


int32
IconBar::_AddIconButton(BBitmap* icon, BRect frame, const char* viewName, BMessage* message,
	uint32 resizingMode)
{
	IconButton* button = new IconButton(frame, viewName, icon, message, resizingMode,
		B_WILL_DRAW | B_NAVIGABLE);
	_Place(button);
	// _Place appends, so the new button is last. The index holds until a view listed before it is
	// removed.
	return fChildren.CountItems() - 1;
}


void
IconBar::_Place(BView* view)
{
	// With small buttons, whose bounds are 24 wide, x is 5 for the first, 5 + 24 + 5 = 34 for the
	// second and 63 for the third.
	float x = kGap;
	for (int32 index = 0; index < fChildren.CountItems(); index++) {
		BRect bounds = ((BView*)fChildren.ItemAt(index))->Bounds();
		x += bounds.right - bounds.left + kGap;
	}

	// Listed only after the sum, or the view's own width would push it right.
	fChildren.AddItem(view);
	AddChild(view);

	BRect bar = Bounds();
	BRect child = view->Bounds();
	// A bar 30 high and a button 22 high give y = 4.
	float y = ((bar.bottom - bar.top) - (child.bottom - child.top)) * 0.5f;
	view->MoveTo(x, y);
}
