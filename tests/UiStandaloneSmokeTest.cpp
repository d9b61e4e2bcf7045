// The built standalone program under the test's X display: it opens its window on screen at the
// window's default size, shows the product's own editor, and closes cleanly on Alt+F4.
#include "PresetTestHelpers.h"
#include "UiPeerInput.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

namespace
{
/** Runs a command to its end (at most `timeoutMs`) and returns what it wrote to stdout. */
juce::String runCommand (const juce::StringArray& command, int timeoutMs = 5000)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    return output;
}

/** The X window id of the first window named exactly `title`, or empty. */
juce::String findWindow (const juce::String& title)
{
    return runCommand ({ "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$" }).trim().upToFirstOccurrenceOf ("\n", false, false);
}

/** "x y width height" of a window, from xdotool's shell output. */
juce::Rectangle<int> windowGeometry (const juce::String& id)
{
    juce::StringPairArray values;
    for (auto line : juce::StringArray::fromLines (runCommand ({ "xdotool", "getwindowgeometry", "--shell", id })))
        if (line.contains ("="))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}
} // namespace

TEST (UiStandaloneSmoke, OpensOnScreenAndClosesCleanly)
{
    if (! fenro::testing::hasDisplay())
        GTEST_SKIP() << "the standalone program needs a display";
    ASSERT_TRUE (runCommand ({ "xdotool", "version" }).isNotEmpty()) << "xdotool is missing (scripts/install-deps.sh)";

    const fenro::test::TemporaryHome home; // the program's settings file lands here
    juce::ChildProcess app;
    ASSERT_TRUE (juce::File (FENRO_STANDALONE_EXECUTABLE).existsAsFile()) << FENRO_STANDALONE_EXECUTABLE;
    ASSERT_TRUE (app.start (juce::StringArray { FENRO_STANDALONE_EXECUTABLE }, juce::ChildProcess::wantStdErr));

    juce::String window;
    for (int attempt = 0; attempt < 200 && window.isEmpty() && app.isRunning(); ++attempt)
    {
        juce::Thread::sleep (100);
        window = findWindow ("FENRO SYNTHESIZER");
    }
    ASSERT_TRUE (window.isNotEmpty()) << "no window appeared";
    juce::Thread::sleep (1500); // let the editor paint and its first timer ticks keep it on screen

    // The editor is 1280 x 800; JUCE's own title bar sits above it when no window manager runs.
    const auto geometry = windowGeometry (window);
    EXPECT_GE (geometry.getWidth(), 1280) << geometry.toString(); // plus the frame JUCE draws itself
    EXPECT_LE (geometry.getWidth(), 1300) << geometry.toString();
    EXPECT_GE (geometry.getHeight(), 800) << geometry.toString();
    EXPECT_LE (geometry.getHeight(), 860) << geometry.toString();
    EXPECT_GE (geometry.getY(), 0) << "the window's top edge is on screen";

    const auto picture = fenro::testing::snapshotFolder().getChildFile ("UiStandalone_screen.png");
    runCommand ({ "import", "-window", "root", picture.getFullPathName() }, 20000);
    EXPECT_TRUE (picture.existsAsFile());

    // A slow build (sanitisers) may not take keys yet when the window first shows: ask again.
    bool finished = false;
    for (int attempt = 0; attempt < 6 && ! finished; ++attempt)
    {
        runCommand ({ "xdotool", "key", "--window", window, "alt+F4" });
        finished = app.waitForProcessToFinish (5000);
    }
    EXPECT_TRUE (finished) << "still running after Alt+F4";
    EXPECT_EQ (app.getExitCode(), 0u);
    if (app.isRunning())
        app.kill();
}
