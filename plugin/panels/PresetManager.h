#pragma once

#include "PresetFile.h"
#include "PresetInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace fenro
{
/**
    Lists the presets of the factory folder and the user folder, loads a preset into the
    processor and saves the processor's current sound as a user preset.

    A user preset hides every factory preset of exactly its name. Saves go only to the user
    folder and never destroy an existing file: the new file is written beside it and renamed over
    it, and a file that holds a preset of another name is never replaced. Message thread only.
*/
class PresetManager
{
public:
    /** Stores both, sets the user folder and fills `presets`. Creates and writes nothing. */
    PresetManager (juce::AudioProcessor& processor, juce::File factoryFolder);

    /** The user preset folder: the user's application-data folder / "FENRO Audio" /
        "FENRO Synthesiser" / "Presets" (on Linux $HOME/.config/...). */
    static juce::File getDefaultUserFolder();

    /** Re-reads both folders from scratch and sorts the list by name (case ignored, runs of
        digits compared by value). */
    void refresh();

    /** Saves the processor's current state as a user preset. Returns the written file, or the
        empty juce::File when the name is blank, no free file name exists, the write failed, or
        what would be written could not be loaded again: a file over maxPresetFileBytes, or a
        state the synthesiser would refuse (nothing is written and the list is then unchanged).
        An empty author is written as "FENRO Audio". */
    juce::File savePreset (const juce::String& name, const juce::StringArray& tags, bool favourite,
                           const juce::String& author);

    /** savePreset with a given Base64 state text instead of the processor's current state (used
        to rewrite a preset with its favourite flag changed). */
    juce::File savePresetWithState (const juce::String& name, const juce::StringArray& tags, bool favourite,
                                    const juce::String& author, const juce::String& stateBase64);

    /** Rewrites `preset` with its favourite flag set to `favourite`, keeping its name, author,
        tags and stored sound (the state text of its file, not the processor's). A user preset is
        rewritten in its own file, wherever that file is in the user folder; a factory preset gets a
        user copy (a new file in the user folder, never one holding another preset) that hides it.
        Returns the written file and refreshes the list, or returns the empty juce::File and writes
        nothing when the file is gone, is no valid preset, now holds a preset of another name, or
        the write fails. An empty author is written as "FENRO Audio". Message thread. */
    juce::File setFavourite (const PresetInfo& preset, bool favourite);

    /** Hands the preset's state to the processor. True only when the processor took it: false,
        with the sound unchanged, when the file is no valid preset, its state is not Base64, or the
        synthesiser refuses the decoded state. */
    bool loadPreset (const juce::File& file);

    /** The synthesiser's processor; not owned. */
    juce::AudioProcessor* processor = nullptr;
    /** The factory folder given at construction (only read; may be missing). */
    juce::File factoryFolder;
    /** The user folder (getDefaultUserFolder); created by the first save. */
    juce::File userFolder;
    /** Every listed preset, sorted by name. Read by the editor and the browser; only the manager
        changes it. */
    std::vector<PresetInfo> presets;

private:
    void scanFolder (const juce::File& folder, bool isFactory);
    juce::File chooseTargetFile (const juce::String& name) const;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
} // namespace fenro
