// Opening and closing the window any number of times leaves nothing behind: no timer, menu or
// callback reaches a deleted editor (these tests also run under AddressSanitizer), and every
// popup menu of the window is drawn in the window's own look and feel.
#include "EditorTestHelpers.h"
#include "ThemedPopupMenu.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace fenro;

namespace
{
/** Puts the editor on the desktop with keyboard focus: JUCE keeps a menu open only while one
    of the program's windows has the focus. */
void showFocused (FenroSynthAudioProcessorEditor& editor)
{
    ASSERT_NE (fenro::testing::putOnDesktop (editor), nullptr);
    editor.grabKeyboardFocus();
    fenro::testing::pumpMessages (20);
}

/** Renders blocks with a held chord on its own thread until stopped; counts non-finite samples. */
class RenderThread
{
public:
    explicit RenderThread (FenroSynthAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }

    ~RenderThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    std::atomic<int> blocks { 0 }, badSamples { 0 };

private:
    FenroSynthAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        while (running)
        {
            juce::MidiBuffer midi;
            if (blocks == 0)
                for (int note : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++badSamples;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }
};
} // namespace

TEST (UiEditorLifecycle, OpenAndCloseManyTimesWhileAudioRenders)
{
    FenroSynthAudioProcessor processor;
    RenderThread render (processor);

    for (int round = 0; round < 25; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (dynamic_cast<FenroSynthAudioProcessorEditor*> (editor.get()), nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());

        auto& e = static_cast<FenroSynthAudioProcessorEditor&> (*editor);
        e.selectTab (round % 5);
        e.setSize (1000 + 37 * round, 650 + 23 * round);
        fenro::testing::pumpMessages (round % 3 == 0 ? 70 : 5); // some rounds see timer ticks
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    fenro::testing::pumpMessages (50); // anything posted by a deleted editor would run now
    EXPECT_GT (render.blocks.load(), 0);
    EXPECT_EQ (render.badSamples.load(), 0);
}

namespace
{
/** A window on the desktop with the keyboard focus, for the menu tests (they need a display). */
class UiEditorMenus : public ::testing::Test
{
protected:
    FenroSynthAudioProcessor processor;
    std::unique_ptr<FenroSynthAudioProcessorEditor> editor;

    void SetUp() override
    {
        if (! fenro::testing::hasDisplay())
            GTEST_SKIP() << "popup menus need a display";
        editor = std::make_unique<FenroSynthAudioProcessorEditor> (processor);
        showFocused (*editor);
    }

    /** The one open menu window, drawn in the editor's look and feel. */
    juce::Component* theOpenMenu()
    {
        fenro::testing::pumpMessages (50);
        const auto menus = fenro::testing::openMenuWindows();
        EXPECT_EQ (menus.size(), 1u);
        if (menus.size() != 1)
            return nullptr;
        EXPECT_EQ (&menus.front()->getLookAndFeel(), &editor->editorLookAndFeel);
        return menus.front();
    }

    /** Closes the window while a menu is open: the menu goes with it at once (before the look
        and feel it draws with is destroyed) and stays gone. */
    void closeWindowWithMenuOpen()
    {
        editor.reset();
        EXPECT_TRUE (fenro::testing::openMenuWindows().empty());
        fenro::testing::pumpMessages (100);
        EXPECT_TRUE (fenro::testing::openMenuWindows().empty());
    }
};
} // namespace

TEST_F (UiEditorMenus, ThemedMenuDrawsInTheWindowsLookAndFeelAndClosesWithIt)
{
    int calls = 0;
    juce::PopupMenu menu;
    menu.addItem (1, "First");
    menu.addItem (2, "Second");
    showThemedPopupMenu (menu, *editor, juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 1, 1 }),
                         [&calls] (int) { ++calls; });
    auto* window = theOpenMenu();
    ASSERT_NE (window, nullptr);
    const auto picture = fenro::testing::snapshot (*window, "UiEditorMenus_themedMenu");
    EXPECT_TRUE (fenro::testing::pixelNear (picture, 4, picture.getHeight() / 2, Palette::sectionBackground, 6))
        << "the menu's own background colour";

    closeWindowWithMenuOpen();
    EXPECT_EQ (calls, 0) << "no callback after the window is gone";
}

TEST_F (UiEditorMenus, MenuCallbackRunsWhileTheWindowExists)
{
    int result = -1;
    juce::PopupMenu menu;
    menu.addItem (1, "Only");
    showThemedPopupMenu (menu, *editor, {}, [&result] (int r) { result = r; });
    ASSERT_NE (theOpenMenu(), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    fenro::testing::pumpMessages (30);
    EXPECT_EQ (result, 0) << "a dismissed menu reports 0";
}

TEST_F (UiEditorMenus, ChoiceBoxDropDownOpenWhenTheWindowCloses)
{
    editor->captureModeBox.showPopup();
    ASSERT_NE (theOpenMenu(), nullptr);
    const auto modeBefore = processor.apvts.getRawParameterValue ("captureMode")->load();
    closeWindowWithMenuOpen();
    EXPECT_EQ (processor.apvts.getRawParameterValue ("captureMode")->load(), modeBefore);
}
