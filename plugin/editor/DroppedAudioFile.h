#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace fenro
{
/** True when the extension of `path` (from its last '.', if that lies after the last '/' or '\\'),
    in any case, is one of ".wav", ".aif", ".aiff", ".flac", ".mp3", ".ogg", ".m4a". Any thread. */
bool isAcceptedAudioFile (const juce::String& path);

/**
    An audio file dropped on the window, read into one mono channel of at most its first 10 s.

    Everything in the file is untrusted: only a regular file of at most maxFileBytes is opened
    (a FIFO or a device named "x.wav" is never opened, so it cannot block the window); a header
    whose sample rate lies outside minSampleRate..maxCaptureSampleRate or whose channel count
    exceeds maxChannels is refused before anything is allocated for it; the samples read are
    limited to 10 s at the header's rate, so no length claim can size memory, and, in a WAV or
    AIFF file, to the frames the file really holds (the reader would fill a length claimed
    beyond the end of the file with silence the file never had); the channels are
    read in chunks of chunkSamples and summed into the mono mix in double; a file holding a
    sample that is no finite number (a damaged float file) is refused whole. Memory stays below
    about 16 MB for any file.

    A refusal leaves an empty sound and one of the status texts "Could not read that audio
    file." or "That audio file is empty.". Message thread (the read blocks for its duration).
*/
class DroppedAudioFile
{
public:
    /** Largest file opened, in bytes. */
    static constexpr juce::int64 maxFileBytes = juce::int64 { 1 } << 30;

    /** Most channels a header may claim. */
    static constexpr int maxChannels = 64;

    /** Lowest believable sample rate in Hz (the highest is maxCaptureSampleRate). */
    static constexpr double minSampleRate = 1000.0;

    /** Samples per channel read at a time. */
    static constexpr int chunkSamples = 4096;

    /** Reads `file` with the formats registered in `formats`. */
    static DroppedAudioFile read (juce::AudioFormatManager& formats, const juce::File& file);

    /** True when the sound was read; otherwise getErrorText says why. */
    bool wasRead() const noexcept { return errorText.isEmpty(); }

    /** The status text of a refusal; empty after a successful read. */
    const juce::String& getErrorText() const noexcept { return errorText; }

    /** The mono mix: 1 channel of 1..10 s of samples (0 channels after a refusal). */
    const juce::AudioBuffer<float>& getMono() const noexcept { return mono; }

    /** The file's sample rate in Hz (0 after a refusal). */
    double getSampleRate() const noexcept { return sampleRate; }

private:
    static DroppedAudioFile refuse (const char* text);
    /** How many whole frames of an uncompressed (WAV or AIFF) `reader` lie in its file of
        `fileBytes` bytes; its claimed length for any other format. */
    static juce::int64 framesInFile (juce::AudioFormatReader& reader, juce::int64 fileBytes);
    bool readMono (juce::AudioFormatReader& reader, int numSamples);

    juce::AudioBuffer<float> mono;
    double sampleRate = 0.0;
    juce::String errorText;
};
} // namespace fenro
