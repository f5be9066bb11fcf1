/*
 * Keeps a Qt window in step with a WindowSpec and carries what the user does back to the program.
 * Apply compares a new spec with the last one, fSpec, and changes what differs; requested sizes
 * and places wait in two queues, so resizeEvent and moveEvent can tell their echo from a change of
 * the user's, which they post through the link. Mouse, wheel and key events are translated and go
 * to the Server instead. Painting goes through a presenter when the link has one, else through the
 * backing store, with fStoreKept telling whether the store's picture may still be built upon.
 */
#include <server/NativeWindow.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <kernel/OS.h>
#include <server/Server.h>
#include <server/XcbPresenter.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlatformSurfaceEvent>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <string>

namespace BPrivate {

namespace {

// The longest either queue of requests may grow. Requests that bring no event would otherwise pile
// up; the oldest goes first.
const size_t kMaxPending = 8;

// On a PC keyboard Ctrl is the command key, Alt the control key and the
// logo key the option key.
uint32 ModifiersOf(Qt::KeyboardModifiers qtModifiers)
{
	// Qt's flags do not tell left from right, so each key found sets its general bit and the left
	// one.
	uint32 modifiers = 0;
	if (qtModifiers & Qt::ShiftModifier)
		modifiers |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	if (qtModifiers & Qt::ControlModifier)
		modifiers |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	if (qtModifiers & Qt::AltModifier)
		modifiers |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
	if (qtModifiers & Qt::MetaModifier)
		modifiers |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
	return modifiers;
}

uint32 ButtonsOf(Qt::MouseButtons qtButtons)
{
	uint32 buttons = 0;
	if (qtButtons & Qt::LeftButton)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if (qtButtons & Qt::RightButton)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	if (qtButtons & Qt::MiddleButton)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	return buttons;
}

struct KeyBytes {
	std::string bytes;
	int32 key;
};

// The platform's bytes for a key: its own codes for the editing and arrow
// keys, B_FUNCTION_KEY with the key number for F1..F12, else the text.
KeyBytes BytesOf(QKeyEvent* event)
{
	int32 scanCode = (int32)event->nativeScanCode();
	int32 key = scanCode > 8 ? scanCode - 8 : 0;
	auto special = [key](char byte) { return KeyBytes{ std::string(1, byte), key }; };
	int qtKey = event->key();
	switch (qtKey) {
		case Qt::Key_Return:
		case Qt::Key_Enter:
			return special(B_ENTER);
		case Qt::Key_Backspace:
			return special(B_BACKSPACE);
		case Qt::Key_Tab:
		case Qt::Key_Backtab:
			return special(B_TAB);
		case Qt::Key_Escape:
			return special(B_ESCAPE);
		case Qt::Key_Left:
			return special(B_LEFT_ARROW);
		case Qt::Key_Right:
			return special(B_RIGHT_ARROW);
		case Qt::Key_Up:
			return special(B_UP_ARROW);
		case Qt::Key_Down:
			return special(B_DOWN_ARROW);
		case Qt::Key_Insert:
			return special(B_INSERT);
		case Qt::Key_Delete:
			return special(B_DELETE);
		case Qt::Key_Home:
			return special(B_HOME);
		case Qt::Key_End:
			return special(B_END);
		case Qt::Key_PageUp:
			return special(B_PAGE_UP);
		case Qt::Key_PageDown:
			return special(B_PAGE_DOWN);
		case Qt::Key_Print:
			// The byte is the same for these three and F1 to F12, so the key number is what tells
			// them apart.
			return KeyBytes{ std::string(1, B_FUNCTION_KEY), B_PRINT_KEY };
		case Qt::Key_ScrollLock:
			return KeyBytes{ std::string(1, B_FUNCTION_KEY), B_SCROLL_KEY };
		case Qt::Key_Pause:
			return KeyBytes{ std::string(1, B_FUNCTION_KEY), B_PAUSE_KEY };
		default:
			break;
	}
	if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
		return KeyBytes{ std::string(1, B_FUNCTION_KEY), B_F1_KEY + (qtKey - Qt::Key_F1) };

	// With Ctrl (the command key) Qt gives control characters; the
	// platform gives the letter.
	QString text = event->text();
	// Ctrl+C brings the character 0x03, which is below 0x20 and falls through to the letter c, or
	// C with Shift. Text that passes is UTF-8 and may be several bytes.
	if (!text.isEmpty() && text.at(0).unicode() >= 0x20)
		return KeyBytes{ text.toStdString(), key };
	if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
		bool shift = event->modifiers() & Qt::ShiftModifier;
		char letter = (char)((shift ? 'A' : 'a') + (qtKey - Qt::Key_A));
		return KeyBytes{ std::string(1, letter), key };
	}
	if (qtKey >= 0x20 && qtKey < 0x7f)
		return KeyBytes{ std::string(1, (char)qtKey), key };
	// No bytes, as for a modifier key alone; _Key then reports just the modifiers.
	return KeyBytes{ std::string(), key };
}

// Lowers A to Z, so Q gives q, and leaves other characters alone: a shifted digit stays the sign
// it typed. For text of several bytes it is the first byte, taken unsigned so it cannot be
// negative.
int32 RawCharOf(const std::string& bytes)
{
	if (bytes.empty())
		return 0;
	unsigned char first = (unsigned char)bytes[0];
	if (first >= 'A' && first <= 'Z')
		return first - 'A' + 'a';
	return first;
}

}	// namespace

NativeWindow::NativeWindow(Server* server, std::shared_ptr<WindowLink> link)
	: fServer(server),
	  fBackingStore(this),
	  fStoreKept(false),
	  fLink(std::move(link)),
	  fPresenterAsked(false),
	  fCreated(false)
{
	setSurfaceType(QSurface::RasterSurface);
	QObject::connect(this, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
		bool minimized = state == Qt::WindowMinimized;
		// Apply stores the spec before it shows or minimizes the window, so a change it caused
		// matches here and is not posted back to the program.
		if (minimized == fSpec.minimized)
			return;
		fSpec.minimized = minimized;
		BMessage message(B_MINIMIZE);
		message.AddInt64("when", system_time());
		message.AddBool("minimize", minimized);
		fLink->Post(&message);
	});
}

NativeWindow::~NativeWindow()
{
	// The link is shared and may outlive the window, so it must let go of the presenter while the
	// native window still stands.
	fLink->SetPresenter(nullptr);
}

bool NativeWindow::IsOnScreen() const
{
	return fSpec.shown && !fSpec.minimized;
}

void NativeWindow::Apply(const WindowSpec& spec)
{
	bool first = !fCreated;
	if (first || spec.look != fSpec.look || spec.feel != fSpec.feel || spec.flags != fSpec.flags)
		_ApplyFlags(spec);
	if (first || spec.title != fSpec.title)
		setTitle(QString::fromStdString(spec.title));
	if (first || spec.frame.size() != fSpec.frame.size()) {
		// Queued before setGeometry, since the resize event may come from within that call and
		// must find its size here.
		fPendingSizes.push_back(spec.frame.size());
		if (fPendingSizes.size() > kMaxPending)
			fPendingSizes.pop_front();
	}
	if (first || spec.frame.topLeft() != fSpec.frame.topLeft()) {
		fPendingPositions.push_back(spec.frame.topLeft());
		if (fPendingPositions.size() > kMaxPending)
			fPendingPositions.pop_front();
	}
	if (first || spec.frame != fSpec.frame)
		setGeometry(spec.frame);
	if (first || spec.minSize != fSpec.minSize || spec.maxSize != fSpec.maxSize
		|| spec.flags != fSpec.flags || spec.frame.size() != fSpec.frame.size())
		_ApplyLimits(spec);

	bool wasShown = fSpec.shown;
	bool wasMinimized = fSpec.minimized;
	fSpec = spec;
	fCreated = true;

	if (!spec.shown) {
		if (wasShown || first)
			hide();
		return;
	}
	if (spec.minimized) {
		if (!wasMinimized || !wasShown)
			showMinimized();
		return;
	}
	// Activation is asked for on the way from hidden or minimized alone, so a new title or frame
	// does not take the focus.
	if (!wasShown || wasMinimized) {
		showNormal();
		requestActivate();
	}
}

void NativeWindow::_ApplyFlags(const WindowSpec& spec)
{
	Qt::WindowFlags flags = Qt::Window;
	switch (spec.look) {
		case B_BORDERED_WINDOW_LOOK:
		case B_NO_BORDER_WINDOW_LOOK:
			// A popup that takes no focus (a menu, a tip) must not take the
			// activation from the window it opened over either.
			if (spec.flags & B_AVOID_FOCUS)
				flags = Qt::ToolTip;
			flags |= Qt::FramelessWindowHint;
			// Popups (menus, tips) are placed exactly and stay on top.
			if (spec.feel == B_FLOATING_ALL_WINDOW_FEEL || spec.feel == B_MODAL_ALL_WINDOW_FEEL)
				flags |= Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint;
			break;
		case B_FLOATING_WINDOW_LOOK:
			flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
			break;
		case B_MODAL_WINDOW_LOOK:
			flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
			break;
		default:
			// Each button is asked for by name unless a flag forbids it; B_NOT_RESIZABLE takes
			// away the maximize button and leaves the other two.
			flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
			if (!(spec.flags & B_NOT_MINIMIZABLE))
				flags |= Qt::WindowMinimizeButtonHint;
			if (!(spec.flags & (B_NOT_ZOOMABLE | B_NOT_RESIZABLE)))
				flags |= Qt::WindowMaximizeButtonHint;
			if (!(spec.flags & B_NOT_CLOSABLE))
				flags |= Qt::WindowCloseButtonHint;
			break;
	}
	if (spec.feel == B_FLOATING_APP_WINDOW_FEEL || spec.feel == B_FLOATING_SUBSET_WINDOW_FEEL)
		flags |= Qt::WindowStaysOnTopHint;
	if (spec.flags & B_AVOID_FOCUS)
		flags |= Qt::WindowDoesNotAcceptFocus;
	setFlags(flags);
	bool modal = spec.feel == B_MODAL_APP_WINDOW_FEEL || spec.feel == B_MODAL_ALL_WINDOW_FEEL;
	setModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void NativeWindow::_ApplyLimits(const WindowSpec& spec)
{
	// An invalid size means no limit, here 1 to 16777215. A fixed direction gets equal limits: a
	// 300 x 200 frame with B_NOT_H_RESIZABLE is held at width 300 while its height keeps the
	// limits of the spec. Apply therefore calls this again when the frame's size changes.
	QSize minimum = spec.minSize.isValid() ? spec.minSize : QSize(1, 1);
	QSize maximum = spec.maxSize.isValid() ? spec.maxSize : QSize((1 << 24) - 1, (1 << 24) - 1);
	QSize size = spec.frame.size();
	if (spec.flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) {
		minimum.setWidth(size.width());
		maximum.setWidth(size.width());
	}
	if (spec.flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) {
		minimum.setHeight(size.height());
		maximum.setHeight(size.height());
	}
	setMinimumSize(minimum);
	setMaximumSize(maximum);
}

QImage NativeWindow::ShownImage()
{
	QScreen* shownOn = screen();
	if (shownOn == NULL)
		return QImage();
	return shownOn->grabWindow(winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void NativeWindow::UserClose()
{
	BMessage message(B_QUIT_REQUESTED);
	fLink->Post(&message);
}

// Leaves fPendingSizes alone, so resizeEvent takes a new size for the user's and posts it.
void NativeWindow::UserResize(QSize size)
{
	resize(size);
}

void NativeWindow::exposeEvent(QExposeEvent*)
{
	if (!isExposed())
		return;
	bool lacking = false;
	if (!fPresenterAsked) {
		fPresenterAsked = true;
		lacking = fLink->SetPresenter(XcbPresenter::For(this));
	}
	// With a presenter the backing store is not touched. A refresh is posted when ShowPresented
	// returns false or SetPresenter returned true just now.
	if (fLink->HasPresenter()) {
		if (!fLink->ShowPresented() || lacking) {
			BMessage refresh(kMsgRefreshPresented);
			fLink->Post(&refresh);
		}
		return;
	}
	if (fBackingStore.size() != size()) {
		fBackingStore.resize(size());
		fStoreKept = false;
	}
	if (!fStoreKept) {
		_PaintEverything();
		return;
	}
	PaintPresented();
	// Flushed whole, because the uncovered part may lie outside what PaintPresented has just
	// changed.
	fBackingStore.flush(QRect(QPoint(), size()));
}

void NativeWindow::PaintPresented()
{
	// A presenter has put it already.
	if (fLink->HasPresenter())
		return;
	// What is not on screen now is painted whole when it is exposed.
	if (!isExposed()) {
		// The store misses this update, so clearing the flag makes the next paint through it a
		// full one.
		fLink->PaintInto(NULL, false);
		fStoreKept = false;
		return;
	}
	if (!fStoreKept) {
		_PaintEverything();
		return;
	}
	if (fLink->PaintInto(&fBackingStore, false)) {
		BMessage refresh(kMsgRefreshPresented);
		fLink->Post(&refresh);
	}
}

void NativeWindow::_PaintEverything()
{
	fStoreKept = true;
	if (fLink->PaintInto(&fBackingStore, true)) {
		BMessage refresh(kMsgRefreshPresented);
		fLink->Post(&refresh);
	}
}

// The server counts clicks itself. Qt's double click event is not handled:
// it follows the second press, which came as a press of its own.
void NativeWindow::mousePressEvent(QMouseEvent* event)
{
	fServer->MouseEvent(this, B_MOUSE_DOWN, event->position(), ButtonsOf(event->buttons()),
		ModifiersOf(event->modifiers()));
}

void NativeWindow::mouseReleaseEvent(QMouseEvent* event)
{
	fServer->MouseEvent(this, B_MOUSE_UP, event->position(), ButtonsOf(event->buttons()),
		ModifiersOf(event->modifiers()));
}

void NativeWindow::mouseMoveEvent(QMouseEvent* event)
{
	fServer->MouseEvent(this, B_MOUSE_MOVED, event->position(), ButtonsOf(event->buttons()),
		ModifiersOf(event->modifiers()));
}

void NativeWindow::wheelEvent(QWheelEvent* event)
{
	// One notch (120 eighths of a degree) is one step; the platform scrolls
	// down for positive values.
	QPoint angle = event->angleDelta();
	// Qt counts up as positive, hence the minus: an angle of -120 gives 1.0, and a fine wheel's 30
	// gives -0.25.
	fServer->WheelEvent(this, -angle.x() / 120.0f, -angle.y() / 120.0f,
		ModifiersOf(event->modifiers()));
}

void NativeWindow::keyPressEvent(QKeyEvent* event)
{
	_Key(event, B_KEY_DOWN);
}

void NativeWindow::keyReleaseEvent(QKeyEvent* event)
{
	_Key(event, B_KEY_UP);
}

void NativeWindow::_Key(QKeyEvent* event, uint32 what)
{
	uint32 modifiers = ModifiersOf(event->modifiers());
	KeyBytes bytes = BytesOf(event);
	if (bytes.bytes.empty()) {
		fServer->ModifiersEvent(this, modifiers);
		return;
	}
	fServer->KeyEvent(this, what, bytes.bytes.c_str(), bytes.key, RawCharOf(bytes.bytes),
		modifiers);
}

void NativeWindow::resizeEvent(QResizeEvent* event)
{
	QWindow::resizeEvent(event);
	fBackingStore.resize(size());
	// The resized store no longer holds a whole picture, so it cannot be updated in part.
	fStoreKept = false;
	QSize current = size();
	auto pending = std::find(fPendingSizes.begin(), fPendingSizes.end(), current);
	if (pending != fPendingSizes.end()) {
		// Requests before the match were passed over and go with it: with 300, 320 and 340 wide
		// waiting, an event for 320 leaves 340 queued.
		fPendingSizes.erase(fPendingSizes.begin(), pending + 1);
		return;
	}
	if (current == fSpec.frame.size())
		return;
	// Kept so that the next Apply compares with the real size; otherwise a request for the old
	// size would seem no change and be skipped.
	fSpec.frame.setSize(current);
	BMessage message(B_WINDOW_RESIZED);
	message.AddInt64("when", system_time());
	// Counted from the first pixel to the last, so 640 pixels are sent as 639.
	message.AddInt32("width", current.width() - 1);
	message.AddInt32("height", current.height() - 1);
	fLink->Post(&message);
}

void NativeWindow::moveEvent(QMoveEvent* event)
{
	QWindow::moveEvent(event);
	QPoint where = position();
	auto pending = std::find(fPendingPositions.begin(), fPendingPositions.end(), where);
	if (pending != fPendingPositions.end()) {
		fPendingPositions.erase(fPendingPositions.begin(), pending + 1);
		return;
	}
	if (where == fSpec.frame.topLeft())
		return;
	// Without a screen nobody moves a window: a move the program did not
	// ask for is the platform's own (offscreen keeps a window clear of the
	// screen's top left edge) and not the window's new place.
	if (!Server::Default().ShowsWindows())
		return;
	fSpec.frame.moveTopLeft(where);
	BMessage message(B_WINDOW_MOVED);
	message.AddInt64("when", system_time());
	message.AddPoint("where", BPoint(where.x(), where.y()));
	fLink->Post(&message);
}

bool NativeWindow::event(QEvent* event)
{
	switch (event->type()) {
		case QEvent::Close:
			// The close box asks; the window decides.
			event->ignore();
			UserClose();
			// Ends here without QWindow::event, so Qt does no closing of its own; the posted
			// B_QUIT_REQUESTED carries the question to the program.
			return true;
		case QEvent::WindowActivate:
		case QEvent::WindowDeactivate: {
			BMessage message(B_WINDOW_ACTIVATED);
			message.AddInt64("when", system_time());
			message.AddBool("active", event->type() == QEvent::WindowActivate);
			fLink->Post(&message);
			break;
		}
		case QEvent::PlatformSurface:
			// The presenter puts into the native window; it goes first.
			if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
					== QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
				fLink->SetPresenter(nullptr);
				// Clearing the flag lets the first expose of a later surface ask for a new
				// presenter.
				fPresenterAsked = false;
			}
			break;
		case QEvent::Leave: {
			// Where the pointer went, so that it no longer counts as over the window.
			QPoint where;
			uint32 buttons;
			// Read first so the button state is put back unchanged; the place may be negative or
			// beyond the size once the pointer is outside.
			fLink->GetPointer(&where, &buttons);
			fLink->SetPointer(mapFromGlobal(QCursor::pos()), buttons);
			break;
		}
		default:
			break;
	}
	// Events that break out above still need Qt's own handling, which is also what calls the
	// handlers for expose, mouse, keys, moves and resizes.
	return QWindow::event(event);
}

}	// namespace BPrivate
