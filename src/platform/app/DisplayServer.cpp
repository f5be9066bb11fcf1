#include <app/DisplayServer.h>

#include <atomic>

namespace BPrivate {

namespace {

// Constant-initialized, so a server registered from a static object's
// constructor is never overwritten by this file's own initialization.
std::atomic<DisplayServer*> sServer{nullptr};

}	// namespace


DisplayServer::~DisplayServer()
{
}


void SetDisplayServer(DisplayServer* server)
{
	sServer = server;
}


DisplayServer* GetDisplayServer()
{
	return sServer;
}

}	// namespace BPrivate
