// A state written after a load, a host's NaN or a drawn shape out of range holds what the
// synthesiser plays: loaded into a fresh processor it gives the same bytes and the same audio.
#include "ProcessorTestHelpers.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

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
