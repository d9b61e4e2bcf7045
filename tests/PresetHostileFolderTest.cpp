/*
 * Builds a folder of presets that are valid files but carry odd states, next to entries that are
 * broken, special or huge, and checks that the preset manager lists exactly the valid ones. The
 * scan runs in a second copy of the test executable, started with hostileScanFlag, so a hang or
 * crash there fails this test instead of stopping the runner. The child prints a LISTED line for
 * each preset and then a final marker. The parent waits with a time limit, kills the child on
 * timeout, and compares the printed names with the set makeHostileFolder returned.
 */
#include "PresetManager.h"
#include "PresetTestHelpers.h"
#include "TestChildModes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <iostream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace fenro;
using namespace fenro::test;

namespace
{
    std::string base64Of (const juce::MemoryBlock& block)
    {
        return juce::Base64::toBase64 (block.getData(), block.getSize()).toStdString();
    }

    // Joins n copies of s; an n of zero or less gives an empty string.
    std::string repeat (const std::string& s, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    }
} // namespace

std::set<juce::String> fenro::test::makeHostileFolder (const juce::File& folder)
{
    folder.createDirectory();
    const auto at = [&folder] (const char* name) { return folder.getChildFile (name); };
    const auto path = [&at] (const char* name) { return at (name).getFullPathName().toStdString(); };

    FenroSynthAudioProcessor processor;
    // A state the processor itself produced, so the good presets carry a real sound.
    const auto realState = base64Of (getState (processor));

    // Presets that are valid files and must be listed, whatever their state holds.
    writeText (at ("good-a.fenro"), presetJson ("Good A", realState));
    writeText (at ("good-b.fenro"), presetJson ("Good B", realState));
    // The same preset text with three extra bytes ahead of the JSON; it must still be listed under
    // its name.
    writeText (at ("bom.fenro"), "\xef\xbb\xbf" + presetJson ("Bom Preset", realState));
    writeText (at ("bad-base64.fenro"), presetJson ("Bad Base64", "!!!not base64!!!"));
    // 3 * 1024 * 1024 = 3,145,728 'A' characters, all in the Base64 alphabet, so only the size of
    // the state is unusual.
    writeText (at ("big-state.fenro"), presetJson ("Big State", std::string (3u * 1024u * 1024u, 'A')));
    juce::MemoryBlock randomBytes (4096);
    // A fixed seed, so the random state and binary.fenro below hold the same bytes on each run.
    juce::Random (5).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());
    writeText (at ("random-state.fenro"), presetJson ("Random State", base64Of (randomBytes)));
    // Each entity holds ten copies of the one before: a is 10 characters, b 100, c 1,000, d 10,000
    // and e 100,000, so the attribute would grow to 100,000 characters if expanded; the preset
    // must still be listed.
    writeText (at ("laughs.fenro"), presetJson ("Laughs State", base64Of (makeStateBlob (
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><FENRO_SYNTH_STATE x=\"&e;\"/>"))));
    writeText (at ("pi-state.fenro"), presetJson ("Instruction State", base64Of (makeStateBlob (
        "<FENRO_SYNTH_STATE><?p ?>text</FENRO_SYNTH_STATE>"))));
    // 300,000 unclosed <a> elements nest as deep as a state parser would have to follow.
    writeText (at ("deep-state.fenro"), presetJson ("Deep State", base64Of (makeStateBlob (
        "<FENRO_SYNTH_STATE>" + repeat ("<a>", 300000) + "</FENRO_SYNTH_STATE>"))));

    // Entries that must be passed over without hanging or crashing.
    mkfifo (path ("fifo.fenro").c_str(), 0644);
    // Links to endless devices, a link to nothing and a link to itself; like the FIFO above, a
    // reader that opens or follows them blindly would block, read forever or fail.
    symlink ("/dev/zero", path ("zero.fenro").c_str());
    symlink ("/dev/urandom", path ("urandom.fenro").c_str());
    symlink (path ("missing-target").c_str(), path ("dangling.fenro").c_str());
    symlink (path ("loop.fenro").c_str(), path ("loop.fenro").c_str());
    at ("directory.fenro").createDirectory();
    {
        // A 64 * 1024 * 1024 = 67,108,864-byte file made by ftruncate alone, without writing its
        // data.
        const int fd = ::open (path ("huge.fenro").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ (::ftruncate (fd, 64 * 1024 * 1024), 0);
        ::close (fd);
    }
    // Nesting of 300,000 brackets and 200,000 objects, for a JSON reader that recurses on depth.
    writeText (at ("deep-array.fenro"), std::string (300000, '['));
    writeText (at ("deep-object.fenro"), repeat ("{\"a\":", 200000));
    // 100,000 brackets follow a key that holds both quote characters, so a depth count that
    // misreads strings still meets deep nesting.
    writeText (at ("quoted-depth.fenro"), "{'x\"': " + std::string (100000, '[') + "}");
    std::string manyKeys = "{";
    for (int i = 0; i < 200000; ++i)
        manyKeys += "\"k" + std::to_string (i) + "\":0,";
    // Valid preset fields placed after 200,000 other keys; the name is not in the expected set, so
    // it must not be listed.
    writeText (at ("many-keys.fenro"), manyKeys + "\"format\": \"FENRO-SYNTH-PRESET\", \"name\": \"Many Keys\", \"state\": \"AAAA\"}");
    writeText (at ("bad-utf8.fenro"), presetJson ("Bad \xff\xfe UTF-8"));
    writeText (at ("truncated-utf8.fenro"), presetJson ("Cut") + "\xe2\x82");
    writeText (at ("empty.fenro"), "");
    writeText (at ("binary.fenro"), std::string (static_cast<const char*> (randomBytes.getData()), randomBytes.getSize()));
    writeText (at ("array.fenro"), "[" + presetJson ("Array") + "]");
    writeText (at ("null-name.fenro"), "{\"format\": \"FENRO-SYNTH-PRESET\", \"name\": null, \"state\": \"AAAA\"}");
    writeText (at ("nul-escape.fenro"), presetJson ("Nul\\u0000Name"));
    writeText (at ("unterminated.fenro"), "{\"format\": \"FENRO-SYNTH-PRESET\", \"name\": \"Open");
    // Built with an explicit length of 6, so the embedded NUL bytes stay in the string.
    writeText (at ("utf16.fenro"), std::string ("\xff\xfe{\0\"\0", 6));

    return { "Good A", "Good B", "Bom Preset", "Bad Base64", "Big State", "Random State", "Laughs State", "Deep State", "Instruction State" };
}

TEST (PresetFiles, HostileFolderIsScannedSafelyInAChildProcess)
{
    TemporaryHome home;
    const auto folder = home.root.getChildFile ("hostile");
    const auto expected = makeHostileFolder (folder);

    juce::ChildProcess child;
    // The child is this same executable; the flag makes it run runHostilePresetScan on the folder.
    const auto started = child.start (juce::StringArray {
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
        hostileScanFlag, folder.getFullPathName() });
    ASSERT_TRUE (started);

    const auto startTime = juce::Time::getMillisecondCounterHiRes();
    // Waits at most 20 seconds; a child still running then is killed before the assertion, so it
    // does not outlive the test.
    const bool finished = child.waitForProcessToFinish (20000);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - startTime) / 1000.0;
    if (! finished)
        child.kill();
    ASSERT_TRUE (finished) << "the scan hung";
    // The scan itself must also finish well inside that wait.
    EXPECT_LT (seconds, 10.0);

    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // The marker shows the child got past every load, not only that it exited.
    EXPECT_TRUE (output.contains ("HOSTILE-SCAN-DONE")) << output;

    std::set<juce::String> listed;
    // Keeps the text after each LISTED: prefix; as a set, order is ignored and a name printed
    // twice counts once.
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("LISTED:"))
            listed.insert (line.fromFirstOccurrenceOf ("LISTED:", false, false));
    EXPECT_EQ (listed, expected) << output;
}

/** The child side of the test above (the test executable started with the scan flag): lists and
    loads every preset of the folder, printing what it listed. */
int runHostilePresetScan (const char* folder)
{
    // The child's own TemporaryHome, so its user preset folder is a temporary one too.
    TemporaryHome home;
    FenroSynthAudioProcessor processor;
    PresetManager manager (processor, juce::File (folder));

    for (const auto& preset : manager.presets)
    {
        // std::endl flushes each line, so names printed before a crash still reach the parent.
        std::cout << "LISTED:" << preset.name << std::endl;
        manager.loadPreset (preset.file);
    }
    // Then loads every entry of the folder directly, directories and special files included,
    // whether or not the scan listed it.
    for (const auto& entry : juce::File (folder).findChildFiles (juce::File::findFilesAndDirectories, false))
        manager.loadPreset (entry);

    std::cout << "HOSTILE-SCAN-DONE" << std::endl;
    return 0;
}
