/*
 * Drives five level faders. The constructor attaches each level parameter it finds, and each
 * attachment's callback stores the reported value and repaints. A press inside a bound column
 * opens a host gesture and sets the level. Drags keep setting that same fader, and the release
 * closes the gesture. resized splits the width into five columns, and paint draws each column's
 * track, fill, handle and label.
 */
#include "MixerPanel.h"

#include "InterFont.h"
#include "Palette.h"
#include "SectionFrame.h"

#include <cmath>

namespace fenro
{
MixerPanel::MixerPanel (juce::AudioProcessorValueTreeState& stateToUse) : state (stateToUse)
{
    static const char* const labels[numChannels] = { "A", "B", "C", "SUB", "NOISE" };
    static const char* const ids[numChannels] = { "oscALevel", "oscBLevel", "oscCLevel", "subOscLevel", "noiseLevel" };

    for (int i = 0; i < numChannels; ++i)
    {
        auto& channel = channels[static_cast<size_t> (i)];
        channel.label = labels[i];
        channel.parameter = state.getParameter (ids[i]);
        if (channel.parameter == nullptr)
            continue;

        channel.attachment = std::make_unique<juce::ParameterAttachment> (
            *channel.parameter,
            [this, i] (float newValue)
            {
                // The index is captured by value, so the callback writes to this channel's own
                // slot.
                channels[static_cast<size_t> (i)].value = newValue;
                repaint();
            });
        // This fills channel.value from the parameter's current value before the first paint.
        channel.attachment->sendInitialUpdate();
    }
}

MixerPanel::~MixerPanel()
{
    // Closes a gesture that a press opened but no release ended, so the host never keeps a begin
    // without an end.
    if (draggedChannel >= 0)
        channels[static_cast<size_t> (draggedChannel)].attachment->endGesture();
}

float MixerPanel::faderValueAt (juce::Rectangle<int> bounds, float y) noexcept
{
    if (! std::isfinite (y))
        return 0.0f;
    const int bh = bounds.getHeight();
    const int top = bounds.getY() + 4;
    // Bottom of the track, above the label strip, at least 4 px below the column's top. For
    // example, y 26 and height 100 give top 30 and bottom 106, so span is 76. A pointer at 68 then
    // gives 1 - 38/76 = 0.5.
    const int bottom = bounds.getY() + juce::jmax (4, (bh - juce::jmin (16, bh)) - 4);
    // Span is at least 1, so the division is never by zero.
    const float span = static_cast<float> (juce::jmax (1, bottom - top));
    return juce::jlimit (0.0f, 1.0f, 1.0f - (y - static_cast<float> (top)) / span);
}

void MixerPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press that arrives while a gesture is still open (a release that never came) ends it first.
    if (draggedChannel >= 0)
        channels[static_cast<size_t> (draggedChannel)].attachment->endGesture();
    draggedChannel = -1;

    const auto position = e.getPosition();
    for (int i = 0; i < numChannels; ++i)
    {
        const auto& channel = channels[static_cast<size_t> (i)];
        // Channels without a parameter have no attachment and never take a press.
        if (channel.attachment != nullptr && channel.bounds.contains (position))
        {
            draggedChannel = i;
            channel.attachment->beginGesture();
            // The press itself moves the fader to the pointer's height.
            setFaderFromMouse (e);
            return;
        }
    }
}

void MixerPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Does nothing when no press opened a gesture.
    setFaderFromMouse (e);
}

void MixerPanel::mouseUp (const juce::MouseEvent&)
{
    if (draggedChannel < 0)
        return;
    channels[static_cast<size_t> (draggedChannel)].attachment->endGesture();
    draggedChannel = -1;
}

void MixerPanel::setFaderFromMouse (const juce::MouseEvent& e)
{
    if (draggedChannel < 0)
        return;
    auto& channel = channels[static_cast<size_t> (draggedChannel)];
    const auto& range = channel.parameter->getNormalisableRange();
    const float v = faderValueAt (channel.bounds, e.position.y);
    // v is normalised. It is converted to the parameter's plain range and snapped to a legal value
    // before it is sent.
    channel.attachment->setValueAsPartOfGesture (range.snapToLegalValue (range.convertFrom0to1 (v)));
}

void MixerPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int t = juce::jmin (h, 20);
    paintSectionFrame (g, getLocalBounds(), "MIXER");

    // The "SOURCES" caption is drawn only when the panel is wider than 112 px.
    if (w > 112)
    {
        g.setColour (Palette::dimText);
        g.setFont (makeInterFont (7.5f, true));
        g.drawText ("SOURCES", juce::Rectangle<int> (10, 0, juce::jmax (0, w - 18), t), juce::Justification::centredRight,
                    false);
    }

    for (const auto& channel : channels)
        paintChannel (g, channel);
}

void MixerPanel::paintChannel (juce::Graphics& g, const MixerChannel& channel) const
{
    const auto b = channel.bounds;
    const int w = juce::jmax (0, b.getWidth());
    const int h = b.getHeight();
    const int labelHeight = juce::jmin (16, h);
    // Track width stays within 9..16 px, centred in the column.
    const int tw = juce::jlimit (9, 16, w - 6);
    // The track's height leaves room for the label strip plus 4 px margins above and below.
    const float th = static_cast<float> (juce::jmax (0, h - labelHeight - 8));
    const float top = static_cast<float> (b.getY() + 4);
    const juce::Rectangle<float> track (static_cast<float> (b.getX() + w / 2) - static_cast<float> (tw) * 0.5f, top,
                                        static_cast<float> (tw), th);

    g.setColour (Palette::slotBackground);
    g.fillRoundedRectangle (track, 2.5f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (track, 2.5f, 1.0f);

    const float v = std::isfinite (channel.value) ? juce::jlimit (0.0f, 1.0f, channel.value) : 0.0f;
    // Screen y of the level: the track's bottom at 0, its top at 1.
    const float level = top + th - th * v;
    // The gold fill is skipped at about zero, but the handle is still drawn.
    if (v > 0.001f)
    {
        g.setColour (Palette::gold);
        g.fillRoundedRectangle (track.getX(), level, static_cast<float> (tw), th * v, 2.5f);
    }

    g.setColour (Palette::brightGold);
    // The handle is 8 px wider than the track and 6 px tall, centred on the level.
    g.fillRoundedRectangle (track.getX() - 4.0f, level - 3.0f, static_cast<float> (tw) + 8.0f, 6.0f, 2.0f);

    g.setColour (Palette::lightText);
    g.setFont (makeHelveticaFont (9.0f, true));
    g.drawFittedText (channel.label, b.getX() + 1, b.getY() + h - labelHeight, juce::jmax (0, w - 2), labelHeight,
                      juce::Justification::centred, 1, 0.1f);
}

void MixerPanel::resized()
{
    const int w = juce::jmax (0, getWidth() - 16);
    const int h = juce::jmax (0, getHeight() - juce::jmin (getHeight(), 20) - 12);
    const int y = juce::jmin (getHeight(), 20) + 6;
    // Each of the first four columns gets w / 5, and the last takes the remainder. For example, w
    // = 203 gives four columns of 40 px and a fifth of 43 px.
    const int column = w / numChannels;

    int used = 0;
    for (int i = 0; i < numChannels; ++i)
    {
        const int width = i < numChannels - 1 ? juce::jmin (column, w - used) : w - used;
        // Columns start 10 px in and keep a 4 px gap on their right.
        channels[static_cast<size_t> (i)].bounds = { 10 + used, y, juce::jmax (0, width - 4), h };
        used += width;
    }
}
} // namespace fenro
