#ifndef _INTERFACE_VIEW_H
#define _INTERFACE_VIEW_H

#include <app/Handler.h>
#include <interface/Font.h>
#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>
#include <interface/Region.h>

#include <vector>

class BBitmap;
class BMessage;
class BPolygon;
class BScrollBar;
class BScrollView;
class BView;
class BWindow;

namespace BPrivate {
class Canvas;
void ScrollViewPixels(BView* view, int32 dx, int32 dy);
const BFont& CurrentFont(const BView* view);
void DrawMeasuredString(BView* view, const char* string, int32 length, BPoint where,
	float width);
BRect TakeOwnDrawing(BView* view);
BRect TakeWrittenOver(BView* view);
}

struct escapement_delta {
	float nonspace;
	float space;
};

// A rectangle of a window that draws itself and takes input; views form a
// tree under the window. Every change to an attached view, from any
// thread, is made with its window locked.
//
// Coordinates: a view's frame is in its parent's coordinates, its bounds
// in its own (left top (0, 0) unless scrolled). Integer coordinates are
// pixel centres and rectangles are inclusive: FillRect(BRect(2, 2, 22, 20))
// colours columns 2..22 and rows 2..20, StrokeLine colours both end pixels.
// A view at a fractional position keeps it; it is rounded to whole pixels
// (x.5 goes up) only when drawn.
//
// Drawing: Draw() is called by the window's update pass for the part the
// pass repaints, after the view colour has been filled in (not for
// B_TRANSPARENT_COLOR). Drawing calls made outside Draw() (from a hook or
// another thread holding the lock) paint at once and are shown after the
// current message. A view draws only inside its visible part, never over
// its children. The drawing state (colours, mode, pen, font, clipping) is
// the view's own and survives between passes; PushState/PopState save and
// restore it.
class BView : public BHandler {
public:
							BView(BRect frame, const char* name, uint32 resizingMode,
								uint32 flags);
							// Made again from an archive ("_frame", "_resize_mode",
							// "_flags", "_color", "_hcolor", "_lcolor" and, when deep, the
							// children in "_views").
							BView(BMessage* archive);
	virtual					~BView();

	static	BArchivable*	Instantiate(BMessage* archive);
	virtual	status_t		Archive(BMessage* archive, bool deep = true) const;

	// Hooks.
	virtual	void			AttachedToWindow();
	virtual	void			AllAttached();
	virtual	void			DetachedFromWindow();
	virtual	void			AllDetached();
	virtual	void			Draw(BRect updateRect);
	// Called after the children have drawn, for views with B_DRAW_ON_CHILDREN.
	virtual	void			DrawAfterChildren(BRect updateRect);
	// The current message (Window()->CurrentMessage()) is the mouse message,
	// with "buttons", "clicks", "modifiers" and "when".
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// The default KeyDown moves the focus on Tab (Shift+Tab backwards)
	// between B_NAVIGABLE views.
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			KeyUp(const char* bytes, int32 numBytes);
	// Called for views with B_FRAME_EVENTS.
	virtual	void			FrameMoved(BPoint newPosition);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			Pulse();
	virtual	void			WindowActivated(bool active);
	virtual	void			MessageReceived(BMessage* message);
	// Called by BScrollView when it wraps this view.
	virtual	void			TargetedByScrollView(BScrollView* scrollView);

	// The tree.
	virtual	void			AddChild(BView* child, BView* before = NULL);
	virtual	bool			RemoveChild(BView* child);
			bool			RemoveSelf();
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			BView*			NextSibling() const;
			BView*			PreviousSibling() const;
			BView*			Parent() const;
			BWindow*		Window() const;
			// This view or a descendant with that name (depth first), or NULL.
			BView*			FindView(const char* name) const;

	// Geometry.
			BRect			Frame() const;
			BRect			Bounds() const;
			void			MoveBy(float dx, float dy);
			void			MoveTo(BPoint where);
			void			MoveTo(float x, float y);
			// Children follow by their resizing modes.
			void			ResizeBy(float dx, float dy);
			void			ResizeTo(float width, float height);
	virtual	void			ScrollBy(float dx, float dy);
	virtual	void			ScrollTo(BPoint where);
			void			ScrollTo(float x, float y);
	// The size that suits the view's content; the default is the bounds' size.
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

			void			ConvertToScreen(BPoint* point) const;
			BPoint			ConvertToScreen(BPoint point) const;
			void			ConvertToScreen(BRect* rect) const;
			BRect			ConvertToScreen(BRect rect) const;
			void			ConvertFromScreen(BPoint* point) const;
			BPoint			ConvertFromScreen(BPoint point) const;
			void			ConvertFromScreen(BRect* rect) const;
			BRect			ConvertFromScreen(BRect rect) const;
			void			ConvertToParent(BPoint* point) const;
			BPoint			ConvertToParent(BPoint point) const;
			void			ConvertToParent(BRect* rect) const;
			BRect			ConvertToParent(BRect rect) const;
			void			ConvertFromParent(BPoint* point) const;
			BPoint			ConvertFromParent(BPoint point) const;
			void			ConvertFromParent(BRect* rect) const;
			BRect			ConvertFromParent(BRect rect) const;

	// Flags and modes.
			uint32			Flags() const;
	virtual	void			SetFlags(uint32 flags);
			uint32			ResizingMode() const;
	virtual	void			SetResizingMode(uint32 mode);
	// Hide and Show nest: a view hidden twice is shown by the second Show.
	virtual	void			Hide();
	virtual	void			Show();
			bool			IsHidden() const;
			bool			IsHidden(const BView* lookingFrom) const;

	// Input.
	virtual	void			MakeFocus(bool focus = true);
			bool			IsFocus() const;
			// Until the mouse buttons are released, every mouse message goes to
			// this view, also outside it (call from MouseDown).
			status_t		SetMouseEventMask(uint32 mask, uint32 options = 0);
			status_t		SetEventMask(uint32 mask, uint32 options = 0);
			uint32			EventMask() const;
			// The pointer now, in this view's coordinates, and the buttons held.
			void			GetMouse(BPoint* location, uint32* buttons,
								bool checkMessageQueue = true);

	// Colours and drawing state.
	virtual	void			SetViewColor(rgb_color color);
			void			SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
			rgb_color		ViewColor() const;
	virtual	void			SetHighColor(rgb_color color);
			void			SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
			rgb_color		HighColor() const;
	virtual	void			SetLowColor(rgb_color color);
			void			SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
			rgb_color		LowColor() const;
	virtual	void			SetDrawingMode(drawing_mode mode);
			drawing_mode	DrawingMode() const;
			void			SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
			void			GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
	virtual	void			SetPenSize(float size);
			float			PenSize() const;
			void			MovePenTo(BPoint point);
			void			MovePenTo(float x, float y);
			void			MovePenBy(float x, float y);
			BPoint			PenLocation() const;
	virtual	void			SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
			void			GetFont(BFont* font) const;
			void			SetFontSize(float size);
			float			StringWidth(const char* string) const;
			float			StringWidth(const char* string, int32 length) const;
			void			GetFontHeight(font_height* height) const;
			void			PushState();
			void			PopState();
			// Limits drawing to region (in view coordinates) on top of the
			// visible part; NULL lifts the limit.
			void			ConstrainClippingRegion(BRegion* region);
			// The part drawing reaches now, in view coordinates.
			void			GetClippingRegion(BRegion* region) const;

	// Drawing.
			void			StrokeLine(BPoint toPoint, const pattern& p = B_SOLID_HIGH);
			void			StrokeLine(BPoint start, BPoint end, const pattern& p = B_SOLID_HIGH);
			// A batch of lines, each in its own colour.
			void			BeginLineArray(int32 count);
			void			AddLine(BPoint start, BPoint end, rgb_color color);
			void			EndLineArray();
			void			StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
			void			FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
			void			FillRegion(BRegion* region, const pattern& p = B_SOLID_HIGH);
			void			InvertRect(BRect rect);
			void			StrokeRoundRect(BRect rect, float xRadius, float yRadius,
								const pattern& p = B_SOLID_HIGH);
			void			FillRoundRect(BRect rect, float xRadius, float yRadius,
								const pattern& p = B_SOLID_HIGH);
			void			StrokeEllipse(BPoint center, float xRadius, float yRadius,
								const pattern& p = B_SOLID_HIGH);
			void			StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
			void			FillEllipse(BPoint center, float xRadius, float yRadius,
								const pattern& p = B_SOLID_HIGH);
			void			FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
			void			StrokeArc(BRect rect, float startAngle, float arcAngle,
								const pattern& p = B_SOLID_HIGH);
			void			FillArc(BRect rect, float startAngle, float arcAngle,
								const pattern& p = B_SOLID_HIGH);
			void			StrokeTriangle(BPoint a, BPoint b, BPoint c,
								const pattern& p = B_SOLID_HIGH);
			void			FillTriangle(BPoint a, BPoint b, BPoint c,
								const pattern& p = B_SOLID_HIGH);
			void			StrokePolygon(const BPolygon* polygon, bool closed = true,
								const pattern& p = B_SOLID_HIGH);
			void			StrokePolygon(const BPoint* points, int32 count, bool closed = true,
								const pattern& p = B_SOLID_HIGH);
			void			FillPolygon(const BPolygon* polygon, const pattern& p = B_SOLID_HIGH);
			void			FillPolygon(const BPoint* points, int32 count,
								const pattern& p = B_SOLID_HIGH);
			// Draws the bitmap with its left top at where (default: the pen
			// position), or scaled into dest. In B_OP_OVER, B_OP_ALPHA
			// and B_OP_BLEND transparent pixels (index 255, B_TRANSPARENT_32_BIT,
			// and in B_OP_ALPHA the alpha channel) leave the view as it was.
			void			DrawBitmap(const BBitmap* bitmap);
			void			DrawBitmap(const BBitmap* bitmap, BPoint where);
			void			DrawBitmap(const BBitmap* bitmap, BRect dest);
			void			DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest);
			void			DrawBitmapAsync(const BBitmap* bitmap);
			void			DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
			void			DrawBitmapAsync(const BBitmap* bitmap, BRect dest);
			void			DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect dest);
			// Draws UTF-8 text with its baseline's left end at the pen (or at
			// where) in the high colour and moves the pen to its end. In
			// B_OP_COPY the edges are smoothed towards the low colour, in the
			// other modes towards what is drawn already. The escapement delta
			// is not applied.
			void			DrawString(const char* string, escapement_delta* delta = NULL);
			void			DrawString(const char* string, BPoint where,
								escapement_delta* delta = NULL);
			void			DrawString(const char* string, int32 length,
								escapement_delta* delta = NULL);
			void			DrawString(const char* string, int32 length, BPoint where,
								escapement_delta* delta = NULL);
			void			DrawChar(char c);
			void			DrawChar(char c, BPoint where);
			// Copies pixels of the view from source to dest (same size).
			void			CopyBits(BRect source, BRect dest);

			// Marks a part of the view for the next update pass.
			void			Invalidate();
			void			Invalidate(BRect rect);
			void			Invalidate(const BRegion* region);
			// Drawing is done at once; Flush shows it, Sync also waits for nothing more.
			void			Flush() const;
			void			Sync() const;

			// The scroll bars that scroll this view (set by BScrollBar::SetTarget).
			BScrollBar*		ScrollBar(orientation direction) const;

private:
	friend class BWindow;
	friend class BBitmap;
	friend class BScrollBar;
	friend void BPrivate::ScrollViewPixels(BView* view, int32 dx, int32 dy);
	friend const BFont& BPrivate::CurrentFont(const BView* view);
	friend void BPrivate::DrawMeasuredString(BView* view, const char* string, int32 length,
		BPoint where, float width);
	friend BRect BPrivate::TakeOwnDrawing(BView* view);
	friend BRect BPrivate::TakeWrittenOver(BView* view);

	struct State {
		rgb_color			high;
		rgb_color			low;
		drawing_mode		mode;
		source_alpha		alphaSource;
		alpha_function		alphaFunction;
		float				penSize;
		BPoint				penLocation;
		BFont				font;
		bool				hasClipping;
		BRegion				clipping;		// view coordinates
	};

	// A clip that drawing calls drew in and what it was made of.
	struct DrawingClip {
		BRegion				base;			// window pixels
		BPoint				origin;
		BRegion				constraint;		// view coordinates
		BRegion				clip;			// window pixels
	};

	struct LineItem {
		BPoint				start;
		BPoint				end;
		rgb_color			color;
	};

			void			_InitData(BRect frame, const char* name, uint32 resizingMode,
								uint32 flags);
			void			_Attach(BWindow* window);
			void			_CallAllAttached();
			void			_Detach();
			void			_CallAllDetached();
			void			_ParentResized(float dx, float dy);
			void			_InvalidateArea();
			void			_ScrollPixels(int32 dx, int32 dy);
			BPoint			_OriginInWindow() const;
			bool			_IsVisibleInTree() const;
			// The pixels of the window the view covers: its bounds cut by
			// its ancestors'; empty when it or an ancestor is hidden.
			clipping_rect	_ContentRect() const;
			// The part it draws into: the content without its shown children.
			const BRegion&	_VisibleRegion() const;
			bool			_PrepareCanvas(BPrivate::Canvas* canvas) const;
			// base (window pixels) cut by the constrained clipping, if any.
			const BRegion&	_DrawingClip(const BRegion& base, BPoint origin) const;
			void			_DrawString(const char* string, int32 length, BPoint where,
								float width);
			void			_FinishCanvas(const BPrivate::Canvas& canvas) const;
			bool			_HasPulseViews() const;
			void			_Navigate(bool forward);

			BRect			fFrame;				// in the parent's coordinates
			BPoint			fScrollOffset;		// the bounds' left top
			uint32			fResizingMode;
			uint32			fFlags;
			int32			fHideLevel;
			uint32			fEventMask;
			uint32			fMouseEventMask;	// until the buttons are released
			rgb_color		fViewColor;
			State			fState;
			std::vector<State> fStateStack;
			std::vector<LineItem> fLineArray;
			bool			fInLineArray;

			BWindow*		fWindow;			// not owned
			BView*			fParent;			// not owned
			std::vector<BView*> fChildren;		// owned
			BScrollBar*		fHorizontalScrollBar;	// not owned
			BScrollBar*		fVerticalScrollBar;		// not owned

			// The visible part in window pixels, valid while its generation
			// matches the window's layout generation.
	mutable	BRegion			fVisibleRegion;
	mutable	uint64			fVisibleGeneration;
			// While the update pass runs Draw: the part it repaints (window pixels).
			bool			fInUpdate;
			BRegion			fUpdateClip;
			// The clips drawn in lately: a pass draws many times in each of
			// a few (the columns of a list).
	mutable	std::vector<DrawingClip> fDrawingClips;
	mutable	size_t			fNextDrawingClip = 0;	// the one to replace
			// What this view's drawing wrote since TakeOwnDrawing, in window
			// pixels; invalid where nothing was.
	mutable	BRect			fOwnDrawing;
};

#endif
