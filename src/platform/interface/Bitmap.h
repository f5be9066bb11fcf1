#ifndef _INTERFACE_BITMAP_H
#define _INTERFACE_BITMAP_H

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>
#include <support/Archivable.h>

#include <memory>

class BView;
class BWindow;

enum {
	B_BITMAP_CLEAR_TO_WHITE				= 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS				= 0x00000002,
	B_BITMAP_IS_AREA					= 0x00000004,
	B_BITMAP_IS_LOCKED					= 0x00000008,
	B_BITMAP_IS_CONTIGUOUS				= 0x00000010,
	B_BITMAP_IS_OFFSCREEN				= 0x00000020,
	B_BITMAP_WILL_OVERLAY				= 0x00000040,
	B_BITMAP_RESERVE_OVERLAY_CHANNEL	= 0x00000080
};

#define B_ANY_BYTES_PER_ROW	-1

// A picture in memory, rows top to bottom, each row padded to 4 bytes:
// B_CMAP8 (indexes into the system colour map, 255 transparent), B_GRAY8,
// B_RGB32 and B_RGBA32. A new bitmap is transparent (index 255, or
// B_TRANSPARENT_32_BIT) unless B_BITMAP_CLEAR_TO_WHITE is given.
//
// A bitmap made with B_BITMAP_ACCEPTS_VIEWS (32-bit spaces only) holds a
// window that is never shown: views added to it draw straight into the
// bitmap's bits while the bitmap is locked, so their pixels can be read
// back. Call a view's Draw() yourself; there are no update passes.
class BBitmap : public BArchivable {
public:
							BBitmap(BRect bounds, uint32 flags, color_space space,
								int32 bytesPerRow = B_ANY_BYTES_PER_ROW,
								screen_id screen = B_MAIN_SCREEN_ID);
							BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
								bool needsContiguous = false);
							BBitmap(const BBitmap* source, bool acceptsViews = false,
								bool needsContiguous = false);
							// Made again from an archive: "_frame", "_cspace", "_bmflags",
							// "_rowbytes" and the pixels in "_data".
							BBitmap(BMessage* archive);
	virtual					~BBitmap();

	static	BArchivable*	Instantiate(BMessage* archive);
	virtual	status_t		Archive(BMessage* archive, bool deep = true) const;

			status_t		InitCheck() const;
			bool			IsValid() const;

			void*			Bits() const;
			int32			BitsLength() const;
			int32			BytesPerRow() const;
			color_space		ColorSpace() const;
			BRect			Bounds() const;
			uint32			Flags() const;

			// Copies length bytes of data, laid out in space with rows of this
			// bitmap's width (padded to 4 bytes), into the bits starting at byte
			// offset, converting pixels when space differs from the bitmap's.
			void			SetBits(const void* data, int32 length, int32 offset,
								color_space space);
			// Copies source's pixels, converted; B_BAD_VALUE when the sizes differ.
			status_t		ImportBits(const BBitmap* source);

			// Views; only for a bitmap that accepts them.
			void			AddChild(BView* view);
			bool			RemoveChild(BView* view);
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			BView*			FindView(const char* name) const;
			BView*			FindView(BPoint point) const;
			bool			Lock();
			void			Unlock();
			bool			IsLocked() const;

private:
			void			_Allocate(BRect bounds, uint32 flags, color_space space,
								int32 bytesPerRow);

			BRect			fBounds;
			color_space		fSpace;
			uint32			fFlags;
			int32			fBytesPerRow;
			status_t		fInitStatus;
			std::unique_ptr<uint8[]> fBits;
			BWindow*		fWindow;		// owned; the offscreen window of a bitmap that accepts views
};

#endif
