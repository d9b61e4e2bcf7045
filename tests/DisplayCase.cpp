/*
 * Builds the lambdas that display tests compose: Show steps put the window in a state, Change
 * steps alter it through the editor or the host, and Find steps locate a control. Nothing runs
 * until a test applies the callable to an OpenWindow. The state helpers round-trip saved state
 * through a separate processor.
 */
#include "DisplayCase.h"

#include <thread>

namespace fenro::testing
{
std::vector<DisplayCase> bothWays (const std::string& value, int tab, Show show, Change control, const juce::String& id,
                                   float hostValue)
{
    // Two cases per value, suffixed "_control" and "_host", so one change is checked through the
    // UI and through a host write.
    return { { value + "_control", tab, show, std::move (control) }, { value + "_host", tab, show, fromHost (id, hostValue) } };
}

Change fromHost (const juce::String& id, float plainValue)
{
    return [id, plainValue] (OpenWindow& w)
    {
        auto* parameter = w.processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The host write happens on another thread, and join waits for it to finish.
        std::thread host ([parameter, plainValue] { parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue)); });
        host.join();
    };
}

Show setting (const juce::String& id, float plainValue)
{
    return [id, plainValue] (OpenWindow& w)
    {
        const auto* parameter = w.processor.apvts.getParameter (id);
        // Writes only when the normalised value is off by more than 1e-6; a missing parameter
        // still goes to setPlain.
        if (parameter == nullptr || std::abs (parameter->getValue() - parameter->convertTo0to1 (plainValue)) > 1.0e-6f)
            setPlain (w.processor, id, plainValue);
    };
}

Show clickingThen (Find<juce::Button> tab, Show then)
{
    return [tab, then] (OpenWindow& w)
    {
        // A tab already toggled on is not clicked again.
        if (auto* b = tab (w); b != nullptr && ! b->getToggleState())
        {
            ASSERT_TRUE (clickCentre (*b));
        }
        // Delivers pending messages so the next step sees the tab switch.
        OpenWindow::dispatchPending();
        if (then)
            then (w);
    };
}

Change dragKnob (Find<FenroKnob> knob, float dy)
{
    return [knob, dy] (OpenWindow& w)
    {
        auto* k = knob (w);
        ASSERT_NE (k, nullptr);
        const auto centre = k->getLocalBounds().getCentre().toFloat();
        drag (*k, centre, centre.translated (0.0f, dy));
    };
}

Change pickItem (Find<juce::ComboBox> box, int itemId)
{
    return [box, itemId] (OpenWindow& w)
    {
        auto* b = box (w);
        ASSERT_NE (b, nullptr);
        b->setSelectedId (itemId);
    };
}

Change clickButton (Find<juce::Button> button)
{
    return [button] (OpenWindow& w)
    {
        auto* b = button (w);
        ASSERT_NE (b, nullptr);
        ASSERT_TRUE (clickCentre (*b));
    };
}

Find<FenroKnob> knobLabelled (std::function<std::vector<FenroKnob*> (OpenWindow&)> knobs, const char* label)
{
    return [knobs, label] (OpenWindow& w) -> FenroKnob*
    {
        for (auto* knob : knobs (w))
            if (knob->getLabel() == label)
                return knob;
        return nullptr;
    };
}

juce::MemoryBlock stateWith (FenroSynthAudioProcessor& processor, const std::function<void (FenroSynthAudioProcessor&)>& edit)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    FenroSynthAudioProcessor copy;
    // The edit goes to a copy, so the given processor stays unchanged until restore loads the
    // returned blob.
    copy.setStateInformation (blob.getData(), (int) blob.getSize());
    edit (copy);
    copy.getStateInformation (blob);
    return blob;
}

void restore (FenroSynthAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}
} // namespace fenro::testing
