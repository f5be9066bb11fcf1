/*
 * Keeps a picture's pixels in one block of memory and converts them between four colour spaces.
 * Constructors with usable input go through _Allocate, which checks the request, fills the block
 * and sets fInitStatus; SetBits, ImportBits and Archive refuse to work unless that is B_OK.
 * Conversion goes pixel by pixel through ReadPixel and WritePixel, with rgb_color as the common
 * form. The view methods pass on to the offscreen window, and without one they do nothing or
 * answer false, 0 or NULL.
 */
#include <interface/Bitmap.h>

#include <app/Message.h>
#include <interface/Screen.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>

#include <algorithm>
#include <cmath>
#include <cstring>

B_REGISTER_ARCHIVABLE(BBitmap);

namespace {

bool IsSupported(color_space space)
{
	return space == B_CMAP8 || space == B_GRAY8 || space == B_RGB32 || space == B_RGBA32;
}

int32 BytesPerPixel(color_space space)
{
	size_t chunk = 0;
	get_pixel_size_for(space, &chunk, NULL, NULL);
	return (int32)chunk;
}

int32 RowBytesFor(int32 width, color_space space)
{
	// Rounds up to a multiple of 4: a row of 5 one-byte pixels takes (5 + 3) & ~3 = 8 bytes.
	return (width * BytesPerPixel(space) + 3) & ~3;
}

rgb_color ReadPixel(const uint8* pixel, color_space space)
{
	switch (space) {
		case B_CMAP8:
			return system_colors()->color_list[*pixel];
		case B_GRAY8:
			return make_color(*pixel, *pixel, *pixel);
		// The bytes lie as blue, green, red. The fourth one is not read as alpha in this space,
		// unlike in B_RGBA32.
		case B_RGB32:
			return make_color(pixel[2], pixel[1], pixel[0]);
		case B_RGBA32:
			return make_color(pixel[2], pixel[1], pixel[0], pixel[3]);
		default:
			return make_color(0, 0, 0);
	}
}

void WritePixel(uint8* pixel, color_space space, rgb_color color)
{
	switch (space) {
		case B_CMAP8:
			*pixel = BScreen().IndexForColor(color);
			break;
		// The weights add up to 10, so white stays 255, while pure green becomes 255 * 6 / 10 =
		// 153.
		case B_GRAY8:
			*pixel = (uint8)((color.red * 3 + color.green * 6 + color.blue) / 10);
			break;
		case B_RGB32:
		case B_RGBA32:
			pixel[0] = color.blue;
			pixel[1] = color.green;
			pixel[2] = color.red;
			pixel[3] = color.alpha;
			break;
		default:
			break;
	}
}

}	// namespace

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow,
	screen_id screen)
	: fSpace(B_NO_COLOR_SPACE),
	  fFlags(0),
	  fBytesPerRow(0),
	  fInitStatus(B_NO_INIT),
	  fWindow(NULL)
{
	_Allocate(bounds, flags, space, bytesPerRow);
}

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
	: BBitmap(bounds, (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
		| (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0), space)
{
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
	: fSpace(B_NO_COLOR_SPACE),
	  fFlags(0),
	  fBytesPerRow(0),
	  fInitStatus(B_NO_INIT),
	  fWindow(NULL)
{
	if (source == NULL || !source->IsValid()) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	// Taking over the source's row length gives both blocks the same layout, which the single
	// memcpy below depends on.
	_Allocate(source->Bounds(), (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
		| (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0), source->ColorSpace(),
		source->BytesPerRow());
	if (IsValid())
		std::memcpy(fBits.get(), source->Bits(), BitsLength());
}

BBitmap::BBitmap(BMessage* archive)
	: BArchivable(archive),
	  fSpace(B_NO_COLOR_SPACE),
	  fFlags(0),
	  fBytesPerRow(0),
	  fInitStatus(B_NO_INIT),
	  fWindow(NULL)
{
	BRect bounds;
	int32 space = 0;
	int32 flags = 0;
	int32 bytesPerRow = B_ANY_BYTES_PER_ROW;
	if (archive == NULL || archive->FindRect("_frame", &bounds) != B_OK
		|| archive->FindInt32("_cspace", &space) != B_OK) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	// These two may be absent without failing the constructor. A row length of -1 or 0 is raised
	// to the minimum in _Allocate.
	archive->FindInt32("_bmflags", &flags);
	archive->FindInt32("_rowbytes", &bytesPerRow);
	_Allocate(bounds, (uint32)flags, (color_space)space, bytesPerRow);
	if (!IsValid())
		return;
	const void* data = NULL;
	ssize_t size = 0;
	// The smaller of the two lengths is copied: short data leaves the remaining pixels as
	// _Allocate filled them, and long data is cut off at the end of the block.
	if (archive->FindData("_data", B_RAW_TYPE, &data, &size) == B_OK)
		std::memcpy(fBits.get(), data, std::min((ssize_t)BitsLength(), size));
}

BBitmap::~BBitmap()
{
	// Quit() must be called with the window locked and disposes of the window itself, so no delete
	// follows.
	if (fWindow != NULL && fWindow->Lock())
		fWindow->Quit();
}

void BBitmap::_Allocate(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	// Bounds include their last column and row: left 0 and right 9 give Width() 9 but 10 pixels.
	int32 width = (int32)std::floor(bounds.Width() + 1);
	int32 height = (int32)std::floor(bounds.Height() + 1);
	if (!bounds.IsValid() || width <= 0 || height <= 0 || !IsSupported(space)) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	int32 minimumRow = RowBytesFor(width, space);
	// This also catches B_ANY_BYTES_PER_ROW, which is negative. A longer row than needed is kept
	// as asked.
	if (bytesPerRow < minimumRow)
		bytesPerRow = minimumRow;
	bool acceptsViews = flags & B_BITMAP_ACCEPTS_VIEWS;
	// Refused before any field is set, so the bitmap keeps no bounds, space or bits from the
	// failed request.
	if (acceptsViews && space != B_RGB32 && space != B_RGBA32) {
		fInitStatus = B_BAD_VALUE;
		return;
	}

	fBounds = bounds;
	fSpace = space;
	fFlags = flags;
	fBytesPerRow = bytesPerRow;
	size_t length = (size_t)bytesPerRow * height;
	fBits.reset(new (std::nothrow) uint8[length]);
	if (fBits == NULL) {
		fInitStatus = B_NO_MEMORY;
		return;
	}

	bool white = flags & B_BITMAP_CLEAR_TO_WHITE;
	if (space == B_CMAP8) {
		std::memset(fBits.get(), white ? BScreen().IndexForColor(255, 255, 255)
			: B_TRANSPARENT_MAGIC_CMAP8, length);
	} else if (space == B_GRAY8) {
		std::memset(fBits.get(), white ? 255 : 0, length);
	} else {
		// The 32-bit fill goes row by row, because bytesPerRow may be longer than the pixels of a
		// row and the next row starts only after it.
		uint32 pixel = white ? 0xffffffff : B_TRANSPARENT_MAGIC_RGBA32;
		for (int32 y = 0; y < height; y++) {
			uint32* row = (uint32*)(fBits.get() + (size_t)y * bytesPerRow);
			std::fill(row, row + width, pixel);
		}
	}
	// The status is set before the window is made, so the window is given a bitmap that already
	// has its bits and answers IsValid() with true.
	fInitStatus = B_OK;
	if (acceptsViews)
		fWindow = new BWindow(this);
}

BArchivable* BBitmap::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BBitmap"))
		return NULL;
	return new BBitmap(archive);
}

status_t BBitmap::Archive(BMessage* archive, bool deep) const
{
	// Each step runs only if those before it succeeded, and the first error is returned. Fields
	// added before an error stay in the archive.
	status_t status = BArchivable::Archive(archive, deep);
	if (status == B_OK && !IsValid())
		status = B_NO_INIT;
	if (status == B_OK)
		status = archive->AddRect("_frame", fBounds);
	if (status == B_OK)
		status = archive->AddInt32("_cspace", (int32)fSpace);
	// The flag for views is left out, so a bitmap made again from the archive has the pixels but
	// no window.
	if (status == B_OK)
		status = archive->AddInt32("_bmflags", (int32)(fFlags & ~B_BITMAP_ACCEPTS_VIEWS));
	if (status == B_OK)
		status = archive->AddInt32("_rowbytes", fBytesPerRow);
	if (status == B_OK)
		status = archive->AddData("_data", B_RAW_TYPE, fBits.get(), BitsLength());
	return status;
}

status_t BBitmap::InitCheck() const
{
	return fInitStatus;
}

bool BBitmap::IsValid() const
{
	return fInitStatus == B_OK;
}

void* BBitmap::Bits() const
{
	return fBits.get();
}

int32 BBitmap::BitsLength() const
{
	if (!IsValid())
		return 0;
	// Counts whole rows with their padding, so it can exceed width * height * the pixel size.
	return fBytesPerRow * (int32)std::floor(fBounds.Height() + 1);
}

int32 BBitmap::BytesPerRow() const
{
	return fBytesPerRow;
}

color_space BBitmap::ColorSpace() const
{
	return fSpace;
}

BRect BBitmap::Bounds() const
{
	return fBounds;
}

uint32 BBitmap::Flags() const
{
	return fFlags;
}

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
	if (!IsValid() || data == NULL || length <= 0 || offset < 0 || offset >= BitsLength())
		return;
	// With equal spaces the bytes are copied as they lie, without regard to rows or pixels, and
	// cut off at the end of the block.
	if (space == fSpace) {
		std::memcpy(fBits.get() + offset, data, std::min(length, BitsLength() - offset));
		return;
	}
	if (!IsSupported(space))
		return;

	// The data starts at the pixel that offset names and runs on row by
	// row, with rows of this bitmap's width laid out in space.
	const uint8* source = (const uint8*)data;
	int32 width = (int32)std::floor(fBounds.Width() + 1);
	int32 height = (int32)std::floor(fBounds.Height() + 1);
	int32 targetPixel = BytesPerPixel(fSpace);
	int32 sourcePixel = BytesPerPixel(space);
	int32 sourceRow = RowBytesFor(width, space);
	// The offset counts bytes of this bitmap and is turned into a pixel position first. In a 10
	// pixel wide B_RGB32 bitmap with 40 byte rows, offset 88 is row 2, column 2.
	int32 startY = offset / fBytesPerRow;
	int32 startX = (offset % fBytesPerRow) / targetPixel;
	// Where that pixel would lie in a full picture in the source's space. For B_GRAY8 data with 12
	// byte rows the example gives 2 * 12 + 2 = 26, so row 3 begins at byte 36 - 26 = 10 of the
	// data: 8 pixels and 2 bytes of padding.
	int64 sourceStart = (int64)startY * sourceRow + (int64)startX * sourcePixel;
	for (int32 y = startY; y < height; y++) {
		for (int32 x = (y == startY ? startX : 0); x < width; x++) {
			int64 at = (int64)y * sourceRow + (int64)x * sourcePixel - sourceStart;
			// A pixel only partly within the data is not read. Positions grow with each step, so
			// nothing after it can fit either.
			if (at + sourcePixel > length)
				return;
			if (x >= width)
				break;
			WritePixel(fBits.get() + (size_t)y * fBytesPerRow + (size_t)x * targetPixel,
				fSpace, ReadPixel(source + at, space));
		}
	}
}

status_t BBitmap::ImportBits(const BBitmap* source)
{
	if (source == NULL || !source->IsValid() || !IsValid())
		return B_BAD_VALUE;
	// Only the sizes must agree. Bounds with different origins are accepted, since pixels are
	// matched from the top left corner.
	if (source->Bounds().Width() != fBounds.Width()
		|| source->Bounds().Height() != fBounds.Height())
		return B_BAD_VALUE;
	int32 width = (int32)std::floor(fBounds.Width() + 1);
	int32 height = (int32)std::floor(fBounds.Height() + 1);
	int32 sourcePixel = BytesPerPixel(source->ColorSpace());
	int32 targetPixel = BytesPerPixel(fSpace);
	const uint8* sourceBits = (const uint8*)source->Bits();
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			// Each side is stepped by its own row length and pixel size, as the two bitmaps may
			// differ in both.
			WritePixel(fBits.get() + (size_t)y * fBytesPerRow + (size_t)x * targetPixel, fSpace,
				ReadPixel(sourceBits + (size_t)y * source->BytesPerRow() + (size_t)x * sourcePixel,
					source->ColorSpace()));
		}
	}
	return B_OK;
}

void BBitmap::AddChild(BView* view)
{
	// Without a window nothing takes the view, and the caller is not told.
	if (fWindow != NULL)
		fWindow->AddChild(view);
}

bool BBitmap::RemoveChild(BView* view)
{
	return fWindow != NULL && fWindow->RemoveChild(view);
}

int32 BBitmap::CountChildren() const
{
	return fWindow != NULL ? fWindow->CountChildren() : 0;
}

BView* BBitmap::ChildAt(int32 index) const
{
	return fWindow != NULL ? fWindow->ChildAt(index) : NULL;
}

BView* BBitmap::FindView(const char* name) const
{
	return fWindow != NULL ? fWindow->FindView(name) : NULL;
}

BView* BBitmap::FindView(BPoint point) const
{
	return fWindow != NULL ? fWindow->FindView(point) : NULL;
}

bool BBitmap::Lock()
{
	// False also means that there is no window to lock, so this fails for a bitmap that does not
	// accept views.
	return fWindow != NULL && fWindow->Lock();
}

void BBitmap::Unlock()
{
	if (fWindow != NULL)
		fWindow->Unlock();
}

bool BBitmap::IsLocked() const
{
	return fWindow != NULL && fWindow->IsLocked();
}
