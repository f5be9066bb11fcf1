#include <server/XcbPresenter.h>

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

const size_t kPutHeaderBytes = 24;

// A local socket takes no more than a quarter of its send buffer before a
// write waits for the server to read, and the default buffer holds about
// two rows of a wide window; a pass's rows then cost a wait for X.
const int kConnectionSendBuffer = 4 * 1024 * 1024;

// From this many bytes a present goes through shared memory, the window's
// ring itself or else a copy in a segment of the presenter's: either costs
// less than sending them down the socket, though the server's answer that
// it has read them wakes Qt's event thread once.
const size_t kSharedFrom = 512 * 1024;

// Whether the server can read pixels from shared memory handed over as a
// file (MIT-SHM 1.2); whether it can reach this process's memory at all is
// known once a segment is attached.
bool SharesMemory(xcb_connection_t* connection)
{
	const xcb_query_extension_reply_t* extension
		= xcb_get_extension_data(connection, &xcb_shm_id);
	if (extension == NULL || !extension->present)
		return false;
	xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(connection,
		xcb_shm_query_version(connection), NULL);
	bool shares = version != NULL
		&& (version->major_version > 1 || (version->major_version == 1
			&& version->minor_version >= 2));
	free(version);
	return shares;
}

// Whether the server takes Format_RGB32 pixels as they are for a window
// of this visual and depth.
bool TakesPixelsAsTheyAre(xcb_connection_t* connection, xcb_visualid_t visual, uint8 depth)
{
	const xcb_setup_t* setup = xcb_get_setup(connection);
	if (depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
		return false;
	bool formatFits = false;
	for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
			xcb_format_next(&formats)) {
		if (formats.data->depth == depth)
			formatFits = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
	}
	if (!formatFits)
		return false;
	for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
		for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
				xcb_depth_next(&depths)) {
			if (depths.data->depth != depth)
				continue;
			for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
					xcb_visualtype_next(&visuals)) {
				const xcb_visualtype_t* type = visuals.data;
				if (type->visual_id != visual)
					continue;
				return type->_class == XCB_VISUAL_CLASS_TRUE_COLOR
					&& type->red_mask == 0xff0000 && type->green_mask == 0xff00
					&& type->blue_mask == 0xff;
			}
		}
	}
	return false;
}

}	// namespace

std::unique_ptr<XcbPresenter> XcbPresenter::For(QWindow* window)
{
	if (QGuiApplication::platformName() != "xcb" || window->devicePixelRatio() != 1.0)
		return nullptr;
	auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
	if (x11 == NULL || x11->connection() == NULL)
		return nullptr;
	xcb_connection_t* connection = x11->connection();
	xcb_window_t id = (xcb_window_t)window->winId();

	xcb_get_window_attributes_cookie_t attributesAsked
		= xcb_get_window_attributes(connection, id);
	xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, id);
	xcb_get_window_attributes_reply_t* attributes
		= xcb_get_window_attributes_reply(connection, attributesAsked, NULL);
	xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryAsked, NULL);
	bool fits = attributes != NULL && geometry != NULL
		&& TakesPixelsAsTheyAre(connection, attributes->visual, geometry->depth);
	uint8 depth = geometry != NULL ? geometry->depth : 0;
	free(attributes);
	free(geometry);
	if (!fits)
		return nullptr;
	int socket = xcb_get_file_descriptor(connection);
	int size = kConnectionSendBuffer;
	setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
	return std::unique_ptr<XcbPresenter>(new XcbPresenter(connection, id, depth,
		SharesMemory(connection)));
}

XcbPresenter::XcbPresenter(xcb_connection_t* connection, uint32 window, uint8 depth,
		bool sharesMemory)
	: fConnection(connection),
	  fWindow(window),
	  fDepth(depth),
	  fGraphics(xcb_generate_id(connection)),
	  fPixmap(0),
	  // Asked once here: the first ask may wait for the server.
	  fMaxPutBytes((size_t)xcb_get_maximum_request_length(connection) * 4 - kPutHeaderBytes),
	  fSharesMemory(sharesMemory),
	  fSegment(0),
	  fShared(NULL),
	  fSharedBytes(0),
	  fSharedStride(0),
	  fSharedHeight(0),
	  fAttachesRings(true),
	  fRing(0),
	  fRingSegment(0),
	  fReadAsked(false),
	  fReadRequest(0),
	  fRingRead(false)
{
	// The source is always the pixmap, which lacks nothing.
	uint32 noExposures = 0;
	xcb_create_gc(fConnection, fGraphics, fWindow, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

XcbPresenter::~XcbPresenter()
{
	_WaitForRead();
	_DropShared();
	_DropRing();
	if (fPixmap != 0)
		xcb_free_pixmap(fConnection, fPixmap);
	xcb_free_gc(fConnection, fGraphics);
	xcb_flush(fConnection);
}

void XcbPresenter::PresentWhole(const QImage& image, const RingPlace& place)
{
	if (fPixmap != 0 && fSize != image.size()) {
		xcb_free_pixmap(fConnection, fPixmap);
		fPixmap = 0;
	}
	if (fPixmap == 0) {
		fPixmap = xcb_generate_id(fConnection);
		fSize = image.size();
		xcb_create_pixmap(fConnection, fDepth, fPixmap, fWindow, fSize.width(), fSize.height());
	}
	_PutParts(image, QRegion(image.rect()), place);
	_CopyToWindow(image.rect());
	xcb_flush(fConnection);
}

void XcbPresenter::Present(const QImage& image, const PixelChanges& changes,
	const RingPlace& place)
{
	if (fPixmap == 0 || fSize != image.size()) {
		PresentWhole(image, place);
		return;
	}
	const QRect all = image.rect();
	QRegion shown = changes.changed;
	if (!changes.scrollArea.isEmpty()) {
		QRect area = changes.scrollArea & all;
		QPoint offset = changes.scrollOffset;
		QRect source = area & area.translated(-offset);
		if (!source.isEmpty()) {
			xcb_copy_area(fConnection, fPixmap, fPixmap, fGraphics, source.x(), source.y(),
				source.x() + offset.x(), source.y() + offset.y(), source.width(),
				source.height());
		}
		shown += area;
	}
	_PutParts(image, changes.changed & all, place);
	for (const QRect& rect : shown)
		_CopyToWindow(rect & all);
	xcb_flush(fConnection);
}

bool XcbPresenter::Show()
{
	if (fPixmap == 0)
		return false;
	_CopyToWindow(QRect(QPoint(), fSize));
	xcb_flush(fConnection);
	return true;
}

// A put carries its rows back to back: rows of at least half the image's
// width are sent as the image holds them, each with the rest of its line
// (what lies past the pixmap's edge the server drops), which costs less than
// packing them; narrower ones are packed. The pixels around a part are the
// image's as well, so sending them changes nothing.
void XcbPresenter::_PutParts(const QImage& image, const QRegion& parts,
	const RingPlace& place)
{
	std::vector<QRect> rects;
	size_t bytes = 0;
	for (const QRect& part : parts) {
		if (part.isEmpty())
			continue;
		bool lines = part.width() * 2 >= image.width() && image.bytesPerLine() % 4 == 0;
		QRect rect = lines
			? QRect(0, part.top(), (int)(image.bytesPerLine() / 4), part.height()) : part;
		rects.push_back(rect);
		bytes += (size_t)rect.width() * 4 * rect.height();
	}
	const bool shared = bytes >= kSharedFrom;
	if (shared && _RingAttached(place)) {
		_PutFromRing(rects, place);
		return;
	}
	if (shared && _SharedFits(image)) {
		_PutShared(image, rects);
		return;
	}
	for (const QRect& rect : rects)
		_Put(image, rect);
}

// In as few requests as the server takes.
void XcbPresenter::_Put(const QImage& image, const QRect& rect)
{
	const size_t rowBytes = (size_t)rect.width() * 4;
	const bool lines = rowBytes == (size_t)image.bytesPerLine();
	const int rowsAPut = (int)std::max<size_t>(1, fMaxPutBytes / rowBytes);
	for (int top = rect.top(); top <= rect.bottom(); top += rowsAPut) {
		int rows = std::min(rowsAPut, rect.bottom() + 1 - top);
		const uchar* data;
		if (lines) {
			data = image.constScanLine(top);
		} else {
			fPacked.resize(rowBytes * rows);
			for (int row = 0; row < rows; row++) {
				std::memcpy(fPacked.data() + row * rowBytes,
					image.constScanLine(top + row) + rect.left() * 4, rowBytes);
			}
			data = fPacked.data();
		}
		xcb_put_image(fConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, fPixmap, fGraphics,
			rect.width(), rows, rect.left(), top, 0, fDepth, (uint32)(rowBytes * rows), data);
	}
}

// The segment is laid out as the image. It is written again only once the
// server has answered a request sent after the puts that read it, so that
// no put reads pixels half-way through their change.
void XcbPresenter::_PutShared(const QImage& image, const std::vector<QRect>& rects)
{
	_WaitForRead();
	const size_t stride = (size_t)fSharedStride;
	for (const QRect& rect : rects) {
		const size_t rowBytes = (size_t)rect.width() * 4;
		if (rowBytes == stride) {
			std::memcpy(fShared + rect.top() * stride, image.constScanLine(rect.top()),
				stride * rect.height());
		} else {
			for (int y = rect.top(); y <= rect.bottom(); y++) {
				std::memcpy(fShared + y * stride + rect.left() * 4,
					image.constScanLine(y) + rect.left() * 4, rowBytes);
			}
		}
		xcb_shm_put_image(fConnection, fPixmap, fGraphics, fSharedStride / 4, fSharedHeight,
			rect.left(), rect.top(), rect.width(), rect.height(), rect.left(), rect.top(),
			fDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, fSegment, 0);
	}
	_AskRead();
}

// The server checks that each put's rows lie inside the segment, which is
// the ring once (not mapped twice as here): a part is put from its first
// row's place in the file, with a total height of just its rows, and in two
// puts where it runs past the ring's last row.
void XcbPresenter::_PutFromRing(const std::vector<QRect>& rects, const RingPlace& place)
{
	const uint16 totalWidth = (uint16)(place.stride / 4);
	for (const QRect& rect : rects) {
		int top = rect.top();
		while (top <= rect.bottom()) {
			const int row = (place.start + top) % place.rows;
			const int rows = std::min(rect.bottom() + 1 - top, place.rows - row);
			xcb_shm_put_image(fConnection, fPixmap, fGraphics, totalWidth, (uint16)rows,
				rect.left(), 0, rect.width(), rows, rect.left(), top, fDepth,
				XCB_IMAGE_FORMAT_Z_PIXMAP, 0, fRingSegment, (uint32)(row * place.stride));
			top += rows;
		}
	}
	_AskRead();
	fRingRead = true;
}

// The server answers in order: once the last request asked is answered, it
// has done all puts sent before it, so an earlier one left unanswered is
// dropped rather than waited for.
void XcbPresenter::_AskRead()
{
	if (fReadAsked)
		xcb_discard_reply(fConnection, fReadRequest);
	fReadRequest = xcb_get_input_focus(fConnection).sequence;
	fReadAsked = true;
}

void XcbPresenter::_WaitForRead()
{
	if (!fReadAsked)
		return;
	fReadAsked = false;
	xcb_get_input_focus_cookie_t asked = { fReadRequest };
	free(xcb_get_input_focus_reply(fConnection, asked, NULL));
}

void XcbPresenter::WaitForRingRead()
{
	if (!fRingRead)
		return;
	fRingRead = false;
	_WaitForRead();
}

// A segment of file's pages, read only; 0 where the server cannot map them.
// The connection takes file over and closes it once sent.
uint32 XcbPresenter::_Attach(int file)
{
	uint32 segment = xcb_generate_id(fConnection);
	xcb_generic_error_t* error = xcb_request_check(fConnection,
		xcb_shm_attach_fd_checked(fConnection, segment, file, 1));
	if (error == NULL)
		return segment;
	free(error);
	return 0;
}

// A segment of the image's size, made or made again; false where the server
// cannot read this process's memory, which is then not tried again.
bool XcbPresenter::_SharedFits(const QImage& image)
{
	if (!fSharesMemory)
		return false;
	if (fShared != NULL && fSharedStride == image.bytesPerLine()
			&& fSharedHeight == image.height())
		return true;
	_DropShared();
	size_t bytes = (size_t)image.bytesPerLine() * image.height();
	int file = memfd_create("vesperin-window", MFD_CLOEXEC);
	if (file < 0 || ftruncate(file, (off_t)bytes) != 0) {
		if (file >= 0)
			close(file);
		return false;
	}
	void* mapped = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
	if (mapped == MAP_FAILED) {
		close(file);
		return false;
	}
	uint32 segment = _Attach(file);
	if (segment == 0) {
		munmap(mapped, bytes);
		fSharesMemory = false;
		return false;
	}
	fSegment = segment;
	fShared = static_cast<uchar*>(mapped);
	fSharedBytes = bytes;
	fSharedStride = (int)image.bytesPerLine();
	fSharedHeight = image.height();
	return true;
}

// The ring's own file, attached once a ring: a resized window has a new one.
// False for an image in no ring, and once the server could not map one.
bool XcbPresenter::_RingAttached(const RingPlace& place)
{
	if (!fSharesMemory || !fAttachesRings || place.ring == 0)
		return false;
	if (place.ring == fRing)
		return true;
	_DropRing();
	int file = fcntl(place.file, F_DUPFD_CLOEXEC, 0);
	if (file < 0)
		return false;
	uint32 segment = _Attach(file);
	if (segment == 0) {
		fAttachesRings = false;
		return false;
	}
	fRing = place.ring;
	fRingSegment = segment;
	return true;
}

void XcbPresenter::_DropShared()
{
	if (fShared == NULL)
		return;
	_WaitForRead();
	xcb_shm_detach(fConnection, fSegment);
	munmap(fShared, fSharedBytes);
	fShared = NULL;
	fSegment = 0;
}

// The server does the puts sent before it first.
void XcbPresenter::_DropRing()
{
	if (fRingSegment == 0)
		return;
	xcb_shm_detach(fConnection, fRingSegment);
	fRingSegment = 0;
	fRing = 0;
}

void XcbPresenter::_CopyToWindow(const QRect& rect)
{
	if (rect.isEmpty())
		return;
	xcb_copy_area(fConnection, fPixmap, fWindow, fGraphics, rect.x(), rect.y(), rect.x(),
		rect.y(), rect.width(), rect.height());
}

}	// namespace BPrivate
