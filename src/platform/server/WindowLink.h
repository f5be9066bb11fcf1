#ifndef _SERVER_WINDOW_LINK_H
#define _SERVER_WINDOW_LINK_H

#include <interface/InterfaceDefs.h>
#include <server/PixelChanges.h>
#include <server/RingImage.h>
#include <support/SupportDefs.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <memory>
#include <mutex>
#include <string>

class BLooper;
class BMessage;
class QBackingStore;

namespace BPrivate {

class XcbPresenter;

// Asks a window to hand the server what its copy lacks (WindowLink::Refresh).
const uint32 kMsgRefreshPresented = '_vRP';

// What the server shows of a window; the window sends it whole on every change.
struct WindowSpec {
	std::string		title;
	QRect			frame;			// the content area in screen pixels
	window_look		look = B_TITLED_WINDOW_LOOK;
	window_feel		feel = B_NORMAL_WINDOW_FEEL;
	uint32			flags = 0;
	QSize			minSize;
	QSize			maxSize;
	bool			shown = false;
	bool			minimized = false;
};

// The channel between one window and the server, shared by both so that
// either may go first: the window posts its finished pixels into it, the
// server paints from it and posts input through it.
class WindowLink {
public:
	explicit				WindowLink(BLooper* window);
							~WindowLink();

	// The window is going away: nothing is posted to it any more.
			void			Detach();
			bool			IsAttached() const;
	// Posts a copy of message to the window; B_BAD_VALUE once detached.
			status_t		Post(BMessage* message);

	// Window side: takes what the server needs to paint image, which
	// changes says how it changed since the last present. The presented
	// image is brought up to date where it is painted from; what a scroll
	// moved is moved by the native window's backing store, and the
	// presented image lacks it until Refresh. With a presenter the pixels
	// are put on screen here and now, and the answer is true: the server
	// has nothing left to paint (and the presented image is not kept).
	// place says where image lies in its ring, if it is in one.
			bool			Present(const QImage& image, const PixelChanges& changes,
								const RingPlace& place = RingPlace());
	// Window side, after presenting all it drew: copies what the presented
	// image lacks from image; with a presenter, puts image whole. True as
	// for Present.
			bool			Refresh(const QImage& image, const RingPlace& place = RingPlace());
	// Window side, before anything writes the pixels of an image presented
	// from its ring (drawing, a scroll's move): a presenter may have left
	// the X server reading them straight from the ring's memory, and this
	// returns once it has read them. Costs nothing when no such read is
	// left; by the next pass the server has mostly answered already.
			void			BeforeWriting();
	// Server side: the presenter of the native window, or NULL for none.
	// A presenter is handed what was presented so far; true when that
	// lacks something, and the window is to be asked for a refresh.
			bool			SetPresenter(std::unique_ptr<XcbPresenter> presenter);
			bool			HasPresenter() const;
	// Server side: shows again what the presenter put; false when it put
	// nothing yet.
			bool			ShowPresented();
	// Server side: true when no paint of the presented changes is asked
	// for yet, and now it is.
			bool			AskToPaint();
	// Server side: shows what changed since the last paint in store (by
	// its own scroll where it can), or, for a store that holds nothing yet,
	// everything; the rest grey. Without a store (nothing on screen) what
	// changed is forgotten. True when it painted from parts the presented
	// image lacks: the window is to be asked for a refresh.
			bool			PaintInto(QBackingStore* store, bool everything);
	// A copy of the presented image; call Refresh first for all of it.
			QImage			PresentedImage() const;

	// The pointer as the server last saw it over this window.
			void			SetPointer(QPoint where, uint32 buttons);
			void			GetPointer(QPoint* where, uint32* buttons) const;

private:
			bool			_TakeWhole(const QImage& image);

	mutable	std::mutex		fLock;
			BLooper*		fWindow;	// not owned; NULL once detached
			QImage			fPresented;
			PixelChanges	fUnpainted;		// since the last PaintInto
			QRegion			fLacking;		// of fPresented, moved on screen only
			bool			fPaintAsked;
			QPoint			fPointer;
			uint32			fButtons;
			std::unique_ptr<XcbPresenter> fPresenter;
			bool			fRingRead;	// window side: a present may have left a read
};

}	// namespace BPrivate

#endif
