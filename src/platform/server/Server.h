#ifndef _SERVER_SERVER_H
#define _SERVER_SERVER_H

#include <app/DisplayServer.h>
#include <interface/Rect.h>
#include <server/WindowLink.h>

#include <QRegion>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class BMessage;
class QApplication;
class QObject;

namespace BPrivate {

class NativeWindow;

// The display server on Qt: the only code that touches Qt's GUI objects,
// on the main thread. Windows send it requests from their own threads;
// every request is queued, so no window ever waits on the server, and the
// server never waits on a window's lock: input is posted through the
// window's link.
class Server final : public DisplayServer {
public:
	static constexpr bigtime_t kClickSpeed = 500000;

	static	Server&			Default();

	// Chooses Qt's platform (xcb when an X server answers, else offscreen;
	// QT_QPA_PLATFORM wins when set) and makes the QApplication.
			void			Init() override;
			void			Run() override;
			void			Stop() override;
	// True once Init() has made the QApplication.
			bool			IsReady() const;
	// False on a platform without a screen (Qt's offscreen one): nobody
	// sees a window's pixels there unless something reads them.
			bool			ShowsWindows() const;

	// Requests, from any thread.
			void			Update(const std::shared_ptr<WindowLink>& link,
								const WindowSpec& spec);
	// The window presented changes; one paint serves however many come
	// before it.
			void			Presented(const std::shared_ptr<WindowLink>& link);
			void			Activate(const std::shared_ptr<WindowLink>& link);
			void			Remove(const std::shared_ptr<WindowLink>& link);

			BRect			ScreenFrame() const;
			uint32			Modifiers() const;

	// Runs function on the main thread and waits for it; at once when
	// called there. False when the server is not ready. For tests, never
	// for loopers.
			bool			RunAndWait(const std::function<void()>& function);

	// Main thread: the native window of a link, or NULL.
			NativeWindow*	WindowFor(const WindowLink* link) const;

	// Input, on the main thread, from native events and from tests alike.
	// B_NOT_ALLOWED when a modal window keeps it from window.
			status_t		MouseEvent(NativeWindow* window, uint32 what, QPointF where,
								uint32 buttons, uint32 modifiers);
			status_t		WheelEvent(NativeWindow* window, float deltaX, float deltaY,
								uint32 modifiers);
			status_t		KeyEvent(NativeWindow* window, uint32 what, const char* bytes,
								int32 key, int32 rawChar, uint32 modifiers);
			void			ModifiersEvent(NativeWindow* window, uint32 modifiers);

private:
							Server();

			void			_Queue(std::function<void()> function);
			bool			_IsBlocked(const NativeWindow* window) const;
			NativeWindow*	_ModalWindow(const NativeWindow* except) const;
			void			_SetScreenFrame();

			QApplication*	fApplication;	// never deleted: fonts are used up to exit
			QObject*		fContext;		// lives on the main thread
			std::atomic<bool> fReady;
			std::atomic<bool> fShowsWindows;
			std::atomic<bool> fStopRequested;
			std::atomic<uint32> fModifiers;
	mutable	std::mutex		fScreenLock;
			BRect			fScreenFrame;
			std::map<const WindowLink*, std::unique_ptr<NativeWindow>> fWindows;

			// Click counting.
			bigtime_t		fLastClickTime;
			QPointF			fLastClickWhere;
			uint32			fLastClickButtons;
			int32			fClicks;
};

}	// namespace BPrivate

#endif
