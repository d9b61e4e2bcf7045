#pragma once

// Audio files made by the tests themselves: tones written through JUCE's WAV writer, and WAV
// headers written byte by byte so that they can claim whatever a hostile file might claim.
#include "UniqueTemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sys/stat.h>

namespace fenro::testing
{
/** `channels` channels of a sine at hz, amplitude `amplitude`; channel c is multiplied by
    `channelSign`^c, so -1 gives a stereo pair with R = -L. */
inline juce::AudioBuffer<float> makeTone (int channels, double seconds, double rate, double hz,
                                          float amplitude = 0.5f, float channelSign = 1.0f)
{
    juce::AudioBuffer<float> tone (channels, static_cast<int> (std::lround (seconds * rate)));
    for (int i = 0; i < tone.getNumSamples(); ++i)
    {
        const auto x = amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
        auto sign = 1.0f;
        for (int c = 0; c < channels; ++c, sign *= channelSign)
            tone.setSample (c, i, sign * x);
    }
    return tone;
}

/** Writes `audio` as a 16-bit PCM WAV file at `rate`. True on success. */
inline bool writeAudioFile (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio, double rate,
                            int bitsPerSample = 16)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, static_cast<unsigned int> (audio.getNumChannels()), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

inline bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    juce::WavAudioFormat wav;
    return writeAudioFile (wav, file, audio, rate);
}

/** A mono 44.1 kHz WAV file of a 220 Hz tone (makeTone) in a folder of its own in the temporary
    folder; both go away with the object. */
struct ToneFile
{
    explicit ToneFile (double seconds = 2.0, float amplitude = 0.5f)
    {
        writeWavFile (file, makeTone (1, seconds, 44100.0, 220.0, amplitude), 44100.0);
    }
    ~ToneFile() { file.getParentDirectory().deleteRecursively(); }

    juce::File file = fenro::testing::makeUniqueTemporaryFile ("fenro-tone", "tone.wav");
};

/** A canonical 44-byte PCM WAV header claiming the given format and a data chunk of
    `claimedDataBytes`, followed by `actualDataBytes` bytes of a quiet ramp. */
inline bool writeWavHeader (const juce::File& file, std::uint32_t channels, std::uint32_t rate,
                            std::uint32_t bitsPerSample, std::uint32_t claimedDataBytes,
                            std::uint32_t actualDataBytes)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    const auto blockAlign = channels * bitsPerSample / 8;
    out.write ("RIFF", 4);
    out.writeInt (static_cast<int> (std::min<std::uint64_t> (std::uint64_t { claimedDataBytes } + 36u, 0xffffffffu)));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort (static_cast<short> (channels));
    out.writeInt (static_cast<int> (rate));
    out.writeInt (static_cast<int> (rate * blockAlign));
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (static_cast<short> (bitsPerSample));
    out.write ("data", 4);
    out.writeInt (static_cast<int> (claimedDataBytes));
    for (std::uint32_t i = 0; i < actualDataBytes; ++i)
        out.writeByte (static_cast<char> (i % 7));
    return out.getStatus().wasOk();
}

/** `bytes` bytes of deterministic noise. */
inline bool writeGarbageFile (const juce::File& file, int bytes)
{
    juce::MemoryBlock block (static_cast<size_t> (bytes));
    juce::Random random (1234);
    random.fillBitsRandomly (block.getData(), block.getSize());
    return file.replaceWithData (block.getData(), block.getSize());
}

/** A FIFO at `file`. True on success. */
inline bool makeFifo (const juce::File& file)
{
    file.deleteFile();
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}

/** The committed MP3 fixture: 1 s of a 220 Hz sine, mono, 44.1 kHz (tests/fixtures/make-tone-mp3.sh). */
inline juce::File toneMp3Fixture()
{
    return juce::File (FENRO_SOURCE_DIR).getChildFile ("tests/fixtures/tone-220hz.mp3");
}
} // namespace fenro::testing
