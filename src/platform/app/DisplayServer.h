#ifndef _APP_DISPLAY_SERVER_H
#define _APP_DISPLAY_SERVER_H

namespace BPrivate {

// The native display's event loop, which must own the main thread. The
// interface kit registers one; without it an application runs headless.
class DisplayServer {
public:
	virtual					~DisplayServer();

	// On the main thread, from BApplication's constructor.
	virtual	void			Init() = 0;
	// On the main thread, from BApplication::Run(); returns after Stop().
	virtual	void			Run() = 0;
	// From any thread; called when the application's loop has ended.
	virtual	void			Stop() = 0;
};

// The server is not owned: it is expected to live for the whole process.
void SetDisplayServer(DisplayServer* server);
DisplayServer* GetDisplayServer();

}	// namespace BPrivate

#endif
