#include "TestChildModes.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstring>

int main (int argc, char** argv)
{
    // The processor's parameter tree starts a timer, so the whole run owns a message manager.
    const juce::ScopedJuceInitialiser_GUI juceInit;

    if (argc == 3 && std::strcmp (argv[1], hostileScanFlag) == 0)
        return runHostilePresetScan (argv[2]);

    if (argc == 3 && std::strcmp (argv[1], hostileBrowserFlag) == 0)
        return runHostilePresetBrowser (argv[2]);

    if (argc == 2 && std::strcmp (argv[1], fontReportFlag) == 0)
        return runFontReport();

    if (argc == 3 && std::strcmp (argv[1], jackDeviceCheckFlag) == 0)
        return runJackDeviceCheck (argv[2]);

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
