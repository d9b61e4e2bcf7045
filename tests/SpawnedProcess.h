#pragma once

// A program started by a test with its own environment additions and its output in a file,
// ended by the test (SIGTERM, then SIGKILL) whatever happens.

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <optional>
#include <utility>
#include <vector>

namespace fenro::testing
{
class SpawnedProcess
{
public:
    /** Starts argv[0] (looked up on PATH when it has no slash) with argv, the test's environment
        plus `extraEnvironment` (name, value; later entries win), stdin from /dev/null, and
        stdout and stderr into a temporary file. */
    SpawnedProcess (const juce::StringArray& argv,
                    const std::vector<std::pair<juce::String, juce::String>>& extraEnvironment = {});

    /** Ends the process if it still runs. */
    ~SpawnedProcess();

    /** False when the program could not be started. */
    bool started() const noexcept { return pid > 0; }

    /** True while the process has not exited. */
    bool isRunning();

    /** Waits up to `seconds` for the process to exit: its exit code, 128 + the signal that ended
        it, or nothing when it still runs. */
    std::optional<int> waitForExit (double seconds);

    /** SIGTERM, up to `graceSeconds` to exit, then SIGKILL; returns the exit as waitForExit. */
    std::optional<int> terminate (double graceSeconds = 5.0);

    /** Everything the process has written so far (stdout and stderr together). */
    juce::String output() const;

    /** A program on PATH (or an absolute path) that exists and is executable, else "". */
    static juce::String findExecutable (const juce::String& name);

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

private:
    pid_t pid = -1;
    std::optional<int> exitCode;
    juce::TemporaryFile outputFile;
};
} // namespace fenro::testing
