#ifndef _FUZZ_APP_FUZZ_HOST_H
#define _FUZZ_APP_FUZZ_HOST_H

// Fuzz targets that need the program's application object link this host
// instead of libFuzzer's main: it runs the fuzzer's loop on a thread of its
// own, while the main thread makes and runs the application object and the
// display server. One object serves every input, since a start-up costs
// far more than an input. The display is Qt's offscreen platform; HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR are in a fresh folder for the whole
// run, removed at its end. Run the targets inside a network namespace of
// their own: the listener binds UDP port 514.

#include <core/app.h>
#include <FuzzFiles.h>

#include <functional>
#include <string>

namespace app_fuzz {

// The one application object of the run, made at the first call (as a
// first start in an empty settings folder) and running until the process
// ends; ReadyToRun has returned, so its main window is shown.
app* Application();

// Runs work with the application object's looper locked, as its own
// thread would run a command: no message of the object is handled
// meanwhile.
void OnApplicationThread(const std::function<void()>& work);

// The settings folder, <folder>/Oakhollow/Vesperin.
std::string SettingsFolder();

// Removes every file of the settings folder but the strings file and the
// lock of the running program.
void ClearSettingsFolder();

using fuzz_files::Check;
using fuzz_files::WriteFile;

}	// namespace app_fuzz

#endif
