/*
 * Measures how much CPU an open editor costs while the synth renders at real-time pace.
 * benchEditorCpu opens a 1280x800 editor window, starts a RealTimeRenderer thread that paces
 * processBlock calls to the block period, and hands control to the message loop, where an
 * EditorCpuProbe timer steps through its phases. At each phase start the probe snapshots
 * message-thread, process, render-thread and per-thread CPU clocks, and at each phase end it
 * prints their shares of one core. After the last phase it stops the dispatch loop, so the probe
 * and renderer are destroyed before the editor is. The clock, rusage and /proc readings are Linux
 * specific.
 */
#include "Benchmarks.h"

#include "FenroSynthAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <map>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace fenro::bench
{
namespace
{
// Converts a POSIX CPU clock to seconds; the result of clock_gettime is not checked, so a failed
// read leaves the zeroed timespec.
double cpuSecondsOf (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

// User plus system time of the whole process, with the microsecond fields scaled by 1e-6.
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + 1.0e-6 * static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

/** CPU seconds used so far by each thread of this process (from the scheduler's nanosecond
    accounting), by thread name and id. */
std::map<std::string, double> threadCpuSeconds()
{
    std::map<std::string, double> threads;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        // The key joins the thread name with its task id, so two threads with the same name stay
        // separate.
        const auto name = task.getChildFile ("comm").loadFileAsString().trim() + " " + task.getFileName();
        // Only the first field of schedstat is kept, the thread's time on the CPU in nanoseconds.
        const auto onCpu = task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false);
        threads[name.toStdString()] = 1.0e-9 * onCpu.getDoubleValue();
    }
    return threads;
}

/** Without a window manager the X server answers some of JUCE's window properties with errors,
    and Xlib's default handler would end the program (JUCE installs a quiet one only in its
    applications). */
void makeXErrorsNonFatal()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    // Resolved at run time, so nothing is linked against Xlib; if the library or the symbol is
    // missing, nothing changes. The installed handler returns 0 for every error.
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}

/** Renders blocks at real-time pace, as a host's audio thread does, until stopped. */
class RealTimeRenderer
{
public:
    // The thread starts inside the initialiser list, so it depends on processor, rate, blockSize
    // and running being set first; thread is declared last, which guarantees that order.
    RealTimeRenderer (FenroSynthAudioProcessor& p, double r, int block)
        : processor (p), rate (r), blockSize (block), thread ([this] { run(); })
    {
    }

    // Clearing the flag lets run finish its current block and sleep before the join returns, which
    // can take up to one block period (512 / 48000 is about 10.7 ms).
    ~RealTimeRenderer()
    {
        running.store (false);
        thread.join();
    }

    /** CPU seconds the render thread has used so far. */
    double cpuSeconds() const
    {
        // Reads the render thread's own CPU clock, which can be done from another thread while it
        // runs.
        clockid_t clock {};
        pthread_getcpuclockid (thread.native_handle(), &clock);
        return cpuSecondsOf (clock);
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / rate);
        auto next = std::chrono::steady_clock::now();
        while (running.load())
        {
            // Every block starts from silence with an empty MIDI buffer.
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
            // Deadlines advance from a fixed start, not from the current time, so time spent in
            // processBlock does not push later blocks back; after a late block the next ones skip
            // their sleep until the schedule is met.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    FenroSynthAudioProcessor& processor;
    const double rate;
    const int blockSize;
    std::atomic<bool> running { true };
    // mutable because the const cpuSeconds needs native_handle, a non-const member.
    mutable std::thread thread;
};

/** Runs the message loop through a settling second, an idle phase and a chord phase, reading
    the CPU clocks at the phase boundaries. */
class EditorCpuProbe : private juce::Timer
{
public:
    EditorCpuProbe (FenroSynthAudioProcessor& p, RealTimeRenderer& r, double seconds)
        : processor (p), renderer (r), phaseMilliseconds (static_cast<int> (seconds * 1000.0))
    {
        // The first tick, one second in, ends the settling period, which is not measured.
        startTimer (1000);
    }

private:
    void mark()
    {
        // The timer callback runs on the message thread, so CLOCK_THREAD_CPUTIME_ID here measures
        // that thread.
        messageCpu = cpuSecondsOf (CLOCK_THREAD_CPUTIME_ID);
        processCpu = processCpuSeconds();
        audioCpu = renderer.cpuSeconds();
        threadsAtMark = threadCpuSeconds();
        wall = std::chrono::steady_clock::now();
    }

    void report (const char* what)
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - wall;
        const auto message = cpuSecondsOf (CLOCK_THREAD_CPUTIME_ID) - messageCpu;
        const auto audio = renderer.cpuSeconds() - audioCpu;
        const auto process = processCpuSeconds() - processCpu;
        // Each share is CPU seconds over wall seconds since mark: 0.5 s of CPU in a 10 s phase
        // prints 5 %. The process figure subtracts the render thread's time.
        std::printf ("open editor 1280x800, %s, %.1f s: message thread %.2f %%, process without the audio thread %.2f %%, "
                     "audio thread %.2f %% of one core\n",
                     what, elapsed.count(), 100.0 * message / elapsed.count(), 100.0 * (process - audio) / elapsed.count(),
                     100.0 * audio / elapsed.count());
        for (const auto& [name, seconds] : threadCpuSeconds())
        {
            // A thread started after mark has no entry in threadsAtMark; operator[] inserts 0 for
            // it, so all of its time counts.
            const auto used = seconds - threadsAtMark[name];
            if (used > 0.0)
                std::printf ("    thread %-24s %.2f %%\n", name.c_str(), 100.0 * used / elapsed.count());
        }
        std::fflush (stdout);
    }

    void timerCallback() override
    {
        // Phase 0 only marks, phase 1 reports idle, presses the chord and marks again, and any
        // later tick reports and ends the loop.
        switch (phase++)
        {
            case 0: // settled: measure the idle window
                break;
            case 1:
                report ("idle");
                // Five notes on channel 1 at velocity 0.8; no note-off is sent, so they stay held
                // through the whole phase.
                for (const int note : { 48, 55, 60, 64, 67 })
                    processor.keyboardState.noteOn (1, note, 0.8f);
                break;
            default:
                report ("a 5-note chord held");
                stopTimer();
                // Returns from runDispatchLoop in benchEditorCpu, whose scope then destroys the
                // probe and the renderer.
                juce::MessageManager::getInstance()->stopDispatchLoop();
                return;
        }
        mark();
        // Restarting the timer makes the next tick come one phase length after this mark.
        startTimer (phaseMilliseconds);
    }

    FenroSynthAudioProcessor& processor;
    RealTimeRenderer& renderer;
    const int phaseMilliseconds;
    int phase = 0;
    double messageCpu = 0.0, processCpu = 0.0, audioCpu = 0.0;
    std::map<std::string, double> threadsAtMark;
    std::chrono::steady_clock::time_point wall;
};
} // namespace

void benchEditorCpu (double seconds)
{
    // Without a primary display the editor cannot be shown, so the benchmark stops here.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::printf ("open editor: no display (run under xvfb-run)\n");
        return;
    }

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    FenroSynthAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    // The processor is prepared before the render thread starts calling processBlock.
    processor.prepareToPlay (rate, blockSize);

    // Called before the editor's window is added to the desktop.
    makeXErrorsNonFatal();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (1280, 800);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    {
        // Declared before the probe, so the probe is destroyed first and the render thread is
        // joined before the editor is reset below.
        RealTimeRenderer renderer (processor, rate, blockSize);
        EditorCpuProbe probe (processor, renderer, seconds);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    editor.reset();
}
} // namespace fenro::bench
