/*
 * A looper that owns a tree of views under fTopView, the image they draw into and the state that
 * input needs. Messages enter through DispatchMessage, which hands input to the view under the
 * pointer, the capturing view or the focus. Damage gathers in fSurface->dirty; _PostUpdate asks
 * for a pass, _PacedPass spaces passes out, _UpdatePass draws the tree and _Present passes on what
 * fSurface->shown has gathered. Scrolls are held back as one pending move, so _ApplyPendingScroll
 * has to run before anything writes pixels. Changes to title, frame, look or visibility go to the
 * display server as a whole through _NotifyServer.
 */
#include <interface/Window.h>

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Canvas.h>
#include <interface/RegionData.h>
#include <interface/View.h>
#include <interface/ViewUpdates.h>
#include <interface/WindowSurface.h>
#include <server/Server.h>
#include <support/Errors.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

using BPrivate::ClippingRectOf;
using BPrivate::PixelOf;
using BPrivate::PixelRect;
using BPrivate::QRectOf;
using BPrivate::Server;
using BPrivate::WindowSurface;

namespace {

// Windows need the display server; it registers itself with the first window code linked in.
const bool kServerRegistered = (BPrivate::SetDisplayServer(&Server::Default()), true);

const uint32 kMsgPresent = '_vPR';
const bigtime_t kDefaultPulseRate = 500000;
const uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;
const QRgb kPanelGrey = 0xffd8d8d8;
const int kMaxDirtyRects = 32;

void LookAndFeelOf(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

// A BRect includes its right and bottom edges, so a width of 99 covers 100 pixels.
QSize PixelSizeOf(float width, float height)
{
	return QSize(PixelOf(width) + 1, PixelOf(height) + 1);
}

// Opaque, in the screen's own format, so that presenting a large window
// copies its pixels rather than blending each; in a ring, so that a list
// scrolling inside it moves little more than what is around it.
QImage NewImage(WindowSurface* surface, float width, float height)
{
	QImage image = surface->ring.New(PixelSizeOf(width, height), kPanelGrey);
	// The new image holds one colour, so its first pixel stands for all of them. A null image has
	// no pixel to read.
	surface->uniform.Reset(image.size(),
		image.isNull() ? 0 : *(const uint32*)image.constScanLine(0));
	return image;
}

}	// namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	uint32 workspace)
	: BLooper(title, B_DISPLAY_PRIORITY)
{
	window_look look;
	window_feel feel;
	LookAndFeelOf(type, &look, &feel);
	_InitData(frame, title, look, feel, flags, workspace);
	// Has to follow _InitData, which sets the type to B_UNTYPED_WINDOW.
	fType = type;
	_AddDefaultShortcuts();
	if (be_app != NULL)
		be_app->_AddWindow(this, this);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
	: BLooper(title, B_DISPLAY_PRIORITY)
{
	_InitData(frame, title, look, feel, flags, workspace);
	_AddDefaultShortcuts();
	if (be_app != NULL)
		be_app->_AddWindow(this, this);
}

// A window whose views draw straight into the bitmap's memory. It is never added to the
// application, has no link to the server, and fOffscreen makes _Invalidate, _UpdatePass and
// _NotifyServer return early, so drawing happens only when a caller asks a view for it.
BWindow::BWindow(BBitmap* bitmap)
	: BLooper("offscreen window")
{
	BRect bounds = bitmap->Bounds().OffsetToCopy(0, 0);
	_InitData(bounds, "offscreen window", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0,
		B_CURRENT_WORKSPACE);
	fOffscreen = true;
	// _InitData has set up an ordinary window with a link, a ring image and a dirty region; the
	// lines from here on replace these.
	fSurface->link.reset();
	fSurface->dirty = QRegion();
	fSurface->opaque = bitmap->ColorSpace() != B_RGBA32;
	fSurface->ring = BPrivate::RingImage();	// the bitmap's bits are the image
	fSurface->uniform = BPrivate::UniformRows();	// which its owner writes too
	// QImage wraps this memory without copying it, so the bitmap must outlive the window's use of
	// the image.
	fSurface->image = QImage((uchar*)bitmap->Bits(), PixelOf(bounds.Width()) + 1,
		PixelOf(bounds.Height()) + 1, bitmap->BytesPerRow(), QImage::Format_ARGB32);
	fTopView->SetViewColor(B_TRANSPARENT_COLOR);
}

// Brings every constructor to the same start: hidden, not running, and without a native window.
// fFrame has to be set before Bounds() is asked for the top view's size, and the surface must
// exist before the image and link go into it.
void BWindow::_InitData(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
{
	(void)kServerRegistered;
	fSurface = std::make_unique<WindowSurface>();
	fFocus = NULL;
	fDefaultButton = NULL;
	fDefaultButtonView = NULL;
	fKeyMenuBar = NULL;
	fTitle = title != NULL ? title : "";
	fFrame = frame;
	fType = B_UNTYPED_WINDOW;
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fWorkspaces = workspace == B_CURRENT_WORKSPACE ? 1 : workspace;
	// Counts the Hide calls not yet matched by Show; 1 means hidden, so the first Show brings the
	// window up.
	fShowLevel = 1;
	fMinimized = false;
	fActive = false;
	fOffscreen = false;
	fRunning = false;
	fNativeCreated = false;
	fInDispatch = false;
	fPresentPending = false;
	fMinWidth = 0;
	fMaxWidth = 32768;
	fMinHeight = 0;
	fMaxHeight = 32768;
	fPulseRate = kDefaultPulseRate;
	fUpdatePending = false;
	fInUpdate = false;
	fUpdatesDisabled = 0;
	fLayoutGeneration = 1;
	fMouseView = NULL;
	fMouseCapture = NULL;

	fSurface->image = NewImage(fSurface.get(), frame.Width(), frame.Height());
	fSurface->link = std::make_shared<BPrivate::WindowLink>(this);
	fTopView = new BView(Bounds(), NULL, B_FOLLOW_ALL_SIDES, 0);
	fTopView->SetViewColor(216, 216, 216);
	fTopView->_Attach(this);
	// The first pass has to draw everything.
	fSurface->dirty = QRegion(fSurface->image.rect());
}

// The views are detached while the window's members are still there for them to use, then deleted.
// Shortcut messages belong to the window and go with it.
BWindow::~BWindow()
{
	fTopView->_Detach();
	fTopView->_CallAllDetached();
	delete fTopView;
	// _UpdatePulse takes NULL to mean that there is no tree left to ask.
	fTopView = NULL;
	for (Shortcut& shortcut : fShortcuts)
		delete shortcut.message;
	fShortcuts.clear();
	if (fSurface->link != NULL) {
		// Quit does the same, but a window may also be deleted without it. The link carries a
		// pointer to this window, so it has to be cut before the window goes.
		fSurface->link->Detach();
		Server::Default().Remove(fSurface->link);
	}
	if (!fOffscreen && be_app != NULL)
		be_app->_RemoveWindow(this);
}

// Takes the lock if the caller does not hold it, and gives up if that fails. The window is cut off
// from the server and the application first; BLooper::Quit comes last because it ends the looper,
// and nothing of the window may be used after it.
void BWindow::Quit()
{
	if (!IsLocked() && !Lock())
		return;
	if (!fOffscreen) {
		if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) && be_app != NULL)
			be_app->PostMessage(B_QUIT_REQUESTED);
		if (fSurface->link != NULL) {
			fSurface->link->Detach();
			Server::Default().Remove(fSurface->link);
		}
		if (be_app != NULL)
			be_app->_RemoveWindow(this);
	}
	BLooper::Quit();
}

bool BWindow::QuitRequested()
{
	return true;
}

thread_id BWindow::Run()
{
	// A second call only answers the running thread, so a program may call Run itself before Show
	// does.
	if (fRunning)
		return Thread();
	fRunning = true;
	return BLooper::Run();
}

// #pragma mark - Messages

namespace {

// Passes back to back would hold the window's lock nearly all the time
// while another thread streams into a view (rows arriving by the thousand),
// and that thread waits as long as each pass takes; nor does anybody see
// more than about 30 pictures a second. So a pass starts kPassSpacing after
// the last one began at the earliest; a long one is followed by a pause of
// three times its length, so that drawing keeps the lock a quarter of the
// time at most, but the next starts no later than kLongestPassSpacing after
// the last one began, and never sooner than kPassInterval after it ended.
const bigtime_t kPassInterval = 10000;
const bigtime_t kPassSpacing = 33000;
const bigtime_t kLongestPassSpacing = 40000;

// Passes run on the window's own thread, so these are per window.
thread_local bigtime_t tLastPassStart = 0;
thread_local bigtime_t tLastPassEnd = 0;

}	// namespace

void BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	// Tells _Drawn that the _Present at the end of this method will show what is drawn, so no
	// message is needed for it.
	fInDispatch = true;
	switch (message->what) {
		case _UPDATE_:
			_PacedPass();
			break;
		case kMsgPresent:
			// There is nothing more to do here: the message exists to bring the loop round to the
			// _Present at the end.
			fPresentPending = false;
			break;
		case BPrivate::kMsgRefreshPresented:
			_RefreshPresented();
			break;
		case BPrivate::kMsgTestSync:
			_HandleTestSync(message);
			break;
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
			_HandleMouse(message);
			break;
		case B_MOUSE_WHEEL_CHANGED: {
			// The wheel goes to the view under the pointer, and to the focus only when there is
			// none.
			BView* view = fMouseView != NULL ? fMouseView : fFocus;
			if (view != NULL)
				view->MessageReceived(message);
			break;
		}
		case B_KEY_DOWN:
			_HandleKeyDown(message);
			break;
		case B_KEY_UP:
			_HandleKeyUp(message);
			break;
		case B_MODIFIERS_CHANGED:
			if (fFocus != NULL)
				fFocus->MessageReceived(message);
			break;
		case B_WINDOW_RESIZED: {
			int32 width = 0;
			int32 height = 0;
			if (message->FindInt32("width", &width) == B_OK
				&& message->FindInt32("height", &height) == B_OK) {
				// Goes through ResizeTo so that the size limits hold for sizes reported from
				// outside too. If the size is the current one, no new image is made.
				ResizeTo(width, height);
			}
			break;
		}
		case B_WINDOW_MOVED: {
			BPoint where;
			if (message->FindPoint("where", &where) == B_OK && where != fFrame.LeftTop()) {
				// Set directly rather than by MoveTo, which would send the position back to the
				// server.
				fFrame.OffsetTo(where);
				FrameMoved(where);
			}
			break;
		}
		case B_WINDOW_ACTIVATED:
			_HandleActivated(message);
			break;
		case B_MINIMIZE: {
			bool minimize = false;
			if (message->FindBool("minimize", &minimize) == B_OK)
				Minimize(minimize);
			break;
		}
		// Walks the tree depth first, parents before children. A hidden view is dropped together
		// with all below it.
		case B_PULSE: {
			std::vector<BView*> pending{ fTopView };
			while (!pending.empty()) {
				BView* view = pending.back();
				pending.pop_back();
				if (view->fHideLevel > 0)
					continue;
				if (view->fFlags & B_PULSE_NEEDED)
					view->Pulse();
				// Pushed in reverse, so that the first child is taken off the stack first.
				pending.insert(pending.end(), view->fChildren.rbegin(), view->fChildren.rend());
			}
			break;
		}
		default:
			BLooper::DispatchMessage(message, target);
			break;
	}
	fInDispatch = false;
	// A window that quit during the message has no surface to show any more.
	if (fSurface != NULL && !fSurface->shown.IsEmpty())
		_Present();
}

void BWindow::MessageReceived(BMessage* message)
{
	if (message->what == B_KEY_DOWN) {
		// Without a focus view, Tab starts the keyboard navigation.
		const char* bytes = NULL;
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		if (message->FindString("bytes", &bytes) == B_OK && bytes[0] == B_TAB
			&& !(modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY))) {
			if (BView* next = _NavigationTarget(NULL, !(modifiers & B_SHIFT_KEY)))
				next->MakeFocus(true);
			return;
		}
	}
	BLooper::MessageReceived(message);
}

void BWindow::_HandleTestSync(BMessage* message)
{
	// Draws and presents at once, without the spacing of _PacedPass, so that whoever waits on the
	// semaphore finds the result finished.
	_DrawPending();
	int32 semaphore = -1;
	if (message->FindInt32("semaphore", &semaphore) == B_OK)
		release_sem(semaphore);
}

void BWindow::_HandleActivated(BMessage* message)
{
	bool active = false;
	// A repeated report of the same state calls no hooks.
	if (message->FindBool("active", &active) != B_OK || active == fActive)
		return;
	fActive = active;
	WindowActivated(active);
	std::vector<BView*> pending{ fTopView };
	while (!pending.empty()) {
		BView* view = pending.back();
		pending.pop_back();
		// Unlike the pulse, this reaches hidden views too.
		view->WindowActivated(active);
		pending.insert(pending.end(), view->fChildren.rbegin(), view->fChildren.rend());
	}
}

// #pragma mark - Input

void BWindow::_HandleMouse(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	// NULL when the point lies on the top view itself or outside it, so the code below has to
	// allow for no view.
	BView* under = FindView(where);
	// Works out the origin at each call, since an earlier hook may have moved the view.
	auto local = [where](BView* view) { return where - view->_OriginInWindow(); };

	switch (message->what) {
		case B_MOUSE_DOWN: {
			fMouseView = under;
			// A view that set a mouse event mask with no button held (an open
			// menu waiting for the click that closes it) takes the next press.
			BView* target = fMouseCapture != NULL ? fMouseCapture : under;
			if (target != NULL)
				target->MouseDown(local(target));
			break;
		}

		case B_MOUSE_UP: {
			BView* target = fMouseCapture != NULL ? fMouseCapture : under;
			// The target was picked above, so the capturing view still gets this MouseUp. Capture
			// lasts until the last button is up: releasing one of two held buttons keeps it.
			if (buttons == 0 && fMouseCapture != NULL) {
				fMouseCapture->fMouseEventMask = 0;
				fMouseCapture = NULL;
			}
			if (target != NULL)
				target->MouseUp(local(target));
			break;
		}

		case B_MOUSE_MOVED: {
			// Views already told about this movement, so that one that is both under the pointer
			// and a listener is called once.
			std::vector<BView*> notified;
			if (under != fMouseView) {
				BView* previous = fMouseView;
				fMouseView = under;
				if (previous != NULL) {
					previous->MouseMoved(local(previous), B_EXITED_VIEW, NULL);
					notified.push_back(previous);
				}
				// The exit hook may have removed the view now under the pointer. _ViewRemoved then
				// clears fMouseView, the comparison fails and the view is not touched.
				if (under != NULL && fMouseView == under) {
					under->MouseMoved(local(under), B_ENTERED_VIEW, NULL);
					notified.push_back(under);
				}
			} else if (under != NULL) {
				under->MouseMoved(local(under), B_INSIDE_VIEW, NULL);
				notified.push_back(under);
			}
			// A copy, because a hook may add or remove listeners while the loop runs.
			std::vector<BView*> listeners = fPointerListeners;
			if (fMouseCapture != NULL)
				listeners.push_back(fMouseCapture);
			for (BView* view : listeners) {
				if (std::find(notified.begin(), notified.end(), view) != notified.end())
					continue;
				// A listener may have gone with an earlier hook.
				if (view != fMouseCapture && std::find(fPointerListeners.begin(),
						fPointerListeners.end(), view) == fPointerListeners.end())
					continue;
				notified.push_back(view);
				view->MouseMoved(local(view), view == under ? B_INSIDE_VIEW : B_OUTSIDE_VIEW,
					NULL);
			}
			break;
		}
	}
}

// Offers a key in a fixed order: to the shortcuts if Command is held, then a plain Enter to a
// visible default button, then to the focus, and last to the window itself, where Tab starts
// navigation. A Command key that matches no shortcut goes on as an ordinary key.
void BWindow::_HandleKeyDown(BMessage* message)
{
	const char* bytes = NULL;
	if (message->FindString("bytes", &bytes) != B_OK || bytes[0] == '\0')
		return;
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	int32 length = (int32)std::strlen(bytes);

	if ((modifiers & B_COMMAND_KEY) && _HandleShortcut(message))
		return;
	if (bytes[0] == B_ENTER && length == 1 && !(modifiers & B_COMMAND_KEY)
		&& fDefaultButtonView != NULL && fDefaultButtonView->_IsVisibleInTree()) {
		fDefaultButtonView->KeyDown(bytes, length);
		return;
	}
	if (fFocus != NULL)
		fFocus->KeyDown(bytes, length);
	else
		MessageReceived(message);
}

void BWindow::_HandleKeyUp(BMessage* message)
{
	const char* bytes = NULL;
	if (message->FindString("bytes", &bytes) != B_OK || bytes[0] == '\0')
		return;
	if (fFocus != NULL)
		fFocus->KeyUp(bytes, (int32)std::strlen(bytes));
	else
		MessageReceived(message);
}

bool BWindow::_HandleShortcut(BMessage* message)
{
	int32 rawChar = 0;
	int32 modifiers = 0;
	message->FindInt32("raw_char", &rawChar);
	message->FindInt32("modifiers", &modifiers);
	const char* bytes = NULL;
	// Without a raw character the first byte of the text serves as the key.
	if (rawChar == 0 && message->FindString("bytes", &bytes) == B_OK)
		rawChar = (unsigned char)bytes[0];
	uint32 key = (uint32)std::tolower(rawChar);
	// Other modifier bits are dropped, and the rest must match exactly: Command-Shift-C does not
	// set off a shortcut for Command-C.
	uint32 held = (uint32)modifiers & kShortcutModifiers;

	// The latest shortcut for a key wins over the window's own ones.
	for (auto shortcut = fShortcuts.rbegin(); shortcut != fShortcuts.rend(); shortcut++) {
		if (shortcut->key != key || shortcut->modifiers != held)
			continue;
		BHandler* target = shortcut->toFocus ? fFocus : shortcut->target;
		// With no focus to receive it the key counts as unhandled, and _HandleKeyDown carries on
		// with it.
		if (shortcut->toFocus && target == NULL)
			return false;
		// The stored message stays as it is for the next press; only the copy gets a time and is
		// posted.
		BMessage copy(*shortcut->message);
		copy.AddInt64("when", system_time());
		// A shortcut without a target is meant for the window.
		if (target == NULL)
			PostMessage(&copy, this);
		else if (BLooper* looper = target->Looper())
			looper->PostMessage(&copy, target);
		return true;
	}
	return false;
}

// #pragma mark - Hooks

void BWindow::FrameMoved(BPoint newPosition)
{
}

void BWindow::FrameResized(float newWidth, float newHeight)
{
}

void BWindow::WindowActivated(bool active)
{
}

void BWindow::WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces)
{
}

void BWindow::WorkspaceActivated(int32 workspace, bool active)
{
}

void BWindow::ScreenChanged(BRect screenFrame, color_space space)
{
}

void BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}

void BWindow::MenusBeginning()
{
}

void BWindow::MenusEnded()
{
}

// #pragma mark - Showing

void BWindow::Show()
{
	// Show and Hide count, and the server hears only of the step between 0 and 1. Two Shows on a
	// new window give -1, after which one Hide gives 0, still shown; a second Hide is needed.
	fShowLevel--;
	if (fShowLevel == 0)
		_NotifyServer();
	// The first Show also starts the window's thread. An offscreen window has no loop to run.
	if (!fRunning && !fOffscreen)
		Run();
}

void BWindow::Hide()
{
	fShowLevel++;
	if (fShowLevel == 1)
		_NotifyServer();
}

bool BWindow::IsHidden() const
{
	return fShowLevel > 0;
}

void BWindow::Minimize(bool minimize)
{
	// Also ends the exchange when the server reports a state that the window asked for itself.
	if (minimize == fMinimized)
		return;
	fMinimized = minimize;
	_NotifyServer();
}

bool BWindow::IsMinimized() const
{
	return fMinimized;
}

void BWindow::Activate(bool active)
{
	if (!active || IsHidden() || fSurface->link == NULL)
		return;
	if (fMinimized)
		Minimize(false);
	// Only a request: fActive changes when B_WINDOW_ACTIVATED comes back.
	Server::Default().Activate(fSurface->link);
}

bool BWindow::IsActive() const
{
	return fActive;
}

bool BWindow::IsFront() const
{
	return fActive;
}

void BWindow::SetWorkspaces(uint32 workspaces)
{
	// The current workspace is stored as bit 0, as in _InitData, so that asking for it twice is no
	// change.
	uint32 newWorkspaces = workspaces == B_CURRENT_WORKSPACE ? 1 : workspaces;
	if (newWorkspaces == fWorkspaces)
		return;
	uint32 old = fWorkspaces;
	fWorkspaces = newWorkspaces;
	WorkspacesChanged(old, newWorkspaces);
}

uint32 BWindow::Workspaces() const
{
	return fWorkspaces;
}

// Sends the complete state each time, so a setter only has to change its field and call this.
// Calls made too early are not lost, because the fields keep their values and the next call that
// gets through sends them all.
void BWindow::_NotifyServer()
{
	if (fOffscreen || fSurface->link == NULL || !Server::Default().IsReady())
		return;
	// A window the user never saw needs no native window.
	if (!fNativeCreated && IsHidden())
		return;
	// Stays set when the window is hidden again, so that the server hears of that and later
	// changes too.
	fNativeCreated = true;
	BPrivate::WindowSpec spec;
	spec.title = fTitle;
	spec.frame = QRect(QPoint(PixelOf(fFrame.left), PixelOf(fFrame.top)),
		PixelSizeOf(fFrame.Width(), fFrame.Height()));
	spec.look = fLook;
	spec.feel = fFeel;
	spec.flags = fFlags;
	spec.minSize = PixelSizeOf(fMinWidth, fMinHeight);
	// Limits above 16000, such as the default of 32768, are cut to that before they become pixels.
	spec.maxSize = PixelSizeOf(std::min(fMaxWidth, 16000.0f), std::min(fMaxHeight, 16000.0f));
	spec.shown = !IsHidden();
	spec.minimized = fMinimized;
	Server::Default().Update(fSurface->link, spec);
}

// #pragma mark - Geometry

BRect BWindow::Frame() const
{
	return fFrame;
}

BRect BWindow::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveTo(BPoint point)
{
	if (point == fFrame.LeftTop())
		return;
	fFrame.OffsetTo(point);
	_NotifyServer();
	FrameMoved(point);
}

void BWindow::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}

void BWindow::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BWindow::ResizeTo(float width, float height)
{
	// std::clamp needs a lower bound no greater than the upper one; the inner max makes the
	// minimum win if they ever cross.
	width = std::clamp(width, fMinWidth, std::max(fMinWidth, fMaxWidth));
	height = std::clamp(height, fMinHeight, std::max(fMinHeight, fMaxHeight));
	_ResizeContent(width, height);
}

void BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// Changes the frame, replaces the image, resizes the view tree and asks for everything to be drawn
// again, in that order, so that the views are laid out against the new frame. The server and the
// FrameResized hook hear of it last, when all of it is in place.
void BWindow::_ResizeContent(float width, float height)
{
	float dx = width - fFrame.Width();
	float dy = height - fFrame.Height();
	if (dx == 0 && dy == 0) {
		// Needed even though nothing changed here: SetSizeLimits comes this way with new limits,
		// and a size from outside that the limits refused has to be corrected.
		_NotifyServer();
		return;
	}
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	if (!fOffscreen) {
		// Keep what is drawn until the pass repaints the new size.
		QImage image = NewImage(fSurface.get(), width, height);
		QRect common = image.rect() & fSurface->image.rect();
		// Copies row by row because the two images may differ in bytes per line; 4 is the size of
		// a pixel. Only the overlap is copied, and the rest stays panel grey.
		for (int y = 0; y < common.height(); y++) {
			std::memcpy(image.scanLine(y), fSurface->image.constScanLine(y),
				(size_t)common.width() * 4);
		}
		// NewImage declared the whole image one colour, which no longer holds where old pixels
		// were copied in.
		fSurface->uniform.Changed(common);
		// No view is named as the writer, so every view that tracks its pixels learns that they
		// were replaced.
		_Written(NULL, ClippingRectOf(image.rect()), NULL);
		fSurface->image = image;
		// What was waiting to be shown described the old image.
		fSurface->shown.Clear();
		// Everything is drawn anew.
		fSurface->scrollArea = QRect();
		fSurface->scrollOffset = QPoint();
	}
	_LayoutChanged();
	fTopView->ResizeBy(dx, dy);
	BRegion all;
	all.fData->region = QRegion(fSurface->image.rect());
	_Invalidate(all);
	_NotifyServer();
	FrameResized(width, height);
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	fMinWidth = std::max(0.0f, minWidth);
	fMaxWidth = std::max(fMinWidth, maxWidth);
	fMinHeight = std::max(0.0f, minHeight);
	fMaxHeight = std::max(fMinHeight, maxHeight);
	// Brings the present size within the new limits, and in either case sends them to the server.
	ResizeTo(fFrame.Width(), fFrame.Height());
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
	float* maxHeight) const
{
	if (minWidth != NULL)
		*minWidth = fMinWidth;
	if (maxWidth != NULL)
		*maxWidth = fMaxWidth;
	if (minHeight != NULL)
		*minHeight = fMinHeight;
	if (maxHeight != NULL)
		*maxHeight = fMaxHeight;
}

void BWindow::SetZoomLimits(float maxWidth, float maxHeight)
{
	// Zooming is the window manager's; the limits it knows are the size limits.
}

BPoint BWindow::ConvertToScreen(BPoint point) const
{
	return point + fFrame.LeftTop();
}

void BWindow::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop());
}

void BWindow::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fFrame.LeftTop();
}

void BWindow::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-fFrame.left, -fFrame.top);
}

void BWindow::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}

// #pragma mark - Appearance

void BWindow::SetTitle(const char* title)
{
	fTitle = title != NULL ? title : "";
	_NotifyServer();
}

const char* BWindow::Title() const
{
	return fTitle.c_str();
}

window_type BWindow::Type() const
{
	return fType;
}

status_t BWindow::SetType(window_type type)
{
	// Changing the type replaces any look and feel set separately before.
	LookAndFeelOf(type, &fLook, &fFeel);
	fType = type;
	_NotifyServer();
	return B_OK;
}

window_look BWindow::Look() const
{
	return fLook;
}

status_t BWindow::SetLook(window_look look)
{
	fLook = look;
	_NotifyServer();
	return B_OK;
}

window_feel BWindow::Feel() const
{
	return fFeel;
}

status_t BWindow::SetFeel(window_feel feel)
{
	fFeel = feel;
	_NotifyServer();
	return B_OK;
}

uint32 BWindow::Flags() const
{
	return fFlags;
}

status_t BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	_NotifyServer();
	return B_OK;
}

bool BWindow::IsModal() const
{
	return fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL
		|| fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

bool BWindow::IsFloating() const
{
	return fFeel == B_FLOATING_APP_WINDOW_FEEL || fFeel == B_FLOATING_SUBSET_WINDOW_FEEL
		|| fFeel == B_FLOATING_ALL_WINDOW_FEEL;
}

// #pragma mark - Views

void BWindow::AddChild(BView* child, BView* before)
{
	// The top view stands for the window: children are added to and counted in it, but it is never
	// handed out itself.
	fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
	for (BView* child : fTopView->fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}

BView* BWindow::FindView(BPoint point) const
{
	QPoint pixel(PixelOf(point.x), PixelOf(point.y));
	BView* hit = NULL;
	BView* view = fTopView;
	while (view != NULL) {
		hit = view;
		BView* next = NULL;
		// Later children are drawn over earlier ones, so the search runs from the last to the
		// first. Once a child contains the point only its own children are tried, not the siblings
		// beneath it.
		for (auto child = view->fChildren.rbegin(); child != view->fChildren.rend(); child++) {
			if (QRectOf((*child)->_ContentRect()).contains(pixel)) {
				next = *child;
				break;
			}
		}
		view = next;
	}
	return hit == fTopView ? NULL : hit;
}

BView* BWindow::CurrentFocus() const
{
	return fFocus;
}

BView* BWindow::LastMouseMovedView() const
{
	return fMouseView;
}

// Clears the plain pointers to a departing view from the window's focus, mouse, default button and
// update state, so that no later event or pass reaches it. Its pending call and its record of
// overwritten pixels go too. The mouse handling relies on this when it checks whether a view is
// still there.
void BWindow::_ViewRemoved(BView* view)
{
	if (fFocus == view)
		fFocus = NULL;
	if (fMouseView == view)
		fMouseView = NULL;
	if (fMouseCapture == view)
		fMouseCapture = NULL;
	if (fDefaultButtonView == view) {
		fDefaultButtonView = NULL;
		fDefaultButton = NULL;
	}
	fPointerListeners.erase(std::remove(fPointerListeners.begin(), fPointerListeners.end(),
		view), fPointerListeners.end());
	fBeforePass.erase(std::remove_if(fBeforePass.begin(), fBeforePass.end(),
		[view](const auto& call) { return call.first == view; }), fBeforePass.end());
	fWrittenOver.erase(std::remove_if(fWrittenOver.begin(), fWrittenOver.end(),
		[view](const WrittenOver& over) { return over.view == view; }), fWrittenOver.end());
}

BView* BWindow::_NavigationTarget(BView* from, bool forward) const
{
	// Filled in tree order, parents before children, leaving out hidden views with all below them.
	std::vector<BView*> navigable;
	std::vector<BView*> pending(fTopView->fChildren.rbegin(), fTopView->fChildren.rend());
	while (!pending.empty()) {
		BView* view = pending.back();
		pending.pop_back();
		if (view->fHideLevel > 0)
			continue;
		if (view->fFlags & B_NAVIGABLE)
			navigable.push_back(view);
		pending.insert(pending.end(), view->fChildren.rbegin(), view->fChildren.rend());
	}
	if (navigable.empty())
		return NULL;
	auto position = std::find(navigable.begin(), navigable.end(), from);
	// Without a starting view, or with one that is hidden or not navigable, Tab begins at the
	// first view and Shift-Tab at the last.
	if (position == navigable.end())
		return forward ? navigable.front() : navigable.back();
	size_t index = position - navigable.begin();
	size_t count = navigable.size();
	// Wraps round at both ends. With three views, going back from index 0 gives (0 + 3 - 1) % 3 =
	// 2; adding count first keeps the unsigned index from dropping below zero.
	return navigable[forward ? (index + 1) % count : (index + count - 1) % count];
}

// #pragma mark - Keyboard

BButton* BWindow::DefaultButton() const
{
	return fDefaultButton;
}

void BWindow::_SetDefaultButton(BButton* button, BView* view)
{
	// Both are set together: Enter goes to the view pointer, and _ViewRemoved compares against it
	// to clear the pair.
	fDefaultButton = button;
	fDefaultButtonView = view;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	_AddShortcut(key, modifiers, message, NULL, false);
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	_AddShortcut(key, modifiers, message, target, false);
}

void BWindow::_AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target,
	bool toFocus)
{
	if (message == NULL)
		return;
	// Leaves at most one shortcut per key and modifiers, and deletes the message of the one
	// replaced.
	RemoveShortcut(key, modifiers);
	// Takes over the message. Command is always part of the combination, so 's' with B_SHIFT_KEY
	// means Command-Shift-S; _HandleKeyDown looks shortcuts up only while Command is held.
	fShortcuts.push_back(Shortcut{ (uint32)std::tolower((int)key),
		(modifiers & kShortcutModifiers) | B_COMMAND_KEY, message, target, toFocus });
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	// Brought into the form _AddShortcut stores, so that 'S' and 's' name the same shortcut.
	uint32 lower = (uint32)std::tolower((int)key);
	uint32 held = (modifiers & kShortcutModifiers) | B_COMMAND_KEY;
	for (auto shortcut = fShortcuts.begin(); shortcut != fShortcuts.end();) {
		if (shortcut->key == lower && shortcut->modifiers == held) {
			delete shortcut->message;
			shortcut = fShortcuts.erase(shortcut);
		} else {
			shortcut++;
		}
	}
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	uint32 lower = (uint32)std::tolower((int)key);
	uint32 held = (modifiers & kShortcutModifiers) | B_COMMAND_KEY;
	return std::any_of(fShortcuts.begin(), fShortcuts.end(), [&](const Shortcut& shortcut) {
		return shortcut.key == lower && shortcut.modifiers == held;
	});
}

// Runs after _InitData because it reads fFlags. The editing shortcuts name no target but go to
// whichever view has the focus when the key is pressed; the one for closing goes to the window.
void BWindow::_AddDefaultShortcuts()
{
	if (be_app != NULL)
		_AddShortcut('q', 0, new BMessage(B_QUIT_REQUESTED), be_app, false);
	if (!(fFlags & B_NOT_CLOSABLE))
		_AddShortcut('w', 0, new BMessage(B_QUIT_REQUESTED), NULL, false);
	_AddShortcut('x', 0, new BMessage(B_CUT), NULL, true);
	_AddShortcut('c', 0, new BMessage(B_COPY), NULL, true);
	_AddShortcut('v', 0, new BMessage(B_PASTE), NULL, true);
	_AddShortcut('a', 0, new BMessage(B_SELECT_ALL), NULL, true);
	_AddShortcut('z', 0, new BMessage(B_UNDO), NULL, true);
}

void BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fKeyMenuBar = bar;
}

BMenuBar* BWindow::KeyMenuBar() const
{
	return fKeyMenuBar;
}

// #pragma mark - Updates

void BWindow::_LayoutChanged()
{
	fLayoutGeneration++;
}

void BWindow::_Invalidate(const BRegion& region)
{
	if (fOffscreen || region.fData->region.isEmpty())
		return;
	fSurface->dirty += region.fData->region;
	// An empty rectangle adds nothing to the region just extended; the call is made for the
	// _PostUpdate at its end.
	_InvalidatePixels(ClippingRectOf(QRect()));
}

// A flood of small invalidations (a row per message) must stay cheap: a
// part already dirty costs a lookup, and a region that splinters into many
// rectangles is merged into its bounds.
void BWindow::_InvalidatePixels(clipping_rect pixels)
{
	if (fOffscreen)
		return;
	QRect rect = QRectOf(pixels);
	QRegion& dirty = fSurface->dirty;
	if (!rect.isEmpty() && !BPrivate::Covers(dirty, rect)) {
		dirty += rect;
		if (dirty.rectCount() > kMaxDirtyRects)
			dirty = QRegion(dirty.boundingRect());
	}
	// Asked for even if the part was dirty already, since it may have become so while no pass
	// could be requested.
	_PostUpdate();
}

void BWindow::_PostUpdate()
{
	// Nothing is lost on return: dirty and fBeforePass keep what is waiting, and EnableUpdates,
	// for one, asks again.
	if ((fSurface->dirty.isEmpty() && fBeforePass.empty()) || fUpdatePending
		|| fUpdatesDisabled > 0 || !_IsShownOnScreen()) {
		return;
	}
	// Set whether or not a message follows, because _PacedPass does nothing without it, on a
	// wake-up as well.
	fUpdatePending = true;
	// A window that will wake for its next pass anyway needs no message:
	// a stream of rows then wakes it once a pass, not twice.
	if (!_HasWakeUp())
		PostMessage(_UPDATE_);
}

// For a pass of 5 ms, four times its length is under 33 ms, so the next may start 33 ms after it
// began. One of 9 ms gives 36 ms, a pause of 27. One of 50 ms is held to 40 ms, which is already
// over, so the 10 ms after its end decide: 60 ms after it began.
bigtime_t BWindow::_NextPassDue() const
{
	bigtime_t length = tLastPassEnd - tLastPassStart;
	bigtime_t spacing = std::max(kPassSpacing, std::min(4 * length, kLongestPassSpacing));
	return std::max(tLastPassStart + spacing, tLastPassEnd + kPassInterval);
}

// A pass that is not due yet waits for the loop to wake the window when it
// is, with the lock given up meanwhile; after a pass the window wakes once
// more when the next could start, for what came in between.
void BWindow::_PacedPass()
{
	// This is where an idle window comes to rest: a wake-up that finds nothing asked for sets no
	// further one.
	if (!fUpdatePending)
		return;
	if (!_IsShownOnScreen()) {
		// The damage stays in dirty; only the request is withdrawn, so that a later _PostUpdate
		// can make a new one.
		fUpdatePending = false;
		return;
	}
	bigtime_t due = _NextPassDue();
	if (system_time() < due) {
		// fUpdatePending stays set, so the wake-up finds the pass still wanted.
		_SetWakeUp(due);
		return;
	}
	tLastPassStart = system_time();
	_UpdatePass();
	tLastPassEnd = system_time();
	_SetWakeUp(_NextPassDue());
}

void BWindow::_WakeUpReached()
{
	// As in DispatchMessage, keeps _Drawn from posting a message for each pass; _UpdatePass
	// presents what it drew.
	fInDispatch = true;
	_PacedPass();
	fInDispatch = false;
}

bool BWindow::_IsShownOnScreen() const
{
	Server& server = Server::Default();
	// Until the server is ready the window counts as shown, so that passes are not held back.
	return !server.IsReady() || server.ShowsWindows();
}

// Records a scroll without moving pixels yet. The dirty region is brought to where things will be
// after the move, while the move itself waits in scrollArea and scrollOffset for
// _ApplyPendingScroll. Several scrolls of one area thus cost a single copy: two by -20 become one
// by -40.
void BWindow::_ScrollPixels(clipping_rect pixels, int32 dx, int32 dy)
{
	QRect area = QRectOf(pixels) & fSurface->image.rect();
	QPoint offset(dx, dy);
	if (area.isEmpty() || offset.isNull())
		return;
	WindowSurface& surface = *fSurface;
	// Only one area can wait at a time, so a different one is moved first.
	if (!surface.scrollArea.isEmpty() && surface.scrollArea != area)
		_ApplyPendingScroll();

	QRegion& dirty = surface.dirty;
	bool nothingLeft = std::abs(dx) >= area.width() || std::abs(dy) >= area.height();
	if (nothingLeft || BPrivate::Covers(dirty, area)) {
		// Whatever moved would be drawn over.
		if (surface.scrollArea == area) {
			surface.scrollArea = QRect();
			surface.scrollOffset = QPoint();
		}
		_InvalidatePixels(pixels);
		return;
	}
	QRegion inside = dirty & area;
	// Damage inside the area travels with its pixels, and what leaves the area is dropped. With dy
	// = -20, dirty rows 90 to 99 become 70 to 79.
	if (!inside.isEmpty())
		dirty = dirty.subtracted(area) + (inside.translated(offset) & area);
	// The strip that no pixel moves into: for rows 0 to 99 and dy = -20 the moved area ends at row
	// 79, leaving rows 80 to 99 to draw.
	dirty += QRegion(area).subtracted(area.translated(offset));
	if (dirty.rectCount() > kMaxDirtyRects)
		dirty = QRegion(dirty.boundingRect());
	surface.scrollArea = area;
	surface.scrollOffset += offset;
	// An offscreen window has no pass that would carry out the move later.
	if (fOffscreen)
		_ApplyPendingScroll();
	_PostUpdate();
}

// Everything that writes the window's pixels comes here first: the pass
// before its views draw, every drawing call of a view (_PrepareCanvas), a
// scroll of another area. The X server may still be reading the pixels of
// the last present from the ring's memory, and has to be done before
// anything in them changes.
void BWindow::_ApplyPendingScroll()
{
	WindowSurface& surface = *fSurface;
	if (surface.link != NULL)
		surface.link->BeforeWriting();
	if (surface.scrollArea.isEmpty())
		return;
	QRect area = surface.scrollArea;
	QPoint offset = surface.scrollOffset;
	surface.scrollArea = QRect();
	surface.scrollOffset = QPoint();
	if (offset.isNull())
		return;
	surface.ring.Move(&surface.image, area, offset);
	// The move has changed these rows without a canvas, so whatever relies on rows of one colour,
	// or on a view's pixels being untouched, has to be told here.
	surface.uniform.Changed(area);
	_Written(NULL, ClippingRectOf(area), NULL);
	// Passed on as a move rather than as changed pixels.
	surface.shown.Scroll(area, offset);
}

// Adds box, narrowed to clip if there is one, to the record of each tracking view it overlaps,
// except the view that did the writing. Records hold one bounding rectangle in window coordinates,
// so they may cover more than was written.
void BWindow::_Written(const BView* by, clipping_rect box, const BRegion* clip)
{
	for (WrittenOver& over : fWrittenOver) {
		if (over.view == by)
			continue;
		QRect part = QRectOf(box) & QRectOf(over.area);
		if (part.isEmpty())
			continue;
		if (clip != NULL) {
			part = (clip->fData->region & part).boundingRect();
			if (part.isEmpty())
				continue;
		}
		BRect written = BPrivate::RectOf(part);
		// A union with the invalid BRect() would stretch the result to the window's origin.
		over.pixels = over.pixels.IsValid() ? over.pixels | written : written;
	}
}

void BWindow::_Written(const BView* by, const BPrivate::Canvas& canvas)
{
	// Windows in which no view has called TakeWrittenOver stop here, before any region is copied.
	if (fWrittenOver.empty() || canvas.Touched().isEmpty())
		return;
	BRegion clip;
	clip.fData->region = canvas.Clip();
	_Written(by, ClippingRectOf(canvas.Touched()), &clip);
}

// The first call enters the view in fWrittenOver, and _Written keeps its record from then on. Each
// call empties the record, so the caller has to act on the answer.
BRect BPrivate::TakeWrittenOver(BView* view)
{
	BWindow* window = view->Window();
	if (window == NULL)
		return view->Bounds();
	const BPoint origin = view->_OriginInWindow();
	const clipping_rect area = view->_ContentRect();
	for (BWindow::WrittenOver& over : window->fWrittenOver) {
		if (over.view != view)
			continue;
		BRect written = over.pixels;
		over.pixels = BRect();
		// After a move or resize the old record is about other pixels, so tracking starts afresh
		// for the new area.
		if (QRectOf(over.area) != QRectOf(area)) {
			over.area = area;
			return view->Bounds();
		}
		return written.IsValid() ? written.OffsetByCopy(-origin.x, -origin.y) : written;
	}
	window->fWrittenOver.push_back(BWindow::WrittenOver{ view, area, BRect() });
	return view->Bounds();
}

void BWindow::_Drawn(clipping_rect pixels)
{
	fSurface->shown.Add(QRectOf(pixels));
	// Drawing from another thread is shown by the window's own thread.
	if (fInDispatch || fPresentPending || fOffscreen || !fRunning)
		return;
	// One message serves all drawing until _Present clears the flag.
	fPresentPending = true;
	PostMessage(kMsgPresent);
}

// Draws now, without regard to the spacing of passes. It still does nothing while updates are
// disabled.
void BWindow::UpdateIfNeeded()
{
	if (fUpdatesDisabled == 0)
		_UpdatePass();
}

bool BWindow::NeedsUpdate() const
{
	return !fSurface->dirty.isEmpty();
}

void BWindow::DisableUpdates()
{
	// Calls nest: only when each has been matched by EnableUpdates does _PostUpdate ask for a pass
	// again. Damage goes on gathering meanwhile.
	fUpdatesDisabled++;
}

void BWindow::EnableUpdates()
{
	if (fUpdatesDisabled > 0)
		fUpdatesDisabled--;
	_PostUpdate();
}

void BWindow::_UpdatePass()
{
	// Before the flag goes, so that what they invalidate needs no message.
	std::vector<std::pair<BView*, std::function<void()>>> calls;
	// Swapped out first, so that a call that asks for another one adds it to a fresh list for the
	// next pass instead of changing the one being walked.
	calls.swap(fBeforePass);
	for (auto& call : calls)
		call.second();
	fUpdatePending = false;
	if (fOffscreen)
		return;
	// The dirty region already describes the picture after the scroll, so the pixels have to be
	// moved before anything is drawn into it.
	_ApplyPendingScroll();
	QRegion dirty = fSurface->dirty & fSurface->image.rect();
	// Emptied before drawing, so that what a Draw invalidates is kept for the next pass.
	fSurface->dirty = QRegion();
	if (dirty.isEmpty())
		return;
	BRegion region;
	region.fData->region = dirty;
	// Before drawing, so that what the views draw is found inside at once.
	fSurface->shown.Add(dirty);
	fInUpdate = true;
	_DrawView(fTopView, region);
	fInUpdate = false;
	_Present();
}

// Draws a view and then its children, within the dirty region given in window pixels. The
// background and Draw are held to the view's visible part; children get the whole dirty area
// inside the view and narrow it themselves.
void BWindow::_DrawView(BView* view, const BRegion& dirty)
{
	if (view->fHideLevel > 0)
		return;
	QRegion area = dirty.fData->region & QRectOf(view->_ContentRect());
	if (area.isEmpty())
		return;
	QRegion own = area & view->_VisibleRegion().fData->region;
	BPoint origin = view->_OriginInWindow();
	auto inView = [origin](const QRect& pixels) {
		return BPrivate::RectOf(pixels).OffsetByCopy(-origin.x, -origin.y);
	};

	if (!own.isEmpty()) {
		if (view->fViewColor != B_TRANSPARENT_COLOR) {
			BPrivate::Canvas canvas;
			canvas.SetTarget(&fSurface->image, fSurface->opaque, &fSurface->uniform);
			canvas.SetClip(own);
			canvas.SetColors(view->fViewColor, view->fViewColor);
			canvas.FillPixels(own.boundingRect(), B_SOLID_HIGH);
			_Written(view, canvas);
		}
		if (view->fFlags & B_WILL_DRAW) {
			view->fInUpdate = true;
			view->fUpdateClip.fData->region = own;
			// Draw is given the bounds of the clip in the view's own coordinates. They may take in
			// pixels that need no drawing, which fUpdateClip describes exactly.
			view->Draw(inView(own.boundingRect()));
			view->fInUpdate = false;
		}
	}

	BRegion childDirty;
	childDirty.fData->region = area;
	// Copied: a Draw may add or remove children.
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children) {
		if (child->fParent == view)
			_DrawView(child, childDirty);
	}

	if ((view->fFlags & (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) == (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) {
		view->fInUpdate = true;
		// Clipped to the area with the children included, unlike for Draw, since this drawing is
		// meant to lie over them.
		view->fUpdateClip.fData->region = area;
		view->DrawAfterChildren(inView(area.boundingRect()));
		view->fInUpdate = false;
	}
}

void BWindow::_Present()
{
	fPresentPending = false;
	if (fSurface->shown.IsEmpty())
		return;
	// Taken out and cleared before the link is called, so each change is passed on once. Without a
	// link the changes are simply dropped.
	BPrivate::PixelChanges changes = std::move(fSurface->shown);
	fSurface->shown.Clear();
	if (fSurface->link == NULL)
		return;
	bool onScreen = fSurface->link->Present(fSurface->image, changes,
		fSurface->ring.PlaceOf(fSurface->image));
	// Present answers whether the picture reached the screen already; if not, the server is told
	// that there is something to show.
	if (fNativeCreated && !onScreen)
		Server::Default().Presented(fSurface->link);
}

// What the server's copy lacks comes after all that was drawn, so that it
// is painted over the moves still to come, not under them.
void BWindow::_RefreshPresented()
{
	_Present();
	if (fSurface->link == NULL)
		return;
	bool onScreen = fSurface->link->Refresh(fSurface->image,
		fSurface->ring.PlaceOf(fSurface->image));
	if (fNativeCreated && !onScreen)
		Server::Default().Presented(fSurface->link);
}

void BPrivate::CallBeforeNextPass(BView* view, std::function<void()> update)
{
	BWindow* window = view->Window();
	if (window == NULL) {
		update();
		return;
	}
	for (auto& call : window->fBeforePass) {
		if (call.first == view) {
			// The newer call takes the older one's place in the order. No pass is asked for, since
			// the first call has done that.
			call.second = std::move(update);
			return;
		}
	}
	window->fBeforePass.emplace_back(view, std::move(update));
	window->_PostUpdate();
}

void BWindow::_DrawPending()
{
	UpdateIfNeeded();
	// Needed when UpdateIfNeeded did not run a pass because updates are disabled: a scroll may
	// still be waiting.
	_ApplyPendingScroll();
	_Present();
}

void BWindow::Flush() const
{
	// Shows what has been drawn, without running a pass for what is still dirty. The cast is
	// needed because presenting empties the list of changes.
	const_cast<BWindow*>(this)->_Present();
}

void BWindow::Sync() const
{
	const_cast<BWindow*>(this)->_Present();
}

void BWindow::SetPulseRate(bigtime_t rate)
{
	fPulseRate = rate;
	_UpdatePulse();
}

bigtime_t BWindow::PulseRate() const
{
	return fPulseRate;
}

void BWindow::_UpdatePulse()
{
	if (fOffscreen || fTopView == NULL)
		return;
	// A rate of 0 when no view wants pulses, so that the window is not woken for nothing.
	_SetPulseRate(fTopView->_HasPulseViews() ? fPulseRate : 0);
}
