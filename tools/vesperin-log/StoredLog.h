#ifndef _VESPERIN_LOG_STORED_LOG_H
#define _VESPERIN_LOG_STORED_LOG_H

#include <support/SupportDefs.h>

#include <string>
#include <vector>

// The stored logs of the settings folder, read as the program reads them:
// one flattened message a file, one "SysMsg" item an entry. Nothing here
// creates or changes a file.

std::string SettingsFolderPath();
// "Quillrec" and the number with at least four digits, in the folder.
std::string LogPathOf(int32 number);
// The current log number as the settings file keeps it (1 without one).
int32 ActiveLogNumber();
// The language section the settings file names ("[LANG01]" without one).
std::string SettingsLanguage();

struct LogFileInfo {
	int32		number;
	std::string	path;
};

// The numbered log files of the settings folder, by number.
std::vector<LogFileInfo> ListLogFiles();

// The entries of the log at path. Answers false, with a sentence that
// says why, for a file that cannot be read or is not a log.
bool ReadStoredLog(const std::string& path, std::vector<std::string>* entries,
	std::string* problem);

#endif
