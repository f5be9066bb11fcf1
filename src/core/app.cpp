#include "app.h"

#include <app/Message.h>
#include <kernel/OS.h>
#include <support/Autolock.h>
#include <syslog/Listener.h>


app::app()
	:
	BApplication("application/x-vnd.kp-Vesperin"),
	fCollectedLock("collected reception"),
	fListenerThread(-1)
{
	fListenerThread = spawn_thread(messageListener, "MessageListener", B_LOW_PRIORITY, NULL);
	resume_thread(fListenerThread);
}


app::~app()
{
	// First of all: the listener hands its datagrams to this object.
	kill_thread(fListenerThread);
}


void
app::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgResumeListening:
			resume_thread(fListenerThread);
			break;

		case kMsgSuspendListening:
			// The listener stops between two datagrams.
			suspend_thread(fListenerThread);
			break;

		default:
			BApplication::MessageReceived(message);
			break;
	}
}


void
app::AddLine(const char* timestamp, int facility, int severity, const char* origin,
	const char* process, const char* message)
{
	BAutolock lock(fCollectedLock);
	fCollectedLines.push_back({ timestamp, facility, severity, origin, process, message });
}


void
app::SaveEntry(const char* text)
{
	BAutolock lock(fCollectedLock);
	fCollectedEntries.push_back(text);
}


int32
app::CountCollectedLines()
{
	BAutolock lock(fCollectedLock);
	return fCollectedLines.size();
}


app::CollectedLine
app::CollectedLineAt(int32 index)
{
	BAutolock lock(fCollectedLock);
	if (index < 0 || index >= static_cast<int32>(fCollectedLines.size()))
		return CollectedLine();
	return fCollectedLines[index];
}


int32
app::CountCollectedEntries()
{
	BAutolock lock(fCollectedLock);
	return fCollectedEntries.size();
}


BString
app::CollectedEntryAt(int32 index)
{
	BAutolock lock(fCollectedLock);
	if (index < 0 || index >= static_cast<int32>(fCollectedEntries.size()))
		return BString();
	return fCollectedEntries[index];
}
