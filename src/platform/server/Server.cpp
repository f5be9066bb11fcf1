/*
 * Runs Qt's event loop on the main thread and stands between the windows' threads and their native
 * windows. Requests travel one way: each is queued on fContext and looks up its NativeWindow in
 * fWindows on the main thread, which is why that map has no lock. Input travels the other way: a
 * handler checks for a modal window, builds a BMessage and posts it through the window's link.
 * Init() must come first, since requests made before fReady is set are dropped.
 */
#include <server/Server.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/SingleLaunch.h>
#include <interface/InterfaceDefs.h>
#include <kernel/OS.h>
#include <server/NativeWindow.h>
#include <support/Errors.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace BPrivate {

namespace {

// Qt aborts the process when no platform plugin can start, so the choice is
// made before it starts: xcb only when an X server answers. libxcb is asked
// at run time, as the xcb plugin itself needs it.
bool XServerAnswers()
{
	const char* display = getenv("DISPLAY");
	if (display == NULL || display[0] == '\0')
		return false;
	void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
	if (library == NULL)
		return false;
	using Connect = void* (*)(const char*, int*);
	using HasError = int (*)(void*);
	using Disconnect = void (*)(void*);
	auto connect = (Connect)dlsym(library, "xcb_connect");
	auto hasError = (HasError)dlsym(library, "xcb_connection_has_error");
	auto disconnect = (Disconnect)dlsym(library, "xcb_disconnect");
	bool answers = false;
	if (connect != NULL && hasError != NULL && disconnect != NULL) {
		// A failed xcb_connect still returns a connection object, so the error has to be asked for
		// separately, and the object is disconnected in both cases.
		void* connection = connect(NULL, NULL);
		answers = connection != NULL && hasError(connection) == 0;
		if (connection != NULL)
			disconnect(connection);
	}
	dlclose(library);
	return answers;
}

// Qt wants a runtime folder of the user's own; a console or CI session may
// have none. The one single launch uses serves, when it can be had;
// otherwise a fresh private one, since Qt needs no folder that later runs
// find again.
void EnsureRuntimeFolder()
{
	if (!SingleLaunch::RuntimeDirectory().empty())
		return;
	std::error_code error;
	std::filesystem::path temp = std::filesystem::temp_directory_path(error);
	if (error)
		temp = "/tmp";
	// mkdtemp writes the folder's real name over the X's, so pattern holds the path to export
	// afterwards. If it fails, the environment stays as it was.
	std::string pattern = (temp / "vesperin-runtime-XXXXXX").string();
	if (mkdtemp(pattern.data()) != NULL)
		setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
}

void ChoosePlatform()
{
	if (getenv("QT_QPA_PLATFORM") != NULL)
		return;
	// Qt tries the listed platforms in order, so offscreen still serves when an X server answers
	// but the xcb plugin cannot start. This must be set before the QApplication is made.
	setenv("QT_QPA_PLATFORM", XServerAnswers() ? "xcb;offscreen" : "offscreen", 1);
}

// The program's console carries its own few messages only; Qt's chatter
// (an offscreen platform that cannot do size hints, say) stays out of it.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
	if (type == QtCriticalMsg || type == QtFatalMsg)
		std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// QApplication keeps references to its argc and argv for its whole life, so these are statics
// rather than locals of Init().
int sArgc = 1;
char sProgramName[] = "vesperin";
char* sArgv[] = { sProgramName, NULL };

}	// namespace

// The 1024 by 768 frame stands until _SetScreenFrame() finds a primary screen; BRect edges are
// inclusive, hence 1023 and 767.
Server::Server()
	: fApplication(NULL),
	  fContext(NULL),
	  fReady(false),
	  fShowsWindows(true),
	  fStopRequested(false),
	  fModifiers(0),
	  fScreenFrame(0, 0, 1023, 767),
	  fLastClickTime(0),
	  fLastClickButtons(0),
	  fClicks(0)
{
}

Server& Server::Default()
{
	// Never destroyed: windows may still talk to it while the process ends.
	static Server* server = new Server;
	return *server;
}

void Server::Init()
{
	// A process may run one application after the other (tests do): the
	// stop of the one before is not this one's.
	fStopRequested = false;
	if (fReady)
		return;
	EnsureRuntimeFolder();
	ChoosePlatform();
	qInstallMessageHandler(QuietMessages);
	// An application object that exists already is used as it is, and fApplication then stays
	// NULL.
	if (QCoreApplication::instance() == NULL)
		fApplication = new QApplication(sArgc, sArgv);
	// The loop must outlive the last closed window; Stop() is what ends it here.
	QGuiApplication::setQuitOnLastWindowClosed(false);
	fContext = new QObject;
	_SetScreenFrame();
	QString platform = QGuiApplication::platformName();
	fShowsWindows = platform != "offscreen" && platform != "minimal";
	if (QScreen* screen = QGuiApplication::primaryScreen()) {
		QObject::connect(screen, &QScreen::geometryChanged, fContext,
			[this](const QRect&) { _SetScreenFrame(); });
	}
	// Set last: other threads test fReady before they use fContext, so the object has to exist by
	// then.
	fReady = true;
}

void Server::Run()
{
	// A quit() made before exec() has no effect, so an earlier Stop() is remembered in the flag
	// and the loop is not entered.
	if (!fReady || fStopRequested)
		return;
	QCoreApplication::exec();
}

void Server::Stop()
{
	fStopRequested = true;
	// Queued rather than called directly, so a stop that lands between the check in Run() and
	// exec() is still handled once the loop runs.
	if (fReady)
		_Queue([] { QCoreApplication::quit(); });
}

bool Server::IsReady() const
{
	return fReady;
}

bool Server::ShowsWindows() const
{
	return fShowsWindows;
}

void Server::_Queue(std::function<void()> function)
{
	if (!fReady)
		return;
	// The function runs later on fContext's thread, so callers capture the link's shared_ptr by
	// value to keep it alive until then.
	QMetaObject::invokeMethod(fContext, std::move(function), Qt::QueuedConnection);
}

bool Server::RunAndWait(const std::function<void()>& function)
{
	if (!fReady)
		return false;
	// A blocking queued call to the current thread would wait for itself forever, so the function
	// is called directly here.
	if (QThread::currentThread() == fContext->thread()) {
		function();
		return true;
	}
	QMetaObject::invokeMethod(fContext, function, Qt::BlockingQueuedConnection);
	return true;
}

void Server::Update(const std::shared_ptr<WindowLink>& link, const WindowSpec& spec)
{
	_Queue([this, link, spec] {
		auto found = fWindows.find(link.get());
		if (found == fWindows.end()) {
			// A late update for a link that is no longer attached must not make a new native
			// window; one that exists still takes the spec.
			if (!link->IsAttached())
				return;
			found = fWindows.emplace(link.get(), std::make_unique<NativeWindow>(this, link)).first;
		}
		found->second->Apply(spec);
	});
}

void Server::Presented(const std::shared_ptr<WindowLink>& link)
{
	// Only a call for which AskToPaint() answers true queues a paint. The link then gets its
	// PaintInto() even without a native window, so the request does not stay unanswered.
	if (!link->AskToPaint())
		return;
	_Queue([this, link] {
		if (NativeWindow* window = WindowFor(link.get()))
			window->PaintPresented();
		else
			link->PaintInto(NULL, false);
	});
}

void Server::Activate(const std::shared_ptr<WindowLink>& link)
{
	_Queue([this, link] {
		if (NativeWindow* window = WindowFor(link.get())) {
			window->raise();
			window->requestActivate();
		}
	});
}

void Server::Remove(const std::shared_ptr<WindowLink>& link)
{
	// Erasing destroys the NativeWindow, a Qt GUI object, so it too has to happen on the main
	// thread.
	_Queue([this, link] { fWindows.erase(link.get()); });
}

NativeWindow* Server::WindowFor(const WindowLink* link) const
{
	auto found = fWindows.find(link);
	return found == fWindows.end() ? NULL : found->second.get();
}

BRect Server::ScreenFrame() const
{
	std::lock_guard<std::mutex> lock(fScreenLock);
	return fScreenFrame;
}

uint32 Server::Modifiers() const
{
	return fModifiers;
}

void Server::_SetScreenFrame()
{
	QScreen* screen = QGuiApplication::primaryScreen();
	if (screen == NULL)
		return;
	QRect geometry = screen->geometry();
	// ScreenFrame() may be called from any thread, and the lock keeps it from reading a
	// half-written rectangle.
	std::lock_guard<std::mutex> lock(fScreenLock);
	fScreenFrame = BRect(0, 0, geometry.width() - 1, geometry.height() - 1);
}

NativeWindow* Server::_ModalWindow(const NativeWindow* except) const
{
	// Windows off screen do not count, so a hidden or minimized modal window blocks nobody. With
	// several on screen, the first in map order is returned.
	for (const auto& [link, window] : fWindows) {
		if (window.get() == except || !window->IsOnScreen())
			continue;
		window_feel feel = window->Spec().feel;
		if (feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL)
			return window.get();
	}
	return NULL;
}

// While a modal window is shown, the application's other windows take no
// input; modal windows themselves and popups floating above everything
// (menus) still do.
bool Server::_IsBlocked(const NativeWindow* window) const
{
	window_feel feel = window->Spec().feel;
	if (feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL
		|| feel == B_FLOATING_ALL_WINDOW_FEEL)
		return false;
	return _ModalWindow(window) != NULL;
}

status_t Server::MouseEvent(NativeWindow* window, uint32 what, QPointF where, uint32 buttons,
	uint32 modifiers)
{
	fModifiers = modifiers;
	if (_IsBlocked(window)) {
		// A press on a blocked window brings the modal one forward. The pointer is not
		// dereferenced blindly: _IsBlocked() has just found a window by the same search.
		if (what == B_MOUSE_DOWN) {
			NativeWindow* modal = _ModalWindow(window);
			modal->raise();
			modal->requestActivate();
		}
		return B_NOT_ALLOWED;
	}
	bigtime_t now = system_time();
	QPoint pixel(std::lround(where.x()), std::lround(where.y()));
	window->Link()->SetPointer(pixel, buttons);

	BMessage message(what);
	message.AddInt64("when", now);
	message.AddPoint("where", BPoint(pixel.x(), pixel.y()));
	message.AddInt32("modifiers", (int32)modifiers);
	message.AddInt32("buttons", (int32)buttons);
	if (what == B_MOUSE_DOWN) {
		QPointF distance = where - fLastClickWhere;
		// Each press is compared with the one before it, not with the first of the series. A press
		// 300 ms after the last, 3 pixels away with the same buttons, raises fClicks from 1 to 2;
		// one 600 ms later starts again at 1.
		bool again = now - fLastClickTime <= kClickSpeed && buttons == fLastClickButtons
			&& std::fabs(distance.x()) <= 4 && std::fabs(distance.y()) <= 4;
		fClicks = again ? fClicks + 1 : 1;
		fLastClickTime = now;
		fLastClickWhere = where;
		fLastClickButtons = buttons;
		message.AddInt32("clicks", fClicks);
	}
	// The window's position turns the window coordinates into screen coordinates.
	QPoint screen = window->position() + pixel;
	message.AddPoint("screen_where", BPoint(screen.x(), screen.y()));
	return window->Link()->Post(&message);
}

status_t Server::WheelEvent(NativeWindow* window, float deltaX, float deltaY, uint32 modifiers)
{
	fModifiers = modifiers;
	if (_IsBlocked(window))
		return B_NOT_ALLOWED;
	BMessage message(B_MOUSE_WHEEL_CHANGED);
	message.AddInt64("when", system_time());
	message.AddFloat("be:wheel_delta_x", deltaX);
	message.AddFloat("be:wheel_delta_y", deltaY);
	return window->Link()->Post(&message);
}

status_t Server::KeyEvent(NativeWindow* window, uint32 what, const char* bytes, int32 key,
	int32 rawChar, uint32 modifiers)
{
	// Goes first so that a change of modifiers is posted before the key message that already
	// carries it.
	ModifiersEvent(window, modifiers);
	if (_IsBlocked(window))
		return B_NOT_ALLOWED;
	BMessage message(what);
	message.AddInt64("when", system_time());
	message.AddInt32("modifiers", (int32)modifiers);
	message.AddInt32("key", key);
	message.AddInt32("raw_char", rawChar);
	message.AddString("bytes", bytes);
	// Adding under the same name appends, so a character of two bytes gives two "byte" entries and
	// an empty string none. bytes must not be NULL.
	for (const char* byte = bytes; *byte != '\0'; byte++)
		message.AddInt8("byte", (int8)*byte);
	return window->Link()->Post(&message);
}

void Server::ModifiersEvent(NativeWindow* window, uint32 modifiers)
{
	// The exchange stores the new state and fetches the old in one step. The state is kept even
	// when a modal window holds the message back, so Modifiers() stays current.
	uint32 old = fModifiers.exchange(modifiers);
	if (old == modifiers || _IsBlocked(window))
		return;
	BMessage message(B_MODIFIERS_CHANGED);
	message.AddInt64("when", system_time());
	message.AddInt32("modifiers", (int32)modifiers);
	message.AddInt32("be:old_modifiers", (int32)old);
	window->Link()->Post(&message);
}

}	// namespace BPrivate
