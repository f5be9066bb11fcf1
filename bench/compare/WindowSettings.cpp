// Writes a settings file that gives the program's main window a size, for
// the reception comparison's run with a large window:
//
//	bench_compare_window_settings FILE WIDTH HEIGHT
//
// Everything else the file leaves to the program's defaults.

#include <cstdio>
#include <cstdlib>

#include <app/Message.h>
#include <storage/File.h>


int
main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
		return 2;
	}
	float width = atof(argv[2]);
	float height = atof(argv[3]);
	BMessage settings;
	settings.AddRect("mainWindow::Frame", BRect(5, 20, 5 + width - 1, 20 + height - 1));
	BFile file(argv[1], B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	if (file.InitCheck() != B_OK || settings.Flatten(&file) != B_OK) {
		fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
		return 1;
	}
	return 0;
}
