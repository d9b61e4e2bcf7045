// Every building block at 0 x 0 and 1 x 1, in states that draw all their parts: nothing fails (the
// AddressSanitizer pass runs this too), and a 0 x 0 component draws nothing at all.

#include "CaptureButton.h"
#include "CapturedWavetableView.h"
#include "FenroKnob.h"
#include "UiTestRig.h"
#include "WaveformDisplay.h"
#include "WavetableScope.h"

#include <cmath>

using namespace fenro;
using namespace fenro::testing;

TEST (UiTinyComponents, ZeroAndOnePixelComponentsPaintSafely)
{
    juce::AudioParameterFloat parameter (juce::ParameterID { "tiny", 1 }, "Tiny", 0.0f, 1.0f, 0.5f);

    std::vector<float> frame ((size_t) WavetableScope::numSamples, 0.5f);
    std::vector<float> cycle ((size_t) CapturedWavetableView::cycleLength, 0.25f);

    FenroKnob knob (parameter, "Tiny", 0);
    knob.hasModulation = true;
    knob.modulationDepth = 0.5f;
    CaptureButton button;
    button.setState (CaptureButton::Recording);
    WaveformDisplay waveform;
    waveform.setRecordProgress (0.5f);
    waveform.setPlayPosition (0.5f);
    CapturedWavetableView captured;
    captured.setWavetable (cycle.data(), (int) cycle.size());
    captured.setRevealProgress (0.5f);
    WavetableScope scope;
    scope.setSamples (frame.data(), 0.5f);
    scope.setLevel (1.0f);

    const std::pair<juce::Component*, const char*> components[] {
        { &knob, "knob" }, { &button, "capture button" }, { &waveform, "waveform" },
        { &captured, "captured view" }, { &scope, "scope" },
    };

    for (const auto size : { 0, 1 })
    {
        for (const auto& [component, name] : components)
        {
            component->setSize (size, size);
            waveform.setSamples (frame.data(), (int) frame.size());  // peaks for the new width
            const auto image = paintDirectly (*component, 8, 8);

            EXPECT_LE (countPaintedPixels (image), size * size) << name << " at " << size << " px";
        }
    }

}
