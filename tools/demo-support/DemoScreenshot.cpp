/*
 * Takes pictures of a demo's windows on a thread of its own and turns them into a PNG and an exit
 * status. Start() spawns that thread; _Run() waits for the first update, runs the script, collects
 * the bitmaps and posts the quit request that lets the main loop end. Finish() joins the thread
 * before it looks at fSucceeded and fImages, and that join is the only thing that orders the two
 * threads' access to them.
 */
#include "DemoScreenshot.h"

#include <app/Application.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <server/TestInterface.h>

#include <QImage>
#include <QPainter>

#include <cstdio>

using BPrivate::TestInterface;

namespace {

const float kBackdropMargin = 12;


// The QImage uses the bitmap's own bits without a copy, so the bitmap has to outlive it. BRect
// edges are inclusive, hence the + 1.
QImage ImageOf(const BBitmap* bitmap)
{
	BRect bounds = bitmap->Bounds();
	return QImage(static_cast<const uchar*>(bitmap->Bits()), bounds.IntegerWidth() + 1,
		bounds.IntegerHeight() + 1, bitmap->BytesPerRow(), QImage::Format_RGB32);
}

}	// namespace


DemoScreenshot::DemoScreenshot(const char* program, const char* path, Layout layout)
	:
	fProgram(program),
	fPath(path != NULL ? path : ""),
	fLayout(layout),
	fWindow(NULL),
	fSucceeded(false),
	fThread(-1)
{
}


DemoScreenshot::~DemoScreenshot()
{
	for (const auto& [frame, bitmap] : fImages)
		delete bitmap;
}


void DemoScreenshot::Start(BWindow* window, std::function<bool()> script)
{
	fWindow = window;
	fScript = std::move(script);
	// fThread stays -1 here, and Finish() answers 0 for it without waiting.
	if (fPath.empty() && !fScript)
		return;
	fThread = spawn_thread(_Run, "screenshot", B_NORMAL_PRIORITY, this);
	resume_thread(fThread);
}


int DemoScreenshot::Finish()
{
	if (fThread < 0)
		return 0;
	status_t exitValue;
	wait_for_thread(fThread, &exitValue);
	bool succeeded = fSucceeded && (fPath.empty() || _Save());
	if (!succeeded)
		std::fprintf(stderr, "%s: cannot save %s\n", fProgram.c_str(), fPath.c_str());
	return succeeded ? 0 : 1;
}


int32 DemoScreenshot::_Run(void* data)
{
	DemoScreenshot* shot = static_cast<DemoScreenshot*>(data);
	// The steps stop at the first failure, and the images come after the script so that they show
	// what it did.
	shot->fSucceeded = TestInterface::WaitForUpdate(shot->fWindow) == B_OK
		&& (!shot->fScript || shot->fScript())
		&& (shot->fPath.empty() || shot->_TakeImages());
	// Posted after a failure too, or Run() would not return and Finish() could not report it.
	if (!shot->fPath.empty())
		be_app->PostMessage(B_QUIT_REQUESTED);
	return 0;
}


bool DemoScreenshot::_TakeImages()
{
	std::vector<BWindow*> windows{ fWindow };
	if (fLayout == kWithPopups) {
		for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
			if (window != fWindow && TestInterface::IsOnScreen(window))
				windows.push_back(window);
		}
	}
	for (BWindow* window : windows) {
		// A popup may go away in the meantime; it is left out, and only an empty list counts as
		// failure.
		if (TestInterface::WaitForUpdate(window) != B_OK)
			continue;
		BBitmap* bitmap = TestInterface::WindowImage(window);
		if (bitmap != NULL)
			fImages.emplace_back(window->Frame(), bitmap);
	}
	return !fImages.empty();
}


bool DemoScreenshot::_Save() const
{
	QString path = QString::fromStdString(fPath);
	if (fLayout == kWindowOnly)
		return ImageOf(fImages.front().second).save(path, "PNG");

	// A default BRect is invalid, so the first frame replaces it and the later ones are joined to
	// it.
	BRect area;
	for (const auto& [frame, bitmap] : fImages)
		area = area.IsValid() ? area | frame : frame;
	// A negative inset grows the area: edges 100 and 540 become 88 and 552, a canvas 465 pixels
	// wide.
	area.InsetBy(-kBackdropMargin, -kBackdropMargin);
	QImage canvas(area.IntegerWidth() + 1, area.IntegerHeight() + 1, QImage::Format_RGB32);
	canvas.fill(QColor(51, 102, 152));
	QPainter painter(&canvas);
	for (const auto& [frame, bitmap] : fImages)
		painter.drawImage(QPointF(frame.left - area.left, frame.top - area.top), ImageOf(bitmap));
	painter.end();
	return canvas.save(path, "PNG");
}
