#ifndef _INTERFACE_CANVAS_H
#define _INTERFACE_CANVAS_H

// Private to the interface kit: the pixel engine behind BView's drawing.

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

#include <QImage>
#include <QRect>
#include <QRegion>

class BBitmap;
class QFont;
class QPainterPath;
class QString;

namespace BPrivate {

struct TextCoverage;
class UniformRows;

// Paints into a 32-bit image (0xAARRGGBB pixels) in the platform's drawing
// modes and patterns, inside a clip region of whole pixels. Positions are
// in view coordinates and map to the image through the origin; integer
// coordinates are pixel centres, rectangles inclusive.
class Canvas {
public:
							Canvas();

	// opaque: the target has no alpha of its own (a window), every pixel stays opaque.
	// uniform: what is known of the image's rows, kept up to date, or NULL.
			void			SetTarget(QImage* image, bool opaque,
								UniformRows* uniform = NULL);
			void			SetClip(const QRegion& clip);
			const QRegion&	Clip() const { return fClip; }
			// Where the view's (0, 0) lies in the image, unrounded.
			void			SetOrigin(BPoint origin);
			void			SetColors(rgb_color high, rgb_color low);
			void			SetMode(drawing_mode mode, source_alpha alphaSource,
								alpha_function alphaFunction);

			// The pixels a view rectangle covers in the image.
			QRect			PixelsOf(BRect rect) const;
			// A view point in the image's edge coordinates (pixel centres at .5).
			QPointF			EdgePointOf(BPoint point) const;

			void			FillRect(BRect rect, const pattern& p);
			void			FillPixels(const QRect& pixels, const pattern& p);
			void			StrokeRect(BRect rect, const pattern& p);
			void			StrokeLine(BPoint start, BPoint end, const pattern& p);
			// Shapes in edge coordinates, filled by pixel centres, without
			// smoothing; withOutline also takes the pixels the outline runs
			// through, as polygons do on the platform.
			void			FillPath(const QPainterPath& path, const pattern& p,
								bool withOutline = false);
			void			StrokePath(const QPainterPath& path, float penSize, const pattern& p);
			void			DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest);
			// width: the text's advance width in font, as the view measured it.
			void			DrawText(const QFont& font, const QString& text, BPoint baseline,
								float width);
			void			CopyBits(BRect source, BRect dest);

			// The bounding box of what was painted.
			QRect			Touched() const { return fTouched; }

private:
			bool			_IsHigh(const pattern& p, int x, int y) const;
			uint32			_Compose(uint32 destination, bool high, uint8 coverage,
								bool text) const;
			uint32			_ComposeBitmapPixel(uint32 destination, uint32 source,
								bool transparent) const;
			// The colour every pixel p paints takes, where it is one.
			bool			_SolidColor(const pattern& p, uint32* color) const;
			void			_Span(int y, int left, int right, const pattern& p);
			void			_Pixel(int x, int y, const pattern& p);
			void			_Column(int x, int top, int bottom, const pattern& p);
			// Coverage of box's pixels, a byte or a 32-bit pixel's alpha
			// each, stride bytes a row.
			struct Mask {
				const uchar*	bits;
				qsizetype		stride;
				QRect			box;
			};
			void			_Coverage(const Mask& mask, const pattern& p, bool text,
								bool alphaFromPixels);
	template<typename PaintRow>
			void			_EachClippedRow(const QRect& box, PaintRow paintRow);
			void			_TextOver(const Mask& mask, bool alphaFromPixels);
			bool			_KeptTextOver(TextCoverage& kept, QPoint pen);
			// Pixels of area written, other than by a solid fill.
			void			_Touch(const QRect& area);
			// Row y's pixels left to right take color; pixels is its first.
			void			_FillRow(uint32* pixels, int y, int left, int right,
								uint32 color);

			QImage*			fImage;
			bool			fOpaque;
			UniformRows*	fUniform;
			QRegion			fClip;
			QRect			fClipBounds;
			BPoint			fOrigin;
			uint32			fHigh;
			uint32			fLow;
			drawing_mode	fMode;
			source_alpha	fAlphaSource;
			alpha_function	fAlphaFunction;
			QRect			fTouched;
};

}	// namespace BPrivate

#endif
