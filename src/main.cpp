#include <core/app.h>


int
main()
{
	app* application = new app();
	application->Run();
	delete application;
	return 0;
}
