#include <server/WindowLink.h>

#include <app/Looper.h>
#include <app/Message.h>
#include <server/PointerActivity.h>
#include <support/Errors.h>

#include <QPainter>

#include <cstring>

namespace BPrivate {

namespace {

const QColor kPanelGrey(216, 216, 216);

}	// namespace

// Until the server sees the pointer over the window, it is outside.
WindowLink::WindowLink(BLooper* window)
	: fWindow(window),
	  fPointer(-1, -1),
	  fButtons(0)
{
}

void WindowLink::Detach()
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindow = NULL;
}

bool WindowLink::IsAttached() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fWindow != NULL;
}

status_t WindowLink::Post(BMessage* message)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fWindow == NULL)
		return B_BAD_VALUE;
	return fWindow->PostMessage(message);
}

void WindowLink::Present(const QImage& image, const QRegion& region)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fPresented.size() != image.size()) {
		fPresented = image.copy();
		return;
	}
	const QRect imageRect = image.rect();
	for (const QRect& dirty : region) {
		QRect rect = dirty & imageRect;
		if (rect.isEmpty())
			continue;
		const size_t rowBytes = (size_t)rect.width() * 4;
		for (int y = rect.top(); y <= rect.bottom(); y++) {
			std::memcpy(fPresented.scanLine(y) + rect.left() * 4,
				image.constScanLine(y) + rect.left() * 4, rowBytes);
		}
	}
}

void WindowLink::Paint(QPainter* painter, const QRegion& region) const
{
	std::lock_guard<std::mutex> lock(fLock);
	for (const QRect& rect : region) {
		QRect shown = rect & fPresented.rect();
		if (!shown.isEmpty())
			painter->drawImage(shown.topLeft(), fPresented, shown);
		for (const QRect& rest : QRegion(rect) - QRegion(shown))
			painter->fillRect(rest, kPanelGrey);
	}
}

QImage WindowLink::PresentedImage() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fPresented.copy();
}

void WindowLink::SetPointer(QPoint where, uint32 buttons)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fPointer = where;
		fButtons = buttons;
	}
	PointerActivity::Note();
}

void WindowLink::GetPointer(QPoint* where, uint32* buttons) const
{
	std::lock_guard<std::mutex> lock(fLock);
	*where = fPointer;
	*buttons = fButtons;
}

}	// namespace BPrivate
