#ifndef _PATH_MAPPING_H
#define _PATH_MAPPING_H

#include <string>

namespace BPrivate {

// The path of this system that a platform path stands for:
// "/boot/home/config/settings..." lies in $XDG_CONFIG_HOME (default
// $HOME/.config), any other "/boot/home..." in $HOME, and every other path
// is its own. The environment is read on every call.
std::string MapPlatformPath(const char* path);

// $HOME, or the account's home folder when HOME is unset or empty.
std::string UserHomeDirectory();

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
std::string UserConfigDirectory();

}	// namespace BPrivate

#endif
