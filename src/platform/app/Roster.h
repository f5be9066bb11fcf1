#ifndef _APP_ROSTER_H
#define _APP_ROSTER_H

#include <kernel/OS.h>
#include <storage/Entry.h>
#include <support/SupportDefs.h>

class BMessage;

#ifndef B_MIME_TYPE_LENGTH
#define B_MIME_TYPE_LENGTH 241
#endif

// Application flags, the platform's values.
enum {
	B_SINGLE_LAUNCH		= 0x0,
	B_MULTIPLE_LAUNCH	= 0x1,
	B_EXCLUSIVE_LAUNCH	= 0x2,
	B_LAUNCH_MASK		= 0x3,
	B_BACKGROUND_APP	= 0x4,
	B_ARGV_ONLY			= 0x8
};

struct app_info {
							app_info();

			thread_id		thread;
			team_id			team;		// the process id
			uint32			flags;
			entry_ref		ref;		// the program's own file
			char			signature[B_MIME_TYPE_LENGTH];
};

// What is known of running applications. Only this process's application
// is known here.
class BRoster {
public:
							BRoster();

			bool			IsRunning(const char* signature) const;
	// The program's file for the running application's signature.
			status_t		FindApp(const char* signature, entry_ref* app) const;
			status_t		GetAppInfo(const char* signature, app_info* info) const;
			status_t		GetRunningAppInfo(team_id team, app_info* info) const;
	// Posts a copy of the message to every running application.
			status_t		Broadcast(BMessage* message) const;
};

extern const BRoster* be_roster;

#endif
