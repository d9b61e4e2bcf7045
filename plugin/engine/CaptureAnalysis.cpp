/*
 * Turns a captured buffer into a published wavetable and granular source. The mono mix is DC-free,
 * gated on RMS and peak-normalised. YIN windows over a band-limited copy vote, via median and
 * inliers, on one root; a period is cut at that root, with zero-crossing or whole-buffer
 * fallbacks. The cut is resampled, faded and peak-normalised, then built into a mip map in a
 * rotating slot. Pointers and atomics are published, and only then the ready flag, so readers on
 * other threads see a complete frame.
 */
#include "CaptureAnalysis.h"

#include "CaptureSignal.h"
#include "MipMapBuilder.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    // The YIN search range and clamps applied to the published root; shortestCycle is also the
    // minimum length for any cut cycle.
    constexpr float searchMinHz = 70.0f;
    constexpr float searchMaxHz = 600.0f;
    constexpr int maximumWindows = 8;
    constexpr int windowHop = 2048;
    constexpr int shortestCycle = 32;
    // A window is an inlier when it lies within 50% of the median: with a median of 200 Hz, 290 Hz
    // counts (0.45) and 310 Hz does not (0.55).
    constexpr float inlierSpread = 0.5f;
    constexpr float cyclePeakFloor = 1.0e-6f;
    constexpr float lowestRootHz = 20.0f;
    constexpr float highestRootHz = 8000.0f;

    /** The cut-out cycle: a span of the mono mix and how it was found. */
    struct Cycle
    {
        int start = 0;
        int length = 0;
        // Fallback cycles keep this default root and confidence 0, so a sound without a detected
        // pitch plays at middle C.
        float root = defaultCaptureRootHz;
        float confidence = 0.0f;
        std::string method;
    };

    /** The combination of the window estimates into one root (median, inliers, weighted mean). */
    void combineEstimates (PitchResult& report)
    {
        // Only windows with both a positive confidence and a positive frequency vote on the
        // median.
        std::vector<float> valid;
        for (size_t w = 0; w < report.windowFrequencies.size(); ++w)
            if (report.windowConfidences[w] > 0.0f && report.windowFrequencies[w] > 0.0f)
                valid.push_back (report.windowFrequencies[w]);

        report.medianHz = medianOf (valid);
        // No valid window means the weighted root stays 0, which makes cutDetectedPeriod refuse
        // and forces a fallback.
        if (report.medianHz <= 0.0f)
            return;

        double weighted = 0.0, weights = 0.0;
        int inliers = 0;
        for (size_t w = 0; w < report.windowFrequencies.size(); ++w)
        {
            const float f = report.windowFrequencies[w];
            const float c = report.windowConfidences[w];
            // The same validity test as above is repeated, so windows without an estimate never
            // become inliers even when the median is 0-adjacent.
            if (c > 0.0f && f > 0.0f && std::abs (f - report.medianHz) / report.medianHz <= inlierSpread)
            {
                report.inlierFlags[w] = 1;
                weighted += static_cast<double> (f) * c;
                weights += c;
                ++inliers;
            }
        }

        if (inliers > 0 && weights > 0.0)
        {
            report.weightedRootHz = static_cast<float> (weighted / weights);
            // The mean confidence is over inliers only: two inliers at 1 and 0.5 give 0.75.
            report.meanConfidence = static_cast<float> (weights / inliers);
        }
    }

    /** One period at the detected root, starting at an upward zero crossing. False when the
        period cannot be cut (no root, under 32 samples, or longer than the sound). */
    bool cutDetectedPeriod (const std::vector<float>& mono, double sampleRate, const PitchResult& report, Cycle& cycle)
    {
        if (! (report.weightedRootHz > 0.0f))
            return false;

        const int length = static_cast<int> (mono.size());
        const double exactPeriod = sampleRate / report.weightedRootHz;
        // Checked before lround so that a tiny root, giving a huge or infinite period, is rejected
        // without an out-of-range integer conversion.
        if (! (exactPeriod < static_cast<double> (length) + 0.5))
            return false;

        // At 48000 Hz and a 220 Hz root, 218.18 rounds to a 218-sample period.
        const int period = static_cast<int> (std::lround (exactPeriod));
        if (period < shortestCycle || period > length)
            return false;

        // Skips the first 5% of the sound (but never more than one period) so the cut avoids the
        // onset.
        const int searchFrom = std::min (length / 20, period);
        const int crossing = nextUpwardZeroCrossing (mono, searchFrom + 1);
        // If no crossing leaves room for a whole period, the cut starts at sample 0 instead.
        cycle.start = (crossing < length && crossing + period <= length) ? crossing : 0;
        cycle.length = period;
        cycle.root = report.weightedRootHz;
        cycle.confidence = report.meanConfidence;
        cycle.method = "yin_multiwindow";
        return true;
    }

    /** The first whole period between two upward zero crossings, else the whole sound. */
    Cycle cutFallback (const std::vector<float>& mono)
    {
        const int length = static_cast<int> (mono.size());
        const int first = nextUpwardZeroCrossing (mono, 1);
        const int next = first < length ? nextUpwardZeroCrossing (mono, first + 1) : length;

        Cycle cycle;
        // Fewer than two upward crossings leaves no period to measure, so the whole sound becomes
        // the cycle.
        if (first < length && next < length)
        {
            cycle.start = first;
            cycle.length = next - first;
            cycle.method = "zero_crossing_fallback";
        }
        else
        {
            cycle.length = length;
            cycle.method = "whole_buffer_fallback";
        }
        return cycle;
    }
} // namespace

// currentFrame starts at slot 0, so getCurrentFrame never returns null, even before the first
// analysis.
CaptureAnalysis::CaptureAnalysis (const AudioBlockClock* readerClock) : currentFrame (&frames[0]), slots (readerClock) {}

std::vector<int> CaptureAnalysis::windowStarts (int numSamples)
{
    if (numSamples < yinReadLength)
        return {};

    const int spare = numSamples - yinReadLength;
    // Assuming the 4096-sample read length the header gives, 20000 samples leave 15904 spare. That
    // gives min (15904 / 2048 + 1, 8) = 8 windows, at starts of 15904 * i / 7.
    const int count = std::min (spare / windowHop + 1, maximumWindows);
    std::vector<int> starts (static_cast<size_t> (count), 0);
    for (int i = 1; i < count; ++i)
    {
        const auto start = static_cast<int> (static_cast<double> (spare) * i / (count - 1));
        starts[static_cast<size_t> (i)] = std::clamp (start, 0, spare);
    }
    return starts;
}

void CaptureAnalysis::resetCaptureAnalysis()
{
    // The ready flag drops first, so a reader that checks it stops using the frame before the root
    // and confidence change. currentFrame itself is left pointing at the last frame.
    wavetableReady.store (false, std::memory_order_release);
    currentAudio.store (nullptr, std::memory_order_release);
    rootHz.store (defaultCaptureRootHz, std::memory_order_release);
    confidence.store (0.0f, std::memory_order_release);

    const std::lock_guard<std::mutex> lock (reportLock);
    report = PitchResult();
}

PitchResult CaptureAnalysis::getReport() const
{
    const std::lock_guard<std::mutex> lock (reportLock);
    return report;
}

bool CaptureAnalysis::analyseCapture (const juce::AudioBuffer<float>& input, double sampleRate)
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || input.getNumChannels() <= 0 || input.getNumSamples() <= 0)
    {
        resetCaptureAnalysis();
        return false;
    }

    auto mono = mixToMono (input);
    removeDc (mono);
    const int length = static_cast<int> (mono.size());

    // Silence, a constant offset or a signal below the detector's level gate is no capture:
    // publishing it would switch on a silent layer.
    if (length == 0 || rmsOf (mono.data(), length) < yinLevelGate)
    {
        resetCaptureAnalysis();
        return false;
    }
    // Normalising before detection and the cut makes the granular source and the cycle independent
    // of the recording level.
    normaliseBufferPeak (mono);

    // Detection works on a band-limited copy; the cycle and the granular source come from mono.
    detector.minFrequency = searchMinHz;
    detector.maxFrequency = searchMaxHz;
    PitchResult result;
    const auto starts = windowStarts (length);
    if (! starts.empty())
    {
        auto detection = mono;
        // The detector reads from the filtered copy; mono stays unfiltered for the cycle and
        // granular playback.
        prepareAnalysisSignal (detection, sampleRate);
        for (const int start : starts)
        {
            const auto estimate = yinEstimateWindow (detector, detection.data() + start, sampleRate);
            result.windowFrequencies.push_back (estimate.frequencyHz);
            result.windowConfidences.push_back (estimate.confidence);
            result.inlierFlags.push_back (0);
        }
    }
    combineEstimates (result);

    Cycle cycle;
    if (! cutDetectedPeriod (mono, sampleRate, result, cycle))
        cycle = cutFallback (mono);

    // A detected cut is already at least 32 samples, so this check catches only short fallback
    // cycles.
    if (cycle.length < shortestCycle)
    {
        resetCaptureAnalysis();
        return false;
    }

    auto shaped = resampleCycleTo2048 (mono.data() + cycle.start, cycle.length);
    fadeCycleEdges (shaped.data());
    // The peak is taken by magnitude, so dividing by it scales the cycle into -1..1 whether the
    // largest excursion is positive or negative.
    const float peak = std::abs (*std::max_element (shaped.begin(), shaped.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    if (! (peak > cyclePeakFloor))
    {
        resetCaptureAnalysis(); // the cut landed on silence: no playable cycle
        return false;
    }
    for (float& s : shaped)
        s /= peak;

    // Publication into the slot that neither the current nor the previous frame uses.
    const int slot = slots.nextSlot();
    // The slot is filled completely before any pointer to it is stored. Release stores then let an
    // acquiring reader see the finished frame and samples.
    buildMipMapFromFrame (frames[static_cast<size_t> (slot)], shaped.data(), captureCycleLength);
    auto& source = audio[static_cast<size_t> (slot)];
    // The mono buffer is moved into the slot, so it must not be used after this point.
    source.samples = std::move (mono);
    source.sampleRate = sampleRate;
    rootHz.store (std::clamp (cycle.root, lowestRootHz, highestRootHz), std::memory_order_release);
    confidence.store (cycle.confidence, std::memory_order_release);
    currentFrame.store (&frames[static_cast<size_t> (slot)], std::memory_order_release);
    currentAudio.store (&source, std::memory_order_release);
    slots.published (slot);
    // Set last: a reader that acquires true is guaranteed to see the frame, source, root and
    // confidence stored above.
    wavetableReady.store (true, std::memory_order_release);

    result.usedFallback = cycle.method != "yin_multiwindow";
    result.method = cycle.method;
    // The report is only diagnostic, so it is written after publication under its own lock.
    const std::lock_guard<std::mutex> lock (reportLock);
    report = std::move (result);
    return true;
}
} // namespace fenro
