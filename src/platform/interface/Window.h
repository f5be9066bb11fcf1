#ifndef _INTERFACE_WINDOW_H
#define _INTERFACE_WINDOW_H

#include <app/Looper.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>
#include <interface/Region.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BBitmap;
class BButton;
class BMenuBar;
class BMessage;
class BView;

namespace BPrivate {
class Canvas;
class TestInterface;
class WindowSurface;
void CallBeforeNextPass(BView* view, std::function<void()> update);
BRect TakeWrittenOver(BView* view);
}

// A window: a looper with a tree of views, drawn into an image of its own
// that the display server shows in one native window.
//
// A window starts hidden; its thread starts with the first Show(). Its
// frame is the content area in screen coordinates, (left, top, right,
// bottom) inclusive, so BRect(100, 100, 400, 300) is 301 x 201 pixels and
// Bounds() is (0, 0, 300, 200). Every change to the window or its views
// from a thread other than the window's own is made with Lock() held; the
// constructing thread may build the window before its first Show().
//
// Updates: Invalidate() collects a dirty region and posts one _UPDATE_
// message however many calls come before it is handled; the update pass
// then redraws the dirty part of every view (view colour, Draw, children,
// DrawAfterChildren) and hands the changed pixels to the server.
//
// Input arrives as the platform's messages and is dispatched here:
// B_MOUSE_DOWN/UP/MOVED to the view under the pointer (or the one holding
// a mouse event mask), B_KEY_DOWN/UP to the focus view, after the
// shortcuts (Command+key), Enter for the default button and Tab for focus
// navigation. A window with B_MODAL_APP_WINDOW_FEEL keeps input from the
// application's other windows while it is shown.
class BWindow : public BLooper {
public:
							BWindow(BRect frame, const char* title, window_type type,
								uint32 flags, uint32 workspace = B_CURRENT_WORKSPACE);
							BWindow(BRect frame, const char* title, window_look look,
								window_feel feel, uint32 flags,
								uint32 workspace = B_CURRENT_WORKSPACE);
	virtual					~BWindow();

	// Closes the window: hides it, takes it from the application's list and
	// ends its looper, which deletes the window and its views. Call it with
	// the window locked.
	virtual	void			Quit();
			void			Close() { Quit(); }
	// The default answers true; the close box and Command+W post
	// B_QUIT_REQUESTED, which quits the window when this answers true.
	virtual	bool			QuitRequested();

	virtual	void			DispatchMessage(BMessage* message, BHandler* target);
	virtual	void			MessageReceived(BMessage* message);

	// Hooks.
	virtual	void			FrameMoved(BPoint newPosition);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			WindowActivated(bool active);
	virtual	void			WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
	virtual	void			WorkspaceActivated(int32 workspace, bool active);
	virtual	void			ScreenChanged(BRect screenFrame, color_space space);
	virtual	void			Zoom(BPoint origin, float width, float height);
	// Called before a menu of the window opens and after it closes.
	virtual	void			MenusBeginning();
	virtual	void			MenusEnded();

	// Showing.
	virtual	void			Show();
	virtual	void			Hide();
			bool			IsHidden() const;
	virtual	void			Minimize(bool minimize);
			bool			IsMinimized() const;
			void			Activate(bool active = true);
			bool			IsActive() const;
			bool			IsFront() const;
			void			SetWorkspaces(uint32 workspaces);
			uint32			Workspaces() const;

	// Geometry.
			BRect			Frame() const;
			BRect			Bounds() const;
			void			MoveTo(BPoint point);
			void			MoveTo(float x, float y);
			void			MoveBy(float dx, float dy);
			void			ResizeTo(float width, float height);
			void			ResizeBy(float dx, float dy);
			void			SetSizeLimits(float minWidth, float maxWidth, float minHeight,
								float maxHeight);
			void			GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
								float* maxHeight) const;
			void			SetZoomLimits(float maxWidth, float maxHeight);
			BPoint			ConvertToScreen(BPoint point) const;
			void			ConvertToScreen(BPoint* point) const;
			BRect			ConvertToScreen(BRect rect) const;
			void			ConvertToScreen(BRect* rect) const;
			BPoint			ConvertFromScreen(BPoint point) const;
			void			ConvertFromScreen(BPoint* point) const;
			BRect			ConvertFromScreen(BRect rect) const;
			void			ConvertFromScreen(BRect* rect) const;

	// Appearance.
			void			SetTitle(const char* title);
			const char*		Title() const;
			window_type		Type() const;
			status_t		SetType(window_type type);
			window_look		Look() const;
			status_t		SetLook(window_look look);
			window_feel		Feel() const;
			status_t		SetFeel(window_feel feel);
			uint32			Flags() const;
			status_t		SetFlags(uint32 flags);
			bool			IsModal() const;
			bool			IsFloating() const;

	// Views: the window's children are those of its top view, which covers
	// the bounds and follows all sides.
			void			AddChild(BView* child, BView* before = NULL);
			bool			RemoveChild(BView* child);
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			// The view of that name anywhere in the window, or NULL.
			BView*			FindView(const char* name) const;
			// The deepest shown view under point (window coordinates), or NULL.
			BView*			FindView(BPoint point) const;
			BView*			CurrentFocus() const;
			BView*			LastMouseMovedView() const;

	// Keyboard.
			// The button that Enter goes to. SetDefaultButton is defined with
			// BButton, whose MakeDefault() it calls.
			void			SetDefaultButton(BButton* button);
			BButton*		DefaultButton() const;
			// Command+key (plus the modifiers given, of Shift, Control and
			// Option) posts message (taken over) to target, or to the window.
			void			AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
			void			AddShortcut(uint32 key, uint32 modifiers, BMessage* message,
								BHandler* target);
			void			RemoveShortcut(uint32 key, uint32 modifiers);
			bool			HasShortcut(uint32 key, uint32 modifiers);
			void			SetKeyMenuBar(BMenuBar* bar);
			BMenuBar*		KeyMenuBar() const;

	// Updates.
			// Runs the update pass now when anything is invalid.
			void			UpdateIfNeeded();
			bool			NeedsUpdate() const;
			void			DisableUpdates();
			void			EnableUpdates();
			// Drawing is done at once; both hand what was drawn to the server.
			void			Flush() const;
			void			Sync() const;
			void			SetPulseRate(bigtime_t rate);
			bigtime_t		PulseRate() const;

	virtual	thread_id		Run();

private:
	friend class BView;
	friend class BBitmap;
	friend class BButton;
	friend class BPrivate::TestInterface;
	friend void BPrivate::CallBeforeNextPass(BView* view, std::function<void()> update);
	friend BRect BPrivate::TakeWrittenOver(BView* view);

	struct Shortcut {
		uint32				key;		// lower case
		uint32				modifiers;	// always with B_COMMAND_KEY
		BMessage*			message;	// owned
		BHandler*			target;		// NULL: the window
		bool				toFocus;	// to the focus view instead
	};

							// The window of a bitmap that accepts views.
							BWindow(BBitmap* bitmap);

			void			_InitData(BRect frame, const char* title, window_look look,
								window_feel feel, uint32 flags, uint32 workspace);
			void			_AddDefaultShortcuts();
			void			_AddShortcut(uint32 key, uint32 modifiers, BMessage* message,
								BHandler* target, bool toFocus);
			void			_SetDefaultButton(BButton* button, BView* view);
			void			_ViewRemoved(BView* view);
			void			_LayoutChanged();
			void			_Invalidate(const BRegion& region);
			void			_InvalidatePixels(clipping_rect pixels);
			void			_Drawn(clipping_rect pixels);
			// by (NULL: the window itself) wrote pixels inside the box
			// (window pixels) and clip, for TakeWrittenOver.
			void			_Written(const BView* by, clipping_rect box, const BRegion* clip);
			// The same for what canvas painted.
			void			_Written(const BView* by, const BPrivate::Canvas& canvas);
			// Moves the pixels of area (window pixels) by offset, at the next
			// pass or before anything else draws; what is uncovered becomes
			// dirty. Many moves of one area between two passes cost one.
			void			_ScrollPixels(clipping_rect area, int32 dx, int32 dy);
			void			_ApplyPendingScroll();
			// Whether a screen may show the pixels; without one, passes wait
			// until something reads them.
			bool			_IsShownOnScreen() const;
			void			_PostUpdate();
			// Draws what is pending and presents it, for a reader of the pixels.
			void			_DrawPending();
			void			_RefreshPresented();
			void			_UpdatePass();
	// An update pass as passes are paced, and when the next one is due.
			void			_PacedPass();
			bigtime_t		_NextPassDue() const;
			void			_WakeUpReached() override;
			void			_DrawView(BView* view, const BRegion& dirty);
			void			_Present();
			void			_NotifyServer();
			void			_UpdatePulse();
			void			_ResizeContent(float width, float height);
			void			_HandleMouse(BMessage* message);
			void			_HandleKeyDown(BMessage* message);
			void			_HandleKeyUp(BMessage* message);
			bool			_HandleShortcut(BMessage* message);
			void			_HandleActivated(BMessage* message);
			void			_HandleTestSync(BMessage* message);
			BView*			_NavigationTarget(BView* from, bool forward) const;

			std::unique_ptr<BPrivate::WindowSurface> fSurface;
			BView*			fTopView;			// owned
			BView*			fFocus;
			BButton*		fDefaultButton;
			BView*			fDefaultButtonView;	// the same object as a view
			BMenuBar*		fKeyMenuBar;
			std::vector<Shortcut> fShortcuts;
			std::string		fTitle;
			BRect			fFrame;
			window_type		fType;
			window_look		fLook;
			window_feel		fFeel;
			uint32			fFlags;
			uint32			fWorkspaces;
			int32			fShowLevel;			// shown at 0 or less
			bool			fMinimized;
			bool			fActive;
			bool			fOffscreen;
			bool			fRunning;
			bool			fNativeCreated;		// shown once, so the server knows it
			bool			fInDispatch;
			bool			fPresentPending;
			float			fMinWidth;
			float			fMaxWidth;
			float			fMinHeight;
			float			fMaxHeight;
			bigtime_t		fPulseRate;
			bool			fUpdatePending;
			bool			fInUpdate;
			int32			fUpdatesDisabled;
			uint64			fLayoutGeneration;
			BView*			fMouseView;			// the view the pointer was last over
			BView*			fMouseCapture;		// the view holding a mouse event mask
			std::vector<BView*> fPointerListeners;	// SetEventMask(B_POINTER_EVENTS)
			std::vector<std::pair<BView*, std::function<void()>>> fBeforePass;
	// The views that ask TakeWrittenOver: what others wrote over each since,
	// in window pixels, and where the view was then.
	struct WrittenOver {
		BView*				view;
		clipping_rect		area;		// the view's, in window pixels
		BRect				pixels;		// invalid where nothing was
	};
			std::vector<WrittenOver> fWrittenOver;
};

#endif
