// The log file against the log document, as a model check: any sequence of
// stored datagrams (appended, or under a size limit replacing the oldest,
// starting a new file or starting the file over), flushes, clearing and
// reloading of the current log, in the running program. After every flush
// the current log file holds exactly the document, whether the flush
// appended to it or wrote it whole; reloading it gives the same document.
#include <AppFuzzHost.h>

#include <app/Message.h>
#include <interface/Control.h>
#include <interface/TextControl.h>
#include <prefs/LogConfigView.h>
#include <support/DataIO.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using app_fuzz::Check;

namespace {

const int kMaxOperations = 48;
const size_t kMaxTextLength = 300;
const char* const kPolicies[] = {
	"logCV_oldentriesfirstRB", "logCV_createnewfileRB", "logCV_overwritelogfileRB",
};


std::string
Document(app* application)
{
	BMallocIO flat;
	Check(application->LockPreferencesWindow());
	Check(application->LogDocument()->Flatten(&flat) == B_OK);
	application->UnlockPreferencesWindow();
	return std::string(static_cast<const char*>(flat.Buffer()), flat.BufferLength());
}


std::string
CurrentLogPath(app* application)
{
	char leaf[32];
	snprintf(leaf, sizeof(leaf), "/Quillrec%4.4ld",
		static_cast<long>(application->CurrentLogFile()));
	return app_fuzz::SettingsFolder() + leaf;
}


std::string
FileContent(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}


void
SetLimit(app* application, bool on, const std::string& kilobytes, int policy)
{
	Check(application->LockPreferencesWindow());
	LogConfigView* page = application->LogPage();
	dynamic_cast<BControl*>(page->FindView("logCV_loglimitCB"))->SetValue(on ? 1 : 0);
	dynamic_cast<BTextControl*>(page->FindView("logCV_maxfilesizeTC"))
		->SetText(kilobytes.c_str());
	for (int i = 0; i < 3; i++)
		dynamic_cast<BControl*>(page->FindView(kPolicies[i]))->SetValue(i == policy ? 1 : 0);
	application->UnlockPreferencesWindow();
}


void
FlushAndCompare(app* application)
{
	app_fuzz::OnApplicationThread([application] { application->FlushData(); });
	Check(FileContent(CurrentLogPath(application)) == Document(application));
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	app* application = app_fuzz::Application();
	FuzzedDataProvider input(data, size);

	// Every input starts on an empty log 1 without a limit.
	SetLimit(application, false, "1024", 0);
	app_fuzz::OnApplicationThread([application] {
		application->ClearBuffer();
		app_fuzz::ClearSettingsFolder();
		application->LoadEntries(1);
	});

	for (int i = 0; i < kMaxOperations && input.remaining_bytes() > 0; i++) {
		switch (input.ConsumeIntegralInRange(0, 5)) {
			case 0:
			case 1:
			{
				// As the listener stores them, from a thread of its own.
				std::string text = input.ConsumeRandomLengthString(kMaxTextLength).c_str();
				application->SaveEntry(text.c_str());
				break;
			}
			case 2:
			{
				bool on = input.ConsumeBool();
				int policy = input.ConsumeIntegralInRange(0, 2);
				// Small limits, so that a few datagrams cross them.
				std::string kilobytes = input.ConsumeBool()
					? std::to_string(input.ConsumeIntegralInRange(0, 3))
					: input.ConsumeRandomLengthString(8);
				SetLimit(application, on, kilobytes, policy);
				break;
			}
			case 3:
				FlushAndCompare(application);
				break;
			case 4:
				app_fuzz::OnApplicationThread([application] { application->ClearBuffer(); });
				break;
			case 5:
			{
				FlushAndCompare(application);
				std::string flushed = Document(application);
				app_fuzz::OnApplicationThread([application] {
					application->LoadEntries(application->CurrentLogFile());
				});
				Check(Document(application) == flushed);
				break;
			}
		}
	}
	FlushAndCompare(application);
	return 0;
}
