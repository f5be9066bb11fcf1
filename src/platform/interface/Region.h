#ifndef _INTERFACE_REGION_H
#define _INTERFACE_REGION_H

#include <interface/Rect.h>

#include <memory>

// A rectangle with integer, inclusive edges: a run of whole pixels.
struct clipping_rect {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;
};

// A set of whole pixels, kept as non-overlapping rectangles. Float rectangles
// are taken in as the pixels their rounded edges cover.
class BRegion {
public:
							BRegion();
							BRegion(const BRegion& other);
							BRegion(BRect rect);
							~BRegion();
			BRegion&		operator=(const BRegion& other);
			bool			operator==(const BRegion& other) const;

			void			Set(BRect rect);
			void			Set(clipping_rect rect);
			void			MakeEmpty();

			// The bounding rectangle; invalid when the region is empty.
			BRect			Frame() const;
			clipping_rect	FrameInt() const;
			int32			CountRects() const;
			BRect			RectAt(int32 index) const;
			clipping_rect	RectAtInt(int32 index) const;

			bool			Intersects(BRect rect) const;
			bool			Contains(BPoint point) const;
			bool			Contains(int32 x, int32 y) const;

			void			OffsetBy(int32 dx, int32 dy);
			void			Include(BRect rect);
			void			Include(clipping_rect rect);
			void			Include(const BRegion* region);
			void			Exclude(BRect rect);
			void			Exclude(clipping_rect rect);
			void			Exclude(const BRegion* region);
			void			IntersectWith(const BRegion* region);

			void			PrintToStream() const;

private:
	friend class BView;
	friend class BWindow;
	struct Data;
	std::unique_ptr<Data>	fData;
};

#endif
