/*
 * Only looks: FindMessage leaves the quit request in the queue, so the application still handles
 * it once the dialog has ended.
 */
#include "QuitWaiting.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Queue.h>
#include <kernel/OS.h>


bool
ApplicationQuitWaiting()
{
	if (be_app == NULL || find_thread(NULL) != be_app->Thread())
		return false;
	BMessageQueue* queue = be_app->MessageQueue();
	return queue != NULL && queue->FindMessage(static_cast<uint32>(B_QUIT_REQUESTED)) != NULL;
}
