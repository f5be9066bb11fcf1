#include <interface/Canvas.h>

#include <interface/Bitmap.h>
#include <interface/CoverageBlend.h>
#include <interface/FontData.h>
#include <interface/RegionData.h>
#include <interface/Screen.h>
#include <interface/TextCoverage.h>
#include <interface/UniformRows.h>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BPrivate {

namespace {

inline uint32 Pack(int alpha, int red, int green, int blue)
{
	return ((uint32)alpha << 24) | ((uint32)red << 16) | ((uint32)green << 8) | (uint32)blue;
}

inline int AlphaOf(uint32 pixel) { return (pixel >> 24) & 0xff; }
inline int RedOf(uint32 pixel) { return (pixel >> 16) & 0xff; }
inline int GreenOf(uint32 pixel) { return (pixel >> 8) & 0xff; }
inline int BlueOf(uint32 pixel) { return pixel & 0xff; }

inline uint32 PixelOfColor(rgb_color color)
{
	return Pack(color.alpha, color.red, color.green, color.blue);
}

inline int Mix(int destination, int source, int weight)
{
	return (destination * (255 - weight) + source * weight + 127) / 255;
}

// destination towards source by weight (0..255), all four channels.
inline uint32 Lerp(uint32 destination, uint32 source, int weight)
{
	if (weight >= 255)
		return source;
	if (weight <= 0)
		return destination;
	return Pack(Mix(AlphaOf(destination), AlphaOf(source), weight),
		Mix(RedOf(destination), RedOf(source), weight),
		Mix(GreenOf(destination), GreenOf(source), weight),
		Mix(BlueOf(destination), BlueOf(source), weight));
}

inline bool IsSolidHigh(const pattern& p)
{
	return std::all_of(std::begin(p.data), std::end(p.data), [](uint8 row) { return row == 0xff; });
}

inline uint32 Average(uint32 a, uint32 b)
{
	return Pack((AlphaOf(a) + AlphaOf(b)) / 2, (RedOf(a) + RedOf(b)) / 2,
		(GreenOf(a) + GreenOf(b)) / 2, (BlueOf(a) + BlueOf(b)) / 2);
}

inline int Brightness(uint32 pixel)
{
	return RedOf(pixel) * 3 + GreenOf(pixel) * 6 + BlueOf(pixel);
}

inline bool SameColor(uint32 a, uint32 b)
{
	return (a & 0x00ffffff) == (b & 0x00ffffff);
}

bool IsSolid(const pattern& p, uint8 value)
{
	for (uint8 row : p.data) {
		if (row != value)
			return false;
	}
	return true;
}

// B_OP_ALPHA: source over destination by alpha.
uint32 AlphaCompose(uint32 destination, uint32 source, int alpha, alpha_function function)
{
	uint32 result = Lerp(destination, source | 0xff000000, alpha);
	int destinationAlpha = AlphaOf(destination);
	int resultAlpha = function == B_ALPHA_COMPOSITE
		? alpha + destinationAlpha * (255 - alpha) / 255
		: destinationAlpha;
	return (result & 0x00ffffff) | ((uint32)resultAlpha << 24);
}

// count pixels of color from pixels on. The C library's wmemset stores 32-bit
// units with the widest stores the processor has: several times faster than
// a loop for the rows of a large window, which a pass may fill whole.
inline void FillRow(uint32* pixels, int count, uint32 color)
{
	static_assert(sizeof(wchar_t) == sizeof(uint32));
	std::wmemset((wchar_t*)pixels, (wchar_t)color, count);
}

// The pixels of box that paint covers, drawn aliased in the canvas's
// coordinates.
template<typename Paint>
QImage MaskOf(QRect box, Paint paint)
{
	QImage mask(box.size(), QImage::Format_Alpha8);
	mask.fill(0);
	QPainter painter(&mask);
	painter.setRenderHint(QPainter::Antialiasing, false);
	painter.translate(-box.topLeft());
	paint(painter);
	painter.end();
	return mask;
}

// Where the ink of text width wide drawn at (0, 0) on its baseline may lie.
// Fonts of the kit know their reach, so the text need not be laid out to
// find it.
QRect InkBoundsOf(const QtFont* known, const QFont& font, const QString& text, float width)
{
	if (known == NULL)
		return QFontMetrics(font).boundingRect(text).adjusted(-2, -2, 2, 2);
	return QRect(QPoint(-known->inkLeft, -known->inkAbove),
		QPoint((int)std::ceil(width) + known->inkRight, known->inkBelow));
}

// A mask of at least size for text to be drawn into, kept by each thread
// so that a row of cells does not allocate one each.
QImage& TextScratch(QSize size)
{
	thread_local QImage scratch;
	if (scratch.width() < size.width() || scratch.height() < size.height()) {
		scratch = QImage(QSize(std::max(size.width(), scratch.width()),
			std::max(size.height(), scratch.height())), QImage::Format_ARGB32_Premultiplied);
	}
	return scratch;
}

}	// namespace

Canvas::Canvas()
	: fImage(NULL),
	  fOpaque(true),
	  fUniform(NULL),
	  fHigh(0xff000000),
	  fLow(0xffffffff),
	  fMode(B_OP_COPY),
	  fAlphaSource(B_PIXEL_ALPHA),
	  fAlphaFunction(B_ALPHA_OVERLAY)
{
}

void Canvas::SetTarget(QImage* image, bool opaque, UniformRows* uniform)
{
	fImage = image;
	fOpaque = opaque;
	fUniform = uniform;
}

void Canvas::_Touch(const QRect& area)
{
	fTouched |= area;
	if (fUniform != NULL)
		fUniform->Changed(area);
}

void Canvas::_FillRow(uint32* pixels, int y, int left, int right, uint32 color)
{
	if (fUniform == NULL) {
		FillRow(pixels + left, right - left + 1, color);
		return;
	}
	fUniform->Fill(y, left, right, color, [&](int from, int count) {
		FillRow(pixels + from, count, color);
	});
}

void Canvas::SetClip(const QRegion& clip)
{
	fClip = fImage != NULL ? clip & fImage->rect() : QRegion();
	fClipBounds = fClip.boundingRect();
}

void Canvas::SetOrigin(BPoint origin)
{
	fOrigin = origin;
}

void Canvas::SetColors(rgb_color high, rgb_color low)
{
	fHigh = PixelOfColor(high);
	fLow = PixelOfColor(low);
}

void Canvas::SetMode(drawing_mode mode, source_alpha alphaSource, alpha_function alphaFunction)
{
	fMode = mode;
	fAlphaSource = alphaSource;
	fAlphaFunction = alphaFunction;
}

QRect Canvas::PixelsOf(BRect rect) const
{
	return PixelRect(rect.OffsetByCopy(fOrigin));
}

QPointF Canvas::EdgePointOf(BPoint point) const
{
	return QPointF(PixelOf(point.x + fOrigin.x) + 0.5, PixelOf(point.y + fOrigin.y) + 0.5);
}

bool Canvas::_IsHigh(const pattern& p, int x, int y) const
{
	return (p.data[y & 7] >> (7 - (x & 7))) & 1;
}

uint32 Canvas::_Compose(uint32 destination, bool high, uint8 coverage, bool text) const
{
	uint32 source = high ? fHigh : fLow;
	uint32 result = destination;
	switch (fMode) {
		case B_OP_COPY:
			// Text is smoothed between the two colours, as on the platform.
			result = text ? Lerp(fLow, fHigh, coverage) : Lerp(destination, source, coverage);
			break;
		case B_OP_OVER:
			if (high)
				result = Lerp(destination, fHigh, coverage);
			break;
		case B_OP_ERASE:
			if (high)
				result = Lerp(destination, fLow, coverage);
			break;
		case B_OP_INVERT:
			if (high && coverage >= 128)
				result = destination ^ 0x00ffffff;
			break;
		case B_OP_SELECT:
			if (high && coverage >= 128) {
				if (SameColor(destination, fHigh))
					result = (destination & 0xff000000) | (fLow & 0x00ffffff);
				else if (SameColor(destination, fLow))
					result = (destination & 0xff000000) | (fHigh & 0x00ffffff);
			}
			break;
		case B_OP_BLEND:
			result = Lerp(destination, Average(destination, source), coverage);
			break;
		case B_OP_ADD:
			result = Lerp(destination, Pack(AlphaOf(destination),
				std::min(255, RedOf(destination) + RedOf(source)),
				std::min(255, GreenOf(destination) + GreenOf(source)),
				std::min(255, BlueOf(destination) + BlueOf(source))), coverage);
			break;
		case B_OP_SUBTRACT:
			result = Lerp(destination, Pack(AlphaOf(destination),
				std::max(0, RedOf(destination) - RedOf(source)),
				std::max(0, GreenOf(destination) - GreenOf(source)),
				std::max(0, BlueOf(destination) - BlueOf(source))), coverage);
			break;
		case B_OP_MIN:
			if (Brightness(source) < Brightness(destination))
				result = Lerp(destination, source, coverage);
			break;
		case B_OP_MAX:
			if (Brightness(source) > Brightness(destination))
				result = Lerp(destination, source, coverage);
			break;
		case B_OP_ALPHA: {
			int alpha = fAlphaSource == B_CONSTANT_ALPHA ? AlphaOf(fHigh) : AlphaOf(source);
			result = AlphaCompose(destination, source, alpha * coverage / 255, fAlphaFunction);
			break;
		}
	}
	return fOpaque ? result | 0xff000000 : result;
}

uint32 Canvas::_ComposeBitmapPixel(uint32 destination, uint32 source, bool transparent) const
{
	uint32 result = destination;
	switch (fMode) {
		case B_OP_COPY:
			result = source;
			break;
		case B_OP_OVER:
		case B_OP_SELECT:
			if (!transparent)
				result = source | 0xff000000;
			break;
		case B_OP_ERASE:
			if (!transparent)
				result = fLow;
			break;
		case B_OP_INVERT:
			if (!transparent)
				result = destination ^ 0x00ffffff;
			break;
		case B_OP_BLEND:
			if (!transparent)
				result = Average(destination, source | 0xff000000);
			break;
		case B_OP_ADD:
		case B_OP_SUBTRACT:
		case B_OP_MIN:
		case B_OP_MAX: {
			if (transparent)
				break;
			Canvas shape(*this);
			shape.fHigh = source | 0xff000000;
			result = shape._Compose(destination, true, 255, false);
			break;
		}
		case B_OP_ALPHA: {
			int alpha = transparent ? 0
				: fAlphaSource == B_CONSTANT_ALPHA ? AlphaOf(fHigh) : AlphaOf(source);
			result = AlphaCompose(destination, source, alpha, fAlphaFunction);
			break;
		}
	}
	return fOpaque ? result | 0xff000000 : result;
}

bool Canvas::_SolidColor(const pattern& p, uint32* color) const
{
	bool solidHigh = IsSolid(p, 0xff);
	if ((fMode == B_OP_COPY && (solidHigh || IsSolid(p, 0x00)))
		|| (fMode == B_OP_OVER && solidHigh)) {
		*color = solidHigh ? fHigh : fLow;
		if (fOpaque)
			*color |= 0xff000000;
		return true;
	}
	return false;
}

void Canvas::_Span(int y, int left, int right, const pattern& p)
{
	if (left > right)
		return;
	QRect row(QPoint(left, y), QPoint(right, y));
	if (!fClipBounds.intersects(row))
		return;
	uint32 color;
	bool solid = _SolidColor(p, &color);
	for (const QRect& clip : fClip) {
		if (y < clip.top() || y > clip.bottom())
			continue;
		int from = std::max(left, clip.left());
		int to = std::min(right, clip.right());
		if (from > to)
			continue;
		uint32* pixels = (uint32*)fImage->scanLine(y);
		if (solid) {
			fTouched |= QRect(QPoint(from, y), QPoint(to, y));
			_FillRow(pixels, y, from, to, color);
			continue;
		}
		_Touch(QRect(QPoint(from, y), QPoint(to, y)));
		for (int x = from; x <= to; x++)
			pixels[x] = _Compose(pixels[x], _IsHigh(p, x, y), 255, false);
	}
}

void Canvas::_Pixel(int x, int y, const pattern& p)
{
	if (!fClipBounds.contains(x, y) || !fClip.contains(QPoint(x, y)))
		return;
	uint32* pixel = (uint32*)fImage->scanLine(y) + x;
	*pixel = _Compose(*pixel, _IsHigh(p, x, y), 255, false);
	_Touch(QRect(x, y, 1, 1));
}

// The pixels of column x from top to bottom, as _Pixel would take them
// one by one.
void Canvas::_Column(int x, int top, int bottom, const pattern& p)
{
	uchar* bits = fImage->bits();
	const qsizetype stride = fImage->bytesPerLine();
	uint32 color;
	bool solid = _SolidColor(p, &color);
	for (const QRect& clip : fClip) {
		if (x < clip.left() || x > clip.right())
			continue;
		int from = std::max(top, clip.top());
		int to = std::min(bottom, clip.bottom());
		if (from > to)
			continue;
		if (solid) {
			// A list's grid lines: every pixel takes the colour.
			for (int y = from; y <= to; y++)
				*((uint32*)(bits + y * stride) + x) = color;
		} else {
			for (int y = from; y <= to; y++) {
				uint32* pixel = (uint32*)(bits + y * stride) + x;
				*pixel = _Compose(*pixel, _IsHigh(p, x, y), 255, false);
			}
		}
		_Touch(QRect(QPoint(x, from), QPoint(x, to)));
	}
}

void Canvas::FillPixels(const QRect& pixels, const pattern& p)
{
	QRect area = pixels & fClipBounds;
	if (area.isEmpty())
		return;
	uint32 color;
	if (!_SolidColor(p, &color)) {
		for (int y = area.top(); y <= area.bottom(); y++)
			_Span(y, area.left(), area.right(), p);
		return;
	}
	// A view's background, often the whole list: rectangle by rectangle
	// of the clip, not row by row through it.
	uchar* bits = fImage->bits();
	const qsizetype stride = fImage->bytesPerLine();
	for (const QRect& clip : fClip) {
		QRect part = clip & area;
		if (part.isEmpty())
			continue;
		for (int y = part.top(); y <= part.bottom(); y++)
			_FillRow((uint32*)(bits + y * stride), y, part.left(), part.right(), color);
		fTouched |= part;
	}
}

void Canvas::FillRect(BRect rect, const pattern& p)
{
	FillPixels(PixelsOf(rect), p);
}

void Canvas::StrokeRect(BRect rect, const pattern& p)
{
	QRect pixels = PixelsOf(rect);
	if (pixels.isEmpty())
		return;
	// Each pixel of the outline once, so that inverting modes stay exact.
	_Span(pixels.top(), pixels.left(), pixels.right(), p);
	if (pixels.bottom() != pixels.top())
		_Span(pixels.bottom(), pixels.left(), pixels.right(), p);
	if (pixels.bottom() - pixels.top() > 1) {
		_Column(pixels.left(), pixels.top() + 1, pixels.bottom() - 1, p);
		if (pixels.right() != pixels.left())
			_Column(pixels.right(), pixels.top() + 1, pixels.bottom() - 1, p);
	}
}

// Bresenham between the two end pixels, both included.
void Canvas::StrokeLine(BPoint start, BPoint end, const pattern& p)
{
	int x0 = PixelOf(start.x + fOrigin.x);
	int y0 = PixelOf(start.y + fOrigin.y);
	int x1 = PixelOf(end.x + fOrigin.x);
	int y1 = PixelOf(end.y + fOrigin.y);
	if (y0 == y1) {
		_Span(y0, std::min(x0, x1), std::max(x0, x1), p);
		return;
	}
	if (x0 == x1) {
		_Column(x0, std::min(y0, y1), std::max(y0, y1), p);
		return;
	}
	int dx = std::abs(x1 - x0);
	int dy = -std::abs(y1 - y0);
	int stepX = x0 < x1 ? 1 : -1;
	int stepY = y0 < y1 ? 1 : -1;
	int error = dx + dy;
	while (true) {
		_Pixel(x0, y0, p);
		if (x0 == x1 && y0 == y1)
			break;
		int twice = 2 * error;
		if (twice >= dy) {
			error += dy;
			x0 += stepX;
		}
		if (twice <= dx) {
			error += dx;
			y0 += stepY;
		}
	}
}

// Hands paintRow each row of box within the clip, as the row's pixels and
// the first and last column to paint; an area is touched when paintRow
// answers that it changed a pixel of it.
template<typename PaintRow>
void Canvas::_EachClippedRow(const QRect& box, PaintRow paintRow)
{
	uchar* bits = fImage->bits();
	const qsizetype stride = fImage->bytesPerLine();
	for (const QRect& clip : fClip) {
		QRect area = clip & box;
		if (area.isEmpty())
			continue;
		bool painted = false;
		for (int y = area.top(); y <= area.bottom(); y++)
			painted |= paintRow((uint32*)(bits + y * stride), y, area.left(), area.right());
		if (painted)
			_Touch(area);
	}
}

void Canvas::_Coverage(const Mask& mask, const pattern& p, bool text, bool alphaFromPixels)
{
	// Text laid over what is there (every list cell) takes the high colour
	// by its coverage alone, without asking the mode and pattern per pixel.
	if (text && fMode == B_OP_OVER && IsSolidHigh(p)) {
		_TextOver(mask, alphaFromPixels);
		return;
	}
	const QPoint topLeft = mask.box.topLeft();
	_EachClippedRow(mask.box, [&](uint32* pixels, int y, int left, int right) {
		const uchar* maskRow = mask.bits + (y - topLeft.y()) * mask.stride;
		bool painted = false;
		for (int x = left; x <= right; x++) {
			int coverage = alphaFromPixels
				? AlphaOf(((const uint32*)maskRow)[x - topLeft.x()])
				: maskRow[x - topLeft.x()];
			if (coverage == 0)
				continue;
			if (!text)
				coverage = 255;
			pixels[x] = _Compose(pixels[x], _IsHigh(p, x, y), (uint8)coverage, text);
			painted = true;
		}
		return painted;
	});
}

// The alpha bytes of count pixels.
inline void AlphasOf(const uint32* pixels, int count, uint8* alphas)
{
	int i = 0;
#if defined(__SSE2__)
	auto load = [pixels](int at) {
		return _mm_srli_epi32(_mm_loadu_si128((const __m128i*)(pixels + at)), 24);
	};
	for (; i + 16 <= count; i += 16) {
		_mm_storeu_si128((__m128i*)(alphas + i), _mm_packus_epi16(
			_mm_packs_epi32(load(i), load(i + 4)), _mm_packs_epi32(load(i + 8), load(i + 12))));
	}
#endif
	for (; i < count; i++)
		alphas[i] = (uint8)(pixels[i] >> 24);
}

// Coverage blends many pixels at a time, by arithmetic; a text Qt laid out
// has it in its pixels' alpha.
void Canvas::_TextOver(const Mask& mask, bool alphaFromPixels)
{
	const uint32 opaque = fOpaque ? 0xff000000 : 0;
	const QPoint topLeft = mask.box.topLeft();
	const CoverageBlend blend = FastestCoverageBlend();
	thread_local std::vector<uint8> alphas;
	_EachClippedRow(mask.box, [&](uint32* pixels, int y, int left, int right) {
		const uchar* maskRow = mask.bits + (y - topLeft.y()) * mask.stride;
		const int count = right - left + 1;
		const uint8* coverage = maskRow + (left - topLeft.x());
		if (alphaFromPixels) {
			const uint32* from = (const uint32*)maskRow + (left - topLeft.x());
			alphas.resize((size_t)count);
			AlphasOf(from, count, alphas.data());
			coverage = alphas.data();
		}
		return blend(pixels + left, coverage, count, fHigh, opaque);
	});
}

// Whether count pixels are all pixel.
inline bool AllOf(const uint32* pixels, int count, uint32 pixel)
{
	int i = 0;
#if defined(__SSE2__)
	const __m128i four = _mm_set1_epi32((int)pixel);
	for (; i + 4 <= count; i += 4) {
		__m128i same = _mm_cmpeq_epi32(_mm_loadu_si128((const __m128i*)(pixels + i)), four);
		if (_mm_movemask_epi8(same) != 0xffff)
			return false;
	}
#endif
	for (; i < count; i++) {
		if (pixels[i] != pixel)
			return false;
	}
	return true;
}

// A kept text laid over pixels of one colour (a list cell's background)
// comes out the same wherever it is drawn: its pixels are kept with it, for
// the last background and colour, and copied. False, with nothing drawn,
// where the pixels under it in the clip are not all of one colour.
bool Canvas::_KeptTextOver(TextCoverage& kept, QPoint pen)
{
	if (kept.ink.isEmpty())
		return true;
	const QRect box = kept.ink.translated(pen);
	uchar* bits = fImage->bits();
	const qsizetype stride = fImage->bytesPerLine();
	bool found = false;
	uint32 background = 0;
	for (const QRect& clip : fClip) {
		QRect area = clip & box;
		if (area.isEmpty())
			continue;
		if (!found) {
			background = *((const uint32*)(bits + area.top() * stride) + area.left());
			found = true;
		}
		// Mostly a cell's background just laid down, which the window knows.
		if (fUniform != NULL && fUniform->AllOf(area, background))
			continue;
		for (int y = area.top(); y <= area.bottom(); y++) {
			if (!AllOf((const uint32*)(bits + y * stride) + area.left(), area.width(), background))
				return false;
		}
	}
	if (!found)
		return true;
	const uint32 opaque = fOpaque ? 0xff000000 : 0;
	const int width = kept.ink.width();
	if (kept.over.empty() || kept.background != background || kept.color != fHigh
		|| kept.opaque != opaque) {
		// The text laid over its background, as over the window.
		kept.over.assign((size_t)width * kept.ink.height(), background);
		const CoverageBlend blend = FastestCoverageBlend();
		for (int y = 0; y < kept.ink.height(); y++) {
			blend(kept.over.data() + (size_t)y * width, kept.bytes.data() + y * kept.stride,
				width, fHigh, opaque);
		}
		kept.background = background;
		kept.color = fHigh;
		kept.opaque = opaque;
	}
	for (const QRect& clip : fClip) {
		QRect area = clip & box;
		if (area.isEmpty())
			continue;
		for (int y = area.top(); y <= area.bottom(); y++) {
			std::memcpy((uint32*)(bits + y * stride) + area.left(),
				kept.over.data() + (size_t)(y - box.top()) * width + (area.left() - box.left()),
				(size_t)area.width() * 4);
		}
		// The whole area, though a corner of it may have no ink.
		_Touch(area);
	}
	return true;
}

void Canvas::FillPath(const QPainterPath& path, const pattern& p, bool withOutline)
{
	QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & fClipBounds;
	if (box.isEmpty())
		return;
	QImage mask = MaskOf(box, [&](QPainter& painter) {
		painter.fillPath(path, QColor(0, 0, 0, 255));
		if (withOutline) {
			painter.setPen(QPen(QColor(0, 0, 0, 255), 1));
			painter.drawPath(path);
		}
	});
	_Coverage(Mask{ mask.constBits(), mask.bytesPerLine(), box }, p, false, false);
}

void Canvas::StrokePath(const QPainterPath& path, float penSize, const pattern& p)
{
	float width = std::max(1.0f, penSize);
	QRect box = path.boundingRect().toAlignedRect()
		.adjusted(-(int)width - 1, -(int)width - 1, (int)width + 1, (int)width + 1) & fClipBounds;
	if (box.isEmpty())
		return;
	QImage mask = MaskOf(box, [&](QPainter& painter) {
		QPen pen(QColor(0, 0, 0, 255));
		pen.setWidthF(width);
		pen.setCapStyle(Qt::SquareCap);
		pen.setJoinStyle(Qt::MiterJoin);
		painter.setPen(pen);
		painter.setBrush(Qt::NoBrush);
		painter.drawPath(path);
	});
	_Coverage(Mask{ mask.constBits(), mask.bytesPerLine(), box }, p, false, false);
}

void Canvas::DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest)
{
	if (bitmap == NULL || !bitmap->IsValid())
		return;
	QRect bitmapPixels = PixelRect(bitmap->Bounds().OffsetToCopy(0, 0));
	QRect from = PixelRect(source.OffsetByCopy(-bitmap->Bounds().left, -bitmap->Bounds().top))
		& bitmapPixels;
	QRect to = PixelsOf(dest);
	if (from.isEmpty() || to.isEmpty())
		return;

	const uint8* bits = (const uint8*)bitmap->Bits();
	int32 bytesPerRow = bitmap->BytesPerRow();
	color_space space = bitmap->ColorSpace();
	const color_map* map = system_colors();
	auto fetch = [&](int x, int y, bool* transparent) -> uint32 {
		const uint8* row = bits + (size_t)y * bytesPerRow;
		switch (space) {
			case B_CMAP8: {
				uint8 index = row[x];
				*transparent = index == B_TRANSPARENT_MAGIC_CMAP8;
				return PixelOfColor(map->color_list[index]);
			}
			case B_GRAY8:
				*transparent = false;
				return Pack(255, row[x], row[x], row[x]);
			case B_RGBA32: {
				uint32 pixel = ((const uint32*)row)[x];
				*transparent = AlphaOf(pixel) == 0 || pixel == B_TRANSPARENT_MAGIC_RGBA32;
				return pixel;
			}
			default: {
				uint32 pixel = ((const uint32*)row)[x];
				*transparent = SameColor(pixel, B_TRANSPARENT_MAGIC_RGBA32);
				return *transparent ? pixel & 0x00ffffff : pixel | 0xff000000;
			}
		}
	};

	for (const QRect& clip : fClip) {
		QRect area = clip & to;
		if (area.isEmpty())
			continue;
		_Touch(area);
		for (int y = area.top(); y <= area.bottom(); y++) {
			int sourceY = from.top() + (int)((int64)(y - to.top()) * from.height() / to.height());
			uint32* pixels = (uint32*)fImage->scanLine(y);
			for (int x = area.left(); x <= area.right(); x++) {
				int sourceX = from.left()
					+ (int)((int64)(x - to.left()) * from.width() / to.width());
				bool transparent = false;
				uint32 pixel = fetch(sourceX, sourceY, &transparent);
				pixels[x] = _ComposeBitmapPixel(pixels[x], pixel, transparent);
			}
		}
	}
}

void Canvas::DrawText(const QFont& font, const QString& text, BPoint baseline, float width)
{
	if (text.isEmpty())
		return;
	const QtFont* known = QtFontOf(font);
	// Glyphs stand on the baseline's pixel row: Qt's baseline is its lower edge.
	QPoint origin(PixelOf(baseline.x + fOrigin.x), PixelOf(baseline.y + fOrigin.y) + 1);
	QRect ink = InkBoundsOf(known, font, text, width);
	QRect box = ink.translated(origin) & fClipBounds;
	if (box.isEmpty())
		return;
	// A tabled text is put together from its glyphs' masks, the same bytes
	// Qt's painter gives at a fraction of the cost, or kept so when it comes
	// again; other texts are laid out.
	auto cover = [this](const TextCoverage& coverage, QPoint pen) {
		if (!coverage.ink.isEmpty()) {
			_Coverage(Mask{ coverage.bytes.data(), coverage.stride, coverage.ink.translated(pen) },
				B_SOLID_HIGH, true, false);
		}
	};
	if (known != NULL && !font.underline() && !font.strikeOut()) {
		if (TextCoverage* kept = KeptTextCoverage(*known, text, ink)) {
			if (fMode != B_OP_OVER || !_KeptTextOver(*kept, origin))
				cover(*kept, origin);
			return;
		}
		thread_local TextCoverage coverage;
		if (ComposeTabledText(*known, text, origin, box, &coverage)) {
			cover(coverage, QPoint(0, 0));
			return;
		}
	}
	QImage& scratch = TextScratch(box.size());
	{
		QPainter painter(&scratch);
		painter.setCompositionMode(QPainter::CompositionMode_Source);
		painter.fillRect(QRect(QPoint(0, 0), box.size()), Qt::transparent);
		painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
		painter.setPen(QColor(0, 0, 0, 255));
		painter.setFont(font);
		painter.drawText(origin - box.topLeft(), text);
	}
	// The box's corner of the scratch image, without a copy.
	_Coverage(Mask{ scratch.constBits(), scratch.bytesPerLine(), box }, B_SOLID_HIGH, true, true);
}

void Canvas::CopyBits(BRect source, BRect dest)
{
	QRect from = PixelsOf(source) & fImage->rect();
	QRect to = PixelsOf(dest);
	if (from.isEmpty() || to.isEmpty())
		return;
	QPoint shift = to.topLeft() - from.topLeft();
	QImage copy = fImage->copy(from);
	for (const QRect& clip : fClip) {
		QRect area = clip & from.translated(shift) & to;
		if (area.isEmpty())
			continue;
		_Touch(area);
		for (int y = area.top(); y <= area.bottom(); y++) {
			const uint32* sourceRow = (const uint32*)copy.constScanLine(y - to.top());
			uint32* row = (uint32*)fImage->scanLine(y);
			std::memcpy(row + area.left(), sourceRow + (area.left() - to.left()),
				(size_t)area.width() * 4);
		}
	}
}

}	// namespace BPrivate
