// Reading a file dropped on the window: accepted names, the mono mix of the first 10 s, and
// refusals of everything a hostile or broken file may claim.
#include "AlsaTestDevice.h"
#include "AudioFileFixtures.h"
#include "CaptureStatusTexts.h"
#include "DroppedAudioFile.h"
#include "UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace fenro;
using namespace fenro::testing;

namespace
{
class UiDroppedAudioFile : public ::testing::Test
{
protected:
    void SetUp() override { formats.registerBasicFormats(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    juce::File folder = makeUniqueTemporaryFolder ("fenro-drop");
    juce::AudioFormatManager formats;

    bool madeFolder = folder.isDirectory();
};

/**
    Opens the write end of `fifo` after `seconds` unless cancelled first, then closes it: a
    reader that blocked in open() or read() on the FIFO gets end-of-file instead of hanging the
    test run, and the test sees how long it took.
*/
class FifoUnblocker
{
public:
    FifoUnblocker (juce::File fifo, double seconds)
        : thread ([this, path = fifo.getFullPathName(), seconds]
          {
              std::unique_lock<std::mutex> lock (mutex);
              if (cancelled.wait_for (lock, std::chrono::duration<double> (seconds), [this] { return done; }))
                  return;
              const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close (fd);
          })
    {
    }

    ~FifoUnblocker()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        cancelled.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable cancelled;
    bool done = false;
    std::thread thread;
};
} // namespace

TEST (UiDroppedAudioFileNames, AcceptsAudioExtensionsInAnyCase)
{
    const struct
    {
        const char* path;
        bool accepted;
    } cases[] = {
        { "/home/me/tone.wav", true },
        { "/home/me/tone.WAV", true },
        { "tone.Aiff", true },
        { "tone.aif", true },
        { "tone.flac", true },
        { "tone.mp3", true },
        { "tone.OGG", true },
        { "tone.m4a", true },   // passes the filter; no reader exists for it
        { "/tmp/.wav", true },  // a name that is only the extension
        { "tone.wav.txt", false },
        { "notes.txt", false },
        { "tone.wave", false },
        { "tone.", false },
        { "README", false },
        { "", false },
        { "/music.wav/README", false },      // the dot belongs to a folder
        { "C:\\music.wav\\README", false },  // also behind a backslash separator
        { "C:\\music\\tone.wav", true },
        { "/a.b/tone", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isAcceptedAudioFile (c.path), c.accepted) << c.path;
}

TEST_F (UiDroppedAudioFile, StereoToneBecomesItsMonoMix)
{
    const auto tone = makeTone (2, 2.0, 44100.0, 220.0);
    ASSERT_TRUE (writeWavFile (file ("tone.wav"), tone, 44100.0));

    const auto dropped = DroppedAudioFile::read (formats, file ("tone.wav"));
    ASSERT_TRUE (dropped.wasRead()) << dropped.getErrorText();
    EXPECT_EQ (dropped.getSampleRate(), 44100.0);
    ASSERT_EQ (dropped.getMono().getNumChannels(), 1);
    ASSERT_EQ (dropped.getMono().getNumSamples(), 88200);
    for (int i = 0; i < 88200; i += 997)
        EXPECT_NEAR (dropped.getMono().getSample (0, i), tone.getSample (0, i), 1.0e-4f) << i;
}

TEST_F (UiDroppedAudioFile, OppositeChannelsCancelAndLongFilesAreCut)
{
    ASSERT_TRUE (writeWavFile (file ("opposite.wav"), makeTone (2, 2.0, 44100.0, 220.0, 0.5f, -1.0f), 44100.0));
    const auto opposite = DroppedAudioFile::read (formats, file ("opposite.wav"));
    ASSERT_TRUE (opposite.wasRead());
    // What is left is the 16-bit writer's rounding: at most one step of 1/32768.
    EXPECT_LE (opposite.getMono().getMagnitude (0, 0, opposite.getMono().getNumSamples()), 1.0f / 32768.0f);

    ASSERT_TRUE (writeWavFile (file ("long.wav"), makeTone (1, 12.0, 22050.0, 220.0), 22050.0));
    const auto longFile = DroppedAudioFile::read (formats, file ("long.wav"));
    ASSERT_TRUE (longFile.wasRead());
    EXPECT_EQ (longFile.getMono().getNumSamples(), 220500); // the first 10 s
}

TEST_F (UiDroppedAudioFile, ReadsTheMp3Fixture)
{
    const auto dropped = DroppedAudioFile::read (formats, toneMp3Fixture());
    ASSERT_TRUE (dropped.wasRead()) << dropped.getErrorText();
    EXPECT_EQ (dropped.getSampleRate(), 44100.0);

    // About one second of the half-scale 220 Hz sine, after the decoder's leading silence.
    const auto& mono = dropped.getMono();
    EXPECT_GE (mono.getNumSamples(), 44100);
    EXPECT_LE (mono.getNumSamples(), 44100 + 4 * 1152);
    EXPECT_NEAR (mono.getRMSLevel (0, 8192, 22050), 0.5f / std::sqrt (2.0f), 0.03f);
    int upwardCrossings = 0;
    for (int i = 8193; i < 8192 + 22050; ++i)
        upwardCrossings += mono.getSample (0, i - 1) <= 0.0f && mono.getSample (0, i) > 0.0f ? 1 : 0;
    EXPECT_NEAR (upwardCrossings, 110, 1); // 220 Hz over half a second
}

TEST_F (UiDroppedAudioFile, RefusesBrokenAndHostileFilesWithTheirTexts)
{
    ASSERT_TRUE (writeGarbageFile (file ("garbage.wav"), 5000));
    ASSERT_TRUE (writeGarbageFile (file ("garbage.mp3"), 5000));
    ASSERT_TRUE (writeGarbageFile (file ("song.m4a"), 5000));
    ASSERT_TRUE (file ("nothing.wav").replaceWithData ("", 0));
    ASSERT_TRUE (writeWavHeader (file ("zero.wav"), 2, 44100, 16, 0, 0));
    ASSERT_TRUE (writeWavHeader (file ("fast.wav"), 2, 2000000000u, 16, 4000, 4000));
    ASSERT_TRUE (writeWavHeader (file ("slow.wav"), 1, 1, 16, 4000, 4000));
    ASSERT_TRUE (writeWavHeader (file ("wide.wav"), 65535, 44100, 16, 0x7ffe0000u, 4000));
    ASSERT_TRUE (writeWavHeader (file ("many.wav"), 65, 44100, 16, 130u * 100u, 130u * 100u));
    ASSERT_TRUE (file ("folder.wav").createDirectory());

    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        { "garbage.wav", CaptureStatusTexts::unreadableFile },
        { "garbage.mp3", CaptureStatusTexts::unreadableFile },
        { "song.m4a", CaptureStatusTexts::unreadableFile },
        { "nothing.wav", CaptureStatusTexts::unreadableFile },
        { "missing.wav", CaptureStatusTexts::unreadableFile },
        { "folder.wav", CaptureStatusTexts::unreadableFile },
        { "zero.wav", CaptureStatusTexts::emptyFile },
        { "fast.wav", CaptureStatusTexts::unreadableFile },
        { "slow.wav", CaptureStatusTexts::unreadableFile },
        { "wide.wav", CaptureStatusTexts::unreadableFile },
        { "many.wav", CaptureStatusTexts::unreadableFile },
    };

    for (const auto& c : cases)
    {
        const auto dropped = DroppedAudioFile::read (formats, file (c.name));
        EXPECT_FALSE (dropped.wasRead()) << c.name;
        EXPECT_EQ (dropped.getErrorText(), juce::String (c.text)) << c.name;
        EXPECT_EQ (dropped.getMono().getNumChannels(), 0) << c.name;
        EXPECT_EQ (dropped.getSampleRate(), 0.0) << c.name;
    }

    // 64 channels is still a believable file.
    ASSERT_TRUE (writeWavHeader (file ("sixtyfour.wav"), 64, 44100, 16, 128u * 100u, 128u * 100u));
    EXPECT_TRUE (DroppedAudioFile::read (formats, file ("sixtyfour.wav")).wasRead());
}

TEST_F (UiDroppedAudioFile, LengthClaimsBeyondTheFileReadOnlyWhatItHolds)
{
    // A file cut off in a copy, or a header that claims more than follows it: the frames the file
    // holds are read, and nothing is made up for the rest.
    const auto tone = makeTone (1, 1.0, 44100.0, 220.0);
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    ASSERT_TRUE (writeAudioFile (wav, file ("whole.wav"), tone, 44100.0));
    ASSERT_TRUE (writeAudioFile (aiff, file ("whole.aiff"), tone, 44100.0));
    const auto keepFirst = [this] (const char* from, const char* to, juce::int64 bytesKept)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (file (from).loadFileAsData (data));
        ASSERT_TRUE (file (to).replaceWithData (data.getData(), (size_t) bytesKept));
    };
    keepFirst ("whole.wav", "cut.wav", file ("whole.wav").getSize() - 44100); // half of its 16-bit frames gone
    keepFirst ("whole.aiff", "cut.aiff", file ("whole.aiff").getSize() - 44100 - 1);
    ASSERT_TRUE (writeWavHeader (file ("claims.wav"), 8, 384000, 32, 0xfffffff0u, 4000)); // 4 GB claimed
    ASSERT_TRUE (writeWavHeader (file ("headerOnly.wav"), 1, 44100, 16, 88200u * 2u, 0));
    ASSERT_TRUE (writeWavHeader (file ("partOfAFrame.wav"), 2, 44100, 16, 88200u * 4u, 3));
    ASSERT_TRUE (writeWavHeader (file ("short.wav"), 1, 44100, 16, 441000u * 2u, 2205u * 2u)); // 10 s claimed, 0.05 s there

    // 24,001 frames with 300 kB (an iXML chunk, say, or an AIFF's SSND offset) ahead of the
    // samples, cut to `keptShare` of the samples' bytes: the bytes before the samples hold no frame.
    const auto mono24001 = makeTone (1, 24001 / 44100.0, 44100.0, 220.0);
    const auto stereo24001 = makeTone (2, 24001 / 44100.0, 44100.0, 220.0);
    const auto cutAfterLargeChunk = [&] (juce::AudioFormat& format, const char* name, int channels, int bits,
                                         double keptShare, bool asSsndOffset)
    {
        const auto& audio = channels == 1 ? mono24001 : stereo24001;
        ASSERT_TRUE (writeAudioFile (format, file (name), audio, 44100.0, bits));
        const auto samplesStart = insertBytesBeforeSamples (file (name), &format == &wav ? "iXML" : "APPL", 300000, asSsndOffset);
        ASSERT_GT (samplesStart, 300000) << name;
        const auto sampleBytes = juce::int64 { 24001 } * channels * bits / 8;
        keepFirst (name, name, samplesStart + (juce::int64) std::floor ((double) sampleBytes * keptShare));
    };
    for (const auto share : { 0.5, 0.1 })
    {
        const auto percent = juce::String (juce::roundToInt (share * 100.0));
        for (const auto* suffix : { "16stereo.wav", "24stereo.wav", "floatMono.wav", "8mono.wav", "16stereo.aiff", "offset16mono.aiff" })
        {
            const auto name = "chunk" + percent + "_" + suffix;
            const auto isAiff = name.endsWith (".aiff");
            const auto bits = name.contains ("24") ? 24 : name.contains ("float") ? 32 : name.contains ("8mono") ? 8 : 16;
            cutAfterLargeChunk (isAiff ? static_cast<juce::AudioFormat&> (aiff) : wav, name.toRawUTF8(),
                                name.contains ("stereo") ? 2 : 1, bits, share, name.contains ("offset"));
        }
    }

    struct Case { const char* name; int samples; const char* refusal; const juce::AudioBuffer<float>* tone = nullptr; float tolerance = 1.0e-4f; };
    const auto eightBitStep = 1.0f / 128.0f;
    const Case cases[] = {
        { "whole.wav", 44100, nullptr, &tone },
        { "whole.aiff", 44100, nullptr, &tone },
        { "cut.wav", 22050, nullptr, &tone },
        { "cut.aiff", 22049, nullptr, &tone }, // the last frame is not whole
        { "claims.wav", 125, nullptr },
        { "short.wav", 2205, nullptr },
        { "headerOnly.wav", 0, CaptureStatusTexts::emptyFile },
        { "partOfAFrame.wav", 0, CaptureStatusTexts::emptyFile },
        { "chunk50_16stereo.wav", 12000, nullptr, &mono24001 },
        { "chunk10_16stereo.wav", 2400, nullptr, &mono24001 },
        { "chunk50_24stereo.wav", 12000, nullptr, &mono24001 },
        { "chunk10_24stereo.wav", 2400, nullptr, &mono24001 },
        { "chunk50_floatMono.wav", 12000, nullptr, &mono24001 },
        { "chunk10_floatMono.wav", 2400, nullptr, &mono24001 },
        { "chunk50_8mono.wav", 12000, nullptr, &mono24001, eightBitStep },
        { "chunk10_8mono.wav", 2400, nullptr, &mono24001, eightBitStep },
        { "chunk50_16stereo.aiff", 12000, nullptr, &mono24001 },
        { "chunk10_16stereo.aiff", 2400, nullptr, &mono24001 },
        { "chunk50_offset16mono.aiff", 12000, nullptr, &mono24001 },
        { "chunk10_offset16mono.aiff", 2400, nullptr, &mono24001 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto dropped = DroppedAudioFile::read (formats, file (c.name));
        if (c.refusal != nullptr)
        {
            EXPECT_EQ (dropped.getErrorText(), juce::String (c.refusal));
            continue;
        }

        ASSERT_TRUE (dropped.wasRead()) << dropped.getErrorText();
        EXPECT_EQ (dropped.getMono().getNumSamples(), c.samples);
        if (c.tone != nullptr && dropped.getMono().getNumSamples() == c.samples)
        {
            // What is read is the tone, to the last sample (within the file's sample steps).
            const auto* read = dropped.getMono().getReadPointer (0);
            for (int i = 0; i < c.samples; i += 97)
                ASSERT_NEAR (read[i], c.tone->getSample (0, i), c.tolerance) << "sample " << i;
            EXPECT_NEAR (read[c.samples - 1], c.tone->getSample (0, c.samples - 1), c.tolerance);
        }
    }
}

TEST_F (UiDroppedAudioFile, AFifoNamedWavIsRefusedWithoutOpeningIt)
{
    ASSERT_TRUE (makeFifo (file ("x.wav")));
    const FifoUnblocker unblocker (file ("x.wav"), 5.0);

    const auto start = std::chrono::steady_clock::now();
    const auto dropped = DroppedAudioFile::read (formats, file ("x.wav"));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ (dropped.getErrorText(), juce::String (CaptureStatusTexts::unreadableFile));
    EXPECT_LT (took.count(), 1.0);
}

namespace
{
/** Peak resident memory of this process in kB. */
long peakResidentKilobytes()
{
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/** Child process: reads every hostile file and reports whether peak memory grew by more than
    what one 10 s sound at the highest rate needs (about 16 MB) plus slack. */
int readHostileFilesWithinMemory (const juce::File& folder)
{
    startWatchdog (60.0); // a reader stuck in a header's claims fails instead of hanging
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto before = peakResidentKilobytes();
    for (const auto* name : { "claims.wav", "wide.wav", "fast.wav", "rf64.wav" })
        DroppedAudioFile::read (formats, folder.getChildFile (name));
    const auto grown = peakResidentKilobytes() - before;
    std::fprintf (stderr, "peak memory grew by %ld kB\n", grown);
    folder.deleteRecursively();
    return grown < 64 * 1024 ? 0 : 1;
}
} // namespace

TEST_F (UiDroppedAudioFile, MemoryStaysBoundedWhateverTheHeaderClaims)
{
    ASSERT_TRUE (writeWavHeader (file ("claims.wav"), 8, 384000, 32, 0xfffffff0u, 4000));
    ASSERT_TRUE (writeWavHeader (file ("wide.wav"), 65535, 44100, 16, 0x7ffe0000u, 4000));
    ASSERT_TRUE (writeWavHeader (file ("fast.wav"), 2, 2000000000u, 16, 0xfffffff0u, 4000));
    {
        // RF64: a 64-bit data length of 2^62 bytes.
        juce::FileOutputStream out (file ("rf64.wav"));
        out.write ("RF64", 4);
        out.writeInt (-1);
        out.write ("WAVEds64", 8);
        out.writeInt (28);
        out.writeInt64 (juce::int64 { 1 } << 62);
        out.writeInt64 (juce::int64 { 1 } << 62);
        out.writeInt64 (0);
        out.writeInt (0);
        out.write ("fmt ", 4);
        out.writeInt (16);
        out.writeShort (3); // float
        out.writeShort (4);
        out.writeInt (192000);
        out.writeInt (192000 * 16);
        out.writeShort (16);
        out.writeShort (32);
        out.write ("data", 4);
        out.writeInt (-1);
        for (int i = 0; i < 4000; ++i)
            out.writeByte (0);
    }
    const auto rf64 = DroppedAudioFile::read (formats, file ("rf64.wav"));
    ASSERT_TRUE (rf64.wasRead()) << rf64.getErrorText();
    EXPECT_EQ (rf64.getMono().getNumSamples(), 250) << "the 4000 bytes the file holds, 16 bytes a frame";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (readHostileFilesWithinMemory (folder)), ::testing::ExitedWithCode (0), "");
}
