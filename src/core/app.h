#ifndef _CORE_APP_H
#define _CORE_APP_H

#include <vector>

#include <app/Application.h>
#include <support/Locker.h>
#include <support/String.h>

// Command codes of the application object.
enum {
	kMsgResumeListening = 'ap03',
	kMsgSuspendListening = 'ap04'
};

// The program's application object. For now it runs the listener thread
// and collects what reception hands it; the entry list and the log
// document take the collected rows and entries over later.
class app : public BApplication {
public:
	struct CollectedLine {
		BString		timestamp;
		int			facility;
		int			severity;
		BString		origin;
		BString		process;
		BString		message;
	};

							app();
	virtual					~app();

	virtual	void			MessageReceived(BMessage* message);

	// One row of the entry list, from the parser.
			void			AddLine(const char* timestamp, int facility, int severity,
								const char* origin, const char* process, const char* message);
	// One datagram text for the log document, from the listener.
			void			SaveEntry(const char* text);

			thread_id		ListenerThread() const { return fListenerThread; }

			int32			CountCollectedLines();
			CollectedLine	CollectedLineAt(int32 index);
			int32			CountCollectedEntries();
			BString			CollectedEntryAt(int32 index);

private:
			BLocker			fCollectedLock;
			std::vector<CollectedLine> fCollectedLines;
			std::vector<BString> fCollectedEntries;

			thread_id		fListenerThread;
};

#endif
