#ifndef _SERVER_WINDOW_LINK_H
#define _SERVER_WINDOW_LINK_H

#include <interface/InterfaceDefs.h>
#include <server/PixelChanges.h>
#include <support/SupportDefs.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <mutex>
#include <string>

class BLooper;
class BMessage;
class QBackingStore;

namespace BPrivate {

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

	// The window is going away: nothing is posted to it any more.
			void			Detach();
			bool			IsAttached() const;
	// Posts a copy of message to the window; B_BAD_VALUE once detached.
			status_t		Post(BMessage* message);

	// Window side: brings the presented image up to date with image,
	// which changes says how it changed since the last present.
			void			Present(const QImage& image, const PixelChanges& changes);
	// Server side: true when no paint of the presented changes is asked
	// for yet, and now it is.
			bool			AskToPaint();
	// Server side: shows what changed since the last paint in store (by
	// its own scroll where it can), or everything; the rest grey. Without
	// a store (nothing on screen) what changed is forgotten.
			void			PaintInto(QBackingStore* store, bool everything);
			QImage			PresentedImage() const;

	// The pointer as the server last saw it over this window.
			void			SetPointer(QPoint where, uint32 buttons);
			void			GetPointer(QPoint* where, uint32* buttons) const;

private:
	mutable	std::mutex		fLock;
			BLooper*		fWindow;	// not owned; NULL once detached
			QImage			fPresented;
			PixelChanges	fUnpainted;		// since the last PaintInto
			bool			fPaintAsked;
			QPoint			fPointer;
			uint32			fButtons;
};

}	// namespace BPrivate

#endif
