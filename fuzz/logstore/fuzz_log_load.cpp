// A log file of any bytes, opened as the user opens a stored log: loaded
// into the log document and the entry list of the running program. A file
// that reads as a log becomes the document, one row an entry; anything
// else leaves document and list as they were. Either way later flushes go
// to the number in the file's name.
#include <AppFuzzHost.h>

#include <app/Message.h>
#include <columnlistview/ColumnListView.h>
#include <support/DataIO.h>
#include <support/TypeConstants.h>
#include <ui/mainWindow.h>

#include <cstring>
#include <filesystem>
#include <string>

using app_fuzz::Check;

namespace {

const char kBefore[] = "<13>Jan  5 09:03:07 alpha kept: before the load";


bool
IsLog(const BMessage& message)
{
	type_code type;
	return message.GetInfo("SysMsg", &type) != B_OK || type == B_RAW_TYPE;
}


int32
CountEntries(const BMessage& message)
{
	int32 count = 0;
	const void* data;
	ssize_t size;
	while (message.FindData("SysMsg", B_RAW_TYPE, count, &data, &size) == B_OK)
		count++;
	return count;
}


std::string
Flattened(const BMessage& message)
{
	BMallocIO flat;
	Check(message.Flatten(&flat) == B_OK);
	return std::string(static_cast<const char*>(flat.Buffer()), flat.BufferLength());
}


int32
CountRows(app* application)
{
	Check(application->LockMainWindow());
	int32 count = application->MainWindow()->EntryList()->CountRows(NULL);
	application->UnlockMainWindow();
	return count;
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	app* application = app_fuzz::Application();
	std::string folder = app_fuzz::SettingsFolder() + "/../opened";
	std::filesystem::create_directories(folder);
	std::string path = folder + "/Quillrec0003";
	app_fuzz::WriteFile(path, data, size);

	// A document of one entry and an empty list to tell a refused file by.
	app_fuzz::OnApplicationThread([application] { application->ClearBuffer(); });
	application->SaveEntry(kBefore);
	BMessage before;
	Check(application->LockPreferencesWindow());
	before = *application->LogDocument();
	application->UnlockPreferencesWindow();

	app_fuzz::OnApplicationThread([application, &path] {
		application->LoadFile(path.c_str());
	});
	Check(application->CurrentLogFile() == 3);

	BMessage file;
	bool isLog = file.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) == B_OK
		&& IsLog(file);
	BMessage document;
	Check(application->LockPreferencesWindow());
	document = *application->LogDocument();
	application->UnlockPreferencesWindow();
	Check(Flattened(document) == Flattened(isLog ? file : before));
	Check(CountRows(application) == (isLog ? CountEntries(file) : 0));
	return 0;
}
