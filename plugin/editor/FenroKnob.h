#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fenro
{
/** The rotary parameter knob: a shaded dial with a 270-degree value arc, an upper-case caption above and
    a value readout below, bound to one parameter through a `juce::ParameterAttachment`.

    A vertical drag moves the value by one full range per 240 px (960 px with Shift) as one begin/end
    gesture; a double-click restores the default as one complete gesture. When the editor marks the knob
    as modulated, an amber ring outside the value arc shows the summed depth; dragging that ring edits the
    depth (-1..1, 1.0 per 240 px) and double-clicking it sets 0. A "MODSRC:<id>" drag dropped on the knob
    assigns that source; a right press asks for the modulation menu. The knob knows nothing of routes: it
    reports these through its three callbacks. Message thread only. */
class FenroKnob : public juce::Component,
                  public juce::DragAndDropTarget,
                  public juce::SettableTooltipClient
{
public:
    /** Binds the knob to `parameter` (which must outlive it); `label` is the caption (drawn upper-cased),
        `style` 0 for panel knobs, 1 for the large texts of the master and transpose knobs. */
    FenroKnob (juce::RangedAudioParameter& parameter, juce::String label, int style);

    /** Ends the host's change gesture of a drag still held (the window closed before the
        release reached the knob). */
    ~FenroKnob() override;

    /** Called with the source ID ("LFO1", "MAC3" ...) when a "MODSRC:" drag is dropped on the knob. */
    std::function<void (const juce::String&)> onModulationSourceDropped;

    /** Called with the new depth (-1..1) while the ring is dragged, and with 0 when it is double-clicked. */
    std::function<void (float)> onModulationDepthChanged;

    /** Called on a right-button press (the modulation menu). */
    std::function<void()> onRightClick;

    /** The bound parameter's ID, set by the panel after construction; empty for the header's master knob. */
    juce::String parameterId;

    /** Draw the value readout below the dial; true by default. */
    bool showValueText = true;

    /** Summed depth (-1..1) that the modulation ring shows; written by the editor. */
    float modulationDepth = 0.0f;

    /** At least one route targets this knob's parameter; written by the editor. */
    bool hasModulation = false;

    /** Sets the unit appended to numeric value texts (" dB", " Hz" ...) and repaints. */
    void setSuffix (juce::String newSuffix);

    /** The caption as given (drawn upper-cased) and the unit of the value texts. */
    const juce::String& getLabel() const noexcept { return label; }
    const juce::String& getSuffix() const noexcept { return suffix; }

    /** Re-reads the parameter's normalised value and repaints (after a panel moved the parameter itself). */
    void syncFromParameter();

    /** True when `point` (knob coordinates) lies on the modulation ring: the knob is modulated, a depth
        callback is set, the knob has been painted, and the point is between 1 px outside the dial and
        7 px outside the value track. */
    bool isOnModulationRing (juce::Point<float> point) const;

    /** The readout: "ON"/"OFF" for a switch, the item text for a choice (empty when the index is outside
        the list), else the number with 2, 1 or 0 decimals by size, followed by the suffix. */
    juce::String getValueText() const;

    /** The attachment's callback with the parameter's plain value; a non-finite value is ignored. */
    void parameterValueChanged (float value);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    struct Layout;

    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    juce::String label;
    juce::String suffix;
    float normalisedValue = 0.0f;
    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int style = 0;
    bool isDragging = false;
    bool isDropHovering = false;
    bool isDraggingRing = false;
    float dragStartDepth = 0.0f;
    float dialCentreX = 0.0f, dialCentreY = 0.0f, dialDiameter = 0.0f, ringRadius = 0.0f;

    float plainValueOf (float normalised) const;
    void paintDial (juce::Graphics& g, const Layout& layout, float angle);
    void paintModulation (juce::Graphics& g, const Layout& layout, float angle);
    void paintTexts (juce::Graphics& g, const Layout& layout);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FenroKnob)
};
} // namespace fenro
