#ifndef _TESTS_LOGSTORE_READING_H
#define _TESTS_LOGSTORE_READING_H

// Log documents and log files as the log storage tests make and read them,
// and the icon bar's save button and current-file field.

#include <core/fixture/AppHost.h>

#include <app/Message.h>
#include <interface/Control.h>
#include <interface/TextControl.h>
#include <prefs/LogConfigView.h>
#include <support/DataIO.h>
#include <ui/IconBar.h>
#include <ui/mainWindow.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace app_host {

inline std::string
Datagram(int32 number)
{
	return "<30>Oct 11 22:14:15 gateway su: message " + std::to_string(number);
}


inline std::string
Flattened(const BMessage& message)
{
	BMallocIO bytes;
	EXPECT_EQ(message.Flatten(&bytes), B_OK);
	return std::string(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength());
}


// The log document as Flatten writes it now.
inline std::string
FlattenedDocument(app* application)
{
	EXPECT_TRUE(application->LockPreferencesWindow());
	std::string bytes = Flattened(*application->LogDocument());
	application->UnlockPreferencesWindow();
	return bytes;
}


inline std::string
LogDocumentOf(const std::vector<std::string>& entries)
{
	BMessage document;
	for (const std::string& entry : entries)
		document.AddData("SysMsg", B_RAW_TYPE, entry.data(), entry.size(), false);
	return Flattened(document);
}


inline std::string
LogFile(int32 number)
{
	char leaf[32];
	snprintf(leaf, sizeof(leaf), "/Quillrec%4.4d", static_cast<int>(number));
	return SettingsFolder() + leaf;
}


inline bool
SaveButtonEnabled(app* application)
{
	EXPECT_TRUE(application->LockMainWindow());
	BControl* button = dynamic_cast<BControl*>(
		application->MainWindow()->Bar()->ChildViewAt("mainBAR:103"));
	bool enabled = button->IsEnabled();
	application->UnlockMainWindow();
	return enabled;
}


inline std::string
CurrentFileText(app* application)
{
	EXPECT_TRUE(application->LockMainWindow());
	BTextControl* field = dynamic_cast<BTextControl*>(
		application->MainWindow()->Bar()->ChildViewAt("currentFile"));
	std::string text = field->Text();
	application->UnlockMainWindow();
	return text;
}


// The log page's size limit as a user sets it: on or off, the text of
// the size field, and the policy's radio button.
inline void
SetSizeLimit(app* application, bool on, const char* kilobytes, const char* policy)
{
	ASSERT_TRUE(application->LockPreferencesWindow());
	BView* page = application->LogPage();
	dynamic_cast<BControl*>(page->FindView("logCV_loglimitCB"))
		->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	dynamic_cast<BTextControl*>(page->FindView("logCV_maxfilesizeTC"))->SetText(kilobytes);
	dynamic_cast<BControl*>(page->FindView(policy))->SetValue(B_CONTROL_ON);
	application->UnlockPreferencesWindow();
}

}	// namespace app_host

#endif
