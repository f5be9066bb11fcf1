#include <cstdio>
#include <string>

#include <core/CommandLine.h>
#include <core/app.h>


int
main(int argc, char** argv)
{
	// Answered before anything starts: no window, no socket, no hand-over
	// to a running instance.
	CommandLine line = ParseCommandLine(argc, argv);
	std::string error;
	switch (line.action) {
		case CommandLine::kHelp:
			PrintHelp(stdout);
			return 0;
		case CommandLine::kVersion:
			printf("Vesperin %s\n", VESPERIN_VERSION);
			return 0;
		case CommandLine::kUsageError:
			fprintf(stderr, "Vesperin: %s\nTry 'Vesperin --help' for more.\n", line.error.c_str());
			return 2;
		case CommandLine::kRun:
			break;
	}
	if (!FilesReadable(line, &error)) {
		fprintf(stderr, "Vesperin: %s\n", error.c_str());
		return 1;
	}

	// A start that finds the program running hands its command line over
	// and ends inside the constructor.
	app* application = new app(line.port);
	printf("Vesperin: logs are kept in %s\n", application->SettingsFolder());
	fflush(stdout);
	application->Run();
	delete application;
	return 0;
}
