#pragma once

// Modes in which the test executable runs as a child process of one of its own tests,
// for work that might hang or crash and must not take the test run down with it.

/** Followed by a folder: list and load every preset in it (PresetHostileFolderTest.cpp). */
inline constexpr const char* hostileScanFlag = "--hostile-preset-scan";
int runHostilePresetScan (const char* folder);

/** Followed by a folder: open the preset browser over it (factory) and a hostile user folder,
    search, filter, star and load every row (UiPresetBrowserHostileTest.cpp). */
inline constexpr const char* hostileBrowserFlag = "--hostile-preset-browser";
int runHostilePresetBrowser (const char* factoryFolder);

/** Print the resolved interface typefaces and their metrics (UiFontsTest.cpp). */
inline constexpr const char* fontReportFlag = "--font-report";
int runFontReport();

/** Followed by a JACK server name: open JACK through the device manager and play into a probe
    client on that server (JackAudioTest.cpp). */
inline constexpr const char* jackDeviceCheckFlag = "--jack-device-check";
int runJackDeviceCheck (const char* serverName);
