/*
 * Keeps a tree of views, ties it to a window and draws into that window's image. A frame is in the
 * parent's coordinates, while a view's own coordinates shift with its scroll offset;
 * _OriginInWindow adds both up the tree to place a point in the window. Changes of frame,
 * scrolling, tree or visibility call the window's _LayoutChanged and invalidate the pixels
 * concerned, and _VisibleRegion stays cached while the window's layout generation is the same.
 * Drawing calls set up a Canvas with _PrepareCanvas, stop if that returns false, and otherwise end
 * with _FinishCanvas, which reports the pixels touched.
 */
#include <interface/View.h>

#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Canvas.h>
#include <interface/FontData.h>
#include <interface/Polygon.h>
#include <interface/RegionData.h>
#include <interface/ScrollBar.h>
#include <interface/ViewText.h>
#include <interface/ViewUpdates.h>
#include <interface/Window.h>
#include <interface/WindowSurface.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>

#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

using BPrivate::Canvas;
using BPrivate::ClippingRectOf;
using BPrivate::PixelOf;
using BPrivate::PixelRect;
using BPrivate::QRectOf;

B_REGISTER_ARCHIVABLE(BView);

namespace {

// The clips a view keeps: a list's columns and what lies between them.
const size_t kDrawingClips = 8;

// How far an edge moves when the parent grows by delta, by its rule.
float EdgeShift(uint32 rule, float delta)
{
	switch (rule) {
		case _VIEW_RIGHT_:
		case _VIEW_BOTTOM_:
			return delta;
		case _VIEW_CENTER_:
			return delta / 2;
		// Frames are in the parent's coordinates, whose left and top do not move when it grows, so
		// an edge tied to those sides or to none stays where it is.
		default:
			return 0;
	}
}

status_t AddColor(BMessage* archive, const char* name, rgb_color color)
{
	return archive->AddData(name, B_RGB_COLOR_TYPE, &color, sizeof(color));
}

// Leaves color as it was unless the archive has a value of exactly the right size, so the caller
// sets the default first.
void FindColor(BMessage* archive, const char* name, rgb_color* color)
{
	const void* data = NULL;
	ssize_t size = 0;
	if (archive->FindData(name, B_RGB_COLOR_TYPE, &data, &size) == B_OK
		&& size == sizeof(rgb_color))
		std::memcpy(color, data, sizeof(rgb_color));
}

}	// namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BHandler(name)
{
	_InitData(frame, name, resizingMode, flags);
}

BView::BView(BMessage* archive)
	: BHandler(archive)
{
	BRect frame(0, 0, 0, 0);
	int32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
	int32 flags = 0;
	if (archive != NULL) {
		archive->FindRect("_frame", &frame);
		archive->FindInt32("_resize_mode", &resizingMode);
		archive->FindInt32("_flags", &flags);
	}
	// This sets the default colours, so it has to come before FindColor replaces those that the
	// archive holds.
	_InitData(frame, Name(), (uint32)resizingMode, (uint32)flags);
	if (archive == NULL)
		return;
	FindColor(archive, "_color", &fViewColor);
	FindColor(archive, "_hcolor", &fState.high);
	FindColor(archive, "_lcolor", &fState.low);
	BMessage child;
	// The children are numbered from 0 in the order they were archived, and the first index
	// without a message ends the loop. No window is set yet, so AddChild just links them; their
	// hooks run when the whole tree is attached.
	for (int32 index = 0; archive->FindMessage("_views", index, &child) == B_OK; index++) {
		BView* view = dynamic_cast<BView*>(instantiate_object(&child));
		if (view != NULL)
			AddChild(view);
		else
			delete view;
	}
}

void BView::_InitData(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
{
	fFrame = frame;
	fScrollOffset = BPoint(0, 0);
	fResizingMode = resizingMode;
	fFlags = flags;
	fHideLevel = 0;
	fEventMask = 0;
	fMouseEventMask = 0;
	fViewColor = make_color(255, 255, 255);
	fState.high = make_color(0, 0, 0);
	fState.low = make_color(255, 255, 255);
	fState.mode = B_OP_COPY;
	fState.alphaSource = B_PIXEL_ALPHA;
	fState.alphaFunction = B_ALPHA_OVERLAY;
	fState.penSize = 1;
	fState.penLocation = BPoint(0, 0);
	// be_plain_font is dereferenced here, so it must be set before the first view is made.
	fState.font = *be_plain_font;
	fState.hasClipping = false;
	fInLineArray = false;
	fWindow = NULL;
	fParent = NULL;
	fHorizontalScrollBar = NULL;
	fVerticalScrollBar = NULL;
	fVisibleGeneration = 0;
	fInUpdate = false;
}

BView::~BView()
{
	// Hooks cannot reach a subclass here any more; windows and RemoveChild
	// detach views before they are deleted.
	if (fParent != NULL)
		fParent->RemoveChild(this);
	else if (fWindow != NULL)
		_Detach();
	// Bars that scroll this view must not reach it any more.
	if (fHorizontalScrollBar != NULL)
		fHorizontalScrollBar->SetTarget(NULL);
	if (fVerticalScrollBar != NULL)
		fVerticalScrollBar->SetTarget(NULL);
	for (BView* child : fChildren) {
		// Without a parent the child's destructor does not call RemoveChild, which would erase
		// from fChildren while this loop walks it.
		child->fParent = NULL;
		delete child;
	}
	fChildren.clear();
}

BArchivable* BView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BView"))
		return NULL;
	return new BView(archive);
}

// Each step runs only if those before it succeeded, so the status returned is that of the first
// failure. Children go in only with deep, in their order in the tree, which is the order the
// archive constructor adds them back in.
status_t BView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BHandler::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddRect("_frame", fFrame);
	if (status == B_OK)
		status = archive->AddInt32("_resize_mode", (int32)fResizingMode);
	if (status == B_OK)
		status = archive->AddInt32("_flags", (int32)fFlags);
	if (status == B_OK)
		status = AddColor(archive, "_color", fViewColor);
	if (status == B_OK)
		status = AddColor(archive, "_hcolor", fState.high);
	if (status == B_OK)
		status = AddColor(archive, "_lcolor", fState.low);
	if (!deep)
		return status;
	for (BView* child : fChildren) {
		if (status != B_OK)
			break;
		BMessage childArchive;
		// A child that cannot be archived is left out, and the rest of the archive still succeeds;
		// only a failure to add its message ends the loop.
		if (child->Archive(&childArchive, true) == B_OK)
			status = archive->AddMessage("_views", &childArchive);
	}
	return status;
}

// #pragma mark - Hooks

void BView::AttachedToWindow()
{
}

void BView::AllAttached()
{
}

void BView::DetachedFromWindow()
{
}

void BView::AllDetached()
{
}

void BView::Draw(BRect updateRect)
{
}

void BView::DrawAfterChildren(BRect updateRect)
{
}

void BView::MouseDown(BPoint where)
{
}

void BView::MouseUp(BPoint where)
{
}

void BView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
}

// Tab moves the focus on and Shift+Tab moves it back. A subclass that overrides this and still
// wants keyboard navigation has to pass Tab on to it.
void BView::KeyDown(const char* bytes, int32 numBytes)
{
	if (fWindow == NULL || numBytes != 1 || bytes[0] != B_TAB)
		return;
	// Stays 0 when the window has no current message or the message has no modifiers, so a direct
	// call with a Tab navigates forward.
	int32 modifiers = 0;
	if (BMessage* message = fWindow->CurrentMessage())
		message->FindInt32("modifiers", &modifiers);
	if (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY))
		return;
	_Navigate(!(modifiers & B_SHIFT_KEY));
}

void BView::KeyUp(const char* bytes, int32 numBytes)
{
}

void BView::FrameMoved(BPoint newPosition)
{
}

void BView::FrameResized(float newWidth, float newHeight)
{
}

void BView::Pulse()
{
}

void BView::WindowActivated(bool active)
{
}

void BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

void BView::TargetedByScrollView(BScrollView* scrollView)
{
}

// #pragma mark - Tree

void BView::AddChild(BView* child, BView* before)
{
	// A child that already has a parent or a window is refused without a word; it has to be
	// removed from there first.
	if (child == NULL || child == this || child->fParent != NULL || child->fWindow != NULL)
		return;
	// find gives the end when before is NULL or not a child of this view, so the new child then
	// comes last.
	auto position = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(position, child);
	child->fParent = this;
	if (fWindow == NULL)
		return;
	// The parent is already set, since _Attach takes the next handler from it. The whole subtree
	// is attached before the first AllAttached is called.
	child->_Attach(fWindow);
	child->_CallAllAttached();
	fWindow->_LayoutChanged();
	child->_InvalidateArea();
}

// The child is unlinked but not deleted: it belongs to the caller from here on, who may add it
// elsewhere.
bool BView::RemoveChild(BView* child)
{
	if (child == NULL || child->fParent != this)
		return false;
	if (fWindow != NULL) {
		// The area has to be taken while the child still has its parent and window, as
		// _ContentRect computes it from both.
		child->_InvalidateArea();
		child->_Detach();
		// By now Window() gives NULL throughout the subtree, unlike in DetachedFromWindow, which
		// runs with the window still set.
		child->_CallAllDetached();
	}
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = NULL;
	if (fWindow != NULL)
		fWindow->_LayoutChanged();
	return true;
}

bool BView::RemoveSelf()
{
	if (fParent != NULL)
		return fParent->RemoveChild(this);
	return false;
}

int32 BView::CountChildren() const
{
	return (int32)fChildren.size();
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return NULL;
	return fChildren[index];
}

BView* BView::NextSibling() const
{
	if (fParent == NULL)
		return NULL;
	auto& siblings = fParent->fChildren;
	// A view with a parent is in that parent's list, so the search finds it; the last child has no
	// next sibling and gets NULL.
	auto position = std::find(siblings.begin(), siblings.end(), this);
	return position + 1 < siblings.end() ? *(position + 1) : NULL;
}

BView* BView::PreviousSibling() const
{
	if (fParent == NULL)
		return NULL;
	auto& siblings = fParent->fChildren;
	auto position = std::find(siblings.begin(), siblings.end(), this);
	return position != siblings.begin() ? *(position - 1) : NULL;
}

BView* BView::Parent() const
{
	// The window's top view is nobody's child to the program.
	if (fParent != NULL && fWindow != NULL && fParent == fWindow->fTopView)
		return NULL;
	return fParent;
}

BWindow* BView::Window() const
{
	return fWindow;
}

BView* BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	// The view itself is tried before its children, and each child's whole subtree before the next
	// child, so of several views with the same name the first in that order is returned.
	if (Name() != NULL && std::strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}

void BView::_Attach(BWindow* window)
{
	fWindow = window;
	window->AddHandler(this);
	// Messages that a view does not handle go to its parent, and from the topmost view to the
	// window. The link is made before the hook runs, so AttachedToWindow can already rely on it.
	SetNextHandler(fParent != NULL ? static_cast<BHandler*>(fParent) : window);
	// Generations are counted by each window, so one remembered from another window says nothing
	// about this one.
	fVisibleGeneration = 0;
	AttachedToWindow();
	for (BView* child : fChildren)
		child->_Attach(window);
	if (fFlags & B_PULSE_NEEDED)
		window->_UpdatePulse();
}

// A walk of its own after _Attach, so that a view's AllAttached finds everything below it
// attached. Children are called before their parent, the reverse of AttachedToWindow.
void BView::_CallAllAttached()
{
	for (BView* child : fChildren)
		child->_CallAllAttached();
	AllAttached();
}

void BView::_Detach()
{
	// The hook comes first, while Window() and the handler chain still work, and it reaches a
	// parent before its children.
	DetachedFromWindow();
	for (BView* child : fChildren)
		child->_Detach();
	// Kept in a local because fWindow is cleared before the window is told about the pulse.
	BWindow* window = fWindow;
	window->_ViewRemoved(this);
	window->RemoveHandler(this);
	SetNextHandler(NULL);
	fWindow = NULL;
	if (fFlags & B_PULSE_NEEDED)
		window->_UpdatePulse();
}

void BView::_CallAllDetached()
{
	for (BView* child : fChildren)
		child->_CallAllDetached();
	AllDetached();
}

bool BView::_HasPulseViews() const
{
	if ((fFlags & B_PULSE_NEEDED) && fHideLevel <= 0)
		return true;
	return std::any_of(fChildren.begin(), fChildren.end(),
		[](const BView* child) { return child->_HasPulseViews(); });
}

// #pragma mark - Geometry

BRect BView::Frame() const
{
	return fFrame;
}

// The view's visible rectangle in its own coordinates: a frame of (10, 10, 109, 59) scrolled to
// (0, 20) gives (0, 20, 99, 69).
BRect BView::Bounds() const
{
	return BRect(fScrollOffset.x, fScrollOffset.y, fScrollOffset.x + fFrame.Width(),
		fScrollOffset.y + fFrame.Height());
}

void BView::MoveBy(float dx, float dy)
{
	if (dx == 0 && dy == 0)
		return;
	// Called once before and once after the move, so that both the pixels uncovered and those
	// newly covered are drawn again. Without a window it does nothing.
	_InvalidateArea();
	fFrame.OffsetBy(dx, dy);
	if (fWindow == NULL)
		return;
	fWindow->_LayoutChanged();
	_InvalidateArea();
	// The hook comes last, with the frame and layout already updated, and only for attached views
	// that asked for frame events.
	if (fFlags & B_FRAME_EVENTS)
		FrameMoved(fFrame.LeftTop());
}

void BView::MoveTo(BPoint where)
{
	MoveBy(where.x - fFrame.left, where.y - fFrame.top);
}

void BView::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}

void BView::ResizeBy(float dx, float dy)
{
	if (dx == 0 && dy == 0)
		return;
	_InvalidateArea();
	fFrame.right += dx;
	fFrame.bottom += dy;
	// Children follow even without a window, so a tree laid out before it is attached keeps its
	// proportions. They are adjusted before this view's FrameResized, which therefore sees their
	// new frames.
	for (BView* child : fChildren)
		child->_ParentResized(dx, dy);
	if (fWindow == NULL)
		return;
	fWindow->_LayoutChanged();
	_InvalidateArea();
	if (fFlags & B_FRAME_EVENTS)
		FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

void BView::_ParentResized(float dx, float dy)
{
	// The mode holds one rule of four bits for each edge: left in the highest, then top, right and
	// bottom. If the parent grows by 20 and only the right edge follows, left is 0 and right 20,
	// so the view widens by 20. If both follow, it moves by 20 and keeps its width; if both are
	// centred, it moves by 10.
	uint32 mode = fResizingMode;
	float left = EdgeShift((mode >> 12) & 0xf, dx);
	float top = EdgeShift((mode >> 8) & 0xf, dy);
	float right = EdgeShift((mode >> 4) & 0xf, dx);
	float bottom = EdgeShift(mode & 0xf, dy);
	MoveBy(left, top);
	// The size changes by the difference of the two edges' shifts. ResizeBy passes it on to this
	// view's children, so the rules work down the tree.
	ResizeBy(right - left, bottom - top);
}

void BView::ScrollBy(float dx, float dy)
{
	ScrollTo(BPoint(fScrollOffset.x + dx, fScrollOffset.y + dy));
}

void BView::ScrollTo(BPoint where)
{
	// The scroll bars keep the position inside their ranges and follow it.
	float min, max;
	if (fHorizontalScrollBar != NULL) {
		fHorizontalScrollBar->GetRange(&min, &max);
		where.x = std::max(min, std::min(where.x, max));
	}
	if (fVerticalScrollBar != NULL) {
		fVerticalScrollBar->GetRange(&min, &max);
		where.y = std::max(min, std::min(where.y, max));
	}
	if (where == fScrollOffset)
		return;
	// Stored before the bars are told, so that a bar which calls ScrollTo back with the same
	// position ends at the check above instead of going round again.
	fScrollOffset = where;
	if (fHorizontalScrollBar != NULL)
		fHorizontalScrollBar->SetValue(where.x);
	if (fVerticalScrollBar != NULL)
		fVerticalScrollBar->SetValue(where.y);
	if (fWindow == NULL)
		return;
	fWindow->_LayoutChanged();
	// The view's whole area is drawn again; pixels are not moved here. _ScrollPixels is the way to
	// move them.
	_InvalidateArea();
}

void BView::ScrollTo(float x, float y)
{
	ScrollTo(BPoint(x, y));
}

// The base class prefers the present size, so ResizeToPreferred changes nothing unless a subclass
// overrides this. Either pointer may be NULL.
void BView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fFrame.Width();
	if (height != NULL)
		*height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

// Where the view's point (0, 0) lies in the window, which is not its visible corner once it is
// scrolled. With a frame at (10, 10) in an unscrolled top view at (0, 0) and a scroll offset of
// (0, 20), the origin is (10, -10), and the visible corner (0, 20) falls on (10, 10).
BPoint BView::_OriginInWindow() const
{
	BPoint origin(0, 0);
	for (const BView* view = this; view != NULL; view = view->fParent)
		origin += view->fFrame.LeftTop() - view->fScrollOffset;
	return origin;
}

// A hidden ancestor hides everything below it, so the hide levels are asked all the way up.
bool BView::_IsVisibleInTree() const
{
	for (const BView* view = this; view != NULL; view = view->fParent) {
		if (view->fHideLevel > 0)
			return false;
	}
	return true;
}

// The view's frame in window pixels, cut by the image and by each ancestor's frame. Children are
// not taken out, as they are in _VisibleRegion. It is empty without a window or when the view is
// hidden, so areas have to be taken before hiding or detaching.
clipping_rect BView::_ContentRect() const
{
	if (fWindow == NULL || !_IsVisibleInTree())
		return ClippingRectOf(QRect());
	QRect content = fWindow->fSurface->image.rect();
	for (const BView* view = this; view != NULL; view = view->fParent) {
		// A frame is in its parent's coordinates, so the parent's origin, which includes the
		// parent's scrolling, places it. The topmost view has no parent and starts from (0, 0).
		BPoint parentOrigin = view->fParent != NULL ? view->fParent->_OriginInWindow() : BPoint();
		content &= PixelRect(view->fFrame.OffsetByCopy(parentOrigin));
	}
	return ClippingRectOf(content);
}

const BRegion& BView::_VisibleRegion() const
{
	if (fWindow == NULL) {
		fVisibleRegion.MakeEmpty();
		return fVisibleRegion;
	}
	// The region is computed again only after the window's layout generation has changed. Code
	// that changes frames, scrolling, hiding or the tree therefore has to call _LayoutChanged, or
	// views go on drawing with an old clip.
	if (fVisibleGeneration == fWindow->fLayoutGeneration)
		return fVisibleRegion;
	QRegion region(QRectOf(_ContentRect()));
	// Visible children are cut out, so a view cannot draw over them. Siblings that overlap the
	// view are not cut out.
	for (const BView* child : fChildren) {
		if (child->fHideLevel <= 0 && !region.isEmpty())
			region -= QRectOf(child->_ContentRect());
	}
	fVisibleRegion.fData->region = region;
	fVisibleGeneration = fWindow->fLayoutGeneration;
	return fVisibleRegion;
}

// Covers the view's children as well, since _ContentRect leaves them in.
void BView::_InvalidateArea()
{
	if (fWindow != NULL)
		fWindow->_InvalidatePixels(_ContentRect());
}

void BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}

// Without a window the result is relative to the topmost ancestor instead of the screen.
BPoint BView::ConvertToScreen(BPoint point) const
{
	BPoint inWindow = point + _OriginInWindow();
	return fWindow != NULL ? fWindow->ConvertToScreen(inWindow) : inWindow;
}

void BView::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}

BRect BView::ConvertToScreen(BRect rect) const
{
	// Only the corner is converted and the rectangle moved there, as views are shifted against
	// each other but never scaled.
	BPoint leftTop = ConvertToScreen(rect.LeftTop());
	return rect.OffsetToCopy(leftTop);
}

void BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
	BPoint inWindow = fWindow != NULL ? fWindow->ConvertFromScreen(point) : point;
	return inWindow - _OriginInWindow();
}

void BView::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
	BPoint leftTop = ConvertFromScreen(rect.LeftTop());
	return rect.OffsetToCopy(leftTop);
}

void BView::ConvertToParent(BPoint* point) const
{
	*point = ConvertToParent(*point);
}

BPoint BView::ConvertToParent(BPoint point) const
{
	// Takes the scrolling out, then adds the frame's corner: with a scroll offset of (0, 20) and a
	// frame at (10, 10), the point (5, 25) becomes (15, 15). ConvertFromParent is the exact
	// reverse.
	return point - fScrollOffset + fFrame.LeftTop();
}

void BView::ConvertToParent(BRect* rect) const
{
	*rect = ConvertToParent(*rect);
}

BRect BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop() - fScrollOffset);
}

void BView::ConvertFromParent(BPoint* point) const
{
	*point = ConvertFromParent(*point);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
	return point - fFrame.LeftTop() + fScrollOffset;
}

void BView::ConvertFromParent(BRect* rect) const
{
	*rect = ConvertFromParent(*rect);
}

BRect BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(fScrollOffset - fFrame.LeftTop());
}

// #pragma mark - Flags and modes

uint32 BView::Flags() const
{
	return fFlags;
}

void BView::SetFlags(uint32 flags)
{
	// The exclusive or leaves the bits that differ, so the window is asked to look at its pulse
	// again only when that flag was switched on or off.
	bool pulseChanged = (flags ^ fFlags) & B_PULSE_NEEDED;
	fFlags = flags;
	if (pulseChanged && fWindow != NULL)
		fWindow->_UpdatePulse();
}

uint32 BView::ResizingMode() const
{
	return fResizingMode;
}

void BView::SetResizingMode(uint32 mode)
{
	fResizingMode = mode;
}

void BView::Hide()
{
	// Invalidated while the level is still 0, because a hidden view's _ContentRect is empty. Show
	// does it the other way round, once the view is visible again.
	if (fHideLevel == 0)
		_InvalidateArea();
	fHideLevel++;
	if (fHideLevel == 1 && fWindow != NULL)
		fWindow->_LayoutChanged();
}

// Hide and Show count, so a view hidden twice needs two calls to appear. A call too many takes the
// level below 0, where the view stays visible and the next Hide does not hide it.
void BView::Show()
{
	fHideLevel--;
	if (fHideLevel != 0 || fWindow == NULL)
		return;
	fWindow->_LayoutChanged();
	_InvalidateArea();
}

bool BView::IsHidden() const
{
	if (!_IsVisibleInTree())
		return true;
	// The state of the window counts as well, except for an offscreen one, whose views count as
	// visible though the window is never shown.
	return fWindow != NULL && !fWindow->fOffscreen && fWindow->IsHidden();
}

bool BView::IsHidden(const BView* lookingFrom) const
{
	// The walk stops before lookingFrom, so that view's own state does not count, nor that of
	// anything above it. If lookingFrom is not an ancestor, or is NULL, the whole chain is asked.
	for (const BView* view = this; view != NULL && view != lookingFrom; view = view->fParent) {
		if (view->fHideLevel > 0)
			return true;
	}
	return false;
}

// #pragma mark - Input

void BView::MakeFocus(bool focus)
{
	if (fWindow == NULL)
		return;
	if (!focus) {
		// Gives up the focus only if this view has it; another view's focus is left alone.
		if (fWindow->fFocus == this)
			fWindow->fFocus = NULL;
		return;
	}
	BView* previous = fWindow->fFocus;
	if (previous == this)
		return;
	// Set before the old view is told: its MakeFocus(false) then finds that it no longer has the
	// focus and leaves the new one in place.
	fWindow->fFocus = this;
	// The old focus view sees that it lost the focus and redraws its mark.
	if (previous != NULL)
		previous->MakeFocus(false);
}

bool BView::IsFocus() const
{
	return fWindow != NULL && fWindow->fFocus == this;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	if (fWindow == NULL)
		return B_ERROR;
	// Pointer events in the mask make this view the window's mouse capture, in place of any other
	// view. A mask without them releases the capture only if this view holds it.
	fMouseEventMask = mask;
	if (mask & B_POINTER_EVENTS)
		fWindow->fMouseCapture = this;
	else if (fWindow->fMouseCapture == this)
		fWindow->fMouseCapture = NULL;
	return B_OK;
}

status_t BView::SetEventMask(uint32 mask, uint32 options)
{
	fEventMask = mask;
	if (fWindow == NULL)
		return B_OK;
	auto& listeners = fWindow->fPointerListeners;
	// Taken out first in either case, so that repeated calls never list a view twice.
	listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
	if (mask & B_POINTER_EVENTS)
		listeners.push_back(this);
	return B_OK;
}

uint32 BView::EventMask() const
{
	return fEventMask;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	QPoint where;
	uint32 held = 0;
	// When there is no link to ask, the position stays at the window's (0, 0) with no buttons
	// held.
	if (fWindow != NULL && fWindow->fSurface->link != NULL)
		fWindow->fSurface->link->GetPointer(&where, &held);
	if (location != NULL)
		*location = BPoint(where.x(), where.y()) - _OriginInWindow();
	if (buttons != NULL)
		*buttons = held;
}

// #pragma mark - Drawing state

void BView::SetViewColor(rgb_color color)
{
	// Only stored: nothing is invalidated, so a caller that wants the new colour on screen at once
	// has to ask for it.
	fViewColor = color;
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

rgb_color BView::ViewColor() const
{
	return fViewColor;
}

void BView::SetHighColor(rgb_color color)
{
	fState.high = color;
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}

rgb_color BView::HighColor() const
{
	return fState.high;
}

void BView::SetLowColor(rgb_color color)
{
	fState.low = color;
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}

rgb_color BView::LowColor() const
{
	return fState.low;
}

void BView::SetDrawingMode(drawing_mode mode)
{
	fState.mode = mode;
}

drawing_mode BView::DrawingMode() const
{
	return fState.mode;
}

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
	fState.alphaSource = srcAlpha;
	fState.alphaFunction = alphaFunc;
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
	if (srcAlpha != NULL)
		*srcAlpha = fState.alphaSource;
	if (alphaFunc != NULL)
		*alphaFunc = fState.alphaFunction;
}

void BView::SetPenSize(float size)
{
	fState.penSize = size;
}

float BView::PenSize() const
{
	return fState.penSize;
}

void BView::MovePenTo(BPoint point)
{
	fState.penLocation = point;
}

void BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}

void BView::MovePenBy(float x, float y)
{
	fState.penLocation += BPoint(x, y);
}

BPoint BView::PenLocation() const
{
	return fState.penLocation;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;
	BFont& target = fState.font;
	if (mask == B_FONT_ALL) {
		target = *font;
		return;
	}
	if (mask & B_FONT_FAMILY_AND_STYLE) {
		std::memcpy(target.fFamily, font->fFamily, sizeof(font_family));
		std::memcpy(target.fStyle, font->fStyle, sizeof(font_style));
	}
	if (mask & B_FONT_SIZE)
		target.fSize = font->fSize;
	if (mask & B_FONT_SHEAR)
		target.fShear = font->fShear;
	if (mask & B_FONT_ROTATION)
		target.fRotation = font->fRotation;
	if (mask & B_FONT_SPACING)
		target.fSpacing = font->fSpacing;
	if (mask & B_FONT_ENCODING)
		target.fEncoding = font->fEncoding;
	// The face goes along with family and style as well as with its own bit, so that it stays in
	// step with the style just copied.
	if (mask & (B_FONT_FACE | B_FONT_FAMILY_AND_STYLE))
		target.fFace = font->fFace;
	if (mask & B_FONT_FLAGS)
		target.fFlags = font->fFlags;
}

void BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fState.font;
}

void BView::SetFontSize(float size)
{
	fState.font.SetSize(size);
}

float BView::StringWidth(const char* string) const
{
	return fState.font.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
	return fState.font.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const
{
	fState.font.GetHeight(height);
}

void BView::PushState()
{
	// Saves what fState holds: high and low colours, modes, pen, font and clipping. The view
	// colour and the scroll offset are not part of it.
	fStateStack.push_back(fState);
}

void BView::PopState()
{
	// A pop without a matching push leaves the state as it is.
	if (fStateStack.empty())
		return;
	fState = fStateStack.back();
	fStateStack.pop_back();
}

void BView::ConstrainClippingRegion(BRegion* region)
{
	// NULL lifts the limit, while an empty region is a limit too and lets nothing be drawn; the
	// flag tells the two apart. The region is in view coordinates and is moved into the window
	// when something is drawn.
	fState.hasClipping = region != NULL;
	if (region != NULL)
		fState.clipping = *region;
	else
		fState.clipping.MakeEmpty();
}

void BView::GetClippingRegion(BRegion* region) const
{
	if (region == NULL)
		return;
	// A canvas is prepared just to read its clip, so the answer is the very region that drawing
	// would use now. It is moved back into view coordinates, and left empty when nothing could be
	// drawn.
	Canvas canvas;
	region->MakeEmpty();
	if (!_PrepareCanvas(&canvas))
		return;
	BPoint origin = _OriginInWindow();
	region->fData->region = canvas.Clip().translated(-PixelOf(origin.x), -PixelOf(origin.y));
}

// #pragma mark - Drawing

bool BView::_PrepareCanvas(Canvas* canvas) const
{
	if (fWindow == NULL || !_IsVisibleInTree())
		return false;
	// Pixels still to be moved by a scroll move before anything draws over them.
	fWindow->_ApplyPendingScroll();
	BPrivate::WindowSurface* surface = fWindow->fSurface.get();
	if (surface->image.isNull())
		return false;
	BPoint origin = _OriginInWindow();
	canvas->SetTarget(&surface->image, surface->opaque, &surface->uniform);
	// In an update pass the clip is the part under repair, otherwise all that is visible; the
	// view's own constraint narrows either one.
	canvas->SetClip(_DrawingClip(fInUpdate ? fUpdateClip : _VisibleRegion(), origin)
		.fData->region);
	canvas->SetOrigin(origin);
	canvas->SetColors(fState.high, fState.low);
	canvas->SetMode(fState.mode, fState.alphaSource, fState.alphaFunction);
	// With an empty clip the drawing calls return before they build any paths.
	return !canvas->Clip().isEmpty();
}

const BRegion& BView::_DrawingClip(const BRegion& base, BPoint origin) const
{
	if (!fState.hasClipping)
		return base;
	// Equal regions compare in a step when one is a copy of the other.
	const QRegion& constraint = fState.clipping.fData->region;
	// A clip is fit for use again only if the base region, the origin and the constraint all
	// match; scrolling, for one, changes the origin.
	for (const DrawingClip& kept : fDrawingClips) {
		if (kept.origin == origin && kept.constraint.fData->region == constraint
			&& kept.base.fData->region == base.fData->region) {
			return kept.clip;
		}
	}
	// The list grows to eight entries and is then overwritten in turn: the first miss fills entry
	// 0, the eighth entry 7, and the ninth replaces entry 0. A returned reference is therefore
	// good only until a later miss.
	if (fDrawingClips.size() < kDrawingClips) {
		fDrawingClips.emplace_back();
		fNextDrawingClip = fDrawingClips.size() - 1;
	}
	DrawingClip& made = fDrawingClips[fNextDrawingClip];
	fNextDrawingClip = (fNextDrawingClip + 1) % kDrawingClips;
	made.base = base;
	made.origin = origin;
	made.constraint = fState.clipping;
	// The base is in window pixels and the constraint in view coordinates, so the constraint is
	// moved by the origin before the two are intersected.
	made.clip.fData->region = base.fData->region
		& constraint.translated(PixelOf(origin.x), PixelOf(origin.y));
	return made.clip;
}

void BView::_FinishCanvas(const Canvas& canvas) const
{
	const QRect& touched = canvas.Touched();
	if (touched.isEmpty())
		return;
	// An update pass presents all it repairs, taken before the views draw,
	// and what they draw meanwhile stays inside it.
	if (!fInUpdate)
		fWindow->_Drawn(ClippingRectOf(touched));
	fWindow->_Written(this, canvas);
	const BRect drawn = BPrivate::RectOf(touched);
	// Gathers the bounding box of all that was drawn, in window coordinates, until TakeOwnDrawing
	// fetches and clears it.
	fOwnDrawing = fOwnDrawing.IsValid() ? fOwnDrawing | drawn : drawn;
}

void BView::StrokeLine(BPoint toPoint, const pattern& p)
{
	StrokeLine(fState.penLocation, toPoint, p);
}

void BView::StrokeLine(BPoint start, BPoint end, const pattern& p)
{
	// The pen moves even if nothing can be drawn, so a chain of StrokeLine calls keeps its place
	// in a hidden or detached view.
	fState.penLocation = end;
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	// Thin pens draw the line straight on the canvas; wider ones need a path whose outline is
	// given the pen's width.
	if (fState.penSize <= 1) {
		canvas.StrokeLine(start, end, p);
	} else {
		QPainterPath path(canvas.EdgePointOf(start));
		path.lineTo(canvas.EdgePointOf(end));
		canvas.StrokePath(path, fState.penSize, p);
	}
	_FinishCanvas(canvas);
}

void BView::BeginLineArray(int32 count)
{
	// Lines left from an array that was not ended are dropped. count just reserves room, so more
	// lines than announced may follow, and a negative one counts as 0.
	fLineArray.clear();
	fLineArray.reserve(std::max<int32>(count, 0));
	fInLineArray = true;
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	// Lines added outside a Begin and End pair are ignored.
	if (fInLineArray)
		fLineArray.push_back(LineItem{ start, end, color });
}

void BView::EndLineArray()
{
	fInLineArray = false;
	// StrokeLine draws in the high colour, so each line's colour is put there in turn and the
	// caller's is restored at the end. The pen is not restored: it stays at the end of the last
	// line.
	rgb_color high = fState.high;
	for (const LineItem& line : fLineArray) {
		fState.high = line.color;
		StrokeLine(line.start, line.end);
	}
	fState.high = high;
	fLineArray.clear();
}

void BView::StrokeRect(BRect rect, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	if (fState.penSize <= 1) {
		canvas.StrokeRect(rect, p);
	} else {
		QPainterPath path;
		path.addRect(QRectF(canvas.EdgePointOf(rect.LeftTop()),
			canvas.EdgePointOf(rect.RightBottom())));
		canvas.StrokePath(path, fState.penSize, p);
	}
	_FinishCanvas(canvas);
}

void BView::FillRect(BRect rect, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	canvas.FillRect(rect, p);
	_FinishCanvas(canvas);
}

void BView::FillRegion(BRegion* region, const pattern& p)
{
	Canvas canvas;
	if (region == NULL || !_PrepareCanvas(&canvas))
		return;
	BPoint origin = _OriginInWindow();
	// The region is moved by whole pixels, as _DrawingClip does with the constraint, so a region
	// used both for clipping and for filling covers the same pixels. The rectangles of a QRegion
	// do not overlap, so each pixel is drawn once, which matters in blending modes.
	QRegion pixels = region->fData->region.translated(PixelOf(origin.x), PixelOf(origin.y));
	for (const QRect& rect : pixels)
		canvas.FillPixels(rect, p);
	_FinishCanvas(canvas);
}

void BView::InvertRect(BRect rect)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	// Set on the canvas only, so the view's own drawing mode needs no restoring.
	canvas.SetMode(B_OP_INVERT, fState.alphaSource, fState.alphaFunction);
	canvas.FillRect(rect, B_SOLID_HIGH);
	_FinishCanvas(canvas);
}

namespace {

// The outline of a shape through the centres of its edge pixels.
QRectF CentreRect(const QRect& pixels)
{
	// For pixels 10 to 19 the outline runs from 10.5 to 19.5, which is a width of 9. A pen of size
	// 1 centred on it then covers exactly the outermost pixels.
	return QRectF(pixels.left() + 0.5, pixels.top() + 0.5, pixels.width() - 1,
		pixels.height() - 1);
}

BRect EllipseRect(BPoint center, float xRadius, float yRadius)
{
	return BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius);
}

}	// namespace

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QPainterPath path;
	path.addRoundedRect(CentreRect(canvas.PixelsOf(rect)), xRadius, yRadius);
	canvas.StrokePath(path, fState.penSize, p);
	_FinishCanvas(canvas);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QPainterPath path;
	// A fill reaches the outer edges of the pixels, 10 to 20 for pixels 10 to 19, while the stroke
	// runs through their centres. A fill and a one-pixel stroke of the same rectangle thus end at
	// the same pixels.
	path.addRoundedRect(QRectF(canvas.PixelsOf(rect)), xRadius, yRadius);
	canvas.FillPath(path, p);
	_FinishCanvas(canvas);
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, const pattern& p)
{
	StrokeEllipse(EllipseRect(center, xRadius, yRadius), p);
}

void BView::StrokeEllipse(BRect rect, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QPainterPath path;
	path.addEllipse(CentreRect(canvas.PixelsOf(rect)));
	canvas.StrokePath(path, fState.penSize, p);
	_FinishCanvas(canvas);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, const pattern& p)
{
	FillEllipse(EllipseRect(center, xRadius, yRadius), p);
}

void BView::FillEllipse(BRect rect, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QPainterPath path;
	path.addEllipse(QRectF(canvas.PixelsOf(rect)));
	canvas.FillPath(path, p);
	_FinishCanvas(canvas);
}

void BView::StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QRectF outline = CentreRect(canvas.PixelsOf(rect));
	QPainterPath path;
	// Starts the path on the arc itself; arcTo would otherwise join the path's starting point to
	// the arc with a line. Angles are in degrees, counter-clockwise from three o'clock.
	path.arcMoveTo(outline, startAngle);
	path.arcTo(outline, startAngle, arcAngle);
	canvas.StrokePath(path, fState.penSize, p);
	_FinishCanvas(canvas);
}

void BView::FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QRectF area(canvas.PixelsOf(rect));
	// The path starts at the centre, so arcTo adds the line out to the arc and closing adds the
	// line back: the result is a slice of pie.
	QPainterPath path(area.center());
	path.arcTo(area, startAngle, arcAngle);
	path.closeSubpath();
	canvas.FillPath(path, p);
	_FinishCanvas(canvas);
}

void BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	BPoint points[] = { a, b, c };
	StrokePolygon(points, 3, true, p);
}

void BView::FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	BPoint points[] = { a, b, c };
	FillPolygon(points, 3, p);
}

void BView::StrokePolygon(const BPolygon* polygon, bool closed, const pattern& p)
{
	if (polygon != NULL)
		StrokePolygon(polygon->Points(), polygon->CountPoints(), closed, p);
}

void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, const pattern& p)
{
	if (points == NULL || count <= 0)
		return;
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	if (fState.penSize <= 1) {
		// Line by line, so that one-pixel outlines match StrokeLine exactly.
		for (int32 i = 0; i + 1 < count; i++)
			canvas.StrokeLine(points[i], points[i + 1], p);
		// With two points the closing line would run back over the first one and draw its pixels
		// twice, which would undo an inverting mode.
		if (closed && count > 2)
			canvas.StrokeLine(points[count - 1], points[0], p);
	} else {
		QPainterPath path(canvas.EdgePointOf(points[0]));
		for (int32 i = 1; i < count; i++)
			path.lineTo(canvas.EdgePointOf(points[i]));
		if (closed)
			path.closeSubpath();
		canvas.StrokePath(path, fState.penSize, p);
	}
	_FinishCanvas(canvas);
}

void BView::FillPolygon(const BPolygon* polygon, const pattern& p)
{
	if (polygon != NULL)
		FillPolygon(polygon->Points(), polygon->CountPoints(), p);
}

void BView::FillPolygon(const BPoint* points, int32 count, const pattern& p)
{
	// Fewer than three points enclose no area.
	if (points == NULL || count < 3)
		return;
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	QPainterPath path(canvas.EdgePointOf(points[0]));
	for (int32 i = 1; i < count; i++)
		path.lineTo(canvas.EdgePointOf(points[i]));
	path.closeSubpath();
	canvas.FillPath(path, p, true);
	_FinishCanvas(canvas);
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fState.penLocation);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == NULL)
		return;
	// The whole bitmap goes to where at its own size, so nothing is scaled.
	BRect bounds = bitmap->Bounds();
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect dest)
{
	if (bitmap != NULL)
		DrawBitmap(bitmap, bitmap->Bounds(), dest);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest)
{
	Canvas canvas;
	if (bitmap == NULL || !_PrepareCanvas(&canvas))
		return;
	canvas.DrawBitmap(bitmap, source, dest);
	_FinishCanvas(canvas);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	// Draws at once, just as DrawBitmap does; there is no later step to wait for.
	DrawBitmap(bitmap);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect dest)
{
	DrawBitmap(bitmap, dest);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect dest)
{
	DrawBitmap(bitmap, source, dest);
}

void BView::DrawString(const char* string, escapement_delta* delta)
{
	DrawString(string, fState.penLocation, delta);
}

void BView::DrawString(const char* string, BPoint where, escapement_delta* delta)
{
	if (string != NULL)
		DrawString(string, (int32)std::strlen(string), where, delta);
}

void BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
	DrawString(string, length, fState.penLocation, delta);
}

void BView::DrawString(const char* string, int32 length, BPoint where, escapement_delta* delta)
{
	if (string == NULL || length <= 0)
		return;
	// length is an upper limit: the text ends at a zero byte if one comes sooner, and needs no
	// zero byte if none does. A shorter count has to be found before the width is measured.
	length = (int32)strnlen(string, length);
	_DrawString(string, length, where, StringWidth(string, length));
}

void BView::_DrawString(const char* string, int32 length, BPoint where, float width)
{
	// Moved to the end of the text before anything can fail, so that the next DrawString without a
	// position goes on from there even if this one drew nothing.
	fState.penLocation = BPoint(where.x + width, where.y);
	const BPrivate::QtFont* font = BPrivate::QtFontFor(fState.font);
	Canvas canvas;
	if (font == NULL || !_PrepareCanvas(&canvas))
		return;
	canvas.DrawText(font->font, QString::fromUtf8(string, length), where, width);
	_FinishCanvas(canvas);
}

void BView::DrawChar(char c)
{
	// A single byte is read as UTF-8, so this works for ASCII characters; others need DrawString
	// with all their bytes.
	DrawString(&c, 1);
}

void BView::DrawChar(char c, BPoint where)
{
	DrawString(&c, 1, where);
}

void BView::CopyBits(BRect source, BRect dest)
{
	Canvas canvas;
	if (!_PrepareCanvas(&canvas))
		return;
	canvas.CopyBits(source, dest);
	_FinishCanvas(canvas);
}

void BView::Invalidate()
{
	Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
	if (fWindow == NULL || !rect.IsValid())
		return;
	// Moved into the window and cut to what the view shows, so an area scrolled out of sight costs
	// nothing. Children within the rectangle are drawn again too, since _ContentRect includes
	// them.
	QRect pixels = PixelRect(rect.OffsetByCopy(_OriginInWindow()))
		& QRectOf(_ContentRect());
	if (pixels.isEmpty())
		return;
	fWindow->_InvalidatePixels(ClippingRectOf(pixels));
	// Asked for, it is drawn anew: nothing there is left as it is.
	fWindow->_Written(NULL, ClippingRectOf(pixels), NULL);
}

void BView::Invalidate(const BRegion* region)
{
	if (fWindow == NULL || region == NULL)
		return;
	BPoint origin = _OriginInWindow();
	BRegion area;
	// Rounded to whole pixels and cut just as for a rectangle; the window gets the exact region
	// and, for what was written, its bounding box as well.
	area.fData->region = region->fData->region.translated(PixelOf(origin.x), PixelOf(origin.y))
		& QRectOf(_ContentRect());
	fWindow->_Invalidate(area);
	if (!area.fData->region.isEmpty())
		fWindow->_Written(NULL, ClippingRectOf(area.fData->region.boundingRect()), &area);
}

// Returns the bounding box of what the view drew since the last call, in view coordinates, and
// starts afresh. The rectangle is invalid if nothing was drawn. The present origin is used, so the
// box should be taken before the view scrolls again.
BRect BPrivate::TakeOwnDrawing(BView* view)
{
	BRect drawn = view->fOwnDrawing;
	view->fOwnDrawing = BRect();
	return drawn.IsValid() ? drawn.OffsetByCopy(-view->_OriginInWindow()) : drawn;
}

void BPrivate::ScrollViewPixels(BView* view, int32 dx, int32 dy)
{
	view->_ScrollPixels(dx, dy);
}

// A reference into the view's state, not a copy: SetFont and PopState change what it refers to.
const BFont& BPrivate::CurrentFont(const BView* view)
{
	return view->fState.font;
}

void BPrivate::DrawMeasuredString(BView* view, const char* string, int32 length, BPoint where,
	float width)
{
	// The width comes from the caller, which saves measuring again; it also decides how far the
	// pen moves. Unlike in DrawString, length is not cut at a zero byte, so it must be exact.
	if (string != NULL && length > 0)
		view->_DrawString(string, length, where, width);
}

void BView::_ScrollPixels(int32 dx, int32 dy)
{
	if (fWindow == NULL || (dx == 0 && dy == 0))
		return;
	const QRegion& visible = _VisibleRegion().fData->region;
	// Pixels are moved as one rectangle. If children or ancestors leave the view any other shape,
	// moving its bounding box would drag foreign pixels along, so the view is drawn again instead.
	if (visible.rectCount() != 1) {
		_InvalidateArea();
		return;
	}
	fWindow->_ScrollPixels(ClippingRectOf(visible.boundingRect()), dx, dy);
}

void BView::Flush() const
{
	if (fWindow != NULL)
		fWindow->Flush();
}

void BView::Sync() const
{
	if (fWindow != NULL)
		fWindow->Sync();
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontalScrollBar : fVerticalScrollBar;
}

void BView::_Navigate(bool forward)
{
	if (fWindow == NULL)
		return;
	// With no other view to go to, the focus stays where it is.
	if (BView* next = fWindow->_NavigationTarget(this, forward))
		next->MakeFocus(true);
}
