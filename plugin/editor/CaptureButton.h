#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fenro
{
/** The capture panel's round record/stop button. Its owner sets the state and pushes animation time
    into it; a press calls `onClick` except while capture is unavailable. Message thread only. */
class CaptureButton : public juce::Component
{
public:
    /** What the button shows. */
    enum State
    {
        Idle = 0,        ///< ready to record: gold body with a dark dot, slow gold halo
        Recording = 1,   ///< recording: red body with a white square, pulsing red halo
        Captured = 2,    ///< a capture is held: gold body with a check mark
        Unavailable = 3  ///< no input to record from: dim body; presses are ignored
    };

    CaptureButton();
    ~CaptureButton() override;

    /** Called on a press in every state but `Unavailable`. */
    std::function<void()> onClick;

    /** Shows state `newState` (a State value; others are ignored); a change restarts the halo animation
        and repaints. */
    void setState (int newState);

    /** The state shown (a State value). */
    int getState() const noexcept { return state; }

    /** Advances the halo by `dt` seconds: a full pulse per second while recording (repainting each step),
        0.4 per second when idle (repainting every second step); nothing in the other states. */
    void advanceAnimation (float dt);

    /** The halo's animation phase, 0..1. */
    float getPulsePhase() const noexcept { return pulsePhase; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    int state = Idle;
    bool isHovered = false;
    float pulsePhase = 0.0f;
    bool repaintToggle = false;

    void paintHalo (juce::Graphics& g, juce::Point<float> centre, float diameter, float pulse);
    void paintIcon (juce::Graphics& g, juce::Point<float> centre, float diameter);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptureButton)
};
} // namespace fenro
