#pragma once

// Audio files made by the tests themselves: tones written through JUCE's WAV writer, and WAV
// headers written byte by byte so that they can claim whatever a hostile file might claim.
#include "UniqueTemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace detail
{
inline std::uint32_t chunkSize (const juce::MemoryBlock& data, size_t at, bool bigEndian)
{
    const auto* p = static_cast<const juce::uint8*> (data.getData()) + at;
    return bigEndian ? juce::ByteOrder::bigEndianInt (p) : juce::ByteOrder::littleEndianInt (p);
}

inline void setChunkSize (juce::MemoryBlock& data, size_t at, std::uint32_t size, bool bigEndian)
{
    for (size_t i = 0; i < 4; ++i)
        data[at + i] = static_cast<char> (size >> (8 * (bigEndian ? 3 - i : i)));
}

/** Where the top-level chunk `id` of a RIFF (little-endian sizes) or FORM (big-endian) file
    begins, or 0 when it has none. */
inline size_t findChunk (const juce::MemoryBlock& data, const char* id, bool bigEndian)
{
    for (size_t at = 12; at + 8 <= data.getSize();)
    {
        if (std::memcmp (static_cast<const char*> (data.getData()) + at, id, 4) == 0)
            return at;
        const auto size = chunkSize (data, at + 4, bigEndian);
        at += 8 + size + (size & 1);
    }
    return 0;
}
} // namespace detail

/** Rewrites the WAV or AIFF file `file` with `bytes` (even) zero bytes in a chunk of type `id`
    placed just before its sample chunk ("data" or "SSND"); with `asSsndOffset` (AIFF only) the
    bytes go instead into the SSND chunk ahead of the samples, as its offset then says. The RIFF or
    FORM size grows to match. Returns where the samples now start in the file, or -1 on failure. */
inline juce::int64 insertBytesBeforeSamples (const juce::File& file, const char* id, std::uint32_t bytes,
                                             bool asSsndOffset = false)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() < 12)
        return -1;
    const auto aiff = std::memcmp (data.getData(), "FORM", 4) == 0;
    const auto* samplesId = aiff ? "SSND" : "data";
    const auto at = detail::findChunk (data, samplesId, aiff);
    if (at == 0 || (asSsndOffset && ! aiff))
        return -1;

    juce::MemoryBlock inserted (asSsndOffset ? bytes : 8 + bytes, true);
    if (asSsndOffset)
    {
        data.insert (inserted.getData(), inserted.getSize(), at + 16);
        detail::setChunkSize (data, at + 4, detail::chunkSize (data, at + 4, true) + bytes, true);
        detail::setChunkSize (data, at + 8, detail::chunkSize (data, at + 8, true) + bytes, true);
    }
    else
    {
        inserted.copyFrom (id, 0, 4);
        detail::setChunkSize (inserted, 4, bytes, aiff);
        data.insert (inserted.getData(), inserted.getSize(), at);
    }
    detail::setChunkSize (data, 4, detail::chunkSize (data, 4, aiff) + static_cast<std::uint32_t> (inserted.getSize()), aiff);

    const auto moved = detail::findChunk (data, samplesId, aiff);
    const auto samplesStart = aiff ? moved + 16 + detail::chunkSize (data, moved + 8, true) : moved + 8;
    return file.replaceWithData (data.getData(), data.getSize()) ? static_cast<juce::int64> (samplesStart) : -1;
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
