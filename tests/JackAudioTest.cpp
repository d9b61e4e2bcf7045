// JACK for the standalone. The test starts its own JACK server (jackd on its dummy driver, under
// a server name of its own) and checks, in a child process that talks only to that server, that
// the device manager the standalone uses offers "JACK", opens it, and that the synthesiser's
// rendered audio arrives at the input port of another JACK client. Without any server the
// standalone still starts. Machines without jackd, or where it cannot run, skip with the reason.
#include "EditorTestHelpers.h"
#include "FenroSynthAudioProcessor.h"
#include "SpawnedProcess.h"
#include "TestChildModes.h"
#include "UniqueTemporaryFolder.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <thread>
#include <unistd.h>

using fenro::testing::SpawnedProcess;

namespace
{
/** Exit code of the child when JACK cannot be used here at all (no library, no server). */
constexpr int jackUnavailable = 77;
constexpr const char* probeClientName = "fenro-probe";

int childFailure (const char* what)
{
    std::fprintf (stderr, "JACK check failed: %s\n", what);
    return 1;
}

int childUnavailable (const char* what)
{
    std::fprintf (stderr, "JACK unavailable: %s\n", what);
    return jackUnavailable;
}

/** The few JACK functions the probe needs, from the library JUCE loads too (nothing links it). */
struct JackLibrary
{
    void* handle = nullptr;
    decltype (&::jack_client_open) clientOpen = nullptr;
    decltype (&::jack_client_close) clientClose = nullptr;
    decltype (&::jack_port_register) portRegister = nullptr;
    decltype (&::jack_port_get_buffer) portGetBuffer = nullptr;
    decltype (&::jack_set_process_callback) setProcessCallback = nullptr;
    decltype (&::jack_activate) activate = nullptr;
    decltype (&::jack_deactivate) deactivate = nullptr;
    decltype (&::jack_port_connected) portConnected = nullptr;

    bool load()
    {
        handle = dlopen ("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        const auto bind = [this] (auto& function, const char* name)
        {
            function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (dlsym (handle, name));
            return function != nullptr;
        };
        return bind (clientOpen, "jack_client_open") && bind (clientClose, "jack_client_close")
            && bind (portRegister, "jack_port_register") && bind (portGetBuffer, "jack_port_get_buffer")
            && bind (setProcessCallback, "jack_set_process_callback") && bind (activate, "jack_activate")
            && bind (deactivate, "jack_deactivate") && bind (portConnected, "jack_port_connected");
    }
};

/** A JACK client with two input ports that keeps the loudest sample it has received. */
struct ProbeClient
{
    JackLibrary& jack;
    jack_client_t* client = nullptr;
    jack_port_t* ports[2] {};
    std::atomic<float> peak { 0.0f };

    explicit ProbeClient (JackLibrary& library) : jack (library) {}

    ~ProbeClient()
    {
        if (client != nullptr)
        {
            jack.deactivate (client);
            jack.clientClose (client);
        }
    }

    /** Connects to the server (which may still be starting) within `seconds`. */
    bool open (double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
        while (client == nullptr && std::chrono::steady_clock::now() < deadline)
        {
            jack_status_t status {};
            client = jack.clientOpen (probeClientName, JackNoStartServer, &status);
            if (client == nullptr)
                std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        if (client == nullptr)
            return false;

        ports[0] = jack.portRegister (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        ports[1] = jack.portRegister (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        return ports[0] != nullptr && ports[1] != nullptr
            && jack.setProcessCallback (client, process, this) == 0 && jack.activate (client) == 0;
    }

    static int process (jack_nframes_t numFrames, void* arg)
    {
        auto& self = *static_cast<ProbeClient*> (arg);
        float loudest = self.peak.load (std::memory_order_relaxed);
        for (auto* port : self.ports)
        {
            const auto* samples = static_cast<const float*> (self.jack.portGetBuffer (port, numFrames));
            for (jack_nframes_t i = 0; samples != nullptr && i < numFrames; ++i)
                loudest = std::max (loudest, std::abs (samples[i]));
        }
        self.peak.store (loudest, std::memory_order_relaxed);
        return 0;
    }
};

bool waitFor (double seconds, const std::function<bool()>& condition)
{
    // Messages are handled meanwhile: JUCE's JACK device learns of its port connections from
    // JACK's thread through the message thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        fenro::testing::pumpMessages (20);
    }
    return true;
}

/** A new empty folder under the temporary folder, removed with the object. */
struct TemporaryFolder
{
    juce::File folder;
    explicit TemporaryFolder (const char* prefix)
        : folder (fenro::testing::makeUniqueTemporaryFolder (prefix))
    {
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    juce::String path() const { return folder.getFullPathName(); }
};

/** Writes the standalone's settings file into `home` with an audio set-up that names JACK and the
    server's "system" client as its output, as the program's own audio settings store a choice of
    JACK. Without it the program opens the first device type that lists a device, which is ALSA
    wherever ALSA has a card or plug-in devices (pulse, jack, ...). */
bool chooseJackForStandalone (const juce::File& home)
{
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "JACK");
    setup.setAttribute ("audioOutputDeviceName", "system");
    setup.setAttribute ("audioInputDeviceName", "");

    juce::PropertiesFile::Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".settings";
    const auto file = home.getChildFile (".config").getChildFile (juce::String (JucePlugin_Name) + ".settings");
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile settings (file, options);
    settings.setValue ("audioSetup", &setup);
    return settings.saveIfNeeded() && file.existsAsFile();
}

juce::String selfExecutable()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
}
} // namespace

int runJackDeviceCheck (const char* serverName)
{
    // Only the server this test started, never one of the machine's own, and never a new one.
    ::setenv ("JACK_DEFAULT_SERVER", serverName, 1);
    ::setenv ("JACK_NO_START_SERVER", "1", 1);
    std::thread ([] {
        std::this_thread::sleep_for (std::chrono::seconds (45));
        std::fprintf (stderr, "JACK check timed out\n");
        std::_Exit (3);
    }).detach();

    JackLibrary jack;
    if (! jack.load())
        return childUnavailable ("libjack.so.0 cannot be loaded");

    ProbeClient probe (jack);
    if (! probe.open (15.0))
        return childUnavailable ("the test's JACK server did not accept a client");

    // The standalone's device manager, as JUCE's standalone holder builds it.
    juce::AudioDeviceManager manager;
    juce::AudioIODeviceType* jackType = nullptr;
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            jackType = type;
    if (jackType == nullptr)
        return childFailure ("the device manager offers no JACK device type");

    jackType->scanForDevices();
    if (! jackType->getDeviceNames (false).contains (probeClientName))
        return childFailure ("the probe client is not listed as a JACK output device");

    manager.setCurrentAudioDeviceType ("JACK", true);
    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = probeClientName;
    setup.inputDeviceName = {};
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = true;
    const auto error = manager.setAudioDeviceSetup (setup, true);
    if (error.isNotEmpty())
        return childFailure (("opening JACK failed: " + error).toRawUTF8());

    auto* device = manager.getCurrentAudioDevice();
    if (device == nullptr || device->getTypeName() != "JACK" || device->getName() != probeClientName)
        return childFailure ("the open device is not the probe's JACK client");
    // A connection shows in the client's view of the graph from the server's next cycle on, which
    // a loaded machine may delay past the return of the open.
    if (! waitFor (10.0, [&] { return device->getActiveOutputChannels().countNumberOfSetBits() == 2; }))
        return childFailure ("the open device does not play into the probe's two JACK channels");
    if (! waitFor (5.0, [&] { return jack.portConnected (probe.ports[0]) > 0 && jack.portConnected (probe.ports[1]) > 0; }))
        return childFailure ("the synthesiser's outputs are not connected to the probe's ports");
    const auto rate = device->getCurrentSampleRate();
    const auto blockSize = device->getCurrentBufferSizeSamples();

    // The synthesiser plays a note from its on-screen keyboard through the device.
    fenro::FenroSynthAudioProcessor processor;
    juce::AudioProcessorPlayer player;
    player.setProcessor (&processor);
    manager.addAudioCallback (&player);
    processor.keyboardState.noteOn (1, 60, 1.0f);
    const bool heard = waitFor (10.0, [&] { return probe.peak.load() > 0.05f; });
    manager.removeAudioCallback (&player);
    player.setProcessor (nullptr);
    manager.closeAudioDevice();

    if (! heard)
        return childFailure ("no rendered audio reached the probe's JACK ports");
    std::printf ("JACK check passed: peak %.3f at %.0f Hz, %d-sample blocks\n", (double) probe.peak.load(), rate, blockSize);
    return 0;
}

TEST (JackAudio, DeviceManagerOpensJackAndAudioReachesAJackPort)
{
    const auto jackd = SpawnedProcess::findExecutable ("jackd");
    if (jackd.isEmpty())
        GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";

    const auto serverName = "fenro-test-" + juce::String ((int) ::getpid());
    // A long client timeout: on a loaded machine a slow cycle must not get a client thrown out.
    SpawnedProcess server ({ jackd, "--name", serverName, "--no-realtime", "--timeout", "20000",
                             "-d", "dummy", "-r", "48000", "-p", "256" });
    if (! server.started())
        GTEST_SKIP() << "jackd could not be started";

    SpawnedProcess child ({ selfExecutable(), jackDeviceCheckFlag, serverName });
    ASSERT_TRUE (child.started());
    auto code = child.waitForExit (60.0);
    if (! code)
        code = child.terminate();
    // libjack reports every refused connection attempt: the ends of the logs say what happened.
    const auto report = "child:\n" + child.output().getLastCharacters (3000) + "\njackd:\n" + server.output().getLastCharacters (3000);

    if (code == jackUnavailable)
    {
        if (! server.isRunning())
            GTEST_SKIP() << "jackd cannot run here: " << server.output();
        GTEST_SKIP() << "JACK cannot be used here: " << report;
    }
    EXPECT_EQ (code, 0) << report;
    EXPECT_TRUE (server.isRunning()) << "jackd ended during the test: " << server.output();

    // The standalone itself, with JACK chosen in its audio settings: its outputs appear in the
    // JACK graph whatever ALSA offers on this machine.
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    const auto home = TemporaryFolder ("fenro-standalone-home");
    ASSERT_TRUE (chooseJackForStandalone (home.folder));
    SpawnedProcess app ({ FENRO_STANDALONE_EXECUTABLE }, { { "HOME", home.path() }, { "JACK_DEFAULT_SERVER", serverName } });
    const auto jackLsp = SpawnedProcess::findExecutable ("jack_lsp");
    juce::String ports;
    const bool joined = jackLsp.isNotEmpty() && waitFor (20.0, [&] {
        SpawnedProcess list ({ jackLsp, "--server", serverName });
        ports = list.waitForExit (5.0) == 0 ? list.output() : juce::String();
        return ports.contains (JucePlugin_Name ":out_1") || ! app.isRunning();
    });
    EXPECT_TRUE (joined && app.isRunning()) << "the standalone did not open JACK; ports:\n" << ports << "\nstandalone:\n" << app.output();
}

TEST (JackAudio, StandaloneStartsWithoutAJackServer)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "the standalone needs a display (run under xvfb-run)";

    // A server name no server has: the JACK type finds nothing and the program goes on with ALSA.
    const auto home = TemporaryFolder ("fenro-standalone-home");
    SpawnedProcess app ({ FENRO_STANDALONE_EXECUTABLE },
                        { { "HOME", home.path() },
                          { "JACK_DEFAULT_SERVER", "fenro-absent-" + juce::String ((int) ::getpid()) },
                          { "JACK_NO_START_SERVER", "1" } });
    ASSERT_TRUE (app.started()) << FENRO_STANDALONE_EXECUTABLE;

    std::this_thread::sleep_for (std::chrono::seconds (4));
    const bool stillRunning = app.isRunning();
    app.terminate();
    EXPECT_TRUE (stillRunning) << "the standalone ended on its own:\n" << app.output();
}
