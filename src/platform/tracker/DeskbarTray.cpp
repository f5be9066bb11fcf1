/*
 * Puts tray icons on the desktop for archived views. Render() rebuilds a view from its archive,
 * lets it draw into an offscreen bitmap and keeps the pixels; AddIcon() and RemoveIcon() then
 * queue work that changes the shared icon map on the Qt application's thread.
 */
#include <tracker/DeskbarTray.h>

#include <interface/Bitmap.h>
#include <interface/View.h>
#include <server/Server.h>
#include <support/Archivable.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace BPrivate {

namespace {

// Only touched on the server's thread.
std::map<int32, std::unique_ptr<QSystemTrayIcon>> sIcons;


// What the item's view draws: its view colour, then Draw().
QImage RenderItem(BMessage* archive)
{
	std::unique_ptr<BArchivable> object(instantiate_object(archive));
	BView* view = dynamic_cast<BView*>(object.get());
	if (view == NULL)
		return QImage();
	// From here the view must be deleted by hand, until AddChild() gives it to the bitmap's
	// window.
	object.release();

	BRect bounds = view->Bounds();
	// A BRect's width is one less than its pixel count: a view with bounds 0 to 15 gives width 15
	// and an image 16 pixels wide.
	BBitmap bitmap(BRect(0, 0, floorf(bounds.Width()), floorf(bounds.Height())), B_RGBA32, true);
	if (bitmap.InitCheck() != B_OK) {
		delete view;
		return QImage();
	}
	view->MoveTo(0, 0);
	bitmap.AddChild(view);
	if (!bitmap.Lock())
		return QImage();
	// The saved state keeps the background fill from changing the high colour that Draw() starts
	// with.
	view->PushState();
	view->SetHighColor(view->ViewColor());
	view->FillRect(view->Bounds());
	view->PopState();
	view->Draw(view->Bounds());
	// Drawing may still be queued; Sync() waits for it, so the bits read below are complete.
	view->Sync();
	QImage image((int)bitmap.Bounds().Width() + 1, (int)bitmap.Bounds().Height() + 1,
		QImage::Format_ARGB32);
	// Copied row by row, as the bitmap and the image may pad their rows differently.
	for (int y = 0; y < image.height(); y++) {
		memcpy(image.scanLine(y), (const uint8*)bitmap.Bits() + y * bitmap.BytesPerRow(),
			image.width() * 4);
	}
	bitmap.Unlock();
	// The bitmap's window deletes the view with it.
	return image;
}


// Runs on the server's thread, later; false when there is no server.
bool OnServerThread(std::function<void()> function)
{
	QCoreApplication* application = QCoreApplication::instance();
	if (application == NULL || !Server::Default().IsReady())
		return false;
	// True means only that the function was queued, not that it has run.
	return QMetaObject::invokeMethod(application, std::move(function), Qt::QueuedConnection);
}

}	// namespace


struct DeskbarTray::Picture {
	QImage image;
};


std::shared_ptr<DeskbarTray::Picture> DeskbarTray::Render(BMessage* archive)
{
	if (!Server::Default().IsReady())
		return NULL;
	return std::make_shared<Picture>(Picture{ RenderItem(archive) });
}


void DeskbarTray::AddIcon(int32 id, const std::string& name, std::shared_ptr<Picture> picture)
{
	if (picture == NULL)
		return;
	QImage image = picture->image;
	OnServerThread([id, name, image] {
		if (image.isNull() || !QSystemTrayIcon::isSystemTrayAvailable())
			return;
		auto icon = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(image)));
		icon->setToolTip(QString::fromStdString(name));
		icon->show();
		// An id already in use has its old icon destroyed and replaced.
		sIcons[id] = std::move(icon);
	});
}


void DeskbarTray::RemoveIcon(int32 id)
{
	OnServerThread([id] { sIcons.erase(id); });
}


}	// namespace BPrivate
