#ifndef _TESTS_UI_RECORDING_APPLICATION_H
#define _TESTS_UI_RECORDING_APPLICATION_H

// The application object of the ui tests (main.cpp): it notes every
// command and quit request that reaches it and refuses to quit until the
// tests are done, so a test can count what a window sent.

#include <support/SupportDefs.h>

#include <vector>

namespace recording {

// Waits until the application has handled every message posted to it
// before the call.
void Sync();

// What reached the application since the last Reset(), in order;
// B_QUIT_REQUESTED stands for each quit request.
std::vector<uint32> Received();
void Reset();

// Waits until at least count messages have been noted (a menu or a
// shortcut may take more than one hop to send its command), then until the
// application has handled what was posted to it by then; answers Received().
std::vector<uint32> WaitForReceived(size_t count, bigtime_t timeout = 5000000);

}	// namespace recording

#endif
