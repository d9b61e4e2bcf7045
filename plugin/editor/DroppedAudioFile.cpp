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
/** The size of a regular file (after following links) of 1..maxBytes bytes, else 0. Never opens
    the file. */
juce::int64 sizeOfRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;
    const auto size = static_cast<juce::int64> (info.st_size);
    return S_ISREG (info.st_mode) && size > 0 && size <= maxBytes ? size : 0;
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
    const auto fileBytes = sizeOfRegularFile (file, maxFileBytes);
    if (fileBytes == 0)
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

    const auto present = framesInFile (*reader, fileBytes);
    if (present < 1)
        return refuse (CaptureStatusTexts::emptyFile);

    // At most the first 10 s; the rate check above keeps this below 4 million samples.
    const auto limit = static_cast<juce::int64> (rate * maxCaptureSeconds);
    const auto count = static_cast<int> (juce::jmin (present, juce::jmax (juce::int64 { 1 }, limit)));

    DroppedAudioFile result;
    if (! result.readMono (*reader, count))
        return refuse (CaptureStatusTexts::unreadableFile);
    result.sampleRate = rate;
    return result;
}

juce::int64 DroppedAudioFile::framesInFile (juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    const auto claimed = reader.lengthInSamples;
    const auto format = reader.getFormatName();
    const auto frameBytes = static_cast<juce::int64> (reader.numChannels) * (reader.bitsPerSample / 8);
    if ((format != "WAV file" && format != "AIFF file") || frameBytes < 1 || reader.input == nullptr)
        return claimed;

    // These readers seek to dataStart + frame x frameBytes and fill what the file does not hold
    // with silence. A frame beyond the end of the file reads no byte, so the stream then stands
    // exactly at that frame's place, which tells where the data starts, whatever chunks (or an
    // AIFF's SSND offset) lie before it. The probe frame lies beyond the end for any start, and
    // the reader reads only below its length, which is raised for the probe and put back.
    const auto beyondTheEnd = fileBytes / frameBytes + 1;
    juce::AudioBuffer<float> frame (static_cast<int> (reader.numChannels), 1);
    {
        const juce::ScopedValueSetter<juce::int64> longEnough (reader.lengthInSamples, beyondTheEnd + 1);
        if (! reader.read (frame.getArrayOfWritePointers(), frame.getNumChannels(), beyondTheEnd, 1))
            return 0;
    }

    const auto dataStart = reader.input->getPosition() - beyondTheEnd * frameBytes;
    if (dataStart < 0 || dataStart > fileBytes)
        return 0;
    return juce::jmin (claimed, (fileBytes - dataStart) / frameBytes);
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
            {
                if (! std::isfinite (in[i]))
                {
                    mono.setSize (0, 0); // no sound holds such a sample: the file is damaged
                    return false;
                }
                sums[static_cast<size_t> (i)] += static_cast<double> (in[i]);
            }
        }
        for (int i = 0; i < n; ++i)
            out[start + i] = static_cast<float> (sums[static_cast<size_t> (i)] / numChannels);
    }
    return true;
}
} // namespace fenro
