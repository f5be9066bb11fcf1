#ifndef _SERVER_NATIVE_WINDOW_H
#define _SERVER_NATIVE_WINDOW_H

#include <server/WindowLink.h>

#include <QBackingStore>
#include <QWindow>

#include <deque>
#include <memory>

namespace BPrivate {

class Server;

// The native top-level window of one shown BWindow: it paints the
// window's presented image and turns Qt's events into the platform's
// messages through the server. It keeps its own backing store so that a
// presented change is painted at once, and a scroll is the store's own.
class NativeWindow : public QWindow {
public:
							NativeWindow(Server* server, std::shared_ptr<WindowLink> link);
							~NativeWindow() override;

			const std::shared_ptr<WindowLink>& Link() const { return fLink; }
			const WindowSpec& Spec() const { return fSpec; }
			void			Apply(const WindowSpec& spec);
	// Whether the window is on screen now (shown and not minimized).
			bool			IsOnScreen() const;
	// The user's close box, resize and move, also as tests make them.
			void			UserClose();
			void			UserResize(QSize size);
	// Paints what the window presented since the last paint.
			void			PaintPresented();
	// The backing store's pixels, where the platform can give them.
			QImage			ShownImage();

protected:
			void			exposeEvent(QExposeEvent* event) override;
			void			mousePressEvent(QMouseEvent* event) override;
			void			mouseReleaseEvent(QMouseEvent* event) override;
			void			mouseMoveEvent(QMouseEvent* event) override;
			void			wheelEvent(QWheelEvent* event) override;
			void			keyPressEvent(QKeyEvent* event) override;
			void			keyReleaseEvent(QKeyEvent* event) override;
			void			resizeEvent(QResizeEvent* event) override;
			void			moveEvent(QMoveEvent* event) override;
			bool			event(QEvent* event) override;

private:
			void			_ApplyFlags(const WindowSpec& spec);
			void			_ApplyLimits(const WindowSpec& spec);
			void			_Key(QKeyEvent* event, uint32 what);
			void			_PaintEverything();

			Server*			fServer;
			QBackingStore	fBackingStore;
			bool			fStoreKept;		// holds what was presented up to its last paint
			std::shared_ptr<WindowLink> fLink;
			bool			fPresenterAsked;	// for the native window of now
			WindowSpec		fSpec;
			bool			fCreated;
			// Sizes and positions we asked for whose events have not come back
			// yet; their events are echoes, not the user's doing.
			std::deque<QSize> fPendingSizes;
			std::deque<QPoint> fPendingPositions;
};

}	// namespace BPrivate

#endif
