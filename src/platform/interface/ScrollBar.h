#ifndef _INTERFACE_SCROLL_BAR_H
#define _INTERFACE_SCROLL_BAR_H

#include <interface/View.h>

#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

// A bar that scrolls its target: its value is the target's left (horizontal)
// or top (vertical) bounds coordinate, kept inside the range. The arrows
// move by the small step, a click on the track beside the thumb by the
// large step, the thumb follows a drag and the wheel moves three small
// steps a notch. The thumb's share of the track is the proportion (the
// visible part of the target's content, 0 to 1). A bar whose range is
// empty (max <= min) shows no thumb and takes no input.
class BScrollBar : public BView {
public:
							BScrollBar(BRect frame, const char* name, BView* target,
								float min, float max, orientation direction);
	virtual					~BScrollBar();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// B_MOUSE_WHEEL_CHANGED scrolls by "be:wheel_delta_y" (or "_x" for a
	// horizontal bar) notches.
	virtual	void			MessageReceived(BMessage* message);

	// Kept inside the range; a change calls ValueChanged.
			void			SetValue(float value);
			float			Value() const;
	// The default scrolls the target to the new value.
	virtual	void			ValueChanged(float newValue);

			void			SetProportion(float proportion);
			float			Proportion() const;
	// The value is brought back inside a new range.
			void			SetRange(float min, float max);
			void			GetRange(float* min, float* max) const;
			void			SetSteps(float smallStep, float largeStep);
			void			GetSteps(float* smallStep, float* largeStep) const;

	// The target's ScrollBar() answers this bar from now on; NULL unsets it.
			void			SetTarget(BView* target);
			BView*			Target() const;
			orientation		Orientation() const;

	// Moves the value by the wheel's notches (positive: down or right).
			void			ScrollByWheel(float notches);

private:
	enum Part {
		kNoPart,
		kDecrementArrow,
		kIncrementArrow,
		kTrackBefore,
		kTrackAfter,
		kThumb
	};

			bool			_IsEnabled() const;
			float			_Along(BPoint point) const;
			float			_ArrowLength() const;
			// The track between the arrows, and the thumb inside it.
			BRect			_TrackFrame() const;
			BRect			_ThumbFrame() const;
			void			_ThumbMoved(BRect before);
			Part			_PartAt(BPoint where) const;
			void			_DrawArrow(BRect frame, bool increment, bool pressed);

			BView*			fTarget;		// not owned
			orientation		fOrientation;
			float			fMin;
			float			fMax;
			float			fValue;
			float			fProportion;
			float			fSmallStep;
			float			fLargeStep;
			Part			fPressed;
			float			fDragOffset;	// from the thumb's start to the grab point
};

#endif
