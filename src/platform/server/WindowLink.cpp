#include <server/WindowLink.h>

#include <app/Looper.h>
#include <app/Message.h>
#include <server/PointerActivity.h>
#include <server/XcbPresenter.h>
#include <support/Errors.h>

#include <QBackingStore>
#include <QPainter>

namespace BPrivate {

namespace {

const QColor kPanelGrey(216, 216, 216);

}	// namespace

// Until the server sees the pointer over the window, it is outside.
WindowLink::WindowLink(BLooper* window)
	: fWindow(window),
	  fPaintAsked(false),
	  fPointer(-1, -1),
	  fButtons(0),
	  fRingRead(false)
{
}

WindowLink::~WindowLink() = default;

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

bool WindowLink::Present(const QImage& image, const PixelChanges& changes,
	const RingPlace& place)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fPresenter != NULL) {
		fPresenter->Present(image, changes, place);
		fRingRead = fRingRead || place.ring != 0;
		return true;
	}
	if (_TakeWhole(image))
		return false;
	fUnpainted.Scroll(changes.scrollArea, changes.scrollOffset);
	fUnpainted.Add(changes.changed);
	// What is unpainted is copied as the window has it now, so that it is
	// right after every move still to come in the store.
	if (!changes.scrollArea.isEmpty())
		fLacking += changes.scrollArea;
	CopyPixels(image, fUnpainted.changed, &fPresented);
	fLacking -= fUnpainted.changed;
	return false;
}

// An image of another size (the first, or after a resize) is taken whole
// and is all unpainted. Call with fLock held.
bool WindowLink::_TakeWhole(const QImage& image)
{
	if (fPresented.size() == image.size())
		return false;
	fPresented = image.copy();
	fLacking = QRegion();
	fUnpainted.Clear();
	fUnpainted.Add(fPresented.rect());
	return true;
}

bool WindowLink::Refresh(const QImage& image, const RingPlace& place)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fPresenter != NULL) {
		fPresenter->PresentWhole(image, place);
		fRingRead = fRingRead || place.ring != 0;
		return true;
	}
	if (_TakeWhole(image))
		return false;
	CopyPixels(image, fLacking, &fPresented);
	fUnpainted.Add(fLacking);
	fLacking = QRegion();
	return false;
}

// Only the window side reads and sets fRingRead, so the common case takes
// no lock. A presenter that goes away has waited for its reads itself.
void WindowLink::BeforeWriting()
{
	if (!fRingRead)
		return;
	fRingRead = false;
	std::lock_guard<std::mutex> lock(fLock);
	if (fPresenter != NULL)
		fPresenter->WaitForRingRead();
}

bool WindowLink::SetPresenter(std::unique_ptr<XcbPresenter> presenter)
{
	std::lock_guard<std::mutex> lock(fLock);
	fPresenter = std::move(presenter);
	if (fPresenter == NULL)
		return false;
	// What was presented so far is put at once: a window busy in a loop of
	// its own (a menu tracking the pointer) hands nothing over until later.
	bool lacking = fPresented.isNull() || !fLacking.isEmpty();
	if (!fPresented.isNull())
		fPresenter->PresentWhole(fPresented, RingPlace());
	fPresented = QImage();
	fUnpainted.Clear();
	fLacking = QRegion();
	return lacking;
}

bool WindowLink::HasPresenter() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fPresenter != NULL;
}

bool WindowLink::ShowPresented()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fPresenter != NULL && fPresenter->Show();
}

bool WindowLink::AskToPaint()
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fPaintAsked)
		return false;
	fPaintAsked = true;
	return true;
}

// Under the lock from start to end: a picture presented meanwhile would
// otherwise be painted with the moves of the one before.
bool WindowLink::PaintInto(QBackingStore* store, bool everything)
{
	std::lock_guard<std::mutex> lock(fLock);
	fPaintAsked = false;
	PixelChanges changes = fUnpainted;
	fUnpainted.Clear();
	if (store == NULL)
		return !fLacking.isEmpty();
	const QRect all(QPoint(), store->size());
	QRegion paint = everything ? QRegion(all) : changes.changed & all;
	QRegion shown = paint;
	if (!everything && !changes.scrollArea.isEmpty()) {
		// The store moves the pixels it is given, wherever they land.
		QRect area = changes.scrollArea & all;
		QPoint offset = changes.scrollOffset;
		QRect source = area & area.translated(-offset);
		if (store->scroll(source, offset.x(), offset.y()))
			shown += area;
		else
			paint += area;
		shown += paint;
	}
	if (paint.isEmpty() && shown.isEmpty())
		return false;
	if (!paint.isEmpty()) {
		store->beginPaint(paint);
		QPainter painter(store->paintDevice());
		for (const QRect& rect : paint) {
			QRect inside = rect & fPresented.rect();
			if (!inside.isEmpty())
				painter.drawImage(inside.topLeft(), fPresented, inside);
			for (const QRect& rest : QRegion(rect) - QRegion(inside))
				painter.fillRect(rest, kPanelGrey);
		}
		painter.end();
		store->endPaint();
	}
	store->flush(shown);
	return paint.intersects(fLacking);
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
