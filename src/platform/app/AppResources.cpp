/*
 * Hands out the executable's own resources, loaded once by the first caller, whichever thread that
 * is.
 */
#include <app/Application.h>

#include <mutex>

#include <storage/File.h>
#include <storage/Resources.h>

BResources* BApplication::AppResources()
{
	static BResources resources;
	static std::once_flag loaded;
	std::call_once(loaded, [] {
		BFile program("/proc/self/exe", B_READ_ONLY);
		resources.SetTo(&program);
	});
	return &resources;
}
