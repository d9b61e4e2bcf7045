// A state written after a load, a host's NaN, a drawn shape out of range or a hostile state holds
// what the synthesiser plays: loaded into a fresh processor it gives the same bytes and the same
// audio. A hostile state is either refused whole, changing nothing, or written so that it reads
// back.
#include "ProcessorTestHelpers.h"
#include "StateCutHelpers.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace fenro;
using namespace fenro::test;

namespace
{
/** `blob` with the "value" text of parameter `id` replaced by `text`. */
juce::MemoryBlock withValueText (const juce::MemoryBlock& blob, const juce::String& id, const juce::String& text)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    if (xml == nullptr)
        return {};
    if (auto* param = xml->getChildByAttribute ("id", id))
        param->setAttribute ("value", text);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}

/** `text` with its first `what` replaced by `by` (unchanged when there is none). */
std::string replacedOnce (std::string text, const std::string& what, const std::string& by)
{
    const auto at = text.find (what);
    return at == std::string::npos ? text : text.replace (at, what.size(), by);
}

/** `text` with the element of parameter `id` replaced by `element`, written as it stands. */
std::string withParamElement (const std::string& text, const std::string& id, const std::string& element)
{
    const auto start = text.find ("<PARAM id=\"" + id + "\"");
    const auto end = text.find ("/>", start);
    if (start == std::string::npos || end == std::string::npos)
        return text;
    return std::string (text).replace (start, end + 2 - start, element);
}

/** A value the host sends as JUCE's VST3 client passes it on. */
void sendFromHost (FenroSynthAudioProcessor& processor, const juce::String& id, float normalised)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
}

} // namespace

TEST (StateHoldsWhatPlays, ReadIntoAFreshProcessorItGivesTheSameBytesAndAudio)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void (FenroSynthAudioProcessor&)> shape;
    };
    const Case cases[] = {
        // A value the reader clamps or snaps to what the parameter already held: the parameter
        // does not move, and the text it came with must not be written out again.
        { "a state's out-of-range switch value, the switch already off", [] (FenroSynthAudioProcessor& p)
          {
              fenro::testing::setPlain (p, "voiceMono", 1.0f);
              fenro::testing::setPlain (p, "voiceMono", 0.0f);
              setState (p, withValueText (getState (p), "voiceMono", "-5"));
          } },
        { "a state's gain beyond the top, the gain already at the top", [] (FenroSynthAudioProcessor& p)
          {
              fenro::testing::setPlain (p, "masterGain", 12.0f);
              setState (p, withValueText (getState (p), "masterGain", "99999"));
          } },
        { "a state's shape between two choices", [] (FenroSynthAudioProcessor& p)
          {
              fenro::testing::setPlain (p, "lfo1Shape", 2.0f);
              setState (p, withValueText (getState (p), "lfo1Shape", "2.4"));
          } },
        // NaN from a host: the engine plays the default, and so does the state.
        { "a host's NaN on a gain, a cutoff, a switch and a choice", [nan] (FenroSynthAudioProcessor& p)
          {
              for (const auto* id : { "masterGain", "filterCutoff", "voiceMono", "lfo1Shape" })
              {
                  p.apvts.getParameter (id)->setValueNotifyingHost (0.3f);
                  sendFromHost (p, id, nan);
              }
          } },
        // Drawn points beyond the ranges the reader clamps to.
        { "a drawn shape out of range", [] (FenroSynthAudioProcessor& p)
          {
              ASSERT_TRUE (p.setCustomLfoPoints (1, { { 0.0f, 2.0f }, { 0.4f, -3.0f }, { 1.5f, 0.5f }, { -0.5f, 0.25f } }));
              p.setCustomLfoActive (1, true);
              fenro::testing::setPlain (p, "lfo1Rate", 5.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FenroSynthAudioProcessor source;
        c.shape (source);
        const auto written = getState (source);
        const auto text = written.toString();
        for (const auto* value : { "=\"nan\"", "=\"inf\"", "=\"-inf\"", "=\"-nan\"" })
            EXPECT_FALSE (text.contains (value)) << "only finite numbers are written";

        FenroSynthAudioProcessor fresh;
        setState (fresh, written);
        const auto rewritten = getState (fresh);
        EXPECT_TRUE (rewritten == written) << "written:\n" << text << "\nread back and written again:\n" << rewritten.toString();
        EXPECT_EQ (fresh.getCustomLfoPoints (1), source.getCustomLfoPoints (1));

        EXPECT_TRUE (sameAudio (renderBentNote (source), renderBentNote (fresh))) << "the reopened state plays what was heard";
    }
}

TEST (StateHoldsWhatPlays, HostileStatesAreRefusedOrWrittenSoTheyReadBack)
{
    FenroSynthAudioProcessor source;
    playSound (source, "Acid Lead", 2, 0.6f);
    const auto text = stateTextOf (getState (source));

    const std::string manyMarks (600000, '>'); // each written back as "&gt;": four times as long
    const auto param = [] (const std::string& id, const std::string& attributes)
    {
        return [id, attributes] (const std::string& t) { return withParamElement (t, id, "<PARAM id=\"" + id + "\"" + attributes + "/>"); };
    };
    const auto replace = [] (const std::string& what, const std::string& by)
    {
        return [what, by] (const std::string& t) { return replacedOnce (t, what, by); };
    };

    struct Case
    {
        const char* what;
        std::function<std::string (const std::string&)> edit;
        bool taken;
        const char* kept = nullptr; // foreign text that fits and must be written back
    };
    const Case cases[] = {
        { "a number followed by many '>'", param ("masterGain", " value=\"0.5" + manyMarks + "\""), true },
        { "a number followed by a short suffix", param ("masterGain", " value=\"-6.5dB\""), true },
        { "a number in another spelling", param ("oscALevel", " value=\" 0.2500\""), true },
        { "values out of range", [] (const std::string& t)
          {
              return withParamElement (withParamElement (t, "masterGain", "<PARAM id=\"masterGain\" value=\"99999\"/>"),
                                       "filterCutoff", "<PARAM id=\"filterCutoff\" value=\"-5\"/>");
          }, true },
        { "a missing value", param ("masterGain", ""), true },
        { "a value that is no number", param ("oscBLevel", " value=\"abc\""), true },
        { "a value beyond float range", param ("envSustain", " value=\"1e39\""), true },
        { "a foreign attribute that fits", param ("oscALevel", " value=\"0.25\" note=\"kept\""), true, "note=\"kept\"" },
        { "a foreign attribute too large to write back", param ("oscALevel", " value=\"0.25\" note=\"" + manyMarks + "\""), true },
        { "a foreign element too large to write back", replace ("<MOD_ROUTES>", "<NOTE text=\"" + manyMarks + "\"/><MOD_ROUTES>"), true },
        { "a PARAM's value twice", param ("masterGain", " value=\"-6.0\" value=\"-30.0\""), false },
        { "a PARAM's id twice", param ("masterGain", " id=\"filterCutoff\" value=\"-6.0\""), false },
        { "a PARAM's value and its base64 twin", param ("masterGain", " value=\"-6.0\" base64:value=\""
                                                                      + juce::MemoryBlock ("abcd", 4).toBase64Encoding().toStdString() + "\""), false },
        { "the root's program twice", replace ("currentProgram=\"", "currentProgram=\"5\" currentProgram=\""), false },
        { "a route's source twice", replace ("<ROUTE src=\"", "<ROUTE src=\"MAC1\" src=\""), false },
        { "a drawn shape's points twice", replace ("<LFO idx=\"2\"", "<LFO idx=\"2\" points=\"0.5,0.5,\""), false },
        { "a foreign element's attribute twice, deep inside", replace ("</MOD_ROUTES>", "<NOTE a=\"1\" b=\"2\" a=\"3\"/></MOD_ROUTES>"), false },
    };

    // One case: ASSERTs end that case only.
    const auto check = [&text] (const Case& c)
    {
        const auto edited = c.edit (text);
        ASSERT_NE (edited, text) << "the case edits the state";
        const auto blob = makeStateBlob (edited);

        FenroSynthAudioProcessor target;
        playSound (target, "Wobble Bass", 5, -0.4f);
        const Sound before (target);

        const auto readable = target.canRestoreState (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (readable, c.taken);
        EXPECT_EQ (target.restoreState (blob.getData(), (int) blob.getSize()), readable);
        if (! readable)
        {
            EXPECT_TRUE (Sound (target) == before) << "a refused state changed the instrument";
            return;
        }

        const auto written = getState (target);
        ASSERT_TRUE (target.canRestoreState (written.getData(), (int) written.getSize()))
            << "the state written, " << written.getSize() << " bytes, does not read back";
        FenroSynthAudioProcessor fresh;
        ASSERT_TRUE (fresh.restoreState (written.getData(), (int) written.getSize()));
        EXPECT_TRUE (getState (fresh) == written) << "read back and written again, the bytes differ";
        if (c.kept != nullptr)
        {
            EXPECT_NE (stateTextOf (written).find (c.kept), std::string::npos) << "foreign content that fits is written back";
        }

        // Each parameter's value is written as the number it plays, in the writer's own text, and
        // plays so again after the reload.
        const auto xml = juce::parseXML (juce::String::fromUTF8 (stateTextOf (written).c_str()));
        ASSERT_NE (xml, nullptr);
        for (auto* parameter : rangedParameters (target))
        {
            const auto plays = plainValue (target, parameter->paramID);
            auto* child = xml->getChildByAttribute ("id", parameter->paramID);
            ASSERT_NE (child, nullptr) << parameter->paramID;
            EXPECT_EQ (child->getStringAttribute ("value"), juce::var ((double) plays).toString()) << parameter->paramID;
            EXPECT_EQ (plainValue (fresh, parameter->paramID), plays) << parameter->paramID;
        }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        check (c);
    }
}
