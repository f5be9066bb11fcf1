// A settings file of any bytes, applied as at start-up: read onto the real
// windows on the offscreen server, with the current log loaded after it;
// the main window is then drawn at the frame it was given, and the
// settings are saved as at shut-down. What reading writes back must be the
// completed settings, and what saving writes every field.
#include <AppFuzzHost.h>

#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Rect.h>
#include <interface/Window.h>
#include <server/TestInterface.h>
#include <storage/File.h>
#include <support/TypeConstants.h>
#include <ui/mainWindow.h>

#include <memory>
#include <string>

using app_fuzz::Check;

namespace {

const char* const kCompletedFields[] = {
	"mainWindow::Frame", "ActiveLog", "ListState", "BubbleHelp", "ScrollToEnd",
	"StartMinimized",
};

const char* const kSavedFields[] = {
	"Lang", "mainWindow::Frame", "ActiveLog", "ListState", "BubbleHelp", "ScrollToEnd",
	"StartMinimized", "LogLimit", "MaxFileSize", "Radio01", "Radio02", "Radio03",
};


template<size_t count>
void
CheckSettingsFile(const std::string& path, const char* const (&fields)[count])
{
	BFile file(path.c_str(), B_READ_ONLY);
	BMessage settings;
	Check(file.InitCheck() == B_OK);
	Check(settings.Unflatten(&file) == B_OK);
	for (const char* field : fields)
		Check(settings.HasData(field, B_ANY_TYPE));
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	app* application = app_fuzz::Application();
	app_fuzz::ClearSettingsFolder();
	std::string path = app_fuzz::SettingsFolder() + "/Vesperin.settings";
	app_fuzz::WriteFile(path, data, size);

	app_fuzz::OnApplicationThread([application] {
		// The window runs here, unlike at start-up, so its frame changes
		// under its lock.
		Check(application->LockMainWindow());
		application->LoadSettings();
		application->UnlockMainWindow();
		application->LoadEntries(application->CurrentLogFile());
	});
	CheckSettingsFile(path, kCompletedFields);

	BWindow* window = application->MainWindow();
	BPrivate::TestInterface::WaitForServer();
	BPrivate::TestInterface::WaitForUpdate(window);
	std::unique_ptr<BBitmap> image(BPrivate::TestInterface::WindowImage(window));

	app_fuzz::OnApplicationThread([application] { application->SaveSettings(); });
	CheckSettingsFile(path, kSavedFields);
	return 0;
}
