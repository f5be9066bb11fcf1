#ifndef _BENCH_FRESH_HOME_H
#define _BENCH_FRESH_HOME_H

// A fresh folder as HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR for a
// benchmark's application object, removed with this object; Qt's offscreen
// platform unless the environment chose one.

#include <cstdlib>
#include <string>
#include <vector>

class FreshHome {
public:
	explicit FreshHome(const char* name)
	{
		std::string pattern = std::string("/tmp/vesperin-") + name + "-XXXXXX";
		std::vector<char> folder(pattern.begin(), pattern.end());
		folder.push_back('\0');
		if (mkdtemp(folder.data()) == NULL)
			return;
		fFolder = folder.data();
		setenv("HOME", fFolder.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
		setenv("XDG_RUNTIME_DIR", fFolder.c_str(), 1);
		setenv("QT_QPA_PLATFORM", "offscreen", 0);
	}

	~FreshHome()
	{
		if (!fFolder.empty())
			system(("rm -rf '" + fFolder + "'").c_str());
	}

	FreshHome(const FreshHome&) = delete;
	FreshHome& operator=(const FreshHome&) = delete;

	// The folder, or "" when it could not be made.
	const std::string& Folder() const { return fFolder; }

private:
	std::string	fFolder;
};

#endif
