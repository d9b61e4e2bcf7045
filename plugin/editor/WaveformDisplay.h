#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace fenro
{
/** The capture panel's waveform: the stored capture drawn from per-column peaks, coloured by the pitch
    confidence, with a record-progress bar and the preview playhead. Holds its own copy of the samples.
    Takes no mouse clicks. Its owner pushes everything into it; message thread only. */
class WaveformDisplay : public juce::Component
{
public:
    WaveformDisplay();
    ~WaveformDisplay() override;

    /** Copies `numSamples` samples from `data` (non-finite ones as 0, all held to +-8) and shows them;
        null data or no samples clears the display. */
    void setSamples (const float* data, int numSamples);

    /** Drops the samples and shows the hint text. */
    void clear();

    /** Pitch confidence 0..1 (clamped): gold from 0.75, light gold from 0.5, dark gold below. Repaints only
        when it moves by more than 0.01; a non-finite value is ignored. */
    void setConfidence (float newConfidence);

    /** Whether a microphone recording runs (red outline, "RECORDING..." hint); repaints on change. */
    void setRecording (bool shouldShowRecording);

    /** Record progress 0..1 (above 1 draws full); negative or non-finite hides the bar (-1). Repaints only
        when it moves by more than 0.005. */
    void setRecordProgress (float progress);

    /** Preview playhead 0..1 (above 1 draws at the right edge); negative or non-finite hides it (-1).
        Repaints only when it moves by more than 0.005. */
    void setPlayPosition (float position);

    /** Recomputes the per-column peaks for the current width and samples. */
    void rebuildPeaks();

    bool hasSampleData() const noexcept { return hasSamples; }
    int getSampleCount() const noexcept { return sampleCount; }
    float getConfidence() const noexcept { return confidence; }
    float getRecordProgress() const noexcept { return recordProgress; }
    float getPlayPosition() const noexcept { return playPosition; }
    /** Per pixel column: the smallest and largest sample it covers. */
    const std::vector<float>& getMinPeaks() const noexcept { return minPeaks; }
    const std::vector<float>& getMaxPeaks() const noexcept { return maxPeaks; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioBuffer<float> sampleBuffer { 1, 0 };
    int sampleCount = 0;
    std::vector<float> minPeaks, maxPeaks;
    bool hasSamples = false;
    bool isRecording = false;
    float confidence = 0.0f;
    float recordProgress = -1.0f;
    float playPosition = -1.0f;

    void paintWave (juce::Graphics& g, float mid);
    void paintMarkers (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
} // namespace fenro
