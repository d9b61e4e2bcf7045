/*
 * Starts a program with posix_spawnp, with stdin read from /dev/null and stdout and stderr written
 * into one temporary file, and the inherited environment merged with the test's extra entries. pid
 * is set only when the spawn succeeds, and started() checks it before every other operation.
 * waitForExit polls waitpid and stores the exit code, so later calls return that code without
 * waiting again. terminate sends SIGTERM, then SIGKILL, and the destructor calls it with a
 * 3-second grace period.
 */
#include "SpawnedProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fenro::testing
{
namespace
{
    /** The environment of this process with `extra` laid over it, as "NAME=value" strings. */
    std::vector<std::string> mergedEnvironment (const std::vector<std::pair<juce::String, juce::String>>& extra)
    {
        std::vector<std::string> entries;
        // An inherited entry is dropped when `extra` has the same name, so an extra entry replaces
        // it and does not duplicate it; for example, an extra PATH drops the inherited PATH.
        for (auto** e = environ; e != nullptr && *e != nullptr; ++e)
        {
            const std::string entry (*e);
            const auto name = entry.substr (0, entry.find ('='));
            bool replaced = false;
            for (const auto& [n, v] : extra)
                replaced = replaced || n.toStdString() == name;
            if (! replaced)
                entries.push_back (entry);
        }
        for (const auto& [name, value] : extra)
            entries.push_back ((name + "=" + value).toStdString());
        return entries;
    }

    // The pointers point into `strings`, which must stay alive and unchanged while they are used;
    // the trailing nullptr ends the array, as argv and envp require.
    std::vector<char*> pointersTo (std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (auto& s : strings)
            pointers.push_back (s.data());
        pointers.push_back (nullptr);
        return pointers;
    }
} // namespace

SpawnedProcess::SpawnedProcess (const juce::StringArray& argv,
                                const std::vector<std::pair<juce::String, juce::String>>& extraEnvironment)
    : outputFile (".log")
{
    // An empty argv leaves pid at -1, so started() is false and the destructor sends no signal.
    if (argv.isEmpty())
        return;

    std::vector<std::string> arguments;
    for (const auto& a : argv)
        arguments.push_back (a.toStdString());
    auto environment = mergedEnvironment (extraEnvironment);
    auto argPointers = pointersTo (arguments);
    auto envPointers = pointersTo (environment);

    const auto logPath = outputFile.getFile().getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The dup2 action runs after the open action on fd 1, so stderr goes into the same log file.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    pid_t child = -1;
    if (posix_spawnp (&child, arguments.front().c_str(), &actions, nullptr, argPointers.data(), envPointers.data()) == 0)
        pid = child;
    posix_spawn_file_actions_destroy (&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    if (started())
        terminate (3.0);
}

bool SpawnedProcess::isRunning()
{
    return started() && ! waitForExit (0.0).has_value();
}

std::optional<int> SpawnedProcess::waitForExit (double seconds)
{
    // Once the child has been reaped, the stored code is returned; waitpid on that pid would no
    // longer find it.
    if (! started() || exitCode)
        return exitCode;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    for (;;)
    {
        int status = 0;
        const auto result = ::waitpid (pid, &status, WNOHANG);
        if (result == pid)
        {
            // A child ended by SIGTERM (15) gives 128 + 15 = 143.
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return exitCode;
        }
        // exitCode is still empty at this point, so a waitpid error returns no code, the same
        // result as a process that is still running.
        if (result < 0 && errno != EINTR)
            return exitCode;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

std::optional<int> SpawnedProcess::terminate (double graceSeconds)
{
    // isRunning reaps a child that has already exited, so no signal is sent to a process that has
    // finished.
    if (! isRunning())
        return exitCode;

    ::kill (pid, SIGTERM);
    if (const auto code = waitForExit (graceSeconds))
        return code;

    ::kill (pid, SIGKILL);
    return waitForExit (10.0);
}

juce::String SpawnedProcess::output() const
{
    return outputFile.getFile().loadFileAsString();
}

juce::String SpawnedProcess::findExecutable (const juce::String& name)
{
    const auto executable = [] (const juce::String& path) { return ::access (path.toRawUTF8(), X_OK) == 0 ? path : juce::String(); };
    if (name.containsChar ('/'))
        return executable (name);

    const auto* path = std::getenv ("PATH");
    // When PATH is unset, only /usr/bin and /bin are searched.
    for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "/usr/bin:/bin", ":", ""))
        if (const auto found = executable (folder + "/" + name); found.isNotEmpty())
            return found;
    return {};
}
} // namespace fenro::testing
