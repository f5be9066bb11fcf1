#ifndef _INTERFACE_POLYGON_H
#define _INTERFACE_POLYGON_H

#include <interface/Rect.h>

#include <vector>

// A closed polygon: a list of points, the last joined to the first.
class BPolygon {
public:
							BPolygon();
							BPolygon(const BPoint* points, int32 count);

			void			AddPoints(const BPoint* points, int32 count);
			int32			CountPoints() const;
			const BPoint*	Points() const;
			// The smallest rectangle that holds every point.
			BRect			Frame() const;
			void			MapTo(BRect source, BRect destination);
			void			PrintToStream() const;

private:
	std::vector<BPoint>		fPoints;
};

#endif
