/*
 * Reads the settings file and the numbered logs of one folder, all stored as flattened messages.
 * The two settings queries load the file anew on each call, so they follow changes made while the
 * tool runs. A log is found either by building its path from a number or by scanning the folder,
 * and its entries are then copied out of the message.
 */
#include "StoredLog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

#include <algorithm>

#include <app/Message.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>


namespace {

const char* kSettingsFolder = "/boot/home/config/settings/Oakhollow/Vesperin";
const char* kLogPrefix = "Quillrec";
const char* kEntryField = "SysMsg";


// The settings message, or an empty one; the file is only read.
BMessage
ReadSettings()
{
	BMessage settings;
	std::string path = SettingsFolderPath() + "/Vesperin.settings";
	BFile file(path.c_str(), B_READ_ONLY);
	// Unflatten() may fail partway; emptying the message makes the callers fall back to their
	// defaults.
	if (file.InitCheck() != B_OK || settings.Unflatten(&file) != B_OK)
		settings.MakeEmpty();
	return settings;
}


// The number of a leaf that is the prefix and digits only, or -1.
int32
NumberOfLeaf(const char* leaf)
{
	size_t prefixLength = strlen(kLogPrefix);
	if (strncmp(leaf, kLogPrefix, prefixLength) != 0 || leaf[prefixLength] == '\0')
		return -1;
	for (const char* digit = leaf + prefixLength; *digit != '\0'; digit++) {
		if (!isdigit(static_cast<unsigned char>(*digit)))
			return -1;
	}
	long number = strtol(leaf + prefixLength, NULL, 10);
	// Beyond the range of long, strtol() answers LONG_MAX, which this test also refuses where long
	// has 64 bits.
	return number >= 0 && number <= INT32_MAX ? static_cast<int32>(number) : -1;
}

}	// namespace


std::string
SettingsFolderPath()
{
	return BPath(kSettingsFolder).Path();
}


std::string
LogPathOf(int32 number)
{
	char path[2048];
	// The precision pads with zeros and does not cut: 7 gives 0007, 12345 stays 12345.
	snprintf(path, sizeof(path), "%s/%s%4.4ld", SettingsFolderPath().c_str(), kLogPrefix,
		static_cast<long>(number));
	return path;
}


int32
ActiveLogNumber()
{
	int32 number;
	return ReadSettings().FindInt32("ActiveLog", &number) == B_OK ? number : 1;
}


std::string
SettingsLanguage()
{
	const char* language;
	// The string lies inside the temporary message, which lives until this statement ends. The
	// returned std::string is made before that; splitting the statement would leave the pointer
	// dangling.
	return ReadSettings().FindString("Lang", &language) == B_OK ? language : "[LANG01]";
}


std::vector<LogFileInfo>
ListLogFiles()
{
	std::vector<LogFileInfo> files;
	std::string folder = SettingsFolderPath();
	DIR* directory = opendir(folder.c_str());
	if (directory == NULL)
		return files;
	while (struct dirent* entry = readdir(directory)) {
		int32 number = NumberOfLeaf(entry->d_name);
		// Keeps the leaf as found, since names with fewer or more zeros, such as Quillrec7, give
		// the same number but another path than LogPathOf().
		if (number >= 0)
			files.push_back({ number, folder + "/" + entry->d_name });
	}
	closedir(directory);
	// readdir() promises no order.
	std::sort(files.begin(), files.end(),
		[](const LogFileInfo& a, const LogFileInfo& b) { return a.number < b.number; });
	return files;
}


bool
ReadStoredLog(const std::string& path, std::vector<std::string>* entries,
	std::string* problem)
{
	entries->clear();
	BFile file(path.c_str(), B_READ_ONLY);
	if (file.InitCheck() != B_OK) {
		*problem = status_text(file.InitCheck());
		return false;
	}
	BMessage document;
	if (document.Unflatten(&file) != B_OK) {
		*problem = "not a readable log (damaged, cut short or not a log file)";
		return false;
	}
	type_code type;
	// Without this check a field of another type would look like a log with no entries. A missing
	// field passes and is just that, an empty log.
	if (document.GetInfo(kEntryField, &type) == B_OK && type != B_RAW_TYPE) {
		*problem = "not a readable log (its entries are of another type)";
		return false;
	}

	const void* data;
	ssize_t size;
	for (int32 index = 0;
			document.FindData(kEntryField, B_RAW_TYPE, index, &data, &size) == B_OK; index++) {
		// Copied with its size, so zero bytes inside an entry survive.
		entries->emplace_back(static_cast<const char*>(data), size);
	}
	return true;
}
