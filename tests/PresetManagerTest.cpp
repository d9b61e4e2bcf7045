/*
 * Tests the preset manager and the preset file format against temporary folders. The tests cover
 * the exact bytes a save writes and the round trip of a sound through a file. They check how a
 * folder scan sorts, hides and rejects files, and how escapes of characters beyond U+FFFF are read
 * and written again. They also cover the choice of file name on save, what a failed write leaves
 * behind, the choice of factory folder and the speed of formatting huge text. Each test makes its
 * own TemporaryHome, and saves land in its user preset folder, which a manager built with an empty
 * factory folder still scans.
 */
#include "FactoryPresetFolder.h"
#include "PresetManager.h"
#include "PresetTestHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace fenro;
using namespace fenro::test;

namespace
{
    // Base64 of the processor's current state, the text a saved preset's state field is expected
    // to hold.
    juce::String stateBase64 (FenroSynthAudioProcessor& processor)
    {
        const auto block = getState (processor);
        return juce::Base64::toBase64 (block.getData(), block.getSize());
    }

    // Listed names in the manager's own order, which several tests compare exactly.
    std::vector<juce::String> listedNames (const PresetManager& manager)
    {
        std::vector<juce::String> names;
        for (const auto& p : manager.presets)
            names.push_back (p.name);
        return names;
    }

    /** The names of everything in a folder, byte-sorted. */
    std::vector<std::string> fileNamesIn (const juce::File& folder)
    {
        std::vector<std::string> names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.push_back (f.getFileName().toStdString());
        // Sorted, so the comparison does not depend on the order the directory returns entries.
        std::sort (names.begin(), names.end());
        return names;
    }
} // namespace

TEST (PresetFiles, SavedFileHasTheExactLayout)
{
    TemporaryHome home;
    FenroSynthAudioProcessor processor;
    // An empty factory folder, so only the user folder is scanned and written to.
    PresetManager manager (processor, {});
    const auto state = stateBase64 (processor).toStdString();

    struct Case
    {
        const char* name;
        juce::StringArray tags;
        const char* author;
        bool favourite;
        std::string expected;
    };
    const Case cases[] = {
        { "Warm Pad", { "pad", "warm" }, "", false,
          "{\r\n"
          "  \"format\": \"FENRO-SYNTH-PRESET\",\r\n"
          "  \"version\": 1,\r\n"
          "  \"name\": \"Warm Pad\",\r\n"
          "  \"author\": \"FENRO Audio\",\r\n"
          "  \"tags\": [\r\n"
          "    \"pad\",\r\n"
          "    \"warm\"\r\n"
          "  ],\r\n"
          "  \"favourite\": false,\r\n"
          "  \"state\": \"" + state + "\"\r\n"
          "}" },
        { "Qu\"ote\\ \t\n\r\b\f\x01\x1f\x7f \xc3\xa9 \xce\xa9 \xf0\x9f\x8e\xb9", {}, "Ann \xe2\x80\x94 B", true,
          "{\r\n"
          "  \"format\": \"FENRO-SYNTH-PRESET\",\r\n"
          "  \"version\": 1,\r\n"
          "  \"name\": \"Qu\\\"ote\\\\ \\t\\n\\r\\b\\f\\u0001\\u001f\x7f \xc3\xa9 \xce\xa9 \xf0\x9f\x8e\xb9\",\r\n"
          "  \"author\": \"Ann \xe2\x80\x94 B\",\r\n"
          "  \"tags\": [],\r\n"
          "  \"favourite\": true,\r\n"
          "  \"state\": \"" + state + "\"\r\n"
          "}" },
    };

    for (const auto& c : cases)
    {
        const auto name = juce::String::fromUTF8 (c.name);
        // Both cases save the same unchanged processor state, so one state text serves both
        // expectations.
        const auto file = manager.savePreset (name, c.tags, c.favourite, juce::String::fromUTF8 (c.author));
        ASSERT_TRUE (file.existsAsFile()) << c.name;
        EXPECT_EQ (fileBytes (file), c.expected) << c.name;

        // The file reads back to what was saved.
        const auto parsed = parsePresetFile (file);
        EXPECT_TRUE (parsed.valid);
        EXPECT_EQ (parsed.name, name);
        EXPECT_EQ (parsed.tags, c.tags);
        EXPECT_EQ (parsed.favourite, c.favourite);
    }
}

TEST (PresetFiles, SaveAndLoadRestoresTheSound)
{
    TemporaryHome home;
    FenroSynthAudioProcessor source;
    juce::Random random (4242);
    // Random values from a fixed seed, so the saved state differs from the defaults and the
    // comparison below means something.
    for (auto* parameter : rangedParameters (source))
        parameter->setValueNotifyingHost (random.nextFloat());
    // A program number too, to check that it survives the file.
    source.currentProgram = 9;

    PresetManager sourceManager (source, {});
    const auto file = sourceManager.savePreset ("Round Trip", { "x" }, false, "Me");
    ASSERT_TRUE (file.existsAsFile());

    FenroSynthAudioProcessor target;
    // A second manager over a fresh processor finds the file through the shared user folder, with
    // no factory folder.
    PresetManager targetManager (target, {});
    ASSERT_EQ (targetManager.presets.size(), 1u);
    EXPECT_EQ (targetManager.presets[0].file, file);
    EXPECT_EQ (targetManager.presets[0].author, "Me");
    EXPECT_FALSE (targetManager.presets[0].isFactory);

    ASSERT_TRUE (targetManager.loadPreset (file));
    EXPECT_EQ (target.currentProgram, 9);
    // The whole state block must match the source byte for byte.
    EXPECT_TRUE (getState (target) == getState (source));

    // A preset whose state is no Base64 is listed but does not load, and leaves the sound alone.
    const auto before = getState (target);
    const auto broken = home.userPresetFolder().getChildFile ("broken.fenro");
    writeText (broken, presetJson ("Broken", "not*base64!"));
    // refresh rescans, so the broken file joins the list even though its state cannot be decoded.
    targetManager.refresh();
    EXPECT_EQ (targetManager.presets.size(), 2u);
    EXPECT_FALSE (targetManager.loadPreset (broken));
    EXPECT_TRUE (getState (target) == before);
}

TEST (PresetFiles, FolderScanSortsHidesAndSkipsInvalidFiles)
{
    TemporaryHome home;
    const auto factory = home.root.getChildFile ("factory");
    const auto user = home.userPresetFolder();

    // The factory folder gets five presets that are listed, Version Two included despite its
    // version of 2. It also gets files that are rejected: a lower-case format, a top-level array,
    // an empty name, a missing state, broken JSON, another extension and a directory.
    writeText (factory.getChildFile ("pad10.fenro"), presetJson ("Pad 10"));
    writeText (factory.getChildFile ("pad2.fenro"), presetJson ("Pad 2"));
    writeText (factory.getChildFile ("lead.fenro"), presetJson ("Lead"));
    writeText (factory.getChildFile ("shared.fenro"), presetJson ("Shared"));
    writeText (factory.getChildFile ("keys.fenro"), presetJson ("Keys"));
    writeText (factory.getChildFile ("v2.fenro"), "{\"format\": \"FENRO-SYNTH-PRESET\", \"version\": 2, \"name\": \"Version Two\", \"state\": \"AAAA\"}");
    writeText (factory.getChildFile ("lower.fenro"), "{\"format\": \"fenro-synth-preset\", \"name\": \"Lower\", \"state\": \"AAAA\"}");
    writeText (factory.getChildFile ("array.fenro"), "[" + presetJson ("Array") + "]");
    writeText (factory.getChildFile ("noname.fenro"), "{\"format\": \"FENRO-SYNTH-PRESET\", \"name\": \"\", \"state\": \"AAAA\"}");
    writeText (factory.getChildFile ("nostate.fenro"), "{\"format\": \"FENRO-SYNTH-PRESET\", \"name\": \"No State\"}");
    writeText (factory.getChildFile ("garbage.fenro"), "{ this is not json");
    writeText (factory.getChildFile ("notes.txt"), presetJson ("Wrong Extension"));
    factory.getChildFile ("folder.fenro").createDirectory();

    // In the user folder, Shared hides the factory Shared by exact name, while keys differs from
    // Keys in case, so both stay; both Twin files are kept. That gives 5 factory + 4 user = 9
    // listed.
    writeText (user.getChildFile ("mine.fenro"), presetJson ("Shared", "AAAA", ", \"tags\": \"not an array\""));
    writeText (user.getChildFile ("keys-lower.fenro"), presetJson ("keys"));
    writeText (user.getChildFile ("twin-a.fenro"), presetJson ("Twin"));
    writeText (user.getChildFile ("twin-b.fenro"), presetJson ("Twin"));

    FenroSynthAudioProcessor processor;
    PresetManager manager (processor, factory);

    // "Keys" and "keys" compare equal, so only their block is fixed, not their order inside it.
    auto names = listedNames (manager);
    ASSERT_EQ (names.size(), 9u);
    EXPECT_TRUE ((names[0] == "Keys" && names[1] == "keys") || (names[0] == "keys" && names[1] == "Keys"));
    const std::vector<juce::String> rest (names.begin() + 2, names.end());
    // Pad 2 comes before Pad 10, so digits are compared as numbers, not character by character.
    EXPECT_EQ (rest, (std::vector<juce::String> { "Lead", "Pad 2", "Pad 10", "Shared", "Twin", "Twin", "Version Two" }));

    for (const auto& p : manager.presets)
    {
        // isFactory must agree with the folder the file sits in.
        const bool fromUser = p.file.isAChildOf (user);
        EXPECT_EQ (p.isFactory, ! fromUser) << p.name;
        if (p.name == "Shared")
        {
            EXPECT_TRUE (fromUser) << "the user preset hides the factory one";
            EXPECT_TRUE (p.tags.isEmpty()) << "tags that are no array give no tags";
        }
    }
}

TEST (PresetFiles, CharactersEscapedAsPairsAreReadWholeAndWrittenAgain)
{
    // Many JSON writers escape a character beyond U+FFFF as a pair of \u escapes.
    TemporaryHome home;
    const auto factory = home.root.getChildFile ("factory");
    // One code point above U+FFFF, the value the escaped pair must decode to.
    const auto keyboard = juce::String::charToString ((juce::juce_wchar) 0x1f3b9);
    // U+FFFD, what a half of a pair standing alone must become.
    const auto replacement = juce::String::charToString ((juce::juce_wchar) 0xfffd);

    struct Case { const char* file; std::string json; juce::String name; juce::String tag; };
    // lone-high is a high half with no low half after it; lone-low is the two halves in the wrong
    // order, so each becomes U+FFFD on its own.
    const Case cases[] = {
        { "pair", presetJson ("Piano \\ud83c\\udfb9", "AAAA"), "Piano " + keyboard, "t" },
        { "plain", presetJson ("Caf\\u00e9"), juce::String::fromUTF8 ("Caf\xc3\xa9"), "t" },
        { "tag", "{\"format\": \"FENRO-SYNTH-PRESET\", \"name\": \"Tagged\", \"tags\": [\"\\ud83c\\udfb9 keys\"], \"state\": \"AAAA\"}",
          "Tagged", keyboard + " keys" },
        { "lone-high", presetJson ("Lone \\ud83c end"), "Lone " + replacement + " end", "t" },
        { "lone-low", presetJson ("\\udfb9\\ud83c"), replacement + replacement, "t" },
    };
    for (const auto& c : cases)
        writeText (factory.getChildFile (juce::String (c.file) + ".fenro"), c.json);

    FenroSynthAudioProcessor processor;
    PresetManager manager (processor, factory);
    // All five are listed; none is rejected for its escapes.
    ASSERT_EQ (manager.presets.size(), std::size (cases));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto listed = std::find_if (manager.presets.begin(), manager.presets.end(),
                                          [&] (const PresetInfo& p) { return p.file.getFileNameWithoutExtension() == c.file; });
        ASSERT_NE (listed, manager.presets.end());
        EXPECT_EQ (listed->name, c.name);
        EXPECT_EQ (listed->tags, juce::StringArray (c.tag));

        // The star writes the preset again, and the copy reads back as the same text.
        const auto copy = *listed;
        // setFavourite writes the preset again and returns the file; an empty File would mean
        // nothing was written.
        const auto written = manager.setFavourite (copy, true);
        ASSERT_NE (written, juce::File());
        // Reading the rewritten file back checks that the writer put the code point out in a form
        // the reader decodes to the same text.
        const auto reread = parsePresetFile (written);
        EXPECT_TRUE (reread.valid);
        EXPECT_EQ (reread.name, c.name);
        EXPECT_EQ (reread.tags, juce::StringArray (c.tag));
        EXPECT_TRUE (reread.favourite);
    }
}

TEST (PresetFiles, SaveChoosesSafeFileNames)
{
    TemporaryHome home;
    FenroSynthAudioProcessor processor;
    PresetManager manager (processor, {});
    const auto user = home.userPresetFolder();

    struct Case { const char* name; const char* expectedFile; }; // nullptr: nothing saved
    // Empty or blank names save nothing, while leading and trailing spaces are kept. Slash, colon
    // and question mark are removed, so '///' leaves only the extension and '~/escape' stays in
    // the user folder as '~escape.fenro'.
    const Case cases[] = {
        { "", nullptr },
        { "   ", nullptr },
        { "  Spaced Out  ", "  Spaced Out  .fenro" },
        { "a/b:c?d", "abcd.fenro" },
        { "///", ".fenro" },
        { "~Tilde", "~Tilde.fenro" },
        { "~/escape", "~escape.fenro" },
        { "Bass1", "Bass1.fenro" },
        { "Bass:1", "Bass1 (2).fenro" },   // another preset owns Bass1.fenro
        { "Bass/1", "Bass1 (3).fenro" },
        { "Bass:1", "Bass1 (2).fenro" },   // saving again replaces its own file
        { "Bass1", "Bass1.fenro" },
    };

    for (const auto& c : cases)
    {
        // Trace of the Bass rows: Bass1 takes Bass1.fenro. Bass:1 cleans to Bass1, but that file
        // holds another name, so it gets Bass1 (2).fenro. Bass/1 finds both taken and gets (3).
        // Saving Bass:1 and Bass1 again reuses the file that already holds that exact name.
        const auto file = manager.savePreset (c.name, {}, false, "");
        if (c.expectedFile == nullptr)
        {
            EXPECT_EQ (file, juce::File()) << "'" << c.name << "'";
            continue;
        }
        EXPECT_EQ (file, juce::File (user.getFullPathName() + "/" + c.expectedFile)) << c.name;
        // The file stores the name as given, not the cleaned file name.
        EXPECT_EQ (parsePresetFile (file).name, c.name);
    }

    EXPECT_EQ (fileNamesIn (user), (std::vector<std::string> { "  Spaced Out  .fenro", ".fenro", "Bass1 (2).fenro", "Bass1 (3).fenro",
                                                                "Bass1.fenro", "abcd.fenro", "~Tilde.fenro", "~escape.fenro" }));
    // A leading ~ is not read as the home folder: nothing lands in the temporary home's root.
    EXPECT_FALSE (home.root.getChildFile ("Tilde.fenro").exists());
    EXPECT_FALSE (home.root.getChildFile ("escape.fenro").exists());

    // A file of the target name that is no preset at all is not overwritten either.
    writeText (user.getChildFile ("Notes.fenro"), "my own notes");
    // A file of the target name that does not parse as a preset is treated like one owned by
    // another name, so a number is added.
    EXPECT_EQ (manager.savePreset ("Notes", {}, false, "").getFileName(), "Notes (2).fenro");
    EXPECT_EQ (fileBytes (user.getChildFile ("Notes.fenro")), "my own notes");

    // A name of many multi-byte characters still fits the file system's name limit.
    juce::String longName;
    // 128 characters of three UTF-8 bytes each make 384 bytes. The checks only require that a file
    // exists and keeps the full name inside, not what the file is called.
    for (int i = 0; i < 128; ++i)
        longName << juce::String::fromUTF8 ("\xe9\x9f\xb3");
    const auto longFile = manager.savePreset (longName, {}, false, "");
    ASSERT_TRUE (longFile.existsAsFile());
    EXPECT_EQ (parsePresetFile (longFile).name, longName);
}

TEST (PresetFiles, FailedWriteKeepsTheOldFile)
{
    TemporaryHome home;
    FenroSynthAudioProcessor processor;
    PresetManager manager (processor, {});

    const auto file = manager.savePreset ("Keep", { "old" }, false, "");
    ASSERT_TRUE (file.existsAsFile());
    const auto oldBytes = fileBytes (file);
    const auto listedBefore = listedNames (manager);

    // Make every write beyond 1 KB fail, as on a full disk (the preset is about 12 KB).
    fenro::testing::setPlain (processor, "masterGain", -20.0f);
    rlimit saved {};
    getrlimit (RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    // Only the soft limit is lowered, so the saved value can be put back.
    setrlimit (RLIMIT_FSIZE, &small);

    const auto result = manager.savePreset ("Keep", { "new" }, true, "");

    // Restored before any expectation runs, so a failing check cannot leave the small limit in
    // place.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_EQ (result, juce::File());
    EXPECT_EQ (fileBytes (file), oldBytes);
    // Only Keep.fenro remains, so any partial or temporary file was removed.
    EXPECT_EQ (fileNamesIn (file.getParentDirectory()), std::vector<std::string> { "Keep.fenro" }) << "no temporary file is left";
    EXPECT_EQ (listedNames (manager), listedBefore);

    // A user folder that cannot be created: nothing saved, the file in its place untouched.
    const auto blocker = home.root.getChildFile (".config/FENRO Audio/FENRO Synthesiser");
    // Removed with its contents first, since the earlier saves may have created it as a directory;
    // a plain file then stands where the folder must be created.
    blocker.deleteRecursively();
    writeText (blocker, "in the way");
    EXPECT_EQ (manager.savePreset ("Anything", {}, false, ""), juce::File());
    EXPECT_EQ (fileBytes (blocker), "in the way");
}

TEST (PresetFiles, FactoryFolderIsTheFirstExistingCandidate)
{
    TemporaryHome home;
    const auto dev = home.root.getChildFile ("src/plugin/../presets");
    const auto module = home.root.getChildFile ("bin/FENRO SYNTHESIZER.vst3");
    const auto bundled = module.getChildFile ("Contents/Resources/presets");
    const auto beside = home.root.getChildFile ("bin/presets");

    // With none of the candidates present, the first is returned.
    EXPECT_EQ (chooseFactoryPresetFolder (dev, module), dev) << "none exists";
    beside.createDirectory();
    EXPECT_EQ (chooseFactoryPresetFolder (dev, module), beside);
    bundled.createDirectory();
    EXPECT_EQ (chooseFactoryPresetFolder (dev, module), bundled);
    home.root.getChildFile ("src/presets").createDirectory();
    home.root.getChildFile ("src/plugin").createDirectory();
    // Once the folder dev names exists it wins over both, which makes the order dev, bundled,
    // beside.
    EXPECT_EQ (chooseFactoryPresetFolder (dev, module), dev);
}

TEST (PresetFiles, HugeNamesAndTagListsAreWrittenInLinearTime)
{
    TemporaryHome home;
    juce::String name ("Ctrl ");
    name << juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 1), 300000);
    juce::StringArray tags;
    // 100,000 tags, each with a tab that also needs escaping.
    for (int i = 0; i < 100000; ++i)
        tags.add ("tag\t" + juce::String (i));

    // Only the formatting is timed; a writer that copied the whole text for each escape or each
    // tag would grow quadratically at these sizes.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto text = formatPresetText (name, "A", tags, true, "AAAA");
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    EXPECT_LT (seconds, 2.0) << "each escape and each tag must not copy the whole text again";
    // The text must stay below maxPresetFileBytes, so the read-back below tests the content and
    // not the size limit.
    ASSERT_LT (text.getNumBytesAsUTF8(), maxPresetFileBytes);

    const auto file = home.root.getChildFile ("huge.fenro");
    writeText (file, text.toStdString());
    const auto parsed = parsePresetFile (file);
    ASSERT_TRUE (parsed.valid);
    EXPECT_EQ (parsed.name, name);
    EXPECT_EQ (parsed.tags, tags);
}
