/*
 * Paints a label and leaves the box beside it, with its text and the opening of the menu, to a
 * one-item menu bar held as a child view. The menu hangs from that single item, which deletes it
 * in its own destructor. Attaching to a window, resizing and moving the divider all go through one
 * placing step that moves the bar, measures it and centres it. The enabled state is held by both
 * the view and the bar, and SetEnabled changes the two together.
 */
#include <interface/MenuField.h>

#include <interface/ControlLook.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>

#include <algorithm>
#include <cmath>

namespace {

// Room for the pop-up mark right of the label.
const float kMarkRoom = 14;

// The field part of a menu field: a bar with one item, drawn as a raised
// box with a pop-up mark, whose menu opens with the marked item over it.
class MenuFieldBar : public BMenuBar {
public:
	MenuFieldBar(BRect frame, BMenu* menu)
		:
		BMenuBar(frame, "_mc_mb_", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true)
	{
		SetBorder(B_BORDER_CONTENTS);
		AddItem(new BMenuItem(menu));
	}

	void Draw(BRect updateRect) override
	{
		BRect bounds = Bounds();
		ControlLook::DrawOutline(this, bounds, ControlLook::ShadowColor());
		ControlLook::DrawRaisedBevel(this, bounds.InsetByCopy(1, 1));
		BMenuBar::Draw(updateRect);

		// The mark: a small triangle pointing down.
		PushState();
		SetHighColor(ControlLook::TextColor());
		// In a bar 100 wide and 20 high, middle is 10 and right is 95, so the mark spans x 89 to
		// 95, inside the strip from 84 to 98 that ItemsFrame leaves free.
		float middle = std::floor((bounds.top + bounds.bottom) / 2);
		float right = bounds.right - 5;
		FillTriangle(BPoint(right - 6, middle - 2), BPoint(right, middle - 2),
			BPoint(right - 3, middle + 1));
		PopState();
	}

	// As wide as the label needs, but never past the field's right edge.
	void GetPreferredSize(float* width, float* height) override
	{
		BMenuBar::GetPreferredSize(width, height);
		// The limit counts from the bar's present left edge: in a view 200 wide with the bar at
		// 80, a wish for 150 becomes 120.
		if (width != NULL && Parent() != NULL)
			*width = std::min(*width, Parent()->Bounds().right - Frame().left);
	}

protected:
	BRect ItemsFrame() const override
	{
		BRect frame = Bounds().InsetByCopy(2, 2);
		frame.right -= kMarkRoom;
		return frame;
	}

	// The marked item (else the first) lies over the field.
	BPoint SubmenuLocation(int32 index, float width, float height) const override
	{
		BMenu* menu = ItemAt(index)->Submenu();
		BMenuItem* marked = menu->FindMarked();
		if (marked == NULL)
			marked = menu->ItemAt(0);
		float top = 0;
		if (marked != NULL) {
			// The size is not wanted here; an item's frame only holds once its menu has been laid
			// out.
			menu->GetPreferredSize(NULL, NULL);
			top = marked->Frame().top;
		}
		BPoint where = ConvertToScreen(Bounds().LeftTop());
		// With the bar at screen y 300 and the item 40 down in its menu, the menu opens at 261.
		return BPoint(where.x, where.y + 1 - top);
	}
};

}	// namespace


BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fLabel(label != NULL ? label : ""),
	fHasLabel(label != NULL),
	fMenu(menu),
	fMenuBar(NULL),
	fAlign(B_ALIGN_LEFT),
	fDivider(std::floor(frame.Width() / 2)),
	fEnabled(true),
	fWantsNavigation(false)
{
	fMenuBar = new MenuFieldBar(BRect(fDivider, 0, frame.Width(), frame.Height()), menu);
	AddChild(fMenuBar);
}


BMenuField::~BMenuField()
{
}


void BMenuField::AttachedToWindow()
{
	if (BView* parent = Parent()) {
		SetViewColor(parent->ViewColor());
		SetLowColor(parent->ViewColor());
	}
	_PlaceBar();
	BView::AttachedToWindow();
}


void BMenuField::Draw(BRect updateRect)
{
	// A divider at 0 gives a right edge of -1, an invalid rectangle, so no label is drawn.
	BRect labelFrame(Bounds().left, Bounds().top, fDivider - 1, Bounds().bottom);
	if (fHasLabel && !fLabel.empty() && labelFrame.IsValid()) {
		BRect text = ControlLook::DrawLabel(this, fLabel.c_str(), labelFrame, fAlign);
		if (IsFocus() && fEnabled)
			ControlLook::DrawFocusMark(this, text);
	}
	if (!fEnabled)
		ControlLook::WashOut(this, labelFrame);
}


void BMenuField::MouseDown(BPoint where)
{
	// The field part is the bar's; a click on the label only takes the focus.
	if (fEnabled && (Flags() & B_NAVIGABLE))
		MakeFocus(true);
}


void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	bool opens = numBytes == 1
		&& (bytes[0] == B_SPACE || bytes[0] == B_ENTER || bytes[0] == B_DOWN_ARROW);
	if (!opens || !fEnabled) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	fMenuBar->StartMenu(0, true);
}


void BMenuField::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	Invalidate();
}


void BMenuField::FrameResized(float width, float height)
{
	_PlaceBar();
}


void BMenuField::GetPreferredSize(float* width, float* height)
{
	float barWidth = 0;
	float barHeight = 0;
	// The qualified call bypasses MenuFieldBar's override, whose limit would tie the preferred
	// width to the view's present width.
	fMenuBar->BMenuBar::GetPreferredSize(&barWidth, &barHeight);
	if (width != NULL)
		*width = fDivider + barWidth;
	if (height != NULL)
		*height = barHeight;
}


BMenu* BMenuField::Menu() const
{
	return fMenu;
}


BMenuBar* BMenuField::MenuBar() const
{
	return fMenuBar;
}


void BMenuField::SetLabel(const char* label)
{
	// NULL and "" draw alike, but Label() returns NULL only for the first.
	fHasLabel = label != NULL;
	fLabel = label != NULL ? label : "";
	Invalidate();
}


const char* BMenuField::Label() const
{
	return fHasLabel ? fLabel.c_str() : NULL;
}


void BMenuField::SetEnabled(bool enabled)
{
	// This return also protects fWantsNavigation: disabling twice would otherwise read the flag
	// after it was cleared, and enabling could not give it back.
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	fMenuBar->SetEnabled(enabled);
	// Tab passes over a disabled field.
	if (!enabled) {
		fWantsNavigation = (Flags() & B_NAVIGABLE) != 0;
		SetFlags(Flags() & ~B_NAVIGABLE);
		if (IsFocus())
			MakeFocus(false);
	} else if (fWantsNavigation) {
		SetFlags(Flags() | B_NAVIGABLE);
	}
	Invalidate();
}


bool BMenuField::IsEnabled() const
{
	return fEnabled;
}


void BMenuField::SetAlignment(alignment label)
{
	fAlign = label;
	Invalidate();
}


alignment BMenuField::Alignment() const
{
	return fAlign;
}


void BMenuField::SetDivider(float divider)
{
	fDivider = std::floor(divider);
	_PlaceBar();
	Invalidate();
}


float BMenuField::Divider() const
{
	return fDivider;
}


void BMenuField::_PlaceBar()
{
	float width = 0;
	float height = 0;
	// The move comes before the measuring because the bar's width limit depends on its left edge.
	fMenuBar->MoveTo(fDivider, fMenuBar->Frame().top);
	fMenuBar->GetPreferredSize(&width, &height);
	// A bar 20 high in a view 30 high gets top 5; a bar taller than the view stays at 0.
	float top = std::max(0.0f, std::floor((Bounds().Height() - height) / 2));
	fMenuBar->MoveTo(fDivider, top);
	// A divider beyond the view's right edge makes the measured width negative, hence the limit at
	// zero.
	fMenuBar->ResizeTo(std::max(width, 0.0f), height);
}
