#ifndef _CORE_COMMANDS_H
#define _CORE_COMMANDS_H

#include <support/SupportDefs.h>

// Command codes of the application object; the messages carry no fields.
enum : uint32 {
	kMsgOpenLog = 'ap01',
	kMsgSaveLog = 'ap02',
	kMsgResumeListening = 'ap03',
	kMsgSuspendListening = 'ap04',
	kMsgShowPreferences = 'ap05',
	kMsgPreferencesClosed = 'ap06',
	kMsgDeleteLogs = 'ap07',
	kMsgShowFind = 'apFi',
	// The main list's row that was invoked, in its own window.
	kMsgShowEntry = 'apEn',
	// To windows that follow the entry list.
	kMsgEntryListChanged = 'apEc'
};

// The listener tells the application object that it could not start:
// "port" (int32) and "error" (int32, the errno of the call that failed).
enum : uint32 {
	kMsgListenerFailed = 'apLF'
};

#endif
