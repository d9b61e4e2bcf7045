#pragma once

// Cuts of a written state blob, as a damaged project file or a host that stored only part of a
// state would hand them back, the rich sounds they are taken from, and what a refused state must
// leave as it was.

#include "PresetFile.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace fenro::test
{
/** The state stored in the shipped factory preset `name`. */
inline juce::MemoryBlock shippedPresetState (const juce::String& name)
{
    const auto file = juce::File (FENRO_SOURCE_DIR).getChildFile ("presets").getChildFile (name + ".fenro");
    const auto parsed = parsePresetFile (file);
    juce::MemoryOutputStream decoded;
    EXPECT_TRUE (parsed.valid && juce::Base64::convertFromBase64 (decoded, parsed.state)) << name;
    return decoded.getMemoryBlock();
}

/** Loads a shipped preset and adds a route and a drawn shape of its own on top. */
inline void playSound (FenroSynthAudioProcessor& processor, const juce::String& preset, int lfo, float depth)
{
    const auto state = shippedPresetState (preset);
    ASSERT_TRUE (processor.restoreState (state.getData(), (int) state.getSize())) << preset;
    processor.modRoutes.push_back ({ "LFO" + juce::String (lfo), "F1_CUTOFF", depth, true });
    processor.modRoutes.push_back ({ "MAC3", "PAN", -depth, false });
    publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    processor.setCustomLfoPoints (lfo, { { 0.0f, -1.0f }, { 0.3f, depth }, { 0.8f, -0.25f }, { 1.0f, 0.5f } });
    processor.setCustomLfoActive (lfo, true);
}

/** Everything a refused state must leave as it was, and the versions that would show a publish. */
struct Sound
{
    juce::MemoryBlock state;
    int program = 0;
    int routeVersion = 0;
    std::array<int, 10> shapeVersions {};

    explicit Sound (FenroSynthAudioProcessor& p)
        : state (getState (p)), program (p.currentProgram), routeVersion (p.compiledModRoutes.getVersion())
    {
        for (size_t i = 0; i < shapeVersions.size(); ++i)
            shapeVersions[i] = p.customLfoShapes[i].getVersion();
    }

    bool operator== (const Sound& other) const
    {
        return state == other.state && program == other.program && routeVersion == other.routeVersion
               && shapeVersions == other.shapeVersions;
    }
};

/** Where a text is cut: the number of text bytes kept. */
struct Cut
{
    std::string where;
    size_t textBytes;
};

/** Cuts at every kind of place in a written state text. */
inline std::vector<Cut> cutsOf (const std::string& text)
{
    const auto root = text.find ("<FENRO_SYNTH_STATE");
    const auto nth = [&text] (const std::string& what, int n)
    {
        auto at = text.find (what);
        for (int i = 1; i < n && at != std::string::npos; ++i)
            at = text.find (what, at + 1);
        return at;
    };
    const auto middleParam = nth ("<PARAM", 90);
    const auto close = text.rfind ("</FENRO_SYNTH_STATE>");

    return {
        { "one byte of text", 1 },
        { "inside the XML declaration", 20 },
        { "inside the root's attributes", text.find ("currentProgram=\"") + 16 },
        { "after the root's start tag", text.find ('>', root) + 1 },
        { "after the first PARAM", text.find ("/>", root) + 2 },
        { "inside a PARAM's id mid-list", middleParam + 12 },
        { "inside a PARAM's value mid-list", text.find ("value=\"", middleParam) + 9 },
        { "between two PARAMs mid-list", middleParam },
        { "inside a route", text.find ("<ROUTE") + 20 },
        { "after the routes", text.find ("</MOD_ROUTES>") + 13 },
        { "inside the drawn points", text.find ("points=\"") + 30 },
        { "after the drawn shapes", close },
        { "inside the closing tag", close + 10 },
        { "closing tag without its '>'", close + 19 },
    };
}

/** The first `cut.textBytes` bytes of the text of `whole`: with the length field as written (the
    blob simply ends there), or as a well-formed blob whose length field matches the cut. */
inline juce::MemoryBlock cutBlob (const juce::MemoryBlock& whole, const Cut& cut, bool lengthAsWritten)
{
    if (lengthAsWritten)
        return juce::MemoryBlock (whole.getData(), 8 + cut.textBytes);
    return makeStateBlob (std::string (static_cast<const char*> (whole.getData()) + 8, cut.textBytes));
}

/** The text of a blob written by the synthesiser. */
inline std::string stateTextOf (const juce::MemoryBlock& blob)
{
    return std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
}
} // namespace fenro::test
