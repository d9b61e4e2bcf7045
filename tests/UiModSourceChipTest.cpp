// The modulation source chip: its source and texts, the grip that appears from 34 px, hover, and
// the drag it starts (one per gesture, none while another drag runs).

#include "ModSourceChip.h"
#include "Palette.h"
#include "UiPeerInput.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

TEST (UiModSourceChip, ConstructionAndSource)
{
    auto chip = makeModSourceChip ("LFO1", "LFO 1");
    EXPECT_EQ (chip->getSourceId(), "LFO1");
    EXPECT_EQ (chip->getLabel(), "LFO 1");
    // The drag description is "MODSRC:" followed by the source id.
    EXPECT_EQ (chip->getDragDescription(), "MODSRC:LFO1");
    EXPECT_EQ (chip->getTooltip(), "Drag onto any knob to modulate it (or right-click a knob to assign).");
    EXPECT_EQ (chip->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    EXPECT_FALSE (chip->isHovered());

    // setSource swaps the id and the label together; the drag description follows the new id.
    chip->setSource ("LFO7", "LFO 7");
    EXPECT_EQ (chip->getDragDescription(), "MODSRC:LFO7");
    EXPECT_EQ (chip->getLabel(), "LFO 7");
}

TEST (UiModSourceChip, GripAndTextAreaFollowTheWidth)
{
    struct Case
    {
        int width, height;
        bool grip;
        juce::Rectangle<int> textArea;
        float fontHeight;
    };
    // The grip appears at 34 px wide and pushes the text area 11 px right: 34 gives x 11, w 23.
    // The font is 9.5 from 15 px high and 8.5 below, zero included.
    const Case cases[] = {
        { 33, 16, false, { 0, 0, 33, 16 }, 9.5f },
        { 34, 16, true, { 11, 0, 23, 16 }, 9.5f },
        { 50, 15, true, { 11, 0, 39, 15 }, 9.5f },
        { 50, 14, true, { 11, 0, 39, 14 }, 8.5f },
        { 0, 0, false, { 0, 0, 0, 0 }, 8.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_EQ (ModSourceChip::getTextArea (c.width, c.height), c.textArea);
        EXPECT_EQ (ModSourceChip::getFontHeight (c.height), c.fontHeight);

        // A zero-sized chip has nothing to render, so only the static helpers are checked.
        if (c.width == 0)
            continue;

        // No label, so only the grip can put gold on the left edge: dots at x 2..3 and 6..7 around
        // y = h / 2 - 5, h / 2 - 1 and h / 2 + 3.
        ModSourceChip chip ("ENV1", "");
        chip.setSize (c.width, c.height);
        const auto image = snapshot (chip, "UiModSourceChip_grip_" + juce::String (c.width) + "x" + juce::String (c.height));
        for (int m : { -4, 0, 4 })
        {
            // For h 16 the probed rows are 3, 7 and 11; x 2 is the first dot column.
            const auto y = c.height / 2 + m - 1;
            // With a grip, the pixel must differ from the chip face by more than the tolerance of
            // 40.
            if (c.grip)
                EXPECT_TRUE (pixelNotNear (image, 2, y, Palette::controlBackground, 40)) << "dot at y " << y;
            else
                EXPECT_TRUE (pixelNear (image, 2, y, Palette::controlBackground)) << "no dot at y " << y;
        }
    }
}

TEST (UiModSourceChip, HoverLightsTheChip)
{
    ModSourceChip chip ("VEL", "VELO");
    chip.setSize (50, 16);
    // The same event, at the chip's centre, serves both enter and exit.
    const auto event = makeMouseEvent (chip, { 25.0f, 8.0f }, {}, { 25.0f, 8.0f }, 0);

    // (45, 3) is the top-right corner, away from any label, so only the face colour shows there.
    EXPECT_TRUE (pixelNear (snapshot (chip, "UiModSourceChip_idle"), 45, 3, Palette::controlBackground));
    chip.mouseEnter (event);
    EXPECT_TRUE (chip.isHovered());
    EXPECT_TRUE (pixelNear (snapshot (chip, "UiModSourceChip_hover"), 45, 3, Palette::accent));
    chip.mouseExit (event);
    EXPECT_FALSE (chip.isHovered());
    EXPECT_TRUE (pixelNear (snapshot (chip, "UiModSourceChip_idle"), 45, 3, Palette::controlBackground));
}

TEST (UiModSourceChip, DragWithoutContainerDoesNothing)
{
    ModSourceChip chip ("MAC3", "MAC 3");
    chip.setSize (50, 16);
    // No parent is a DragAndDropContainer, so the move must end without starting a drag or
    // crashing; SUCCEED just records that it returned.
    moveTo (chip, { 20.0f, 8.0f }, { 25.0f, 8.0f });
    SUCCEED();
}

namespace
{
// Gives the chips an ancestor that can run a drag-and-drop operation.
struct DragHost : juce::Component, juce::DragAndDropContainer
{
};
} // namespace

TEST (UiModSourceChip, DragStartsOneDragWithItsSource)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for real mouse events";

    DragHost host;
    ModSourceChip first ("MAC3", "MAC 3"), second ("LFO2", "LFO 2");
    host.setBounds (100, 100, 200, 100);
    host.addAndMakeVisible (first);
    host.addAndMakeVisible (second);
    first.setBounds (10, 10, 50, 16);
    second.setBounds (10, 40, 50, 16);
    auto* peer = putOnDesktop (host);
    ASSERT_NE (peer, nullptr);

    // Positions are in host coordinates: (30, 18) is inside the first chip at (10, 10, 50, 16). A
    // move without the button comes first, then the press.
    sendMouse (*peer, { 30.0f, 18.0f }, false);
    sendMouse (*peer, { 30.0f, 18.0f }, true);
    EXPECT_FALSE (host.isDragAndDropActive()) << "a press alone starts nothing";
    // Moving with the button held, here 15 px right and 12 px down, is what starts the drag.
    sendMouse (*peer, { 45.0f, 30.0f }, true);
    ASSERT_TRUE (host.isDragAndDropActive());
    EXPECT_EQ (host.getCurrentDragDescription().toString(), "MODSRC:MAC3");

    // More drag events of the same gesture, and another chip while the drag runs, start nothing new.
    sendMouse (*peer, { 60.0f, 50.0f }, true);
    // Dragging the second chip during the running drag must not replace the first one's
    // description.
    moveTo (second, { 20.0f, 8.0f }, { 25.0f, 8.0f });
    EXPECT_EQ (host.getCurrentDragDescription().toString(), "MODSRC:MAC3");

    // The release ends the gesture before the host leaves the desktop and is destroyed.
    sendMouse (*peer, { 60.0f, 50.0f }, false);
    host.removeFromDesktop();
}
