/*
 * Turns a BFont, a plain value of names, size and flags, into Qt's fonts and answers widths,
 * heights, glyph masks and cut strings from them. A measuring call goes through QtFontFor, which
 * finds or builds a QtFont in a cache private to the calling thread. That QtFont holds the
 * advances of a small table of characters and fills in kernings and glyph masks when first asked.
 * Text that the table cannot place is measured by Qt's own metrics instead. Without a
 * QGuiApplication, names are accepted unchecked and measurements come out as zero.
 */
#include <interface/Font.h>

#include <interface/FontData.h>
#include <support/Errors.h>
#include <support/String.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* kSansFamily = "DejaVu Sans";
const char* kMonoFamily = "DejaVu Sans Mono";
const char* kRegularStyle = "Book";
const char* kBoldStyle = "Bold";
// The number of Qt fonts one thread keeps; the next new font empties that thread's whole cache
// first.
const size_t kCacheLimit = 64;

// name into target of size bytes, cut to fit; a font is looked up by its
// names for every text measured or drawn, so this stays a plain copy.
void CopyName(char* target, const char* name, size_t size)
{
	// Looks at size - 1 bytes at most, which leaves room for the terminator; a null name becomes
	// the empty string.
	size_t length = name != NULL ? strnlen(name, size - 1) : 0;
	if (length > 0)
		std::memcpy(target, name, length);
	target[length] = '\0';
}

bool HasWord(const char* style, const char* word)
{
	return std::strstr(style, word) != NULL;
}

// Runs for the constants below during static initialization. As long as no QGuiApplication exists
// then, SetFamilyAndStyle takes the names without looking them up.
BFont MakeFont(const char* family, const char* style, float size)
{
	BFont font;
	font_family familyName;
	font_style styleName;
	CopyName(familyName, family, sizeof(familyName));
	CopyName(styleName, style, sizeof(styleName));
	font.SetFamilyAndStyle(familyName, styleName);
	font.SetSize(size);
	return font;
}

// Also false when the application is only a QCoreApplication, since the font database and font
// metrics need the GUI one.
bool QtReady()
{
	return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != NULL;
}

}	// namespace

namespace BPrivate {

namespace {

// What tells one Qt font from another: sizes are whole pixels to Qt.
struct FontKey {
	font_family	family;
	font_style	style;
	int			pixelSize;
	uint16		face;
	uint32		flags;

	bool operator==(const FontKey& other) const
	{
		// The names are compared as strings, not as whole arrays, because the bytes after their
		// terminators are never set.
		return pixelSize == other.pixelSize && face == other.face && flags == other.flags
			&& std::strcmp(family, other.family) == 0 && std::strcmp(style, other.style) == 0;
	}
};

// The font sits behind a pointer so that its address stays the same when the cache's vector grows
// or moves its entries; callers hold that address.
struct CachedFont {
	FontKey					key;
	std::unique_ptr<QtFont>	font;
};

FontKey KeyOf(const BFont& font)
{
	FontKey key;
	font.GetFamilyAndStyle(&key.family, &key.style);
	// Rounds to the nearest whole pixel and never below 1, as Qt refuses a pixel size of 0: 12.4
	// gives 12, 12.5 gives 13 and 0.3 gives 1.
	key.pixelSize = std::max(1, (int)std::lround(font.Size()));
	key.face = font.Face();
	key.flags = font.Flags();
	return key;
}

// Shear, rotation, spacing and encoding are not in the key, so fonts that differ in these alone
// share one Qt font.
QFont QFontOf(const FontKey& key)
{
	QFont font{ QString::fromUtf8(key.family) };
	// Pixel sizes, so that metrics do not depend on the screen's resolution.
	font.setPixelSize(key.pixelSize);
	// Weight and slant follow the style's name, while underline and strikeout follow the face
	// bits, which no style name carries.
	font.setWeight(HasWord(key.style, "Bold") ? QFont::Bold : QFont::Normal);
	font.setItalic(HasWord(key.style, "Oblique") || HasWord(key.style, "Italic"));
	font.setUnderline(key.face & B_UNDERSCORE_FACE);
	font.setStrikeOut(key.face & B_STRIKEOUT_FACE);
	// Without subpixel smoothing a pixel's coverage is a single value, so MaskIn can take it from
	// alpha alone.
	font.setStyleStrategy(QFont::StyleStrategy((key.flags & B_DISABLE_ANTIALIASING
		? QFont::NoAntialias : QFont::PreferAntialias) | QFont::NoSubpixelAntialias));
	return font;
}

// Lays the text out as one line and adds up all its runs, since one text may be split into
// several. Fewer glyphs than characters means that some were joined, as in a ligature.
int GlyphCountOf(const QString& text, const QFont& font)
{
	QTextLayout layout(text, font);
	layout.beginLayout();
	layout.createLine();
	layout.endLayout();
	int count = 0;
	for (const QGlyphRun& run : layout.glyphRuns())
		count += (int)run.glyphIndexes().size();
	return count;
}

// The character tabled at index.
QChar TabledCharacter(int index)
{
	// The table runs from the space upwards, so index 33 is 'A' (32 + 33 = 65); its last place is
	// the ellipsis.
	return index == kTabled - 1 ? QChar(kEllipsisCode) : QChar(' ' + index);
}

// What of area of drawn has ink (alpha), as a mask from pen.
GlyphMask MaskIn(const QImage& drawn, const QRect& area, QPoint pen)
{
	// The bounds start inside out, so the first inked pixel sets all four, and left stays greater
	// than right when there is no ink.
	int left = area.right() + 1;
	int top = area.bottom() + 1;
	int right = area.left() - 1;
	int bottom = area.top() - 1;
	for (int y = area.top(); y <= area.bottom(); y++) {
		const QRgb* row = (const QRgb*)drawn.constScanLine(y);
		for (int x = area.left(); x <= area.right(); x++) {
			if (qAlpha(row[x]) == 0)
				continue;
			left = std::min(left, x);
			right = std::max(right, x);
			top = std::min(top, y);
			bottom = std::max(bottom, y);
		}
	}
	GlyphMask mask;
	// A glyph without ink, such as the space, gets an empty mask.
	if (left > right)
		return mask;
	QRect ink(QPoint(left, top), QPoint(right, bottom));
	// Relative to the pen, so that adding a pen position puts the mask in place.
	mask.bounds = ink.translated(-pen);
	// Rounds width + 7 up to a multiple of 8, so at least seven zero bytes follow the ink in each
	// row, and eight bytes read from any ink column stay inside the row. A width of 1 gives 8, 2
	// gives 16 and 10 gives 24.
	mask.stride = (ink.width() + 7 + 7) & ~7;
	mask.coverage.assign((size_t)mask.stride * ink.height(), 0);
	for (int y = 0; y < ink.height(); y++) {
		const QRgb* row = (const QRgb*)drawn.constScanLine(ink.top() + y);
		for (int x = 0; x < ink.width(); x++)
			mask.coverage[(size_t)y * mask.stride + x] = (uint8)qAlpha(row[ink.left() + x]);
	}
	return mask;
}

// The glyph of tabled character index as Qt draws text (an opaque black pen
// over transparent pixels) with its pen at each 64th of a pixel, by
// fraction: one run of it side by side, far enough apart not to meet.
// None without the memory to draw them.
std::optional<std::vector<GlyphMask>> DrawnFractions(const QtFont& font, int index)
{
	// Room beyond the reach the font gives, so that no ink is cut here.
	const int kMargin = 4;
	const int cell = font.inkLeft + (int)std::ceil(font.advances[index]) + font.inkRight
		+ 2 * kMargin;
	const QPoint pen(font.inkLeft + kMargin, font.inkAbove + kMargin);
	QImage drawn(cell * QtFont::kFractions, pen.y() + font.inkBelow + kMargin,
		QImage::Format_ARGB32_Premultiplied);
	if (drawn.isNull())
		return std::nullopt;
	drawn.fill(Qt::transparent);
	QList<QPointF> positions;
	// Each copy stands a whole number of cells along plus its own fraction: with 64 fractions and
	// a cell of 20, copy 16 is at 320.25.
	for (int fraction = 0; fraction < QtFont::kFractions; fraction++)
		positions.append(QPointF(fraction * cell + (double)fraction / QtFont::kFractions, 0));
	{
		// The block ends the painter before the image's pixels are read below.
		QPainter painter(&drawn);
		painter.setPen(QColor(0, 0, 0, 255));
		QGlyphRun run;
		run.setRawFont(font.raw);
		run.setGlyphIndexes(QList<quint32>(QtFont::kFractions, font.glyphs[index]));
		run.setPositions(positions);
		painter.drawGlyphRun(pen, run);
	}
	std::vector<GlyphMask> masks;
	for (int fraction = 0; fraction < QtFont::kFractions; fraction++) {
		// The pen passed on is moved by whole cells only, without the fraction, so a mask's bounds
		// count from the whole pixel that holds the pen.
		masks.push_back(MaskIn(drawn, QRect(fraction * cell, 0, cell, drawn.height()),
			pen + QPoint(fraction * cell, 0)));
	}
	return masks;
}

}	// namespace

// Measures each tabled character alone, without kerning, and works out how far ink can reach from
// the pen. Kernings and masks wait until a text needs them.
QtFont::QtFont(const QFont& qtFont)
	: font(qtFont),
	  metrics(qtFont),
	  raw(QRawFont::fromFont(qtFont))
{
	QString tabled;
	for (int index = 0; index < kTabled; index++) {
		advances[index] = (float)metrics.horizontalAdvance(QString(TabledCharacter(index)));
		tabled += TabledCharacter(index);
	}
	// A character with no index in the answer gets glyph 0, which fonts use for a missing glyph.
	QList<quint32> indexes = raw.glyphIndexesForString(tabled);
	for (int index = 0; index < kTabled; index++)
		glyphs[index] = index < indexes.size() ? indexes[index] : 0;
	// Two pixels more on every side for the smoothing's edge.
	inkLeft = (int)std::ceil(std::max(0.0, -metrics.minLeftBearing())) + 2;
	inkRight = (int)std::ceil(std::max(0.0, -metrics.minRightBearing())) + 2;
	inkAbove = (int)std::ceil(metrics.ascent()) + 2;
	// The underline may lie lower than the descent, so the deeper of the two counts.
	inkBelow = (int)std::ceil(std::max(metrics.descent(),
		metrics.underlinePos() + metrics.lineWidth())) + 2;
}

// The kerning is what the pair's width differs by from its two advances: 7 and 6 with a pair width
// of 12.5 give -0.5. A pair that does not come out as exactly two glyphs gets NAN, which differs
// from kUnmeasured and so is kept like any other result.
float QtFont::_MeasureKerning(int first, int second) const
{
	// Each pair is laid out once, when a text first needs it: measuring
	// whole rows up front made the first pass of a window full of new
	// text take tens of milliseconds.
	std::unique_ptr<float[]>& row = fKernings[first];
	if (row == NULL) {
		row = std::make_unique<float[]>(kTabled);
		// The new row is all zeros, and zero is a real kerning, so each place must be marked as
		// unmeasured.
		std::fill(row.get(), row.get() + kTabled, kUnmeasured);
	}
	float& kerning = row[second];
	if (kerning == kUnmeasured) {
		QString pair;
		pair += TabledCharacter(first);
		pair += TabledCharacter(second);
		kerning = GlyphCountOf(pair, font) == 2
			? (float)metrics.horizontalAdvance(pair) - advances[first] - advances[second]
			: NAN;
	}
	return kerning;
}

// Draws all fractions of the glyph at once and keeps equal masks only once, with a byte for each
// fraction saying which one it uses.
const GlyphMask& QtFont::_MeasureGlyph(int index, int fraction) const
{
	std::optional<std::vector<GlyphMask>> drawn = DrawnFractions(*this, index);
	// Without memory to draw it the glyph is left out, and measured again
	// the next time.
	static const GlyphMask kNone;
	if (!drawn)
		return kNone;
	auto masks = std::make_unique<GlyphMasks>();
	for (int at = 0; at < kFractions; at++) {
		const GlyphMask& mask = (*drawn)[at];
		auto same = std::find(masks->distinct.begin(), masks->distinct.end(), mask);
		// When no equal mask is found, this is the list's present size, the very place the new
		// mask takes when it is appended next.
		masks->byFraction[at] = (uint8)(same - masks->distinct.begin());
		if (same == masks->distinct.end())
			masks->distinct.push_back(mask);
	}
	// Must be stored before GlyphMaskOf is asked, which looks the mask up there.
	fGlyphMasks[index] = std::move(masks);
	return GlyphMaskOf(index, fraction);
}

// Each placed character overwrites the width with its own right end, so the last one's remains.
// The answer -1 means that the table cannot place the text and the caller must ask Qt.
float QtFont::TabledWidth(const char* text, int32 length) const
{
	float width = 0;
	return PlaceTabled(text, length, [&](int index, float x) { width = x + advances[index]; })
		? width : -1;
}

float QtFont::TabledWidth(const QString& text) const
{
	float width = 0;
	return PlaceTabled(text, [&](int index, float x) { width = x + advances[index]; })
		? width : -1;
}

float QtFont::WidthOf(const QString& text) const
{
	float width = TabledWidth(text);
	return width >= 0 ? width : (float)metrics.horizontalAdvance(text);
}

namespace {

// Fonts of the calling thread; the last hit first, since a view draws with
// one font for long runs.
thread_local std::vector<CachedFont> sCache;
// An index that may outlive the entries, so it is checked against the cache's size before use.
thread_local size_t sLastHit = 0;
// The font asked for last and its answer, found without making its key:
// the cells of a list ask for one font several times each.
thread_local BFont sLastAsked;
// Points into sCache. Only CachedFontOf empties the cache, and QtFontFor, its one caller, replaces
// this pointer straight after.
thread_local const QtFont* sLastAnswer = NULL;

const QtFont* CachedFontOf(const FontKey& key)
{
	if (sLastHit < sCache.size() && sCache[sLastHit].key == key)
		return sCache[sLastHit].font.get();
	for (size_t i = 0; i < sCache.size(); i++) {
		if (sCache[i].key == key) {
			sLastHit = i;
			return sCache[i].font.get();
		}
	}
	// Frees every QtFont of this thread, so a pointer from QtFontFor must not be kept across
	// requests for other fonts.
	if (sCache.size() >= kCacheLimit)
		sCache.clear();
	sCache.push_back(CachedFont{ key, std::make_unique<QtFont>(QFontOf(key)) });
	sLastHit = sCache.size() - 1;
	return sCache.back().font.get();
}

}	// namespace

// NULL without a QGuiApplication. The answer belongs to the calling thread's cache and must not be
// deleted by the caller.
const QtFont* QtFontFor(const BFont& font)
{
	if (!QtReady())
		return NULL;
	if (sLastAnswer != NULL && font == sLastAsked)
		return sLastAnswer;
	sLastAsked = font;
	sLastAnswer = CachedFontOf(KeyOf(font));
	return sLastAnswer;
}

// Finds the QtFont by the address of its QFont, not by value: a copy of that QFont, or one from
// another thread's cache, gives NULL.
const QtFont* QtFontOf(const QFont& font)
{
	if (sLastHit < sCache.size() && &sCache[sLastHit].font->font == &font)
		return sCache[sLastHit].font.get();
	for (const CachedFont& cached : sCache) {
		if (&cached.font->font == &font)
			return cached.font.get();
	}
	return NULL;
}

}	// namespace BPrivate

namespace {

const BFont kPlainFont = MakeFont(kSansFamily, kRegularStyle, 10);
const BFont kBoldFont = MakeFont(kSansFamily, kBoldStyle, 12);
const BFont kFixedFont = MakeFont(kMonoFamily, kRegularStyle, 12);

}	// namespace

// These addresses are set before any constructor runs, but the fonts behind them are built during
// static initialization, so a static object in another file cannot count on them being ready.
const BFont* be_plain_font = &kPlainFont;
const BFont* be_bold_font = &kBoldFont;
const BFont* be_fixed_font = &kFixedFont;

BFont::BFont()
	: fSize(10),
	  fShear(90),
	  fRotation(0),
	  fSpacing(B_CHAR_SPACING),
	  fEncoding(B_UNICODE_UTF8),
	  fFace(B_REGULAR_FACE),
	  fFlags(0)
{
	// Copied directly, without SetFamilyAndStyle, so making a font never touches the font
	// database.
	CopyName(fFamily, kSansFamily, sizeof(fFamily));
	CopyName(fStyle, kRegularStyle, sizeof(fStyle));
}

BFont::BFont(const BFont& font) = default;

// A null font gives the default one.
BFont::BFont(const BFont* font)
	: BFont(font != NULL ? *font : BFont())
{
}

BFont& BFont::operator=(const BFont& font) = default;

// Sizes are compared exactly, so 12.0 and 12.3 are different fonts here although both lead to the
// same 12-pixel Qt font.
bool BFont::operator==(const BFont& font) const
{
	return std::strcmp(fFamily, font.fFamily) == 0 && std::strcmp(fStyle, font.fStyle) == 0
		&& fSize == font.fSize && fShear == font.fShear && fRotation == font.fRotation
		&& fSpacing == font.fSpacing && fEncoding == font.fEncoding && fFace == font.fFace
		&& fFlags == font.fFlags;
}

bool BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}

// A null family keeps the present one, but a null style means the regular style, not the present
// one. A name that the database lacks leaves the font as it was.
status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	if (family == NULL && style == NULL)
		return B_BAD_VALUE;
	const char* newFamily = family != NULL ? family : fFamily;
	const char* newStyle = style != NULL ? style : kRegularStyle;
	if (QtReady()) {
		QString qtFamily = QString::fromUtf8(newFamily);
		if (!QFontDatabase::families().contains(qtFamily)
			|| !QFontDatabase::styles(qtFamily).contains(QString::fromUtf8(newStyle)))
			return B_NAME_NOT_FOUND;
	}
	// newFamily may be fFamily itself, and memcpy must not be given overlapping memory, so the
	// name goes through a copy.
	font_family familyCopy;
	CopyName(familyCopy, newFamily, sizeof(familyCopy));
	CopyName(fFamily, familyCopy, sizeof(fFamily));
	CopyName(fStyle, newStyle, sizeof(fStyle));
	// The face is worked out anew from the style's name, which drops any underline or strikeout
	// bits.
	fFace = 0;
	if (HasWord(fStyle, "Bold"))
		fFace |= B_BOLD_FACE;
	if (HasWord(fStyle, "Oblique") || HasWord(fStyle, "Italic"))
		fFace |= B_ITALIC_FACE;
	if (fFace == 0)
		fFace = B_REGULAR_FACE;
	return B_OK;
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	font_style style;
	bool bold = face & B_BOLD_FACE;
	bool italic = face & B_ITALIC_FACE;
	CopyName(style, bold && italic ? "Bold Oblique" : bold ? kBoldStyle
		: italic ? "Oblique" : kRegularStyle, sizeof(style));
	status_t status = SetFamilyAndStyle(family != NULL ? family : fFamily, style);
	// SetFamilyAndStyle has just derived a face from the style alone; this puts back the caller's
	// bits, underline and strikeout among them.
	if (status == B_OK)
		fFace = face;
	return status;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != NULL)
		CopyName(*family, fFamily, sizeof(font_family));
	if (style != NULL)
		CopyName(*style, fStyle, sizeof(font_style));
}

void BFont::SetSize(float size)
{
	fSize = size;
}

float BFont::Size() const
{
	return fSize;
}

void BFont::SetShear(float shear)
{
	fShear = shear;
}

float BFont::Shear() const
{
	return fShear;
}

void BFont::SetRotation(float rotation)
{
	fRotation = rotation;
}

float BFont::Rotation() const
{
	return fRotation;
}

void BFont::SetSpacing(uint8 spacing)
{
	fSpacing = spacing;
}

uint8 BFont::Spacing() const
{
	return fSpacing;
}

void BFont::SetEncoding(uint8 encoding)
{
	fEncoding = encoding;
}

uint8 BFont::Encoding() const
{
	return fEncoding;
}

void BFont::SetFace(uint16 face)
{
	if (face == fFace)
		return;
	uint16 underlines = face & (B_UNDERSCORE_FACE | B_STRIKEOUT_FACE);
	// Only a change of weight or slant needs another style; switching just an underline skips the
	// database.
	if ((face & (B_BOLD_FACE | B_ITALIC_FACE | B_REGULAR_FACE))
		!= (fFace & (B_BOLD_FACE | B_ITALIC_FACE | B_REGULAR_FACE)))
		SetFamilyAndFace(fFamily, face);
	fFace = face | underlines;
}

uint16 BFont::Face() const
{
	return fFace;
}

void BFont::SetFlags(uint32 flags)
{
	fFlags = flags;
}

uint32 BFont::Flags() const
{
	return fFlags;
}

float BFont::StringWidth(const char* string) const
{
	return string != NULL ? StringWidth(string, (int32)std::strlen(string)) : 0;
}

float BFont::StringWidth(const char* string, int32 length) const
{
	const BPrivate::QtFont* font = BPrivate::QtFontFor(*this);
	if (font == NULL || string == NULL || length <= 0)
		return 0;
	// A length beyond the terminator is cut back to the string's end.
	length = (int32)strnlen(string, length);
	float width = font->TabledWidth(string, length);
	if (width >= 0)
		return width;
	return (float)font->metrics.horizontalAdvance(QString::fromUtf8(string, length));
}

void BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[],
	int32 numStrings, float widthArray[]) const
{
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void BFont::GetHeight(font_height* height) const
{
	if (height == NULL)
		return;
	const BPrivate::QtFont* font = BPrivate::QtFontFor(*this);
	// Without Qt the heights are zeros rather than left unset.
	if (font == NULL) {
		*height = font_height{ 0, 0, 0 };
		return;
	}
	height->ascent = (float)font->metrics.ascent();
	height->descent = (float)font->metrics.descent();
	height->leading = (float)font->metrics.leading();
}

// Text that already fits, or a call without Qt, leaves the string untouched. The width includes
// the ellipsis.
void BFont::TruncateString(BString* inOut, uint32 mode, float width) const
{
	const BPrivate::QtFont* font = BPrivate::QtFontFor(*this);
	if (inOut == NULL || font == NULL)
		return;
	QString text = QString::fromUtf8(inOut->String());
	if (font->WidthOf(text) <= width)
		return;
	const QString ellipsis(QChar(0x2026));
	// The longest cut that fits, by bisection over the characters kept.
	auto shortened = [&](int keep) {
		switch (mode) {
			case B_TRUNCATE_BEGINNING:
				return ellipsis + text.right(keep);
			case B_TRUNCATE_MIDDLE:
			case B_TRUNCATE_SMART:
				// The odd character goes to the front: a keep of 5 leaves three at the start and
				// two at the end.
				return text.left((keep + 1) / 2) + ellipsis + text.right(keep / 2);
			default:
				return text.left(keep) + ellipsis;
		}
	};
	int low = 0;
	int high = (int)text.size();
	while (low < high) {
		// Rounds up so that the range always shrinks: at low 3 and high 4 it tries 4, where
		// rounding down would try 3 for ever. With ten characters of which four fit, it tries 5,
		// 2, 3 and 4.
		int middle = (low + high + 1) / 2;
		if (font->WidthOf(shortened(middle)) <= width)
			low = middle;
		else
			high = middle - 1;
	}
	QString result = shortened(low);
	// A keep of 0 is never tried in the loop, so the ellipsis alone may still be too wide; the
	// string then becomes empty.
	if (font->WidthOf(result) > width)
		result.clear();
	inOut->SetTo(result.toUtf8().constData());
}

void BFont::PrintToStream() const
{
	std::printf("BFont(%s %s, size %.1f, face 0x%x)\n", fFamily, fStyle, fSize, fFace);
}

int32 count_font_families()
{
	return QtReady() ? (int32)QFontDatabase::families().size() : 0;
}

// The index counts in the list as the database gives it at this call. The flags are 1 for a
// fixed-pitch family, else 0.
status_t get_font_family(int32 index, font_family* family, uint32* flags)
{
	if (!QtReady() || family == NULL)
		return B_BAD_VALUE;
	QStringList families = QFontDatabase::families();
	if (index < 0 || index >= families.size())
		return B_BAD_INDEX;
	CopyName(*family, families.at(index).toUtf8().constData(), sizeof(font_family));
	if (flags != NULL)
		*flags = QFontDatabase::isFixedPitch(families.at(index)) ? 1 : 0;
	return B_OK;
}

int32 count_font_styles(font_family family)
{
	return QtReady() ? (int32)QFontDatabase::styles(QString::fromUtf8(family)).size() : 0;
}

// Here the flags are always 0; a family that the database does not know has no styles, so any
// index is B_BAD_INDEX.
status_t get_font_style(font_family family, int32 index, font_style* style, uint32* flags)
{
	if (!QtReady() || style == NULL)
		return B_BAD_VALUE;
	QStringList styles = QFontDatabase::styles(QString::fromUtf8(family));
	if (index < 0 || index >= styles.size())
		return B_BAD_INDEX;
	CopyName(*style, styles.at(index).toUtf8().constData(), sizeof(font_style));
	if (flags != NULL)
		*flags = 0;
	return B_OK;
}
