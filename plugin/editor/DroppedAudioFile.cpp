#include "DroppedAudioFile.h"

#include "CaptureLimits.h"
#include "CaptureStatusTexts.h"

#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace fenro
{
bool isAcceptedAudioFile (const juce::String& path)
{
    const auto lastSeparator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const auto lastDot = path.lastIndexOfChar ('.');
    if (lastDot < 0 || lastDot < lastSeparator)
        return false;

    const auto extension = path.substring (lastDot).toLowerCase();
    for (const auto* accepted : { ".wav", ".aif", ".aiff", ".flac", ".mp3", ".ogg", ".m4a" })
        if (extension == accepted)
            return true;
    return false;
}

namespace
{
/** A regular file (after following links) of 1..maxBytes bytes. Never opens the file. */
bool isRegularFileOfSaneSize (const juce::File& file, juce::int64 maxBytes)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISREG (info.st_mode) && info.st_size > 0 && static_cast<juce::int64> (info.st_size) <= maxBytes;
}
} // namespace

DroppedAudioFile DroppedAudioFile::refuse (const char* text)
{
    DroppedAudioFile result;
    result.errorText = text;
    return result;
}

DroppedAudioFile DroppedAudioFile::read (juce::AudioFormatManager& formats, const juce::File& file)
{
    if (! isRegularFileOfSaneSize (file, maxFileBytes))
        return refuse (CaptureStatusTexts::unreadableFile);

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return refuse (CaptureStatusTexts::unreadableFile);

    const auto rate = reader->sampleRate;
    const auto channels = static_cast<juce::int64> (reader->numChannels);
    if (reader->lengthInSamples < 1 || rate <= 0.0 || channels < 1)
        return refuse (CaptureStatusTexts::emptyFile);
    if (! std::isfinite (rate) || rate < minSampleRate || rate > maxCaptureSampleRate || channels > maxChannels)
        return refuse (CaptureStatusTexts::unreadableFile);

    // At most the first 10 s; the rate check above keeps this below 4 million samples.
    const auto limit = static_cast<juce::int64> (rate * maxCaptureSeconds);
    const auto count = static_cast<int> (juce::jmin (reader->lengthInSamples, juce::jmax (juce::int64 { 1 }, limit)));

    DroppedAudioFile result;
    if (! result.readMono (*reader, count))
        return refuse (CaptureStatusTexts::unreadableFile);
    result.sampleRate = rate;
    return result;
}

bool DroppedAudioFile::readMono (juce::AudioFormatReader& reader, int numSamples)
{
    const auto numChannels = static_cast<int> (reader.numChannels);
    juce::AudioBuffer<float> chunk (numChannels, chunkSamples);
    std::vector<double> sums (static_cast<size_t> (chunkSamples));
    mono.setSize (1, numSamples);
    auto* out = mono.getWritePointer (0);

    for (int start = 0; start < numSamples; start += chunkSamples)
    {
        const int n = juce::jmin (chunkSamples, numSamples - start);
        if (! reader.read (chunk.getArrayOfWritePointers(), numChannels, start, n))
        {
            mono.setSize (0, 0);
            return false;
        }

        std::fill (sums.begin(), sums.begin() + n, 0.0);
        for (int c = 0; c < numChannels; ++c)
        {
            const auto* in = chunk.getReadPointer (c);
            for (int i = 0; i < n; ++i)
                if (std::isfinite (in[i]))
                    sums[static_cast<size_t> (i)] += static_cast<double> (in[i]);
        }
        for (int i = 0; i < n; ++i)
            out[start + i] = static_cast<float> (sums[static_cast<size_t> (i)] / numChannels);
    }
    return true;
}
} // namespace fenro
