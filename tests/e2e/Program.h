#ifndef _TESTS_E2E_PROGRAM_H
#define _TESTS_E2E_PROGRAM_H

// The real program, started as a user would: HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR in a fresh folder of its own, Qt's offscreen platform,
// what it prints kept in files of that folder.

#include <core/fixture/AppHost.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class Program {
public:
	Program()
	{
		char folder[] = "/tmp/vesperin-e2e-XXXXXX";
		if (mkdtemp(folder) != NULL)
			fFolder = folder;
	}

	~Program()
	{
		for (pid_t started : fRunning)
			Stop(started);
		std::string command = "rm -rf '" + fFolder + "'";
		system(command.c_str());
	}

	std::string SettingsFolder() const { return fFolder + "/Oakhollow/Vesperin"; }

	// The program with arguments; its output goes to Output(n) and Errors(n)
	// of the n-th start, counted from 0.
	pid_t Start(const std::vector<std::string>& arguments = {})
	{
		std::string out = _OutputPath(fStarts, "out");
		std::string err = _OutputPath(fStarts, "err");
		fStarts++;
		pid_t program = fork();
		if (program != 0) {
			if (program > 0)
				fRunning.push_back(program);
			return program;
		}

		setenv("HOME", fFolder.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
		setenv("XDG_RUNTIME_DIR", fFolder.c_str(), 1);
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
		if (freopen(out.c_str(), "w", stdout) == NULL || freopen(err.c_str(), "w", stderr) == NULL)
			_exit(126);
		std::vector<char*> argv = { const_cast<char*>(VESPERIN_BINARY) };
		for (const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(NULL);
		execv(VESPERIN_BINARY, argv.data());
		_exit(127);
	}

	// The exit status, or 128 and the signal's number for a program that a
	// signal ended.
	int Wait(pid_t program)
	{
		std::erase(fRunning, program);
		int status = 0;
		if (waitpid(program, &status, 0) != program)
			return -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}

	int Stop(pid_t program)
	{
		kill(program, SIGTERM);
		return Wait(program);
	}

	// Starts the program and waits for it to end.
	int Run(const std::vector<std::string>& arguments)
	{
		return Wait(Start(arguments));
	}

	std::string Output(int start) const { return app_host::ReadFile(_OutputPath(start, "out")); }
	std::string Errors(int start) const { return app_host::ReadFile(_OutputPath(start, "err")); }

private:
	std::string _OutputPath(int start, const char* kind) const
	{
		return fFolder + "/start" + std::to_string(start) + "." + kind;
	}

	std::string fFolder;
	int fStarts = 0;
	std::vector<pid_t> fRunning;
};

#endif
