/*
 * Drives JUCE components in tests without a display by building mouse events from the desktop's
 * main mouse source and calling the target's handlers directly. Press, move and release combine
 * into drags, clicks and double-clicks, and clickCentre first checks that a real click could land
 * there. GestureCounter listens to one parameter and tallies gesture begins, ends and value
 * changes, keeping a depth of open gestures so nested ones close as one. RepaintCounter and
 * InvalidationRecorder install a cached image that reports every invalidation into a shared
 * counter or region. The picture helpers render into ARGB images, write PNGs and compare pixels by
 * their largest channel difference.
 */
#include "UiTestRig.h"

namespace fenro::testing
{
juce::MouseEvent makeMouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                 juce::Point<float> downPosition, int clicks, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    // Both the event component and the originator are `target`, so every position is in the
    // target's own coordinates. The event time and the mouse-down time are the same instant.
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downPosition,
             now,
             clicks,
             wasDragged };
}

void press (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods, int clicks)
{
    // The press point doubles as the down position, so a later moveTo or release can pass the same
    // `from`.
    target.mouseDown (makeMouseEvent (target, at, mods, at, clicks));
}

void moveTo (juce::Component& target, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods)
{
    // A move is always flagged as dragged with one click, whatever the distance.
    target.mouseDrag (makeMouseEvent (target, to, mods, from, 1, true));
}

void release (juce::Component& target, juce::Point<float> from, juce::Point<float> at, juce::ModifierKeys mods, int clicks)
{
    // wasDragged is true only when the release point differs from the press point, so a press and
    // release at one spot reads as a click.
    target.mouseUp (makeMouseEvent (target, at, mods, from, clicks, from != at));
}

void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods, int steps)
{
    press (target, from, mods);

    // Steps are clamped to at least 1, so 0 or a negative count still makes one move straight to
    // `to`. Example: steps 4 from (40, 60) to (40, -60) moves to y 30, 0, -30 and -60. The last
    // fraction is exactly 1, so the final move lands on `to`.
    for (int i = 1; i <= juce::jmax (1, steps); ++i)
        moveTo (target, from, from + (to - from) * ((float) i / (float) juce::jmax (1, steps)), mods);

    // The release reports `from` as the down point, so it counts as dragged unless `from` equals
    // `to`.
    release (target, from, to, mods);
}

void click (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods)
{
    press (target, at, mods);
    // Releasing where it pressed leaves wasDragged false.
    release (target, at, at, mods);
}

namespace
{
    /** The button's text, else the component's name, with its bounds: for failure messages. */
    juce::String describe (const juce::Component& c)
    {
        const auto* button = dynamic_cast<const juce::Button*> (&c);
        // A button with empty text falls back to the component name, so the message still names
        // something.
        const auto name = button != nullptr && button->getButtonText().isNotEmpty() ? button->getButtonText() : c.getName();
        return "\"" + name + "\" at " + c.getBounds().toString();
    }

    /** Whether the topmost component taking clicks at `target`'s local `point`, under its top-level
        component, is `target` or one of its children. */
    bool isTopmostAt (juce::Component& target, juce::Point<int> point)
    {
        auto* top = target.getTopLevelComponent();
        // A target that is its own top-level component has nothing above it that could cover it.
        if (top == &target)
            return true;

        // The top-level component itself is often invisible in a test, so its children are asked one by one,
        // front first, as a visible one would.
        const auto inTop = top->getLocalPoint (&target, point);
        // The loop runs from the highest index down because later children are painted in front.
        // The first child whose getComponentAt finds something at the point decides the answer,
        // and the children behind it are never asked.
        for (int i = top->getNumChildComponents(); --i >= 0;)
        {
            auto* child = top->getChildComponent (i);
            if (auto* hit = child->getComponentAt (child->getLocalPoint (top, inTop)))
                return hit == &target || target.isParentOf (hit);
        }
        // No child of the top-level component takes a click at the point.
        return false;
    }
} // namespace

::testing::AssertionResult clickCentre (juce::Component& target)
{
    // The empty-area check comes first, so the centre used below always lies inside the component.
    if (target.getLocalBounds().isEmpty())
        return ::testing::AssertionFailure() << describe (target) << " has no area to click";
    if (! target.isEnabled())
        return ::testing::AssertionFailure() << describe (target) << " is disabled";
    // The loop checks the target and each ancestor but stops before the top-level component, so an
    // unshown window does not fail the check.
    for (auto* c = &target; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return ::testing::AssertionFailure() << describe (target) << " is hidden (" << describe (*c) << " is not visible)";

    // The centre is an integer point: an 80 x 100 component is clicked at (40, 50).
    const auto centre = target.getLocalBounds().getCentre();
    if (! isTopmostAt (target, centre))
        return ::testing::AssertionFailure() << describe (target) << " is not what a click at its centre reaches (covered, or not taking clicks)";

    click (target, centre.toFloat());
    return ::testing::AssertionSuccess();
}

void rightClick (juce::Component& target, juce::Point<float> at)
{
    click (target, at, rightButton);
}

void doubleClick (juce::Component& target, juce::Point<float> at)
{
    // The first click carries a count of 1, the second press and release carry 2, and
    // mouseDoubleClick comes last, as a handler expects.
    click (target, at);
    press (target, at, leftButton, 2);
    release (target, at, at, leftButton, 2);
    target.mouseDoubleClick (makeMouseEvent (target, at, leftButton, at, 2));
}

//==============================================================================
GestureCounter::GestureCounter (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
{
    parameter.addListener (this);
}

GestureCounter::~GestureCounter()
{
    parameter.removeListener (this);
}

void GestureCounter::reset()
{
    // The hidden gesture depth and in-gesture tally are cleared too, so a gesture still open at
    // reset is forgotten. lastValue returns to its -1 sentinel.
    begins = ends = valueChanges = changesOutsideGesture = gesturesWithChanges = 0;
    openGestures = changesInGesture = 0;
    lastValue = -1.0f;
}

void GestureCounter::parameterValueChanged (int, float newValue)
{
    ++valueChanges;
    lastValue = newValue;

    // Any open gesture counts, including a nested one.
    if (openGestures > 0)
        ++changesInGesture;
    else
        ++changesOutsideGesture;
}

void GestureCounter::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (gestureIsStarting)
    {
        ++begins;
        ++openGestures;
        return;
    }

    ++ends;
    // The depth is clamped at 0, so an end without a begin does not leave a negative depth.
    openGestures = juce::jmax (0, openGestures - 1);

    // Only the outermost end closes a gesture. Example: begin, begin, change, end, end gives
    // begins 2, ends 2 and gesturesWithChanges 1.
    if (openGestures == 0)
    {
        gesturesWithChanges += changesInGesture > 0 ? 1 : 0;
        changesInGesture = 0;
    }
}

//==============================================================================
namespace
{
    /** A cached image that reports each invalidated area (component pixels; the whole bounds for a repaint
        of everything) to `onInvalidate`; painting goes straight to the component. */
    struct ObservingImage final : juce::CachedComponentImage
    {
        ObservingImage (juce::Component& c, std::function<void (juce::Rectangle<int>)> report)
            : owner (c), onInvalidate (std::move (report))
        {
        }

        // Painting bypasses caching and draws the component every time, which is why snapshots
        // still render while a counter is installed.
        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
        bool invalidateAll() override { onInvalidate (owner.getLocalBounds()); return true; }
        // Each partial repaint reports its area unchanged, in component pixels.
        bool invalidate (const juce::Rectangle<int>& area) override { onInvalidate (area); return true; }
        void releaseResources() override {}

        juce::Component& owner;
        std::function<void (juce::Rectangle<int>)> onInvalidate;
    };
} // namespace

RepaintCounter::RepaintCounter (juce::Component& componentToWatch) : component (componentToWatch)
{
    component.setVisible (true);
    // The lambda holds its own copy of the shared pointer, so the count it increments stays alive
    // as long as the image does. The reset afterwards discards any request made while the image
    // was being installed.
    component.setCachedComponentImage (new ObservingImage (component, [counter = requests] (juce::Rectangle<int>) { ++*counter; }));
    reset();
}

RepaintCounter::~RepaintCounter()
{
    // Clearing the cached image removes the observer, so the component stops reporting once the
    // counter is gone.
    component.setCachedComponentImage (nullptr);
}

//==============================================================================
InvalidationRecorder::InvalidationRecorder (juce::Component& componentToWatch) : component (componentToWatch)
{
    component.setVisible (true);
    // Areas are added to a RectangleList, which keeps their union rather than a list of calls.
    component.setCachedComponentImage (new ObservingImage (component, [areas = region] (juce::Rectangle<int> area) { areas->add (area); }));
    reset();
}

InvalidationRecorder::~InvalidationRecorder()
{
    component.setCachedComponentImage (nullptr);
}

//==============================================================================
juce::File snapshotFolder()
{
    // The path comes from the compile-time definition FENRO_SNAPSHOT_DIR.
    return juce::File (FENRO_SNAPSHOT_DIR);
}

juce::Image snapshot (juce::Component& component, const juce::String& name, juce::Colour background)
{
    // Clamping to 1 means a 0 x 0 component still yields a 1 x 1 image filled with the background.
    const auto w = juce::jmax (1, component.getWidth());
    const auto h = juce::jmax (1, component.getHeight());
    juce::Image image (juce::Image::ARGB, w, h, true);

    {
        juce::Graphics g (image);
        // Filling first makes transparent parts of the component show the background, which is why
        // expected colours go through over().
        g.fillAll (background);

        // A snapshot of an empty area is skipped, leaving only the background.
        if (! component.getLocalBounds().isEmpty())
            g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    }

    // The inner block ends the Graphics context before the image is saved and returned.
    saveSnapshot (image, name);
    return image;
}

void saveSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = snapshotFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // The old file is deleted first because JUCE's file output stream appends to an existing file,
    // which would leave stale bytes after the new PNG.
    file.deleteFile();

    if (auto stream = file.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (image, *stream);
    else
        ADD_FAILURE() << "could not write " << file.getFullPathName();
}

juce::Image paintDirectly (juce::Component& component, int canvasWidth, int canvasHeight)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, canvasWidth), juce::jmax (1, canvasHeight), true);
    juce::Graphics g (image);

    // JUCE never paints an empty component; here it is painted unclipped, to show that it draws nothing.
    if (! component.getLocalBounds().isEmpty())
        g.reduceClipRegion (component.getLocalBounds());

    // Only the component's own paint runs, with no children and no cached image.
    component.paint (g);
    return image;
}

int countPaintedPixels (const juce::Image& image)
{
    int painted = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            painted += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;

    return painted;
}

namespace
{
    int largestChannelDifference (juce::Colour a, juce::Colour b)
    {
        // The result is the worst single channel. Example: ARGB (255, 10, 20, 30) against (255,
        // 14, 18, 30) differs by 4, 2 and 0, so it gives 4.
        return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
                           std::abs ((int) a.getRed() - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue() - (int) b.getBlue()));
    }

    juce::String describe (juce::Colour colour)
    {
        // The display string includes alpha and is lowercased, so failure messages read
        // consistently.
        return colour.toDisplayString (true).toLowerCase();
    }
} // namespace

::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
{
    // The bounds check runs before getPixelAt, and an invalid image fails here with its size in
    // the message.
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the "
                                             << image.getWidth() << "x" << image.getHeight() << " image";

    const auto actual = image.getPixelAt (x, y);

    // The tolerance is inclusive: a difference equal to it passes.
    if (largestChannelDifference (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe (actual)
                                         << ", expected " << describe (expected) << " +-" << tolerance;
}

::testing::AssertionResult pixelNotNear (const juce::Image& image, int x, int y, juce::Colour unexpected, int tolerance)
{
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the "
                                             << image.getWidth() << "x" << image.getHeight() << " image";

    const auto actual = image.getPixelAt (x, y);

    // This is the strict opposite of pixelNear, so a difference exactly equal to the tolerance
    // fails.
    if (largestChannelDifference (actual, unexpected) > tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe (actual)
                                         << ", too close to " << describe (unexpected) << " +-" << tolerance;
}

juce::Colour over (juce::Colour background, juce::Colour colour)
{
    // JUCE's overlaidWith composites the colour at its own alpha over the background.
    return background.overlaidWith (colour);
}
} // namespace fenro::testing
