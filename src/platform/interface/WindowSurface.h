#ifndef _INTERFACE_WINDOW_SURFACE_H
#define _INTERFACE_WINDOW_SURFACE_H

// Private to the interface kit: what a window draws into.

#include <interface/UniformRows.h>
#include <server/RingImage.h>
#include <server/WindowLink.h>

#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>

namespace BPrivate {

// Asks a window to run its update pass and release the semaphore in
// "semaphore" (the test interface's round trip).
const uint32 kMsgTestSync = '_vTS';

struct WindowSurface {
	QImage			image;		// the window's pixels, or a bitmap's bits
	RingImage		ring;		// where a window's own pixels are
	UniformRows		uniform;	// what is known of a window's pixels; nothing of a bitmap's
	bool			opaque = true;
	QRegion			dirty;		// invalid, waiting for the update pass
	PixelChanges	shown;		// how the pixels changed since the last present
	QRect			scrollArea;	// pixels waiting to move by scrollOffset, or empty
	QPoint			scrollOffset;
	std::shared_ptr<WindowLink> link;	// NULL for a bitmap's window
};

}	// namespace BPrivate

#endif
