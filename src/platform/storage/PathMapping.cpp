/*
 * Translates platform paths below "/boot/home" into the user's real folders by swapping the
 * leading part for a folder taken from the environment or the account database. MapPlatformPath
 * finds the prefix with AfterPrefix and puts the rest behind the new base with Rebase.
 */
#include <storage/PathMapping.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kSettingsPrefix = "/boot/home/config/settings";
const char* const kHomePrefix = "/boot/home";


// The rest of path after prefix when prefix is a whole leading part of it
// ("/boot/homework" does not start with "/boot/home"), else NULL.
const char* AfterPrefix(const char* path, const char* prefix)
{
	size_t length = strlen(prefix);
	if (strncmp(path, prefix, length) != 0)
		return NULL;
	if (path[length] != '\0' && path[length] != '/')
		return NULL;
	// For "/boot/home/Desktop" the prefix is 10 long and the rest is "/Desktop". An exact match
	// gives an empty string, which is not NULL and still counts as a match.
	return path + length;
}


std::string WithoutTrailingSlashes(std::string path)
{
	// A lone "/" is kept: it is the root, not a trailing slash.
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	return path;
}


std::string Rebase(const std::string& base, const char* rest)
{
	// With the root as base, "/" and "/Desktop" would otherwise join to "//Desktop".
	if (base == "/" && rest[0] == '/')
		return rest;
	return base + rest;
}


std::string AccountHomeDirectory()
{
	long size = sysconf(_SC_GETPW_R_SIZE_MAX);
	// sysconf answers -1 when the system names no size.
	std::vector<char> buffer(size > 0 ? size : 16384);
	struct passwd entry;
	struct passwd* result = NULL;
	// A missing account is not an error for getpwuid_r: it returns 0 and leaves result NULL, so
	// both are tested.
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0
		|| result == NULL || result->pw_dir == NULL || result->pw_dir[0] != '/') {
		return "/";
	}
	// pw_dir points into buffer, so it is copied to a string before buffer goes away.
	return WithoutTrailingSlashes(result->pw_dir);
}

}	// namespace


namespace BPrivate {

std::string UserHomeDirectory()
{
	const char* home = getenv("HOME");
	if (home != NULL && home[0] == '/')
		return WithoutTrailingSlashes(home);
	return AccountHomeDirectory();
}


std::string UserConfigDirectory()
{
	// A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules ask.
	const char* config = getenv("XDG_CONFIG_HOME");
	if (config != NULL && config[0] == '/')
		return WithoutTrailingSlashes(config);
	return Rebase(UserHomeDirectory(), "/.config");
}


std::string MapPlatformPath(const char* path)
{
	if (path == NULL)
		return std::string();

	// The longer prefix must be tried first, as the home prefix matches settings paths too.
	// "/boot/home/config" alone falls to the second test and becomes $HOME/config.
	if (const char* rest = AfterPrefix(path, kSettingsPrefix))
		return Rebase(UserConfigDirectory(), rest);
	if (const char* rest = AfterPrefix(path, kHomePrefix))
		return Rebase(UserHomeDirectory(), rest);
	return path;
}

}	// namespace BPrivate
