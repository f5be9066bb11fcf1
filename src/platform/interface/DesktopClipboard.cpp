#include <interface/DesktopClipboard.h>

#include <QClipboard>
#include <QGuiApplication>

#include <atomic>
#include <mutex>

namespace BPrivate {

namespace {

std::mutex sLock;
std::string sText;
// Copies handed to the desktop and not yet taken by it: until they are,
// the desktop's older text must not overwrite ours.
int sPendingCopies = 0;
std::atomic<bool> sFollowing{ false };

QGuiApplication* GuiApplication()
{
	return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// The first use starts following the desktop's clipboard, on the main thread.
void Follow(QGuiApplication* application)
{
	if (sFollowing.exchange(true))
		return;
	QMetaObject::invokeMethod(application, [] {
		QClipboard* clipboard = QGuiApplication::clipboard();
		auto take = [clipboard] {
			std::string text = clipboard->text().toStdString();
			std::lock_guard<std::mutex> lock(sLock);
			if (sPendingCopies == 0)
				sText = text;
		};
		take();
		QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, take);
	}, Qt::QueuedConnection);
}

}	// namespace


void DesktopClipboard::SetText(const std::string& text)
{
	QGuiApplication* application = GuiApplication();
	{
		std::lock_guard<std::mutex> lock(sLock);
		sText = text;
		if (application != NULL)
			sPendingCopies++;
	}
	if (application == NULL)
		return;
	Follow(application);
	QMetaObject::invokeMethod(application, [text] {
		QGuiApplication::clipboard()->setText(QString::fromStdString(text));
		std::lock_guard<std::mutex> lock(sLock);
		sPendingCopies--;
	}, Qt::QueuedConnection);
}


std::string DesktopClipboard::Text()
{
	if (QGuiApplication* application = GuiApplication())
		Follow(application);
	std::lock_guard<std::mutex> lock(sLock);
	return sText;
}

}	// namespace BPrivate
