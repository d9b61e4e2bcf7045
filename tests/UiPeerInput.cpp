/*
 * Drives real mouse input through a window's peer. putOnDesktop checks for a display, makes X
 * errors non-fatal and opens the component as a window, then sendMouse and clickThroughPeer feed
 * events to the peer it returns.
 */
#include "UiPeerInput.h"

#include <dlfcn.h>

namespace fenro::testing
{
namespace
{
// Takes untyped pointers so no X header is needed, and returns 0 on every X error so the program
// continues.
int ignoreXError (void*, void*) { return 0; }

void makeXErrorsNonFatal()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    // Looks up XSetErrorHandler at run time; if the library or the symbol is absent, nothing
    // changes.
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
            setHandler (ignoreXError);
}
} // namespace

bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

juce::ComponentPeer* putOnDesktop (juce::Component& component)
{
    if (! hasDisplay())
        return nullptr;

    makeXErrorsNonFatal();
    component.addToDesktop (0);
    component.setVisible (true);
    return component.getPeer();
}

void sendMouse (juce::ComponentPeer& peer, juce::Point<float> position, bool leftButtonDown)
{
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                           leftButtonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
}

void clickThroughPeer (juce::ComponentPeer& peer, juce::Point<float> position)
{
    sendMouse (peer, position, false);
    // Move, press and release at one spot, so the source sees a click with no drag.
    sendMouse (peer, position, true);
    sendMouse (peer, position, false);
}
} // namespace fenro::testing
