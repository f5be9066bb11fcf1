#ifndef _SERVER_XCB_PRESENTER_H
#define _SERVER_XCB_PRESENTER_H

#include <server/PixelChanges.h>
#include <server/RingImage.h>
#include <support/SupportDefs.h>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <memory>
#include <vector>

class QWindow;
struct xcb_connection_t;

namespace BPrivate {

// Puts a window's pixels on the X server from the window's own thread, so
// that a pass waits for no other thread: a pixmap of the server's keeps
// what was presented, a scroll is a copy inside it, what changed is sent
// down the connection, and the window is shown from the pixmap, also when
// it is exposed again. Only for windows whose pixels the server takes as
// they are: 24-bit true colour in 32 bits a pixel, least significant byte
// first, not scaled. Not thread-safe: its window link serializes the calls.
class XcbPresenter {
public:
	// NULL where the window is not on X or its pixels would need converting.
	static	std::unique_ptr<XcbPresenter> For(QWindow* window);
							~XcbPresenter();

	// changes says how image changed since the last present. An image of
	// another size than the last is put whole. Where place says the image
	// is in a ring, the server may read large parts straight from the
	// ring's file after these return: see WaitForRingRead.
			void			Present(const QImage& image, const PixelChanges& changes,
								const RingPlace& place);
			void			PresentWhole(const QImage& image, const RingPlace& place);
	// Returns once the server has read all it was asked to put from a
	// ring's file; at once when nothing is left to read.
			void			WaitForRingRead();
	// Shows again what was presented; false when nothing was yet.
			bool			Show();

private:
							XcbPresenter(xcb_connection_t* connection, uint32 window,
								uint8 depth, bool sharesMemory);
			void			_PutParts(const QImage& image, const QRegion& parts,
								const RingPlace& place);
			void			_Put(const QImage& image, const QRect& rect);
			void			_PutShared(const QImage& image, const std::vector<QRect>& rects);
			void			_PutFromRing(const std::vector<QRect>& rects, const RingPlace& place);
			void			_AskRead();
			void			_WaitForRead();
			uint32			_Attach(int file);
			bool			_SharedFits(const QImage& image);
			bool			_RingAttached(const RingPlace& place);
			void			_DropShared();
			void			_DropRing();
			void			_CopyToWindow(const QRect& rect);

			xcb_connection_t* fConnection;
			uint32			fWindow;
			uint8			fDepth;
			uint32			fGraphics;
			uint32			fPixmap;	// 0 until the first present
			QSize			fSize;
			size_t			fMaxPutBytes;
			std::vector<uchar> fPacked;
			bool			fSharesMemory;
			uint32			fSegment;
			uchar*			fShared;	// the segment, laid out as the image
			size_t			fSharedBytes;
			int				fSharedStride;
			int				fSharedHeight;
			bool			fAttachesRings;
			uint64_t		fRing;			// the ring attached as fRingSegment, or 0
			uint32			fRingSegment;
			bool			fReadAsked;		// a request sent after the last shared puts
			unsigned int	fReadRequest;	// ... its sequence number
			bool			fRingRead;		// puts from a ring not yet waited for
};

}	// namespace BPrivate

#endif
