/*
 * Gives storage tests a private home and settings folder inside a temporary tree. SetUp() must
 * save the two variables before it overwrites them, and TearDown() puts them back and deletes the
 * tree. The environment is shared by the whole process, so cases built on this cannot run side by
 * side in threads.
 */
#ifndef STORAGE_FIXTURE_H
#define STORAGE_FIXTURE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// Every case runs with HOME and XDG_CONFIG_HOME in a fresh folder of its
// own, so that platform paths land there; both are given back afterwards.
class StorageTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fSavedHome = Saved("HOME");
		fSavedConfig = Saved("XDG_CONFIG_HOME");

		std::string pattern = (std::filesystem::temp_directory_path()
			/ "vp-storage-XXXXXX").string();
		// mkdtemp() writes the chosen name over the X characters, so it needs the string's own
		// writable buffer.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		// The kit hands out paths with resolved folders.
		fRoot = std::filesystem::canonical(pattern).string();
		fHome = fRoot + "/home";
		// Only named here, not created; a test that needs the settings folder on disk has to make
		// it.
		fConfig = fRoot + "/config";
		std::filesystem::create_directories(fHome);
		setenv("HOME", fHome.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fConfig.c_str(), 1);
	}

	void TearDown() override
	{
		Restore("HOME", fSavedHome);
		Restore("XDG_CONFIG_HOME", fSavedConfig);
		// With an error code, remove_all() reports trouble here and does not throw out of
		// TearDown().
		std::error_code ignored;
		std::filesystem::remove_all(fRoot, ignored);
	}

	static void WriteFile(const std::string& path, const std::string& content)
	{
		std::ofstream(path, std::ios::binary) << content;
	}

	static std::string ReadFile(const std::string& path)
	{
		std::ifstream file(path, std::ios::binary);
		std::stringstream content;
		content << file.rdbuf();
		return content.str();
	}

	static bool PathExists(const std::string& path)
	{
		// Looks at the link itself, so a link whose target is gone still counts as existing.
		return std::filesystem::exists(std::filesystem::symlink_status(path));
	}

	std::string fRoot;
	std::string fHome;
	std::string fConfig;

private:
	static std::optional<std::string> Saved(const char* name)
	{
		const char* value = getenv(name);
		// An unset variable and an empty one are kept apart, so that Restore() can unset the first
		// and set the second.
		return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
	}

	static void Restore(const char* name, const std::optional<std::string>& value)
	{
		if (value)
			setenv(name, value->c_str(), 1);
		else
			unsetenv(name);
	}

	std::optional<std::string> fSavedHome;
	std::optional<std::string> fSavedConfig;
};

#endif
