/*
 * Plays the user for window tests and reads back what windows drew. Input, closing and resizing go
 * through Deliver, which finds the native window from the shared link and runs the action on the
 * server's main thread while the caller waits. Reading pixels takes one of three routes: the
 * window's own surface under its lock, the image held by the link, or the native window's store. A
 * test that checks the effect of input calls WaitForUpdate in between, since delivery alone
 * doesn't wait for the window to handle it.
 */
#include <server/TestInterface.h>

#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <interface/WindowSurface.h>
#include <kernel/OS.h>
#include <server/NativeWindow.h>
#include <server/Server.h>
#include <support/Errors.h>

#include <QCoreApplication>

#include <cstring>

namespace BPrivate {

std::shared_ptr<WindowLink> TestInterface::_LinkOf(BWindow* window)
{
	return window != NULL && window->fSurface != NULL ? window->fSurface->link : NULL;
}

namespace {

// Runs input on the main thread against the window's native window.
template<typename Input>
status_t Deliver(const std::shared_ptr<WindowLink>& link, Input input)
{
	if (link == NULL)
		return B_BAD_VALUE;
	Server& server = Server::Default();
	// Stays B_NO_INIT when the server can't run the job, which tells that case from a window that
	// isn't on screen.
	status_t status = B_NO_INIT;
	server.RunAndWait([&] {
		NativeWindow* native = server.WindowFor(link.get());
		status = native != NULL && native->IsOnScreen() ? input(server, native) : B_BAD_VALUE;
	});
	return status;
}

// Only ASCII capitals are folded: "A" (65) gives 97. For a multi-byte character this is its first
// byte, and the unsigned cast keeps it positive, so 0xC3 gives 195.
int32 RawCharOf(const char* bytes)
{
	unsigned char first = (unsigned char)bytes[0];
	return first >= 'A' && first <= 'Z' ? first - 'A' + 'a' : first;
}

BBitmap* BitmapOf(const QImage& image)
{
	if (image.isNull())
		return NULL;
	// BRect edges are inclusive, so an image 100 pixels wide needs a right edge of 99.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, image.width() - 1, image.height() - 1), B_RGB32);
	for (int y = 0; y < image.height(); y++) {
		// Row by row, because the two strides may differ; each pixel is taken as four bytes.
		std::memcpy((uint8*)bitmap->Bits() + (size_t)y * bitmap->BytesPerRow(),
			image.constScanLine(y), (size_t)image.width() * 4);
	}
	return bitmap;
}

}	// namespace

status_t TestInterface::MouseDown(BWindow* window, BPoint where, uint32 buttons,
	uint32 modifiers)
{
	return Deliver(_LinkOf(window), [&](Server& server, NativeWindow* native) {
		return server.MouseEvent(native, B_MOUSE_DOWN, QPointF(where.x, where.y), buttons,
			modifiers);
	});
}

status_t TestInterface::MouseUp(BWindow* window, BPoint where, uint32 modifiers)
{
	return Deliver(_LinkOf(window), [&](Server& server, NativeWindow* native) {
		return server.MouseEvent(native, B_MOUSE_UP, QPointF(where.x, where.y), 0, modifiers);
	});
}

status_t TestInterface::MouseMoved(BWindow* window, BPoint where, uint32 buttons)
{
	return Deliver(_LinkOf(window), [&](Server& server, NativeWindow* native) {
		// With no modifiers parameter, a move carries those the server holds at that moment.
		return server.MouseEvent(native, B_MOUSE_MOVED, QPointF(where.x, where.y), buttons,
			server.Modifiers());
	});
}

status_t TestInterface::Click(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers)
{
	status_t status = MouseDown(window, where, buttons, modifiers);
	// A press that was refused, for instance by a modal window, gets no release.
	if (status != B_OK)
		return status;
	return MouseUp(window, where, modifiers);
}

status_t TestInterface::KeyDown(BWindow* window, const char* bytes, uint32 modifiers, int32 key)
{
	// Checked before delivery because RawCharOf reads the first byte.
	if (bytes == NULL || bytes[0] == '\0')
		return B_BAD_VALUE;
	return Deliver(_LinkOf(window), [&](Server& server, NativeWindow* native) {
		return server.KeyEvent(native, B_KEY_DOWN, bytes, key, RawCharOf(bytes), modifiers);
	});
}

status_t TestInterface::KeyUp(BWindow* window, const char* bytes, uint32 modifiers, int32 key)
{
	if (bytes == NULL || bytes[0] == '\0')
		return B_BAD_VALUE;
	return Deliver(_LinkOf(window), [&](Server& server, NativeWindow* native) {
		return server.KeyEvent(native, B_KEY_UP, bytes, key, RawCharOf(bytes), modifiers);
	});
}

status_t TestInterface::TypeKey(BWindow* window, const char* bytes, uint32 modifiers, int32 key)
{
	status_t status = KeyDown(window, bytes, modifiers, key);
	if (status != B_OK)
		return status;
	return KeyUp(window, bytes, modifiers, key);
}

status_t TestInterface::CloseBox(BWindow* window)
{
	return Deliver(_LinkOf(window), [](Server&, NativeWindow* native) {
		native->UserClose();
		return B_OK;
	});
}

status_t TestInterface::UserResize(BWindow* window, float width, float height)
{
	return Deliver(_LinkOf(window), [&](Server&, NativeWindow* native) {
		// A width of 199 spans pixels 0 to 199, hence 200; fractions are cut off first.
		QSize size((int)width + 1, (int)height + 1);
		native->UserResize(size);
		// The new geometry comes back through Qt's event queue, from the X
		// server when there is one.
		bigtime_t deadline = system_time() + 2000000;
		// This already runs on the main thread, so it has to process the events itself until the
		// size arrives or two seconds pass.
		do {
			QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
		} while (native->Spec().frame.size() != size && system_time() < deadline);
		QCoreApplication::processEvents();
		return native->Spec().frame.size() == size ? B_OK : B_TIMED_OUT;
	});
}

status_t TestInterface::WaitForServer()
{
	return Server::Default().RunAndWait([] {}) ? B_OK : B_NO_INIT;
}

status_t TestInterface::WaitForUpdate(BWindow* window, bigtime_t timeout)
{
	std::shared_ptr<WindowLink> link = _LinkOf(window);
	if (link == NULL)
		return B_BAD_VALUE;
	// Starts at zero, so the acquire below blocks until the semaphore is released.
	sem_id semaphore = create_sem(0, "window update");
	if (semaphore < B_OK)
		return semaphore;
	BMessage message(kMsgTestSync);
	message.AddInt32("semaphore", semaphore);
	status_t status = B_OK;
	// Through the main thread, so that input it posted before comes first.
	if (!Server::Default().RunAndWait([&] { status = link->Post(&message); }))
		status = link->Post(&message);
	// Waits only if the message was posted; otherwise the post's error is returned at once.
	if (status == B_OK)
		status = acquire_sem_etc(semaphore, 1, B_RELATIVE_TIMEOUT, timeout);
	delete_sem(semaphore);
	return status;
}

BBitmap* TestInterface::WindowImage(BWindow* window)
{
	if (window == NULL || !window->Lock())
		return NULL;
	// Reading the pixels is what has a window without a screen draw them.
	window->_DrawPending();
	// Copied while still locked, so the window can't draw into the image halfway through.
	BBitmap* bitmap = BitmapOf(window->fSurface->image);
	window->Unlock();
	return bitmap;
}

rgb_color TestInterface::PixelAt(BWindow* window, BPoint where)
{
	rgb_color color = { 0, 0, 0, 0 };
	if (window == NULL || !window->Lock())
		return color;
	window->_DrawPending();
	const QImage& image = window->fSurface->image;
	QPoint pixel((int)where.x, (int)where.y);
	// Outside the image the colour stays all zero.
	if (image.rect().contains(pixel)) {
		QRgb value = image.pixel(pixel);
		color = make_color(qRed(value), qGreen(value), qBlue(value), qAlpha(value));
	}
	window->Unlock();
	return color;
}

BBitmap* TestInterface::PresentedImage(BWindow* window)
{
	std::shared_ptr<WindowLink> link = _LinkOf(window);
	if (link == NULL)
		return NULL;
	if (window->Lock()) {
		window->_DrawPending();
		// Scrolled parts are missing from the link's image until this refresh. While a presenter
		// is set the link keeps no image, and the result is NULL.
		window->_RefreshPresented();
		window->Unlock();
	}
	return BitmapOf(link->PresentedImage());
}

BBitmap* TestInterface::ShownImage(BWindow* window)
{
	std::shared_ptr<WindowLink> link = _LinkOf(window);
	if (link == NULL)
		return NULL;
	if (window->Lock()) {
		window->_DrawPending();
		window->Unlock();
	}
	QImage shown;
	// The status can be dropped: if nothing was delivered, shown stays null and BitmapOf returns
	// NULL.
	Deliver(link, [&](Server&, NativeWindow* native) {
		native->PaintPresented();
		shown = native->ShownImage();
		return B_OK;
	});
	return BitmapOf(shown);
}

bool TestInterface::IsOnScreen(BWindow* window)
{
	// The empty action succeeds only if Deliver's own checks pass, so this is also false without a
	// server.
	return Deliver(_LinkOf(window), [](Server&, NativeWindow*) { return B_OK; }) == B_OK;
}

}	// namespace BPrivate
