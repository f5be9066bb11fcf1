#ifndef _DIALOGS_QUIT_WAITING_H
#define _DIALOGS_QUIT_WAITING_H

// Whether the calling thread is the application's and a quit request waits
// in the application's queue. A dialog that blocks that thread then ends
// as if cancelled: otherwise a stop from the system (SIGTERM) would wait
// for the user, and a forced kill would lose what the quit would save.
bool ApplicationQuitWaiting();

#endif
